#pragma once
// Tests of the account analyses: the account masters' company (a stand-in
// main window, the shipped layouts, previews saved as PDF) with four areas
// (one named like "<Without Area>", one with an apostrophe), debtors and a
// creditor spread over them, three items (one counted in bags of 25 Kg), and
// books of the period 2026-27: sales, purchases and both returns with their
// stock lines and detail rows (one sale whose voucher row names another
// party, one sale without a voucher row), receipts that settle a ledger
// exactly, a journal, an account-only sale and a production entry. Amounts
// are exact to the paisa.
#include "masters/accounts/accounts_fixture.h"
#include "core/converters.h"
#include "platform/db/connection.h"
#include "reports/registers/billbooks.h"

#include <QDate>
#include <optional>

namespace korvana::testing {

class AnalysesTest : public AccountsTest {
protected:
    // One stock line of a bill: quantity as entered (and free goods), the
    // primary-unit quantity, the unit entered, rate and amount.
    struct StockLine {
        int item;
        double quantity;
        double pQuantity;
        const char* amount;
        const char* unit = "Kg";
        double free = 0;
    };

    void SetUp() override
    {
        AccountsTest::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        App().BooksFrom = QDate(2025, 4, 1);
        App().WorkingDate = QDate(2026, 8, 15);
        db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Model Town'), (2, 'Civil Lines'), "
                                    "(3, 'O''Brien Nagar'), (4, '<Without Area>')"));

