#pragma once
// Tests of the cash book and the cash in hand: the registers' company (a
// stand-in main window, the shipped layouts, previews saved as PDF) with cash
// documents on three days of August 2026: an opening cash balance of 100, on
// the 10th a receipt of 500, a payment of 400.25, a journal that debits cash
// 900 against two ledgers and a journal without cash; nothing on the 11th; on
// the 12th a payment of 2000 that takes the cash below zero.
#include "reports/registers/registers_fixture.h"

#include "reports/cashbook/cashbook.h"
#include "reports/statements/statementtables.h"

namespace korvana::testing {

class CashBookTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        store({.tId = 600, .type = 8, .date = QDate(1901, 1, 1), .postings = {{1, "100", "0"}}});
        store({.tId = 601, .type = 2, .date = kFirst, .vNo = 41, .narration = "Part payment", .amount = "500",
               .postings = {{1, "500", "0"}, {kapoor, "0", "500", "Bill 7"}}});
        store({.tId = 602, .type = 3, .date = kFirst, .vNo = 42, .narration = {}, .amount = "400.25",
               .postings = {{gupta, "400.25", "0"}, {1, "0", "400.25"}}});
        store({.tId = 603, .type = 4, .date = kFirst, .vNo = 43, .narration = "Split", .amount = "900",
               .postings = {{kapoor, "0", "600", "first"}, {1, "900", "0"}, {rent, "0", "300"}}});
        store({.tId = 604, .type = 4, .date = kFirst, .vNo = 44, .narration = "No cash", .amount = "50",
               .postings = {{rent, "50", "0"}, {kapoor, "0", "50"}}});
        store({.tId = 605, .type = 3, .date = kThird, .vNo = 45, .narration = "Rent paid", .amount = "2000",
               .postings = {{rent, "2000", "0"}, {1, "0", "2000"}}});
    }

    // The cash book's rows of the days as the grid lists them, cells joined
    // by '|' (columns 0 to 9), amounts as plain number text.
    static QStringList cashBookRows(const QDate& from, const QDate& to)
    {
        PagedTableModel m;
        m.setQuery(db(), CashBookRows(from, to), 2);
        while (m.canFetchMore({}))
            m.fetchMore({});
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m.columnCount(); ++c) {
                const QVariant v = m.data(m.index(r, c), Qt::EditRole);
                cells << (c == 4 || c == 5 ? CashBookAmountText(v) : v.isNull() ? QString() : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // Date|OpeningBal|Debit|Credit|ClosingBal|ClBal of the work table, in order.
    static QStringList cashInHandTable()
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral(R"(SELECT "Date", OpeningBal, Debit, Credit, ClosingBal, ClBal FROM temp.%1 ORDER BY rowid)")
                                   .arg(StatementTableName(StatementTable::CashInHand)));
        st->bindAll({});
        while (st->step())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(st->value(0).toDate().toString(Qt::ISODate), st->value(1).toString(),
                            st->value(2).value<Currency>().toString2(), st->value(3).value<Currency>().toString2(),
                            st->value(4).toString(), st->value(5).value<Currency>().toString2());
        st->reset();
        return out;
    }
};

} // namespace korvana::testing
