// The stock valuation on a small company, to the paisa: every pricing method
// and codes out of range, lines on, before and after the date, returns, free
// goods, documents entered out of date order, zero and negative stock, the
// fallback's combinations, the asked rates and the rounding at its halves.
#include "statements_fixture.h"

#include <sqlite3.h>

namespace korvana::testing {
namespace {

const QDate kDay(2026, 8, 31);

class Valuation : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        rice = stockItem(QStringLiteral("Basmati Rice"), 100, "40", "38.5", "41.25");
        ketchup = stockItem(QStringLiteral("Kissan's Ketchup"));
        sugar = stockItem(QStringLiteral("Sugar"), 10, "30");
        salt = stockItem(QStringLiteral("Salt"));
        soda = stockItem(QStringLiteral("Soda"));
        tea = stockItem(QStringLiteral("Loose Tea"), 0, "0", "0", "0", QStringLiteral("Gone Group"));
        cumin = stockItem(QStringLiteral("Cumin"));
        // Tea's group row is gone: it is left out of the summary. Cumin has
        // no opening-stock line: all its lines lie after the day.
        db().execute(QStringLiteral("DELETE FROM ItemGroup WHERE Name = 'Gone Group'"));
        db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type = 13
                                       AND T_ID IN (SELECT T_ID FROM Production WHERE Item_No = ?))"),
                     {cumin});

        const QDate aug(2026, 8, 1);
        auto on = [&](int day) { return aug.addDays(day - 1); };
        // Rice, in the order saved; the last sale, dated early, is saved last.
        stockDocument(5, on(1), {{rice, 50, "42"}});
        stockDocument(1, on(5), {{rice, 20, "50"}});
        stockDocument(5, on(10), {{rice, 30, "45", 2}}); // 32 in at 42.1875
        stockDocument(1, on(20), {{rice, 10, "55"}});
        stockDocument(9, on(21), {{rice, 2, "55"}});     // a customer's return
        stockDocument(10, on(22), {{rice, 5, "45"}});    // back to the supplier
        stockDocument(7, kDay, {{rice, 1, "44"}});       // on the day: counts
        stockDocument(1, QDate(2026, 9, 2), {{rice, 7, "99"}});  // after the day
        stockDocument(5, QDate(2026, 9, 3), {{rice, 40, "11"}});
        stockDocument(1, on(3), {{rice, 20, "48"}});
        // Ketchup: bought twice, one returned by a customer.
        stockDocument(5, on(2), {{ketchup, 10, "10"}});
        stockDocument(5, on(3), {{ketchup, 10, "20"}});
        stockDocument(9, on(4), {{ketchup, 1, "40"}});
        // Sugar: two sales of a day (8, then 9), and an older one (7) saved after both.
        stockDocument(1, on(15), {{sugar, 2, "8"}});
        stockDocument(1, on(15), {{sugar, 2, "9"}});
        stockDocument(1, on(14), {{sugar, 1, "7"}});
        // Salt comes in and goes out again; soda is sold without stock.
        stockDocument(5, on(6), {{salt, 4, "5"}});
        stockDocument(1, on(7), {{salt, 4, "6"}});
        stockDocument(1, on(8), {{soda, 3, "20"}});
        stockDocument(5, on(9), {{tea, 5, "100"}});
        stockDocument(5, QDate(2026, 9, 5), {{cumin, 5, "80"}});
        refresh();
    }

    int rice = 0, ketchup = 0, sugar = 0, salt = 0, soda = 0, tea = 0, cumin = 0;
};