        kapoor = party(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), 1, money("1500.25"));
        gupta = party(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"), 1, {}, money("800"));
        mehta = party(QStringLiteral("Mehta Stores"), QStringLiteral("Sundry Debtors"), 2);
        // A second "Mehta Stores" (its look-up name tells it apart).
        mehtaRajpura = party(QStringLiteral("Mehta Stores Rajpura"), QStringLiteral("Sundry Debtors"), 2, money("75.50"));
        db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Mehta Stores' WHERE Ledger_ID = ?"), {mehtaRajpura});
        obrien = party(QStringLiteral("O'Brien Traders"), QStringLiteral("Sundry Debtors"), 3);
        faridkot = party(QStringLiteral("Faridkot Agencies"), QStringLiteral("Sundry Debtors"), 4, money("10"));
        walkIn = party(QStringLiteral("Walk-in Customer"), QStringLiteral("Sundry Debtors"), kNoAreaId, money("200"));
        advance = party(QStringLiteral("Advance Party"), QStringLiteral("Sundry Debtors"), kNoAreaId);
        settled = party(QStringLiteral("Settled Traders"), QStringLiteral("Sundry Debtors"), 1, money("300"));
        nullArea = party(QStringLiteral("Null Area Party"), QStringLiteral("Sundry Debtors"), kNoAreaId, money("50"));
        db().execute(QStringLiteral("UPDATE Ledger SET Area = NULL WHERE Ledger_ID = ?"), {nullArea});

        rice = item(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 25);
        dal = item(QStringLiteral("Moong Dal"));
        oil = item(QStringLiteral("Mustard Oil"), QStringLiteral("Ltr"));

        // May: a sale each to Kapoor (10 + 2 free Rice, 2.5 Dal) and to Mehta
        // (2 bags of Rice) on one day; a purchase from Gupta; a sale return
        // from Kapoor; purchase returns to Gupta and to Kapoor; a sale return
        // and a purchase from Mehta.
        s1 = bill(BillBook::Sale, QDate(2026, 5, 8), 7, kapoor, {{rice, 10, 12, "500", "Kg", 2}, {dal, 2.5, 2.5, "500"}});
        s2 = bill(BillBook::Sale, QDate(2026, 5, 8), 8, mehta, {{rice, 2, 50, "2400", "Bag"}});
        p1 = bill(BillBook::Purchase, QDate(2026, 5, 10), 3, gupta, {{rice, 20, 20, "800"}, {oil, 5, 5, "750", "Ltr"}});
        sr1 = bill(BillBook::SaleReturn, QDate(2026, 5, 12), 1, kapoor, {{dal, 0.5, 0.5, "100"}});
        pr1 = bill(BillBook::PurchaseReturn, QDate(2026, 5, 14), 1, gupta, {{rice, 1, 1, "40"}});
        pr2 = bill(BillBook::PurchaseReturn, QDate(2026, 5, 15), 2, kapoor, {{rice, 1, 1, "40"}});
        sr2 = bill(BillBook::SaleReturn, QDate(2026, 5, 20), 2, mehta, {{dal, 1, 1, "200"}});
        p2 = bill(BillBook::Purchase, QDate(2026, 5, 25), 4, mehta, {{dal, 4, 4, "720"}});
        settle = voucher(TransTypeCode::Receipt, 11, 1, settled, QDate(2026, 5, 2), money("300"));
        r4 = voucher(TransTypeCode::Receipt, 15, 1, advance, QDate(2026, 5, 20), money("300"));
        // June: Kapoor pays his balance to the paisa; O'Brien's journal and its receipt cancel out.
        r1 = voucher(TransTypeCode::Receipt, 12, 1, kapoor, QDate(2026, 6, 10), money("2440.25"));
        j1 = voucher(TransTypeCode::Journal, 4, obrien, 1, QDate(2026, 6, 1), money("100"));
        r3 = voucher(TransTypeCode::Receipt, 14, 1, obrien, QDate(2026, 6, 1), money("100"));
        // July: a sale billed to Kapoor whose voucher row names O'Brien, Kapoor's
        // part payment, an account-only sale, a sale without a voucher row.
        s3 = bill(BillBook::Sale, QDate(2026, 7, 1), 9, kapoor, {{oil, 2, 2, "320", "Ltr"}}, obrien);
        r2 = voucher(TransTypeCode::Receipt, 13, 1, kapoor, QDate(2026, 7, 5), money("120.50"));
        as1 = voucher(TransTypeCode::SaleVoucher, 1, mehtaRajpura, 2, QDate(2026, 7, 10), money("60"));
        nv1 = bill(BillBook::Sale, QDate(2026, 7, 20), 0, mehta, {{rice, 1, 1, "60"}}, std::nullopt, false);
        // A production entry of Rice on a day of sales.
        const int made = transaction(TransTypeCode::Production, QDate(2026, 5, 8));
        stockLine("Production", made, {rice, 5, 5, "250"});
        // August: a sale to O'Brien on the working date.
        s4 = bill(BillBook::Sale, QDate(2026, 8, 15), 10, obrien, {{rice, 3, 3, "165"}});
        refresh();
    }

    static constexpr int kNoAreaId = -1;

    // A party ledger with its opening balance in an area (kNoAreaId: none).
    static int party(const QString& name, const QString& group, int area, Currency debit = {}, Currency credit = {})
    {
        const int id = ledger(name, group, debit, credit);
        db().execute(QStringLiteral("UPDATE Ledger SET Area = ? WHERE Ledger_ID = ?"), {area, id});
        return id;
    }

    static void stockLine(const char* table, int tId, const StockLine& l, int sn = 1)
    {
        const Currency amount = money(l.amount);
        db().execute(QStringLiteral("INSERT INTO %1 (Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Unit, PQuantity, SN) "
                                    "VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(QLatin1String(table)),
                     {l.item, tId, QVariant::fromValue(amount), QVariant::fromValue(amount), l.quantity, l.free,
                      QString::fromLatin1(l.unit), l.pQuantity, sn});
    }

    // A bill of `book` to or from `partyId`: its voucher row (number vNo,
    // none when `withVoucher` is false; `voucherParty` written into its party
    // column), its stock lines, the party's line and the sale or purchase
    // account's line for the lines' total, and its detail row.
    static int bill(BillBook book, const QDate& date, int vNo, int partyId, std::initializer_list<StockLine> lines,
                    std::optional<int> voucherParty = std::nullopt, bool withVoucher = true)
    {
        const BillBookTraits& t = BookTraits(book);
        const int tId = transaction(t.billType, date);
        Currency total;
        int sn = 0;
        for (const StockLine& l : lines) {
            stockLine(t.stockTable, tId, l, ++sn);
            total += money(l.amount);
        }
        if (withVoucher) {
            EXPECT_TRUE(modAccount::AddVoucherRow(QString(), tId, total, vNo));
        }
        if (voucherParty)
            db().execute(QStringLiteral("UPDATE Voucher SET %1 = ? WHERE T_ID = ?")
                             .arg(t.partySide == DetailSide::Debit ? QStringLiteral("LedgerDebit") : QStringLiteral("LedgerCredit")),
                         {*voucherParty, tId});
        const int account = t.saleSide ? 2 : 3;
        const bool partyDebited = t.partySide == DetailSide::Debit;
        EXPECT_TRUE(modAccount::AddLedgerEntry(partyId, QString(), partyDebited ? total : Currency(),
                                               partyDebited ? Currency() : total, tId));
        EXPECT_TRUE(modAccount::AddLedgerEntry(account, QString(), partyDebited ? Currency() : total,
                                               partyDebited ? total : Currency(), tId));
        detail(t.detailTable, tId, partyDebited ? partyId : account, partyDebited ? account : partyId);
        return tId;
    }

    int kapoor = 0, gupta = 0, mehta = 0, mehtaRajpura = 0, obrien = 0, faridkot = 0, walkIn = 0, advance = 0, settled = 0,
        nullArea = 0;
    int rice = 0, dal = 0, oil = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, p1 = 0, p2 = 0, sr1 = 0, sr2 = 0, pr1 = 0, pr2 = 0, nv1 = 0, as1 = 0;
    int r1 = 0, r2 = 0, r3 = 0, r4 = 0, j1 = 0, settle = 0;
};

} // namespace korvana::testing
