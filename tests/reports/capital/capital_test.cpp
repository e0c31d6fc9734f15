// The capital account: each capital ledger's balance before the period, its
// credits and debits within it (both end days included) and its balance at
// the end, to the paisa; on a fixture company, then on a generated one
// against plain SQL over the ledger lines.
//
//   Partner A   10000.00 Cr opening; 1000.00 Cr on 31 Mar 2026; 2500.00 Cr on
//               1 Apr 2026; 500.00 Dr on 31 Mar 2027; 700.00 Dr on 1 Apr 2027
//   Partner B   no lines
//   Partner C   300.00 Dr opening; 50.25 Cr on 1 Jun 2026
//   Rent A/c    an expense ledger: never listed
#include "reports/capital/capitalaccount.h"
#include "reports/statements/statements_fixture.h"

#include <random>

namespace korvana::testing {
namespace {

// Posts known lines to ledgers, runs ComputeCapitalAccount over a period and reads back the temp
// table that holds its rows. Rows are compared as joined text and totals as Currency, so a slip in
// either shows on its own. The table is shared state: capitalRows has to run after the compute
// call whose rows it should show and before the next one. The generated test takes its expected
// rows from SQL over the same lines instead of from written figures.
const QDate kFrom(2026, 4, 1), kTo(2027, 3, 31);

// Gives one text a row, such as Partner A|11000.00|2500.00|500.00|13000.00. The rows keep the
// table's own order, so a ledger listed out of turn fails the comparison too.
QStringList capitalRows()
{
    QStringList out;
    auto st = DataEnv().Connection1().prepare(QStringLiteral(
        R"(SELECT Name, OpenBal, Addition, Withdraw, Balance FROM temp."%1" ORDER BY rowid)")
                                                  .arg(StatementTableName(StatementTable::CapitalAccount)));
    st->bindAll({});
    while (st->step()) {
        QStringList cells{st->value(0).toString()};
        for (int i = 1; i <= 4; ++i)
            cells << st->value(i, ColumnKind::Money).value<Currency>().toString2();
        out << cells.join(u'|');
    }
    st->reset();
    return out;
}

class Capital : public StatementsTest {
protected:
    // A negative amount posts a credit and a positive one a debit; ledger() takes the opening
    // debit before the opening credit. Partner A's lines sit on both end days of the year and one
    // day outside each, so a wrong comparison at either end changes a figure.
    void partners()
    {
        a = ledger(QStringLiteral("Partner A"), QStringLiteral("Capital Account"), {}, money("10000"));
        b = ledger(QStringLiteral("Partner B"), QStringLiteral("Capital Account"));
        c = ledger(QStringLiteral("Partner C"), QStringLiteral("Capital Account"), money("300"), {});
        const int rent = ledger(QStringLiteral("Rent A/c"), QStringLiteral("Indirect Expenses"));
        postLine(a, money("-1000"), QDate(2026, 3, 31));
        postLine(a, money("-2500"), kFrom);
        postLine(a, money("500"), kTo);
        postLine(a, money("700"), QDate(2027, 4, 1));
        postLine(c, money("-50.25"), QDate(2026, 6, 1));
        postLine(rent, money("400"), QDate(2026, 6, 1));
    }
    int a = 0, b = 0, c = 0;
};

TEST_F(Capital, EachCapitalLedgerByIdWithItsPeriod)
{
    partners();
    // Credits count as positive: for the year Partner A opens at 10000 + 1000 = 11000 and ends at
    // 11000 + 2500 - 500 = 13000. Partner C starts in debit, hence -300 + 50.25 = -249.75. The
    // last four strings are the column sums, such as 11000 + 0 - 300 = 10700.
    struct Case {
        const char* name;
        QDate from, to;
        QStringList rows;
        const char *open, *addition, *withdraw, *balance;
    } cases[] = {
        {"the year: the first day's line an addition, the last day's a withdrawal", kFrom, kTo,
         {"Partner A|11000.00|2500.00|500.00|13000.00", "Partner B|0.00|0.00|0.00|0.00", "Partner C|-300.00|50.25|0.00|-249.75"},
         "10700", "2550.25", "500", "12750.25"},
        {"one day", kFrom, kFrom,
         {"Partner A|11000.00|2500.00|0.00|13500.00", "Partner B|0.00|0.00|0.00|0.00", "Partner C|-300.00|0.00|0.00|-300.00"},
         "10700", "2500", "0", "13200"},
        {"a later year", QDate(2027, 4, 1), QDate(2028, 3, 31),
         {"Partner A|13000.00|0.00|700.00|12300.00", "Partner B|0.00|0.00|0.00|0.00", "Partner C|-249.75|0.00|0.00|-249.75"},
         "12750.25", "0", "700", "12050.25"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CapitalAccount r = ComputeCapitalAccount(k.from, k.to);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(capitalRows(), k.rows);
        const CapitalTotals sums = CapitalAccountTotals(r);
        EXPECT_EQ(sums.openBal, money(k.open));
        EXPECT_EQ(sums.addition, money(k.addition));
        EXPECT_EQ(sums.withdraw, money(k.withdraw));
        EXPECT_EQ(sums.balance, money(k.balance));
        EXPECT_TRUE(DataEnv().holds(r.rows));
    }
}

// A company without capital ledgers is a success with zero totals, while a period that ends before
// it starts, or has no start date, comes back with ok false.
TEST_F(Capital, NoCapitalLedgerNoRowsAndBadDatesNothing)
{
    const CapitalAccount none = ComputeCapitalAccount(kFrom, kTo);
    ASSERT_TRUE(none.ok) << none.error.toStdString();
    EXPECT_TRUE(capitalRows().isEmpty());
    EXPECT_EQ(CapitalAccountTotals(none).balance, Currency());
    EXPECT_FALSE(ComputeCapitalAccount(kFrom, kFrom.addDays(-1)).ok);
    EXPECT_FALSE(ComputeCapitalAccount(QDate(), kTo).ok);
}

TEST_F(Capital, GeneratedBooksAgreeWithTheLines)
{
    std::mt19937 rng(3636);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<int> owners;
    for (int i = 0; i < 6; ++i) {
        // Between -5000.00 and 5000.00: a positive amount opens in debit, any other is negated for
        // the credit argument, so neither argument is negative.
        const Currency opening = Currency::fromPaise(pick(-500000, 500000));
        const bool dr = opening > Currency();
        owners.push_back(ledger(QStringLiteral("Owner %1").arg(i), QStringLiteral("Capital Account"), dr ? opening : Currency(),
                                dr ? Currency() : -opening));
    }
    const QDate first(2025, 4, 1);
    for (int i = 0; i < 150; ++i)
        postLine(owners[size_t(pick(0, 5))], Currency::fromPaise(pick(-300000, 300000)), first.addDays(pick(0, 3 * 365)));
    for (int t = 0; t < 8; ++t) {
        // A start can fall up to 30 days before the earliest possible line, and a length of 0
        // gives a one-day period.
        const QDate from = first.addDays(pick(-30, 3 * 365)), to = from.addDays(pick(0, 400));
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
        const CapitalAccount r = ComputeCapitalAccount(from, to);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        QStringList expected;
        Currency balance;
        // The left joins keep a ledger that has no lines, and total() gives 0 where sum() would
        // give NULL. The closing figure is summed on its own up to the end date, so it does not
        // lean on the other three columns.
        auto st = db().prepare(QStringLiteral(R"(
            SELECT L.Name,
                   total(CASE WHEN T.Date1 < ?1 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END),
                   total(CASE WHEN T.Date1 BETWEEN ?1 AND ?2 THEN D.Credit END),
                   total(CASE WHEN T.Date1 BETWEEN ?1 AND ?2 THEN D.Debit END),
                   total(CASE WHEN T.Date1 <= ?2 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END)
            FROM Ledger L LEFT JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID
                 LEFT JOIN "Transaction" T ON T.T_ID = D.T_ID
            WHERE L.Group_ID = 3 GROUP BY L.Ledger_ID ORDER BY L.Ledger_ID)"));
        st->bindAll({from, to});
        while (st->step()) {
            QStringList cells{st->value(0).toString()};
            // total() returns a floating value in Currency's raw units; sums of this size are
            // whole numbers that a double holds exactly, so the cast loses nothing.
            for (int i = 1; i <= 4; ++i)
                cells << Currency::fromRaw(qint64(st->value(i).toDouble())).toString2();
            balance += Currency::fromRaw(qint64(st->value(4).toDouble()));
            expected << cells.join(u'|');
        }
        st->reset();
        EXPECT_EQ(capitalRows(), expected);
        const CapitalTotals sums = CapitalAccountTotals(r);
        EXPECT_EQ(sums.balance, balance);
        EXPECT_EQ(sums.openBal + sums.addition - sums.withdraw, sums.balance);
    }
}

} // namespace
} // namespace korvana::testing
