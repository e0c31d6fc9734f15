// One item's movements on the stock fixture with its parties
// (item_fixture.h): rptItemDetail on each side as tables of rows, the
// running "Net" of its paged list, the stock texts of an item with and
// without lines, rptItemDaily by number, and both data reports read back
// from PDF.
#include "item_fixture.h"

#include "reports/stock/itemreports.h"

namespace korvana::testing {
namespace {

// Checks one item's movements as a detail list, a running balance, stock texts, daily sums and
// printed pages. The tests share one set of April bills, so the same figures return in several
// forms: rice opens at 100 Kg, 53 come in and 42 go out, counting the quotation's 4. The detail
// list omits the quotation while the stock texts and the daily report count it, so their results
// differ by those 4. The report commands are registered after the books are filled, and listed
// walks a paged query to its end, carrying key and running value from page to page.
class ItemReports : public ItemBooksTest {
protected:
    void SetUp() override
    {
        ItemBooksTest::SetUp();
        RegisterItemReportCommands();
    }

    static const QStringList& detailColumns()
    {
        // Expected rows are these cells joined by bars, in this order. Cons is the quantity out
        // and Purc the quantity in; OutWard and Inward give the same figures as text with the
        // unit, with a blank on the side that did not move.
        static const QStringList c{"Date1", "Name", "Value", "Cons", "Purc", "OutWard", "Inward", "Amount"};
        return c;
    }
    // The paged list's rows: the detail columns and the running Net.
    static QStringList listed(const PagedQuerySpec& spec, int pageSize = 2)
    {
        // With 2 rows a page, a list of three already crosses a page boundary, so a Net that
        // started afresh on each page would show.
        PagedQuery q(db(), spec, pageSize);
        QStringList out;
        std::optional<PagedQuery::Key> after;
        QVariant running;
        for (;;) {
            const PagedQuery::Page page = q.fetch(after, running);
            const int n = q.allColumnCount();
            for (int r = 0; r < page.rows; ++r) {
                QStringList cells;
                for (const char* c : {"Date1", "Value", "Cons", "Purc", "Net"}) {
                    // The cells lie flat, row after row. The stride n must be the count of all
                    // columns, or the index would run into a neighbouring row.
                    const QVariant v = page.cells[size_t(r * n + q.columnIndex(QString::fromLatin1(c)))];
                    cells << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                              : v.typeId() == QMetaType::Double ? QuantityText(v.toDouble())
                                                                : v.toString());
                }
                out << cells.join(u'|');
            }
            // An empty page ends the walk as well, since it has no last row to go on from.
            if (page.atEnd || page.rows == 0)
                break;
            // Key and running value must come from the same page: the next fetch starts after that
            // row and continues from the balance reached there.
            after = page.lastKey;
            running = page.runningAfter;
        }
        return out;
    }
};

TEST_F(ItemReports, ItemDetailOnEachSide)
{
    // Purchases and sale returns carry a negative amount, sales and purchase returns a positive
    // one. The tax rows are not in it: the taxed purchase and the untaxed return to the supplier
    // both come to 42 a Kg (2100 / 50 and 210 / 5).
    const QString buy = QStringLiteral("2026-04-05|Mehta Supplies|Purchase|0|50| |50 Kg|-2100");
    const QString sale = QStringLiteral("2026-04-10|Ravi Traders|Sale|32|0|32 Kg| |1650");
    const QString second = QStringLiteral("2026-04-10|Ravi Traders|Sale|1|0|1 Kg| |55");
    const QString saleBack = QStringLiteral("2026-04-12|Ravi Traders|Sale Return|0|3| |3 Kg|-165");
    const QString buyBack = QStringLiteral("2026-04-15|Mehta Supplies|Purchase Return|5|0|5 Kg| |210");
    // Production and consumption have no party, so the name is blank, and both amounts are
    // positive although one is stock in and the other stock out.
    const QString made = QStringLiteral("2026-04-10| |Production|0|20| |20 Kg|560");
    const QString used = QStringLiteral("2026-04-10| |Consumption|8|0|8 Kg| |224");
    const QString late = QStringLiteral("2026-04-25|Ravi Traders|Sale|15|0|15 Kg| |525");
    struct Case {
        const char* what;
        // A pointer to member lets a case name its item; the number itself is read from items when
        // the case runs.
        int StockItems::*item;
        ItemDetailSide side;
        QDate from, to;
        QStringList rows;
    };
    // The side filters sales and purchases together with their returns, but not production and
    // consumption: flour on the purchase side keeps those two and loses only its late sale. Both
    // dates of the period are inclusive.
    const std::vector<Case> cases{
        {"rice, both sides: the quotation and the opening stock never listed", &StockItems::rice, ItemDetailSide::Both,
         april(1), april(30), {buy, sale, second, saleBack, buyBack}},
        {"rice, sales and sale returns", &StockItems::rice, ItemDetailSide::Sale, april(1), april(30), {sale, second, saleBack}},
        {"rice, purchases and purchase returns", &StockItems::rice, ItemDetailSide::Purchase, april(1), april(30),
         {buy, buyBack}},
        {"flour: production and consumption on every side", &StockItems::flour, ItemDetailSide::Purchase, april(1),
         april(30), {made, used}},
        {"flour, both", &StockItems::flour, ItemDetailSide::Both, april(1), april(30), {made, used, late}},
        {"one day, its first and last date", &StockItems::rice, ItemDetailSide::Both, april(10), april(10), {sale, second}},
        {"both ends of the period included", &StockItems::rice, ItemDetailSide::Both, april(5), april(12),
         {buy, sale, second, saleBack}},
        {"sugar: only its opening line", &StockItems::sugar, ItemDetailSide::Both, QDate(1901, 1, 1), april(30), {}},
        {"a reversed period lists nothing", &StockItems::rice, ItemDetailSide::Both, april(30), april(1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recordset& rs = RunItemDetail(items.*c.item, c.side, c.from, c.to);
        EXPECT_EQ(rowsOf(rs, detailColumns()), c.rows);
    }
    // The transaction of each row, for Modify; the trading account's label.
    App().ProductionLabelInTradingAccount = QStringLiteral("Manufacture");
    Recordset& rs = RunItemDetail(items.flour, ItemDetailSide::Both, april(1), april(30));
    // The label replaces only the word for production; consumption and sales keep theirs.
    EXPECT_EQ(rowsOf(rs, {"Value", "T_ID"}),
              (QStringList{QStringLiteral("Manufacture|%1").arg(documents.production),
                           QStringLiteral("Consumption|%1").arg(documents.consumption),
                           QStringLiteral("Sale|%1").arg(documents.lateSale)}));
}

TEST_F(ItemReports, RunningNetFromTheOpeningStock)
{
    // Both sides: the last Net is the closing stock when every line of the
    // period is listed (flour); rice's quotation is stock out but no row.
    const double flourOpening = ItemStockOn(items.flour, april(9)).total;
    // The opening is the stock on 9 April, the day before the period, and is 0 here. Each row then
    // takes off Cons and adds Purc: 0 + 20 = 20, 20 - 8 = 12, 12 - 15 = -3. A negative balance is
    // shown as it is.
    EXPECT_EQ(listed(ItemDetailRows(items.flour, ItemDetailSide::Both, april(10), april(30), flourOpening)),
              (QStringList{"2026-04-10|Production|0|20|20", "2026-04-10|Consumption|8|0|12", "2026-04-25|Sale|15|0|-3"}));
    EXPECT_EQ(ItemStockOn(items.flour, april(30)).total, -3);

    // One side: the Net moves by that side's rows only, from the whole opening.
    EXPECT_EQ(listed(ItemDetailRows(items.rice, ItemDetailSide::Sale, april(1), april(30), 100)),
              (QStringList{"2026-04-10|Sale|32|0|68", "2026-04-10|Sale|1|0|67", "2026-04-12|Sale Return|0|3|70"}));
    // 100 + 50 - 32 - 1 + 3 - 5 = 115, whereas the closing stock is 111, because the quotation's 4
    // Kg are not a row here. A page of 100 holds the whole list, so this Net is reached without a
    // page change.
    EXPECT_EQ(listed(ItemDetailRows(items.rice, ItemDetailSide::Both, april(1), april(30), 100), 100).last(),
              QStringLiteral("2026-04-15|Purchase Return|5|0|115"));
}

// The list's pages, the first and those after a key, read the item's kept
// days in date order and sort only the lines of a day: never every line of
// the period, and never a day's documents through their date.
TEST_F(ItemReports, ItemDetailPagesReadTheKeptDaysInOrder)
{
    // The first page is fetched for its last key, which the loop needs to ask for the plan of a
    // following page.
    PagedQuery q(db(), ItemDetailListRows(items.rice, ItemDetailSide::Both, april(1), april(30), 0), 2);
    const PagedQuery::Page first = q.fetch(std::nullopt);
    ASSERT_EQ(first.rows, 2);
    for (const std::optional<PagedQuery::Key>& key : {std::optional<PagedQuery::Key>(), std::optional(first.lastKey)}) {
        const QString plan = q.pagePlan(key);
        SCOPED_TRACE(plan.toStdString());
        // SQLite's wording for an order whose leading terms already come from an index, so that
        // only the rows equal in those terms are sorted. The next check excludes the full sort,
        // which would have to read the whole period before giving the first row.
        EXPECT_TRUE(plan.contains(QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY")));
        EXPECT_FALSE(plan.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")));
        EXPECT_FALSE(plan.contains(QStringLiteral("ix_Transaction_Date1")));
        // SQLite lists the loops of a join from the outermost inwards, so D standing before C
        // means that D drives the join and C is searched for each of its rows.
        EXPECT_LT(plan.indexOf(QStringLiteral("SEARCH D USING INDEX")), plan.indexOf(QStringLiteral("SEARCH C USING INDEX")));
    }
}

TEST_F(ItemReports, StockTextsWithAndWithoutLines)
{
    struct Case {
        const char* what;
        int StockItems::*item;
        QDate from, to;
        const char* opening;
        const char* closing;
    };
    // The opening text counts lines before its date and the closing text includes its date. For 10
    // April rice opens at 100 + 50 = 150 and closes at 150 - 33 = 117; over the whole month it
    // ends at 100 + 53 - 42 = 111.
    const std::vector<Case> cases{
        {"rice over April", &StockItems::rice, april(1), april(30), "Opening Stock 100 Kg", "Closing Stock 111 Kg"},
        {"a one-day period", &StockItems::rice, april(10), april(10), "Opening Stock 150 Kg", "Closing Stock 117 Kg"},
        {"negative", &StockItems::flour, april(11), april(30), "Opening Stock 12 Kg", "Closing Stock -3 Kg"},
        {"what binary fractions leave behind is 0", &StockItems::cardamom, april(1), april(30), "Opening Stock 0 Kg",
         "Closing Stock 0 Kg"},
        {"no line up to the date: 0 with the unit", &StockItems::rice, QDate(1900, 1, 1), QDate(1900, 12, 31),
         "Opening Stock 0 Kg", "Closing Stock 0 Kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpeningStockText(items.*c.item, c.from), QLatin1String(c.opening));
        EXPECT_EQ(ClosingStockText(items.*c.item, c.to), QLatin1String(c.closing));
    }
    const int box = stockItem(QStringLiteral("Empty Box"), 0, "1", "1", "1", QStringLiteral("General"), QStringLiteral("Pcs"));
    // A new item can have an opening-stock line of its own. Deleting it leaves an item without a
    // single line, and the text must still give its unit.
    db().execute(QStringLiteral("DELETE FROM Production WHERE Item_No = ?"), {box});
    EXPECT_EQ(ItemStockOn(box, april(30)).text, QStringLiteral("0 Pcs"));
    EXPECT_EQ(ItemPeriodText(april(1), april(30)), QStringLiteral("01-Apr-2026 To 30-Apr-2026"));
}

TEST_F(ItemReports, ItemDailyByNumber)
{
    // A name with an apostrophe is no concern of a look-up by number.
    const int pickle = stockItem(QStringLiteral("Grandma's Pickle"), 7, "1", "1", "1", QStringLiteral("General"),
                                 QStringLiteral("Jar"));
    stockDocument(1, april(10), {{pickle, 2, "1"}});
    // One row a day, with everything that went out under Sale and everything that came in under
    // Purchase. The two sales of the 10th add up to 33, the sale return is the 3 under Purchase,
    // the purchase return the 5 under Sale, and the quotation counts here as the 4 of the 20th.
    Recordset& rs = RunItemDaily(items.rice, april(1), april(30));
    EXPECT_EQ(rowsOf(rs, {"Date1", "Name", "Sale", "Purchase", "USALE", "UPURCHASE"}),
              (QStringList{"2026-04-05|Basmati Rice|0|50|0 Kg|50 Kg", "2026-04-10|Basmati Rice|33|0|33 Kg|0 Kg",
                           "2026-04-12|Basmati Rice|0|3|0 Kg|3 Kg", "2026-04-15|Basmati Rice|5|0|5 Kg|0 Kg",
                           "2026-04-20|Basmati Rice|4|0|4 Kg|0 Kg"}));
    // Rice moved on the same day, but only the asked item's row comes back, in its own unit.
    EXPECT_EQ(rowsOf(RunItemDaily(pickle, april(10), april(10)), {"Date1", "Name", "USALE"}),
              QStringList{"2026-04-10|Grandma's Pickle|2 Jar"});
    EXPECT_EQ(rowsOf(RunItemDaily(items.cardamom, april(5), april(5)), {"UPURCHASE"}), QStringList{"0.3 Kg"});
    // Sugar has nothing but its opening stock, which makes no daily row.
    EXPECT_TRUE(rowsOf(RunItemDaily(items.sugar, april(1), april(30)), {"Date1"}).isEmpty());
}

TEST_F(ItemReports, PrintsOfBothReports)
{
    // The heading's texts are worked out beforehand and handed in, and both reports below print
    // from this same heading.
    ItemReportHeading heading{QStringLiteral("Basmati Rice"), april(1), april(30),
                              OpeningStockText(items.rice, april(1)), ClosingStockText(items.rice, april(30))};
    ASSERT_TRUE(ShowItemDetailReport(items.rice, ItemDetailSide::Both, heading, true).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("rpt_ItemDetail"));
    QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    // The total is 50 + 3 = 53 in, 32 + 1 + 5 = 38 out, and -2100 + 1650 + 55 - 165 + 210 = -350.
    // The opening 100 with these totals gives 115, not the printed 111, again because of the
    // quotation. Lines are compared by their ends, so text extracted in front of them does no
    // harm.
    for (const char* want : {"Basmati Rice", "01-Apr-2026 To 30-Apr-2026", "Opening Stock 100 Kg",
                             "Date Name Type Desc Inward Outward Amount", "05-Apr-2026 Mehta Supplies Purchase 50 Kg -2100.00",
                             "10-Apr-2026 Ravi Traders Sale 32 Kg 1650.00", "12-Apr-2026 Ravi Traders Sale Return 3 Kg -165.00",
                             "Total 53 38 -350.00", "Closing Stock 111 Kg"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
            << want << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_ItemDetail"));

    ASSERT_TRUE(ShowItemDetailDailyReport(items.rice, heading, true).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("rptItemDetailDaily"));
    lines = pdfLines(pdfText(previewPdfs.last()));
    // Here the outward total is 42, since the daily report includes the quotation's 4, and 100 +
    // 53 - 42 agrees with the closing stock of 111.
    for (const char* want : {"Basmati Rice", "01-Apr-2026 To 30-Apr-2026", "Date Inward Outward",
                             "05-Apr-2026 50 Kg 0 Kg", "10-Apr-2026 0 Kg 33 Kg", "TOTAL 53 42"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
            << want << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptItemDetailDaily"));
}

} // namespace
} // namespace korvana::testing
