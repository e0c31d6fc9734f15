#pragma once
// A company for the trial balance: the statements' fixture (stand-in main
// window, shipped layouts, previews as PDF) with ledgers in five groups,
// opening balances that do not balance (900 Dr, 850 Cr), vouchers against
// cash on days inside and after the period, a ledger whose lines net to 0,
// two loans that cancel within their group, and 20 kg of rice of opening
// stock at 10.00 (the opening method takes the master's price).
//
// Balances on 31 March 2027:
//   Bank Accounts      Bank of Punjab       5000.00 Dr
//   Cash-in-Hand       Cash                 6620.35 Cr
//   Indirect Expenses  Rent A/c             1300.00 Dr
//   Loans (Liability)  Loan A 400.00 Cr, Loan B 400.00 Dr (the group nets to 0)
//   Sundry Creditors   Gupta's Wholesale    1150.25 Cr
//   Sundry Debtors     Kapoor & Sons        1520.60 Dr, Zero Ledger nil
#include "reports/statements/statements_fixture.h"
#include "reports/trialbalance/trialbalance.h"

#include <random>
#include <vector>

namespace korvana::testing {

// The work table's rows in order, Group|Name|Debit|Credit|DebitInt|CreditInt,
// each amount "" for Null, else two decimals ("0.00" for 0).
inline QStringList TrialBalanceRows()
{
    auto cell = [](const QVariant& v) { return v.isNull() ? QString() : v.value<Currency>().toString2(); };
    QStringList out;
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral(R"(SELECT "Group", Name, Debit, Credit, DebitInt, CreditInt FROM temp."%1" ORDER BY rowid)")
            .arg(StatementTableName(StatementTable::TrialBalance)));
    st->bindAll({});
    while (st->step())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(st->value(0).toString(), st->value(1).toString(), cell(st->value(2, ColumnKind::Money)),
                        cell(st->value(3, ColumnKind::Money)), cell(st->value(4, ColumnKind::Money)),
                        cell(st->value(5, ColumnKind::Money)));
    st->reset();
    return out;
}

class TrialBalanceTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        setMethods(12, 12);
        kapoor = ledgerWithPhone(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("900"), {},
                                 QStringLiteral("98140-12345"));
        gupta = ledger(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"), {}, money("850"));
        rent = ledger(QStringLiteral("Rent A/c"), QStringLiteral("Indirect Expenses"));
        bank = ledger(QStringLiteral("Bank of Punjab"), QStringLiteral("Bank Accounts"));
        zero = ledger(QStringLiteral("Zero Ledger"), QStringLiteral("Sundry Debtors"));
        loanA = ledger(QStringLiteral("Loan A"), QStringLiteral("Loans (Liability)"));
        loanB = ledger(QStringLiteral("Loan B"), QStringLiteral("Loans (Liability)"));
        postLine(bank, money("5000"), QDate(2026, 4, 1));
        postLine(rent, money("1200"), QDate(2026, 4, 30));
        postLine(kapoor, money("1120.60"), QDate(2026, 5, 10));
        postLine(gupta, money("-300.25"), QDate(2026, 5, 20));
        postLine(kapoor, money("-500"), QDate(2026, 6, 15));
        postLine(zero, money("100"), QDate(2026, 7, 1));
        postLine(zero, money("-100"), QDate(2026, 7, 2));
        postLine(loanA, money("-400"), QDate(2026, 8, 1));
        postLine(loanB, money("400"), QDate(2026, 8, 1));
        postLine(rent, money("100"), QDate(2027, 3, 31));
        postLine(rent, money("999"), QDate(2027, 4, 5));
        rice = stockItem(QStringLiteral("Rice"), 20, "12", "10", "11");
    }

    static int ledgerWithPhone(const QString& name, const QString& group, Currency debit, Currency credit, const QString& phone)
    {
        const int id = ledger(name, group, debit, credit);
        db().execute(QStringLiteral("UPDATE Ledger SET Phone = ? WHERE Ledger_ID = ?"), {phone, id});
        return id;
    }

    static TrialBalanceOptions options(TrialBalanceMode mode, const QDate& from = QDate(2026, 4, 1),
                                       const QDate& to = QDate(2027, 3, 31))
    {
        TrialBalanceOptions o;
        o.mode = mode;
        o.from = from;
        o.to = to;
        return o;
    }

    static QStringList rows() { return TrialBalanceRows(); }

    int kapoor = 0, gupta = 0, rent = 0, bank = 0, zero = 0, loanA = 0, loanB = 0, rice = 0;
};

// A generated company (fixed seed): 40 ledgers in groups of every kind with
// opening balances, 400 balanced documents of two to four lines on random
// days over three years from 1 April 2025, then some deleted and some moved
// to another day.
class GeneratedBooksTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        std::mt19937 rng(3434);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const QStringList groups = db().texts(QStringLiteral("SELECT Name FROM Group1 ORDER BY Group_ID"));
        std::vector<int> ledgers{1, 2, 3};
        for (int i = 0; i < 40; ++i) {
            const Currency opening = Currency::fromPaise(pick(-200000, 200000));
            const bool debit = opening > Currency();
            ledgers.push_back(ledger(QStringLiteral("%1 Ledger %2").arg(i % 3 ? QStringLiteral("Party") : QStringLiteral("ac"))
                                         .arg(i, 2, 10, QChar(u'0')),
                                     groups[pick(0, int(groups.size()) - 1)], debit ? opening : Currency(),
                                     debit ? Currency() : -opening));
        }
        const QDate first(2025, 4, 1);
        std::vector<int> documents;
        for (int d = 0; d < 400; ++d) {
            const QDate day = first.addDays(pick(0, 3 * 365));
            modTransaction::DocumentSave doc(day, day, TransTypeCode::Journal);
            ASSERT_TRUE(doc.ok());
            const int lines = pick(2, 4);
            Currency rest;
            for (int l = 0; l < lines; ++l) {
                const int who = ledgers[size_t(pick(0, int(ledgers.size()) - 1))];
                const Currency amount = l + 1 < lines ? Currency::fromPaise(pick(-500000, 500000)) : -rest;
                rest += amount;
                const bool dr = amount > Currency();
                ASSERT_TRUE(modAccount::AddLedgerEntry(who, QString(), dr ? amount : Currency(), dr ? Currency() : -amount, doc.tid()));
            }
            ASSERT_TRUE(doc.commit());
            documents.push_back(doc.tid());
        }
        for (int i = 0; i < 30; ++i)
            modVoucher::DeleteTransaction(documents[size_t(pick(0, int(documents.size()) - 1))]);
        for (int i = 0; i < 30; ++i)
            db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"),
                         {first.addDays(pick(0, 3 * 365)), documents[size_t(pick(0, int(documents.size()) - 1))]});
        refresh();
    }
};

} // namespace korvana::testing
