// The stock movement queries on the stock fixture: each command's rows as a
// table of expected rows, quantities exact; for every item and a table of
// dates, GetNetStock and StockSummary equal plain sums of the lines; the
// plain texts of quantities and amounts, in C++ and in SQL alike.
#include "support/stock_fixture.h"

#include "reports/registers/registertexts.h"
#include "reports/stock/stockqueries.h"

#include <algorithm>

namespace korvana::testing {
namespace {

// Tests the stock movement queries on the fixture's books in two ways: against tables of rows
// worked out by hand, and against sums of the stock lines recomputed for each item over many days.
// SetUp builds the fixture first and then registers the commands, which the tests run through
// typed functions or by name through DataEnv(). Rows are compared as texts joined by '|', so a
// column list and its expected rows must keep the same order. The last test covers the number
// texts themselves, once from C++ and once from SQL.
class StockQueries : public StockBooksTest {
protected:
    void SetUp() override
    {
        StockBooksTest::SetUp();
        RegisterStockCommands();
    }
};

// ---------------------------------------------------------------- the commands

TEST_F(StockQueries, NetStockOfEachKindOfItem)
{
    struct Case {
        const char* what;
        // A pointer to member, because the table names an item while its number is read from the
        // fixture's items in the loop, by items.*c.item.
        int StockItems::*item;
        QDate date;
        QStringList rows; // Total|Unit
    };
    // Rice by hand: 100 opening + 50 bought on the 5th - 33 sold on the 10th = 117; then + 3 on
    // the 12th, - 5 on the 15th and - 4 on the 20th = 111. An empty list means no row at all,
    // which differs from Cardamom's "0|Kg": lines exist there but cancel out.
    const std::vector<Case> cases{
        {"before the opening stock", &StockItems::rice, QDate(1900, 12, 31), {}},
        {"the opening stock's day", &StockItems::rice, QDate(1901, 1, 1), {"100|Kg"}},
        {"after a sale with free goods", &StockItems::rice, april(10), {"117|Kg"}},
        {"a quotation counts from its day", &StockItems::rice, april(20), {"111|Kg"}},
        {"only the opening line", &StockItems::sugar, april(30), {"25|Kg"}},
        {"more out than in", &StockItems::flour, april(25), {"-3|Kg"}},
        {"an item without a group still counts", &StockItems::jaggery, april(10), {"8|Kg"}},
        {"what fractions leave is nil", &StockItems::cardamom, april(25), {"0|Kg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(RunNetStock(items.*c.item, c.date), {"Total", "Unit"}), c.rows);
        const std::optional<NetStock> typed = GetNetStock(items.*c.item, c.date);
        // Having a value depends on lines being there, not on the total, so a net of 0 must still
        // give one.
        EXPECT_EQ(typed.has_value(), !c.rows.isEmpty());
        if (typed) {
            // value(0) gives an empty string for an empty list, so a row nobody expected fails the
            // comparison instead of reading past the end.
            EXPECT_EQ(QuantityText(typed->total) + u'|' + typed->unit, c.rows.value(0));
        }
    }
    // An item number nobody has: no row.
    EXPECT_FALSE(GetNetStock(999, april(30)).has_value());
}

TEST_F(StockQueries, ItemDailyGivesOneRowPerDayWithLines)
{
    const QStringList columns{"Date1", "Name", "Sale", "Purchase", "USALE", "UPURCHASE"};
    struct Case {
        const char* what;
        QString name;
        QDate from, to;
        QStringList rows;
    };
    // Both ends of a range count, as the one-day case shows. Days without lines get no row. The
    // name must match whole, so "Basmati" finds nothing, while "wheat flour" matches and comes
    // back in its stored spelling.
    const std::vector<Case> cases{
        {"every kind of line; two sales of a day add up", QStringLiteral("Basmati Rice"), april(1), april(30),
         {"2026-04-05|Basmati Rice|0|50|0 Kg|50 Kg", "2026-04-10|Basmati Rice|33|0|33 Kg|0 Kg",
          "2026-04-12|Basmati Rice|0|3|0 Kg|3 Kg", "2026-04-15|Basmati Rice|5|0|5 Kg|0 Kg",
          "2026-04-20|Basmati Rice|4|0|4 Kg|0 Kg"}},
        {"goods in and out on one day; the name letter case aside", QStringLiteral("wheat flour"), april(10), april(10),
         {"2026-04-10|Wheat Flour|8|20|8 Kg|20 Kg"}},
        {"fractions", QStringLiteral("Cardamom"), april(1), april(30),
         {"2026-04-05|Cardamom|0|0.3|0 Kg|0.3 Kg", "2026-04-25|Cardamom|0.3|0|0.3 Kg|0 Kg"}},
        {"the opening stock's day", QStringLiteral("Sugar"), QDate(1901, 1, 1), april(30),
         {"1901-01-01|Sugar|0|25|0 Kg|25 Kg"}},
        {"a range without lines", QStringLiteral("Basmati Rice"), april(21), april(30), {}},
        {"a name of no item", QStringLiteral("Basmati"), april(1), april(30), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(RunItemDaily(c.name, c.from, c.to), columns), c.rows);
    }
}

TEST_F(StockQueries, StockSummaryUpToADate)
{
    // Amount reads 0.0001 in each expected row, for -3 Kg as for 111 Kg, so it does not follow the
    // quantity and must not be taken for a stock value.
    const QStringList columns{"Name", "Unit", "QIn", "QOut", "Quantity", "Amount", "Item_No", "GroupName"};
    // Item numbers come from the fixture at run time, so they are appended here together with the
    // group, in the order of the last two columns.
    auto row = [](const char* text, int itemNo, const QString& group) {
        return QString::fromUtf8(text) + u'|' + QString::number(itemNo) + u'|' + group;
    };
    // Jaggery (no group row) is never there; Sugar only by its opening line.
    EXPECT_EQ(rowsOf(DataEnv().run(QStringLiteral("StockSummary"), {april(30), april(30)}), columns),
              (QStringList{row("Basmati Rice|Kg|153|42|111|0.0001", items.rice, "Grains"),
                           row("Cardamom|Kg|0.3|0.3|0|0.0001", items.cardamom, nutsGroup()),
                           row("Sugar|Kg|25|0|25|0.0001", items.sugar, "Sweets"),
                           row("Wheat Flour|Kg|20|23|-3|0.0001", items.flour, "Grains")}));
    EXPECT_TRUE(rowsOf(DataEnv().run(QStringLiteral("StockSummary"), {QDate(1900, 12, 31), QDate(1900, 12, 31)}), columns)
                    .isEmpty());
}

TEST_F(StockQueries, StockSummaryOverARange)
{
    const QStringList columns{"Name", "Unit", "Qin", "Qout", "Quantity", "Amount", "Item_No", "GroupName"};
    auto row = [](const char* text, int itemNo, const QString& group) {
        return QString::fromUtf8(text) + u'|' + QString::number(itemNo) + u'|' + group;
    };
    struct Case {
        const char* what;
        QDate from, to;
        QStringList rows;
    };
    // Amount is the value in less the value out of the lines themselves, not quantity times a
    // price: flour on the 10th is 560 - 224 = 336, and Cardamom ends at 620 - 750 = -130 with no
    // stock left. Jaggery also sells on the 10th but is missing for want of a group. A range that
    // starts on the opening day takes the opening line in as goods in: rice 100 + 53 = 153.
    const std::vector<Case> cases{
        {"the first half of April: no opening stock, values in less out", april(1), april(15),
         {row("Basmati Rice|Kg|53|38|15|350", items.rice, "Grains"),
          row("Cardamom|Kg|0.3|0|0.3|620", items.cardamom, nutsGroup()),
          row("Wheat Flour|Kg|20|8|12|336", items.flour, "Grains")}},
        {"one day", april(10), april(10),
         {row("Basmati Rice|Kg|0|33|-33|-1705", items.rice, "Grains"),
          row("Wheat Flour|Kg|20|8|12|336", items.flour, "Grains")}},
        {"from the opening day: the stock on the last", QDate(1901, 1, 1), april(30),
         {row("Basmati Rice|Kg|153|42|111|6126", items.rice, "Grains"),
          row("Cardamom|Kg|0.3|0.3|0|-130", items.cardamom, nutsGroup()), row("Sugar|Kg|25|0|25|1000", items.sugar, "Sweets"),
          row("Wheat Flour|Kg|20|23|-3|-189", items.flour, "Grains")}},
        {"the first date after the last", april(15), april(1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(RunStockSummaryDate(c.from, c.to), columns), c.rows);
    }
}

// Every item on days before, on and after its movements: the kept totals
// give what the lines sum to. The net stock's command also takes its two
// sides apart: goods in of one item up to one day less goods out of another
// up to another, with the first item's unit.
TEST_F(StockQueries, NetStockAndSummaryEqualTheLinesOnEveryDay)
{
    std::vector<QDate> days{QDate(1900, 12, 31), QDate(1901, 1, 1), QDate(2026, 3, 31)};
    // The fixture's April movements fall on the 5th, 10th, 12th, 15th, 20th and 25th; the days
    // around them catch a total that changes a day early or late.
    for (int d : {4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 19, 20, 21, 25, 26, 30})
        days.push_back(april(d));
    days.push_back(QDate(2026, 5, 1));
    const QStringList noGroup{QString::number(items.jaggery)};
    for (const QDate& day : days) {
        // Run once per day and searched for each item in turn. The checks below read it after
        // further GetNetStock runs, so those must leave this record set as it is.
        Recordset& summary = DataEnv().run(QStringLiteral("StockSummary"), {day, day});
        for (int item : items.all()) {
            SCOPED_TRACE(QStringLiteral("item %1 on %2").arg(item).arg(day.toString(Qt::ISODate)).toStdString());
            const LineSums lines = linesUpTo(item, day);
            const std::optional<NetStock> net = GetNetStock(item, day);
            ASSERT_EQ(net.has_value(), lines.lines > 0);
            // The search for the item before has moved the current row, so each search starts
            // again from the first; the count is tested before that because an empty set has no
            // first row. A successful Find leaves its row current, and the value() calls below
            // read that row.
            const bool listed = summary.RecordCount() > 0 && (summary.MoveFirst(), summary.Find(u"Item_No", item));
            ASSERT_EQ(listed, lines.lines > 0 && item != items.jaggery);
            const std::vector<int> all = items.all();
            // The next item in the list, the last one wrapping round to the first, so that the two
            // sides of the command always get different items.
            const int other = all[(std::find(all.begin(), all.end(), item) - all.begin() + 1) % all.size()];
            // The day's index comes from its address, which works because the loop variable is a
            // reference into days; a copy would break it. The last of the 20 days pairs with the
            // first: goods in up to 1 May 2026 less goods out up to 31 December 1900.
            const QDate otherDay = days[(&day - days.data() + 1) % days.size()];
            const LineSums in = lines, out = linesUpTo(other, otherDay);
            Recordset& apart = DataEnv().run(QStringLiteral("GetNetStock"), {item, day, other, otherDay});
            // Reads as (a || b) ? 1 : 0. One side with lines is enough for a row, and the other
            // side then counts as 0, so the total may be goods out alone and negative.
            ASSERT_EQ(apart.RecordCount(), in.linesIn > 0 || out.linesOut > 0 ? 1 : 0);
            if (apart.RecordCount() > 0) {
                EXPECT_NEAR(apart.value(u"Total").toDouble(), in.in - out.out, 1e-9);
            }
            // No lines up to this day: the assertions above have already shown that the summary
            // does not list the item either.
            if (!net)
                continue;
            // Quantities are doubles and fractions such as 0.3 have no exact binary form, so sums
            // added in a different order may differ in the last digits.
            EXPECT_NEAR(net->total, lines.in - lines.out, 1e-9);
            if (listed) {
                EXPECT_NEAR(summary.value(u"QIn").toDouble(), lines.in, 1e-9);
                EXPECT_NEAR(summary.value(u"QOut").toDouble(), lines.out, 1e-9);
                EXPECT_NEAR(summary.value(u"Quantity").toDouble(), lines.in - lines.out, 1e-9);
            }
        }
    }
}

// A range's movement: StockSummaryDate equals the lines of the range, item by item.
TEST_F(StockQueries, SummaryOfARangeEqualsItsLines)
{
    // The edges sit on and beside movements: the range from the 6th must leave out the purchase of
    // the 5th, the one to the 12th must take in that day's goods, and the last holds the opening
    // lines alone.
    const std::vector<std::pair<QDate, QDate>> ranges{{april(1), april(9)},  {april(5), april(5)}, {april(6), april(12)},
                                                      {april(11), april(30)}, {QDate(1901, 1, 1), QDate(1901, 1, 1)}};
    for (const auto& [from, to] : ranges) {
        Recordset& rs = RunStockSummaryDate(from, to);
        for (int item : items.all()) {
            SCOPED_TRACE(QStringLiteral("item %1 from %2 to %3").arg(item).arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)).toStdString());
            const LineSums lines = linesOf(item, from, to);
            const bool listed = rs.RecordCount() > 0 && (rs.MoveFirst(), rs.Find(u"Item_No", item));
            ASSERT_EQ(listed, lines.lines > 0 && item != items.jaggery);
            if (!listed)
                continue;
            EXPECT_NEAR(rs.value(u"Qin").toDouble(), lines.in, 1e-9);
            EXPECT_NEAR(rs.value(u"Qout").toDouble(), lines.out, 1e-9);
            // Compared exactly, unlike the quantities: Currency is built on a whole raw number, so
            // adding and subtracting leaves no rounding error.
            EXPECT_EQ(rs.value(u"Amount").value<Currency>(), lines.amountIn - lines.amountOut);
        }
    }
}

// ---------------------------------------------------------------- texts

TEST_F(StockQueries, QuantityAndAmountTextsInCodeAndInSql)
{
    // Must come before the SELECTs below, which evaluate the text expressions on this same
    // connection.
    EnsureStockTextFunctions(db());
    struct Case {
        double quantity;
        const char* text;
    };
    // Texts carry at most nine decimals, without trailing zeros: 2/3 gives 0.666666667. What
    // binary fractions leave behind goes: 0.1 + 0.2 - 0.3 is about 5.6e-17 and reads "0", and
    // -1e-12 reads "0" with no minus sign. A small quantity that survives the rounding may come
    // out in exponent form, as 1e-05 does.
    const std::vector<Case> quantities{{0, "0"},           {10, "10"},          {12.5, "12.5"},     {-3, "-3"},
                                       {0.1 + 0.2, "0.3"}, {0.1 + 0.2 - 0.3, "0"}, {-1e-12, "0"},   {1.0 / 12, "0.083333333"},
                                       {2.0 / 3, "0.666666667"}, {123456.75, "123456.75"}, {0.00001, "1e-05"}};
    for (const Case& c : quantities) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuantityText(c.quantity), QString::fromLatin1(c.text));
        // The placeholder stands in as the SQL expression, so SQL formats the very same double
        // that the C++ function got.
        EXPECT_EQ(value(QStringLiteral("SELECT ") + SqlQuantityText(QStringLiteral("?")), {c.quantity}).toString(),
                  QString::fromLatin1(c.text));
    }
    // Amounts keep up to four decimals and are not padded to two: 1250.5 stays "1250.5".
    for (const char* amount : {"0", "1250.5", "-0.25", "0.0001", "99999.99"}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(AmountText(money(amount)), QString::fromLatin1(amount));
        EXPECT_EQ(value(QStringLiteral("SELECT ") + SqlAmountText(QStringLiteral("?")), {QVariant::fromValue(money(amount))})
                      .toString(),
                  QString::fromLatin1(amount));
    }
}

} // namespace
} // namespace korvana::testing
