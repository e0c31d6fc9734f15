// The trading account by sale and purchase accounts on a fixture company, to
// the paisa: the accounts' movements of the period on their sides, sides of
// different lengths, accounts against their side, a profit, a loss and
// exactly nothing, a period after the first, and the stock values beside
// them.
//
// Rice: 20 of opening stock (opening price 10, closing price 11) and 30
// bought on 5 May 2026; both methods take the master's price.
//   Purchase A/c         +1000.50 (5 May 2026), +25.00 (10 Oct 2026)
//   Interstate Purchase  +400.00 (1 Jun 2026), -50.25 (10 Jun 2026)
//   Sales A/c            -999.00 (15 Mar 2026), -1500.00 (1 Jul 2026), -333.00 (5 Apr 2027)
//   Local Sales          -700.10 (1 Aug 2026)
//   Export Sales         +25.00 (1 Sep 2026)
#include "trading_fixture.h"

namespace korvana::testing {
namespace {

// Sets up small books with known amounts, then compares whole work tables, row by row as text, and
// the returned figures with values worked out by hand. SetUp runs before each test, and a test may
// post further lines before it builds. Building fills the one work table that TradingRows reads,
// so the rows must be read before the next build.
class TradingGroups : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        setMethods(12, 12);
        rice = stockItem(QStringLiteral("Rice"), 20, "12", "10", "11");
        // This document moves stock only: its 30 at 9 appear in no purchase account below. The
        // rate does not matter to the values either, as 50 in stock are worth 50 x 11 = 550 at
        // closing.
        stockDocument(5, QDate(2026, 5, 5), {{rice, 30, "9"}});
        interstate = ledger(QStringLiteral("Interstate Purchase"), QStringLiteral("Purchase Accounts"));
        local = ledger(QStringLiteral("Local Sales"), QStringLiteral("Sales Accounts"));
        exportSales = ledger(QStringLiteral("Export Sales"), QStringLiteral("Sales Accounts"));
        // A positive amount is a debit and a negative one a credit, so purchases are normally
        // posted as plus and sales as minus.
        postLine(kPurchase, money("1000.50"), QDate(2026, 5, 5));
        postLine(kPurchase, money("25"), QDate(2026, 10, 10));
        postLine(interstate, money("400"), QDate(2026, 6, 1));
        postLine(interstate, money("-50.25"), QDate(2026, 6, 10));
        // Lies before the start of every period tested here, so it must never show up in a sales
        // figure.
        postLine(kSales, money("-999"), QDate(2026, 3, 15));
        postLine(kSales, money("-1500"), QDate(2026, 7, 1));
        postLine(kSales, money("-333"), QDate(2027, 4, 5));
        postLine(local, money("-700.10"), QDate(2026, 8, 1));
        // A debit on a sale account: it stays on the sales side and is shown there as -25.00.
        postLine(exportSales, money("25"), QDate(2026, 9, 1));
    }
    static constexpr int kSales = 2, kPurchase = 3;
    int rice = 0, interstate = 0, local = 0, exportSales = 0;
};

// The rows are in the form TradingRows gives, and the amounts are texts for money(). A loss is
// negative in result, though its row shows it as a positive amount on the right.
struct Case {
    const char* name;
    QDate from, to;
    QStringList rows;
    const char *opening, *closing, *purchases, *sales, *result;
};