TEST_F(Valuation, EveryMethodValuesEveryItemOfTheSummary)
{
    struct Case {
        int method;
        bool opening;
        const char *rice, *ketchup, *soda, *sugar, *total;
    } cases[] = {
        {1, false, "6144.00", "490.00", "-60.00", "35.00", "6609.00"},   // lowest sale rate
        {2, false, "7040.00", "490.00", "-60.00", "45.00", "7515.00"},   // highest
        {3, false, "6528.00", "490.00", "-60.00", "40.00", "6998.00"},   // mean
        {4, false, "5376.00", "210.00", "-60.00", "95.00", "5621.00"},   // purchases
        {5, false, "5400.00", "420.00", "-60.00", "95.00", "5855.00"},
        {6, false, "5388.01", "315.00", "-60.00", "95.00", "5738.01"},   // 42.09375 -> 42.0938
        {7, false, "6144.00", "490.00", "-60.00", "35.00", "6609.00"},   // last saved, not last dated
        {8, false, "7040.00", "840.00", "0.00", "150.00", "8030.00"},   // sugar, soda: the opening line (soda's rate 0)
        {10, false, "5964.60", "490.00", "-60.00", "95.00", "6489.60"},  // the fallback
        {11, false, "5734.00", "490.00", "-60.00", "150.00", "6314.00"}, // ketchup 23.3333
        {12, false, "5280.00", "490.00", "-60.00", "95.00", "5805.00"},  // 41.25; no price: the fallback
        {12, true, "4928.00", "490.00", "-60.00", "95.00", "5453.00"},   // the opening price 38.5
        {1, true, "6144.00", "490.00", "-60.00", "35.00", "6609.00"},    // the opening setting chooses
        {0, false, "0.00", "0.00", "0.00", "0.00", "0.00"},
        {13, false, "0.00", "0.00", "0.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The other setting names a method that would value differently.
        setMethods(c.opening ? 2 : c.method, c.opening ? c.method : 2);
        App().ClosingStockValue = Currency::fromRupees(123); // never a previous run's
        const StockValuationStatus s = ComputeStockValuation(kDay, c.opening);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(summaryRows(), (QStringList{QStringLiteral("Basmati Rice|128|%1").arg(QLatin1String(c.rice)),
                                              QStringLiteral("Kissan's Ketchup|21|%1").arg(QLatin1String(c.ketchup)),
                                              QStringLiteral("Salt|0|0.00"),
                                              QStringLiteral("Soda|-3|%1").arg(QLatin1String(c.soda)),
                                              QStringLiteral("Sugar|5|%1").arg(QLatin1String(c.sugar))}));
        EXPECT_EQ(App().ClosingStockValue.toString2(), QLatin1String(c.total));
    }
}

TEST_F(Valuation, TheSummaryCarriesItsColumnsAndOnlyTheLinesUpToTheDay)
{
    setMethods(1, 1);
    ASSERT_TRUE(ComputeStockValuation(kDay.addDays(-1), false).ok); // the day's consumption not yet
    Recordset& rs = DataEnv().rs(QStringLiteral("StockSummary"));
    ASSERT_EQ(rs.RecordCount(), 5);
    rs.MoveFirst();
    EXPECT_EQ(rs.value(u"Name").toString(), QStringLiteral("Basmati Rice"));
    EXPECT_EQ(rs.value(u"Unit").toString(), QStringLiteral("Kg"));
    EXPECT_DOUBLE_EQ(rs.value(u"QIn").toDouble(), 184);
    EXPECT_DOUBLE_EQ(rs.value(u"QOut").toDouble(), 55);
    EXPECT_DOUBLE_EQ(rs.value(u"Quantity").toDouble(), 129);
    EXPECT_EQ(rs.value(u"Amount").value<Currency>(), money("6192")); // 129 at 48
    EXPECT_EQ(rs.value(u"Item_No").toInt(), rice);
    EXPECT_EQ(rs.value(u"GroupName").toString(), QStringLiteral("General"));

    // A day before every line: no rows, a total of 0 after a run that had one.
    ASSERT_TRUE(ComputeStockValuation(kDay, false).ok);
    EXPECT_GT(App().ClosingStockValue, Currency());
    ASSERT_TRUE(ComputeStockValuation(QDate(1900, 12, 31), false).ok);
    EXPECT_TRUE(summaryRows().isEmpty());
    EXPECT_EQ(App().ClosingStockValue, Currency());

    // The command itself lists the same rows with the placeholder amount.
    Recordset& cmd = DataEnv().run(QStringLiteral("StockSummary"), {kDay, kDay});
    ASSERT_EQ(cmd.RecordCount(), 5);
    cmd.MoveFirst();
    EXPECT_EQ(cmd.value(u"Amount").value<Currency>(), money("0.0001"));
    EXPECT_DOUBLE_EQ(cmd.value(u"Quantity").toDouble(), 128);
}

TEST_F(Valuation, TheCustomMethodAsksForEachItemInSummaryOrder)
{
    setMethods(9, 1);
    messages->push(MsgAnswer::Ok, QStringLiteral("1,234.50")); // rice: grouping
    messages->push(MsgAnswer::Ok, QStringLiteral("abc"));      // ketchup: not a number
    messages->push(MsgAnswer::Ok, QString());                  // salt: empty, zero stock still asked
    messages->push(MsgAnswer::Ok, QStringLiteral("-3.5"));     // soda: a negative rate as typed
    messages->push(MsgAnswer::Cancel);                         // sugar: the fallback 19
    ASSERT_TRUE(ComputeStockValuation(kDay, false).ok);
    EXPECT_EQ(summaryRows(), (QStringList{"Basmati Rice|128|158016.00", "Kissan's Ketchup|21|490.00", "Salt|0|0.00",
                                          "Soda|-3|10.50", "Sugar|5|95.00"}));
    EXPECT_EQ(App().ClosingStockValue, money("158611.50"));
    QStringList asked;
    for (const MessageRequest& r : messages->asked()) {
        EXPECT_TRUE(r.isInput);
        asked << r.text;
    }
    EXPECT_EQ(asked, (QStringList{"Enter Rate For Basmati Rice", "Enter Rate For Kissan's Ketchup", "Enter Rate For Salt",
                                  "Enter Rate For Soda", "Enter Rate For Sugar"}));

    // The statements' valuation asks the same, in the same order, to the
    // same total.
    for (const char* typed : {"1,234.50", "abc", "", "-3.5"})
        messages->push(MsgAnswer::Ok, QString::fromLatin1(typed));
    messages->push(MsgAnswer::Cancel);
    App().ClosingStockValue = Currency();
    ASSERT_TRUE(ValueWholeStock(kDay, false).ok);
    EXPECT_EQ(App().ClosingStockValue, money("158611.50"));
    EXPECT_EQ(messages->texts().mid(5), asked);

    // One item by name: signs, zero, text.
    struct Answer {
        const char* typed;
        const char* amount; // of 2 kg of rice
    } answers[] = {{"+5", "10.00"}, {"0", "0.00"}, {" 7.125 ", "14.25"}, {"12abc", "93.20"}};
    for (const Answer& a : answers) {
        messages->push(MsgAnswer::Ok, QString::fromLatin1(a.typed));
        EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Basmati Rice"), 2, kDay).toString2(), QLatin1String(a.amount)) << a.typed;
    }
}

TEST_F(Valuation, OneItemByNameOrManyByNumber)
{
    setMethods(6, 12);
    // A name with an apostrophe values normally.
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Kissan's Ketchup"), 21, kDay), money("315"));
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Basmati Rice"), 10, kDay), money("420.94"));
    EXPECT_EQ(ValueStockAtOpening(QStringLiteral("Basmati Rice"), 10, kDay), money("385"));
    // No such item: the fallback finds nothing, never -1 as a rate.
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("No Such Item"), 10, kDay), Currency());
    EXPECT_EQ(ValueStockAtOpening(QStringLiteral("No Such Item"), 10, kDay), Currency());
    // Method 12 with a price of 5.5 and 3 units; a price of 0 falls back.
    db().execute(QStringLiteral("UPDATE Item SET ClosStockPrice = 55000 WHERE Item_No = ?"), {salt});
    setMethods(12, 12);
    refresh();
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Salt"), 3, kDay), money("16.50"));
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Sugar"), 3, kDay), money("57")); // fallback 19

    setMethods(1, 1);
    const std::vector<Currency> values =
        ValueStocks(StockSide::Closing, kDay, {{sugar, 5}, {rice, 128}, {999, 2}, {ketchup, 21}, {cumin, 2}});
    EXPECT_EQ(values, (std::vector<Currency>{money("35"), money("6144"), Currency(), money("490"), Currency()}));
    // Cumin's lines lie after the day; on its day it has them.
    EXPECT_EQ(ValueStocks(StockSide::Closing, QDate(2026, 9, 5), {{cumin, 2}}).front(), money("160"));
}

