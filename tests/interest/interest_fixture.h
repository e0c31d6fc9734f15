#pragma once
// Tests of the interest runs: a fresh company whose party ledgers are posted
// through the posting engine's writers (each document a party line and its
// cash line, some with an interest date apart from the document date), and
// helpers that read the runs' rows and the stored tables back.
#include "interest/interestruns.h"
#include "interest/postingsource.h"
#include "platform/db/connection.h"
#include "posting/posting_fixture.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

namespace korvana::testing {

class InterestTest : public PostingTest {
protected:
    // A document of `type` dated `date1` with interest date `iDate`: a line of
    // debit/credit on `ledgerId` and the opposite line on the cash ledger.
    static int post(int ledgerId, const QDate& date1, const QDate& iDate, int type, Currency debit, Currency credit)
    {
        modTransaction::DocumentSave doc(date1, iDate, type);
        EXPECT_TRUE(doc.ok()) << modTransaction::ErrorText().toStdString();
        EXPECT_TRUE(modAccount::AddLedgerEntry(ledgerId, QString(), debit, credit, doc.tid()));
        EXPECT_TRUE(modAccount::AddLedgerEntry(1, QString(), credit, debit, doc.tid()));
        EXPECT_TRUE(doc.commit()) << modTransaction::ErrorText().toStdString();
        return doc.tid();
    }
    static int sale(int ledgerId, const QDate& date1, const QDate& iDate, const char* amount)
    {
        return post(ledgerId, date1, iDate, TransTypeCode::Sale, money(amount), {});
    }
    static int receipt(int ledgerId, const QDate& date, const char* amount)
    {
        return post(ledgerId, date, date, TransTypeCode::Receipt, {}, money(amount));
    }

    // Kapoor & Sons of the product-method example: 6,000 opening and a sale
    // of 4,000 in March make the 10,000 brought into April 2024; a sale of
    // 5,000 billed on 12 May with interest from 15 May; a receipt of 8,000 on
    // 10 June. Returns the ledger.
    static int kapoorExample()
    {
        const int kapoor = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("6000"));
        sale(kapoor, QDate(2024, 3, 10), QDate(2024, 3, 10), "4000");
        sale(kapoor, QDate(2024, 5, 12), QDate(2024, 5, 15), "5000");
        receipt(kapoor, QDate(2024, 6, 10), "8000");
        return kapoor;
    }

    // A party with a year of documents from 1 April 2024, more than a few
    // statements' worth: a sale every other day (its interest date up to four
    // days later) and a receipt every third document. Returns the ledger.
    static int busyParty()
    {
        const int busy = ledger(QStringLiteral("Busy Traders"), QStringLiteral("Sundry Debtors"), money("2500"));
        for (int k = 0; k < 160; ++k) {
            const QDate day = QDate(2024, 4, 1).addDays(2 * k);
            if (k % 3 == 2)
                receipt(busy, day, "1234.5");
            else
                sale(busy, day, day.addDays(k % 5), QByteArray::number(1000 + 7.25 * k).constData());
        }
        return busy;
    }

    static InterestParameters params(int ledgerId, const QDate& from, const QDate& to,
                                     CompoundingPeriod period = CompoundingPeriod::ThreeMonth,
                                     YearDays year = YearDays::Days365, double grace = 0, GraceOn on = GraceOn::Dr,
                                     double rate = 12)
    {
        InterestParameters p;
        p.account = {InterestBook::Ledger, ledgerId};
        p.from = from;
        p.to = to;
        p.rate = rate;
        p.period = period;
        p.daysInYear = year;
        p.graceDays = grace;
        p.graceOn = on;
        return p;
    }

    static ProductInterest product(const InterestParameters& p)
    {
        const auto source = PostingSourceOf(db(), p.account);
        return ProductMethodInterest(*source, p);
    }
    static BillwiseInterest billwise(const InterestParameters& p)
    {
        const auto source = PostingSourceOf(db(), p.account);
        return BillwiseSettlementInterest(*source, p);
    }