TEST_F(TradingGroups, EachPeriodSetsItsAccountsMovementsAgainstItsStock)
{
    // The opening stock is 20 x 10 = 200 for periods that start before the purchase of 5 May 2026
    // and 50 x 10 = 500 for later ones; the closing stock is 550 throughout. The result is closing
    // stock plus sales less purchases less opening stock: for the year 550 + 2175.10 - 1375.25 -
    // 200 = 1149.85. With the profit on the left, both sides then come to 2725.10.
    const Case cases[] = {
        {"the year: more sale accounts than purchase accounts, one against its side, a profit", QDate(2026, 4, 1),
         QDate(2027, 3, 31),
         {"To Opening Stock 200.00 | To Sale", "To Purchase | Export Sales -25.00", "Interstate Purchase 349.75 | Local Sales 700.10",
          "Purchase A/c 1025.50 | Sales A/c 1500.00", "1375.25 | 2175.10", " | To Closing Stock 550.00", "Net Profit 1149.85 | "},
         "200", "550", "1375.25", "2175.10", "1149.85"},
        {"no purchase account moves: the heading and a total of 0", QDate(2026, 7, 1), QDate(2026, 8, 31),
         {"To Opening Stock 500.00 | To Sale", "To Purchase | Local Sales 700.10", "0.00 | Sales A/c 1500.00",
          " | 2200.10", " | To Closing Stock 550.00", "Net Profit 2250.10 | "},
         "500", "550", "0", "2200.10", "2250.10"},
        {"purchases only: a loss", QDate(2026, 5, 1), QDate(2026, 6, 30),
         {"To Opening Stock 200.00 | To Sale", "To Purchase | 0.00", "Interstate Purchase 349.75 | To Closing Stock 550.00",
          "Purchase A/c 1000.50 | ", "1350.25 | ", " | Net Loss 1000.25"},
         "200", "550", "1350.25", "0", "-1000.25"},
        {"a result of exactly 0: a loss of 0", QDate(2026, 9, 1), QDate(2026, 10, 31),
         {"To Opening Stock 500.00 | To Sale", "To Purchase | Export Sales -25.00", "Purchase A/c 25.00 | -25.00",
          "25.00 | To Closing Stock 550.00", " | Net Loss 0.00"},
         "500", "550", "25", "-25", "0"},
        {"a later period: earlier years' trade stays out, its opening stock in", QDate(2027, 4, 1), QDate(2028, 3, 31),
         {"To Opening Stock 500.00 | To Sale", "To Purchase | Sales A/c 333.00", "0.00 | 333.00",
          " | To Closing Stock 550.00", "Net Profit 383.00 | "},
         "500", "550", "0", "333", "383"},
        {"one day", QDate(2026, 7, 1), QDate(2026, 7, 1),
         {"To Opening Stock 500.00 | To Sale", "To Purchase | Sales A/c 1500.00", "0.00 | 1500.00",
          " | To Closing Stock 550.00", "Net Profit 1550.00 | "},
         "500", "550", "0", "1500", "1550"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TradingAccount t = ComputeTradingAccount(c.from, c.to);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_EQ(TradingRows(), c.rows);
        EXPECT_EQ(t.openingStock, money(c.opening));
        EXPECT_EQ(t.closingStock, money(c.closing));
        EXPECT_EQ(t.purchases, money(c.purchases));
        EXPECT_EQ(t.sales, money(c.sales));
        EXPECT_EQ(t.result, money(c.result));
        // Both sides' heading amounts add up alike, the result row included.
        EXPECT_EQ(t.totals.debit, t.totals.credit);
        // The closing valuation has to be the last one made during the build, since its value is
        // what remains in App() afterwards.
        EXPECT_EQ(App().ClosingStockValue, t.closingStock);
        EXPECT_TRUE(DataEnv().holds(t.rows));
    }
}

// Export Sales has +25 and -25 in the period and is still listed with 0.00, so having a line
// decides, not the sum. Sales A/c has none and is left out. A plain byte comparison would put
// "counter Sales" after the capitalised names. Local Sales falls on the first day, which counts.
TEST_F(TradingGroups, AccountsAreListedByNameWithTheirLinesOfThePeriodEvenWhenTheyNetToNothing)
{
    // Names in order whatever their case; an account whose lines cancel.
    const int second = ledger(QStringLiteral("counter Sales"), QStringLiteral("Sales Accounts"));
    postLine(second, money("-10"), QDate(2026, 8, 2));
    postLine(exportSales, money("-25"), QDate(2026, 9, 2));
    const TradingAccount t = ComputeTradingAccount(QDate(2026, 8, 1), QDate(2026, 9, 30));
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_EQ(TradingRows(), (QStringList{"To Opening Stock 500.00 | To Sale", "To Purchase | counter Sales 10.00",
                                          "0.00 | Export Sales 0.00", " | Local Sales 700.10", " | 710.10",
                                          " | To Closing Stock 550.00", "Net Profit 760.10 | "}));
}

TEST_F(TradingGroups, BadDatesBuildNothingAndASecondBuildReplacesTheFirst)
{
    // A good build comes first, so that the refused ones run with an earlier account already in
    // the work table.
    ASSERT_TRUE(ComputeTradingAccount(QDate(2026, 4, 1), QDate(2027, 3, 31)).ok);
    const TradingAccount reversed = ComputeTradingAccount(QDate(2026, 4, 2), QDate(2026, 4, 1));
    EXPECT_FALSE(reversed.ok);
    EXPECT_FALSE(ComputeTradingAccount(QDate(), QDate(2026, 4, 1)).ok);
    EXPECT_FALSE(DataEnv().holds(reversed.rows));

    // Only the latest build's rows are held; the handle of the earlier one stops being valid as
    // soon as the second is made.
    const TradingAccount first = ComputeTradingAccount(QDate(2026, 4, 1), QDate(2027, 3, 31));
    const TradingAccount second = ComputeTradingAccount(QDate(2027, 4, 1), QDate(2028, 3, 31));
    EXPECT_FALSE(DataEnv().holds(first.rows));
    EXPECT_TRUE(DataEnv().holds(second.rows));
    // The year gives seven rows and the later period five, so a count of 5 shows that the rows
    // were replaced and not appended.
    EXPECT_EQ(TradingRows().size(), 5);
    // The stored table never holds a row.
    EXPECT_EQ(db().scalar(QStringLiteral(R"(SELECT count(*) FROM main."TradingAccount")")).toInt(), 0);
}

} // namespace
} // namespace korvana::testing