TEST_F(Valuation, TheFallbackOfEachCombination)
{
    const QDate d(2026, 8, 10);
    const int outOnly = stockItem(QStringLiteral("Out Only")), inOnly = stockItem(QStringLiteral("In Only")),
              both = stockItem(QStringLiteral("Both")), freeOnly = stockItem(QStringLiteral("Free Only")),
              negative = stockItem(QStringLiteral("Negative")), none = stockItem(QStringLiteral("No Lines"));
    stockDocument(1, d, {{outOnly, 1, "10"}, {both, 1, "10"}, {freeOnly, 0, "0", 3}, {negative, 1, "-10"}});
    stockDocument(5, d, {{inOnly, 1, "12"}, {both, 1, "12"}, {freeOnly, 0, "0", 3}, {negative, 1, "12"}});
    stockDocument(5, d, {{both, 1, "12.0001"}}); // p 12.00005 -> 12.0000 (half to even)
    struct Case {
        int item;
        const char* rate;
    } cases[] = {{outOnly, "10"}, {inOnly, "12"}, {both, "11"}, {freeOnly, "0"}, {negative, "1"}, {none, "0"}, {999, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetAverageStockRate(c.item, d), money(c.rate)) << c.item;
    EXPECT_EQ(GetAverageStockRate(both, d.addDays(-1)), Currency()); // before its lines
    // Method 10 takes it.
    setMethods(10, 10);
    EXPECT_EQ(ValueStocks(StockSide::Closing, d, {{both, 4}}).front(), money("44"));
}

TEST_F(Valuation, RoundingAtItsHalvesAndOverflowSaidSo)
{
    struct Case {
        const char* rate;
        double quantity;
        const char* amount;
    } cases[] = {{"3.375", 3, "10.12"},  {"2.027", 5, "10.14"},  {"3.3333", 3, "10.00"}, {"-3.375", 3, "-10.12"},
                 {"0.0001", 0.5, "0.00"}, {"0.0003", 0.5, "0.00"}, {"10", 0, "0.00"},     {"10", -2.5, "-25.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(StockAmount(money(c.rate), c.quantity).toPlainString(), money(c.amount).toPlainString()) << c.rate;
    EXPECT_THROW(StockAmount(Currency::fromRupees(900000000000000), 128), CurrencyOverflow);

    // A run that overflows: its cause, no rows, a total of 0.
    setMethods(12, 12);
    ASSERT_TRUE(ComputeStockValuation(kDay, false).ok);
    db().execute(QStringLiteral("UPDATE Item SET ClosStockPrice = ? WHERE Item_No = ?"),
                 {QVariant::fromValue(Currency::fromRupees(900000000000000)), rice});
    refresh();
    const StockValuationStatus s = ComputeStockValuation(kDay, false);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.error.contains(QStringLiteral("Overflow"))) << s.error.toStdString();
    EXPECT_FALSE(DataEnv().rs(QStringLiteral("StockSummary")).isOpen());
    EXPECT_EQ(App().ClosingStockValue, Currency());
}

// Codes outside 1 to 12 read no rate at all; the others read one query.
TEST_F(Valuation, CodesOutOfRangeReadNothing)
{
    int statements = 0;
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* n, void*, void*) -> int {
            ++*static_cast<int*>(n);
            return 0;
        },
        &statements);
    setMethods(13, 0);
    EXPECT_EQ(ValueStockAtClosing(QStringLiteral("Basmati Rice"), 5, kDay), Currency());
    EXPECT_EQ(ValueStockAtOpening(QStringLiteral("Basmati Rice"), 5, kDay), Currency());
    EXPECT_EQ(ValueStocks(StockSide::Closing, kDay, {{rice, 5}}).front(), Currency());
    EXPECT_EQ(statements, 0);
    setMethods(1, 1);
    ValueStocks(StockSide::Closing, kDay, {{rice, 5}, {sugar, 1}, {ketchup, 2}});
    EXPECT_EQ(statements, 1);
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
}

} // namespace
} // namespace korvana::testing