    // The stored InterestDetail rows, in the order written, as rows of the run.
    static std::vector<InterestDetailRow> storedDetail()
    {
        std::vector<InterestDetailRow> out;
        auto st = db().prepare(QStringLiteral(
            "SELECT SN, Date1, TDate, Voucher, Amount, Days, Interest FROM InterestDetail ORDER BY rowid"));
        st->bindAll({});
        while (st->step()) {
            InterestDetailRow r;
            r.sn = std::int16_t(st->int64(0));
            r.date1 = st->value(1).toDate();
            r.tDate = st->value(2).toDate();
            r.voucher = st->text(3);
            r.amount = st->value(4).value<Currency>();
            r.days = st->value(5).toDouble();
            r.interest = st->value(6).toDouble();
            out.push_back(r);
        }
        st->reset();
        return out;
    }
    static QStringList storedPeriods()
    {
        return rowsOf(db(), QStringLiteral("SELECT SN, DateFrom, DateTo FROM Interest ORDER BY rowid"));
    }
    // The stored CInterest rows as text: SN|IDate|TDate|Debit|Credit|Days|IntAmount, money
    // plain, "-" for Null; and the Interest column beside.
    static QStringList storedSettlements(std::vector<double>* interest = nullptr)
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral(
            "SELECT SN, IDate, TDate, Debit, Credit, Days, IntAmount, Interest FROM CInterest ORDER BY rowid"));
        st->bindAll({});
        auto money = [&](int i) { return st->isNull(i) ? QStringLiteral("-") : st->value(i).value<Currency>().toPlainString(); };
        while (st->step()) {
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(st->int64(0))
                       .arg(st->text(1), st->text(2), money(3), money(4))
                       .arg(st->value(5).toDouble())
                       .arg(money(6));
            if (interest)
                interest->push_back(st->value(7).toDouble());
        }
        st->reset();
        return out;
    }
    // Expects `table` to hold `rows` in the order written, every value of the
    // kind and value the plain bind of one value at a time stores it as
    // (into a copy of the table's columns).
    static void expectStoredAsBound(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows)
    {
        const QString list = columns.join(QStringLiteral(", "));
        db().execute(QStringLiteral(R"(CREATE TEMP TABLE Bound AS SELECT %1 FROM "%2" WHERE 0)").arg(list, table));
        auto insert = db().prepare(QStringLiteral("INSERT INTO temp.Bound (%1) VALUES (%2)")
                                       .arg(list, QStringLiteral("?, ").repeated(columns.size() - 1) + u'?'));
        for (const QVariantList& row : rows) {
            insert->bindAll(row);
            insert->step();
        }
        insert->reset();
        QStringList same;
        for (const QString& c : columns)
            same << QStringLiteral("S.%1 IS B.%1 AND typeof(S.%1) = typeof(B.%1)").arg(c);
        const QString count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table);
        EXPECT_EQ(db().scalar(count).toLongLong(), qint64(rows.size())) << table.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral(R"(SELECT count(*) FROM (SELECT row_number() OVER (ORDER BY rowid) AS N, * FROM "%1") S
                                                JOIN (SELECT rowid AS N, * FROM temp.Bound) B ON B.N = S.N WHERE %2)")
                                  .arg(table, same.join(QStringLiteral(" AND "))))
                      .toLongLong(),
                  qint64(rows.size()))
            << table.toStdString();
        db().execute(QStringLiteral("DROP TABLE temp.Bound"));
    }

    // The rows of a bill-wise run in the same text.
    static QStringList settlementText(const BillwiseInterest& r, std::vector<double>* interest = nullptr)
    {
        QStringList out;
        auto money = [](const std::optional<Currency>& m) { return m ? m->toPlainString() : QStringLiteral("-"); };
        for (const SettlementRow& x : r.rows) {
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(x.sn)
                       .arg(x.iDate.toString(Qt::ISODate), x.tDate.toString(Qt::ISODate), money(x.debit), money(x.credit))
                       .arg(x.days)
                       .arg(x.intAmount.toPlainString());
            if (interest)
                interest->push_back(x.interest);
        }
        return out;
    }
};

} // namespace korvana::testing
