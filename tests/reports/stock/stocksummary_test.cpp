// The stock summary's runs on the stock fixture: both modes and their
// filters, the amounts of the as-on-date mode equal to the stock valuation's,
// a run's rows its own whatever the shared record sets hold later, a failed
// run leaving the one before, and both prints read back from PDF.
#include "support/stock_fixture.h"

#include "printing/pdftools.h"
#include "reports/stock/stockqueries.h"
#include "reports/stock/stocksummary.h"
#include "reports/stock/stocksummaryprint.h"

namespace korvana::testing {
namespace {

// Tests whole runs of the stock summary: what a run lists, what it would print, the closing value
// it sets and what stays after a failure. Each test calls run() or BuildStockSummary, which leaves
// its rows in the database; listed() and printedNames() then read them back through the list's and
// the print's own queries. Equal dates give the as-on-date mode, valued at master prices, and
// differing dates give the movement of a range. Since the rows are shared state, a helper shows
// the last successful run, and must be called before the next one.
class StockSummaryRuns : public StockBooksTest {
protected:
    void SetUp() override
    {
        StockBooksTest::SetUp();
        RegisterStockCommands();
        // The apostrophe is deliberate test data: the name has to reach the print's heading
        // unchanged, where PrintsOfBothModes looks for it.
        App().CompanyName = QStringLiteral("Sharma's Traders");
    }

    // Expects success, so tests of failing runs call BuildStockSummary directly. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    static StockSummaryResult run(const QDate& from, const QDate& to, const QString& group = kAllGroupsText,
                                  bool showNil = false, const QString& max = {})
    {
        StockSummaryRequest r;
        r.from = from;
        r.to = to;
        r.group = group;
        r.showNil = showNil;
        r.maxText = max;
        const StockSummaryResult result = BuildStockSummary(r);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return result;
    }
    // The listed rows as the list shows them.
    static QStringList listed()
    {
        QStringList out;
        for (const QVariantList& row : pagedRows(db(), StockSummaryListRows())) {
            QStringList cells;
            // With RowNo skipped, the item number comes first and the name second;
            // FiltersOfBothModes cuts the name out by that position.
            for (int i = 1; i < row.size(); ++i) // RowNo aside
                cells << row[i].toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // The names of the rows the print would show.
    static QStringList printedNames(StockSummaryMode mode)
    {
        // The two modes print from different queries, so the mode must be that of the run just
        // made.
        QStringList out;
        for (const QVariantList& row : pagedRows(db(), StockSummaryPrintRows(mode)))
            out << row[1].toString();
        return out;
    }
};

TEST_F(StockSummaryRuns, AsOnADateValuedAsTheValuationValuesEachItem)
{
    // Nil items are asked for, so Cardamom with 0.3 in and 0.3 out stays in the list at 0.
    const StockSummaryResult r = run(april(30), april(30), kAllGroupsText, true);
    EXPECT_EQ(r.mode, StockSummaryMode::AsOnDate);
    // Master prices: 111 x 45, 0 x 2200, 25 x 38.5, -3 x 30.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("%1|Basmati Rice|153|42|111|Kg|4995").arg(items.rice),
                                     QStringLiteral("%1|Cardamom|0.3|0.3|0|Kg|0").arg(items.cardamom),
                                     QStringLiteral("%1|Sugar|25|0|25|Kg|962.5").arg(items.sugar),
                                     QStringLiteral("%1|Wheat Flour|20|23|-3|Kg|-90").arg(items.flour)}));
    // 4995 + 0 + 962.5 - 90: stock below zero lowers the closing value instead of being left out.
    EXPECT_EQ(App().ClosingStockValue, money("5867.5"));
    // Each amount is the valuation's of the item's quantity, to the paisa.
    const std::vector<Currency> values =
        ValueStocks(StockSide::Closing, april(30), {{items.rice, 111}, {items.cardamom, 0}, {items.sugar, 25}, {items.flour, -3}});
    // The values come back in the order of the items passed in, so index 0 is rice, 2 sugar and 3
    // flour.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM temp.StockSummaryShown WHERE Item_No = ?"), {items.rice}), values[0]);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM temp.StockSummaryShown WHERE Item_No = ?"), {items.sugar}), values[2]);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM temp.StockSummaryShown WHERE Item_No = ?"), {items.flour}), values[3]);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT sum(Amount) FROM temp.StockSummaryShown")), App().ClosingStockValue);
}

TEST_F(StockSummaryRuns, FiltersOfBothModes)
{
    // Listed and printed names are kept apart because over a range the nil filter and the maximum
    // act on the list alone, while the group narrows both.
    struct Case {
        const char* what;
        QDate from, to;
        QString group;
        bool showNil;
        const char* max;
        QStringList listed;  // names
        QStringList printed; // names
    };
    const QStringList all{"Basmati Rice", "Cardamom", "Sugar", "Wheat Flour"};
    // The maximum is inclusive and acts on the net quantity: 25 keeps Sugar at 25 and drops rice
    // at 111, while flour at -3 passes. Text counts by its leading number, so "25abc" is 25 and
    // "abc" sets no limit. Over April rice nets 53 - 42 = 11, above the maximum of 10, so it is
    // printed but not listed; Sugar has no April line and appears in neither. Dates in the wrong
    // order are a successful run without rows, not an error.
    const std::vector<Case> cases{
        {"as on: nil left out, negative kept", april(30), april(30), kAllGroupsText, false, "",
         {"Basmati Rice", "Sugar", "Wheat Flour"}, {"Basmati Rice", "Sugar", "Wheat Flour"}},
        {"as on: a maximum equal to a quantity keeps it", april(30), april(30), kAllGroupsText, true, "25",
         {"Cardamom", "Sugar", "Wheat Flour"}, {"Cardamom", "Sugar", "Wheat Flour"}},
        {"as on: just below drops it", april(30), april(30), kAllGroupsText, true, "24.5",
         {"Cardamom", "Wheat Flour"}, {"Cardamom", "Wheat Flour"}},
        {"as on: a text with a leading number", april(30), april(30), kAllGroupsText, true, "25abc",
         {"Cardamom", "Sugar", "Wheat Flour"}, {"Cardamom", "Sugar", "Wheat Flour"}},
        {"as on: no limit", april(30), april(30), kAllGroupsText, true, "abc", all, all},
        {"as on: 0 and less are no limit", april(30), april(30), kAllGroupsText, true, "-5", all, all},
        {"as on: a group with an apostrophe", april(30), april(30), nutsGroup(), true, "", {"Cardamom"}, {"Cardamom"}},
        {"as on: a group's name is compared exactly", april(30), april(30), QStringLiteral("grains"), true, "", {}, {}},
        {"over April: the nil item is printed, not listed", april(1), april(30), kAllGroupsText, false, "",
         {"Basmati Rice", "Wheat Flour"}, {"Basmati Rice", "Cardamom", "Wheat Flour"}},
        {"over April: the maximum acts on the list only", april(1), april(30), QStringLiteral("Grains"), false, "10",
         {"Wheat Flour"}, {"Basmati Rice", "Wheat Flour"}},
        {"first date after the last", april(30), april(1), kAllGroupsText, true, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StockSummaryResult r = run(c.from, c.to, c.group, c.showNil, QString::fromLatin1(c.max));
        QStringList names;
        for (const QString& row : listed())
            names << row.section(u'|', 1, 1);
        EXPECT_EQ(names, c.listed);
        EXPECT_EQ(printedNames(r.mode), c.printed);
        // The counts in the result must agree with the rows the two queries give.
        EXPECT_EQ(r.listed, c.listed.size());
        EXPECT_EQ(r.printed, c.printed.size());
    }
}

TEST_F(StockSummaryRuns, ARunKeepsItsRowsAndAFailedRunLeavesThem)
{
    run(april(1), april(15));
    const QStringList first = listed();
    // Guards the comparisons below, which would prove nothing if both lists were empty.
    ASSERT_EQ(first.size(), 3);
    // A statement values the stock on another day: the run's rows stay its own.
    ASSERT_TRUE(ComputeStockValuation(april(5), false).ok);
    EXPECT_EQ(listed(), first);
    // A run that cannot be made: its cause; the rows before stay.
    StockSummaryRequest bad;
    // A default QDate is invalid, so the request is refused with a message, unlike a first date
    // that is merely after the last.
    bad.from = QDate();
    bad.to = april(30);
    const StockSummaryResult failed = BuildStockSummary(bad);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, QStringLiteral("Enter Valid Date"));
    EXPECT_EQ(listed(), first);
    // A valuation that fails (an amount beyond the money range) is shown with its cause.
    db().execute(QStringLiteral("UPDATE Item SET ClosStockPrice = ? WHERE Item_No = ?"),
                 {QVariant::fromValue(Currency::fromRaw(std::numeric_limits<std::int64_t>::max() / 2)), items.rice});
    refresh();
    // The price is half of the largest raw value, so 111 Kg of rice goes far beyond what the
    // 64-bit raw amount can hold.
    const StockSummaryResult overflow = BuildStockSummary({april(30), april(30), kAllGroupsText, true, {}});
    EXPECT_FALSE(overflow.ok);
    EXPECT_TRUE(overflow.error.contains(QStringLiteral("Overflow"))) << overflow.error.toStdString();
    EXPECT_EQ(listed(), first);
}

TEST_F(StockSummaryRuns, PrintsOfBothModes)
{
    const StockSummaryResult asOn = run(april(30), april(30), kAllGroupsText, true);
    ASSERT_TRUE(ShowStockSummaryReport(asOn, true).ok);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.last(), QStringLiteral("rptStockSummary"));
    QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    // The item rows show whole figures while the total row adds the unrounded ones: Cardamom's 0.3
    // in prints as 0 and Sugar's 962.5 as 962, yet goods in total 153 + 0.3 + 25 + 20 = 198.3 and
    // the amount 5867.50.
    for (const char* want : {"Sharma's Traders", "Stock Summary", "30-Apr-2026 - 30-Apr-2026",
                             "ID Item Qty In Qty Out Quantity Amount", "Basmati Rice 153 42 111 Kg 4995",
                             "Cardamom 0 0 0 Kg 0", "Sugar 25 0 25 Kg 962", "Wheat Flour 20 23 -3 Kg -90",
                             "Total 198.3 65.3 133 5867.50"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
            << want << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptStockSummary"));

    // Over April with the nil item out of the list: printed all the same.
    const StockSummaryResult period = run(april(1), april(30));
    // This run left showNil at false, so the print has to get Cardamom from the run's full rows
    // and not from the list.
    ASSERT_TRUE(ShowStockSummaryReport(period, true).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("rptStockSummaryDate"));
    lines = pdfLines(pdfText(previewPdfs.last()));
    // The total includes the nil item's value: 126 - 130 - 189 = -193. Rice's 126 is its April
    // movement, without the opening stock.
    for (const char* want : {"01-Apr-2026 - 30-Apr-2026", "Basmati Rice 53 42 11 Kg 126", "Cardamom 0 0 0 Kg -130",
                             "Wheat Flour 20 23 -3 Kg -189", "Total 73.3 65.3 8 -193.00"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
            << want << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptStockSummaryDate"));
}

} // namespace
} // namespace korvana::testing
