// The stock register and the daily stock flow on the stock fixture with its
// parties and taxes (item_fixture.h): the register's rows as tables (each
// opening the closing before, the first from the stock of the day before,
// the inward sum the period's goods in), the flow of a day with item and
// bill taxes, a day without lines keeping the rows before, and both prints
// read back from PDF.
#include "item_fixture.h"

#include "platform/db/pagedmodel.h"
#include "reports/registers/daybook.h"
#include "reports/registers/registerprints.h"
#include "reports/stock/itemreports.h"
#include "reports/stock/stockflow.h"
#include "reports/stock/stockregister.h"

namespace korvana::testing {
namespace {

class StockRegisterAndFlow : public ItemBooksTest {
protected:
    void SetUp() override
    {
        ItemBooksTest::SetUp();
        RegisterItemReportCommands();
    }
    // Every row of a paged list, each value as its text ('|' between).
    static QStringList listed(const PagedQuerySpec& spec)
    {
        PagedQuery q(db(), spec, 500);
        const PagedQuery::Page page = q.fetch(std::nullopt);
        const int n = q.allColumnCount();
        QStringList out;
        for (int r = 0; r < page.rows; ++r) {
            QStringList cells;
            for (int c = 0; c < int(q.columns().size()); ++c) {
                const QVariant v = page.cells[size_t(r * n + q.listedPosition(c))];
                cells << (v.typeId() == QMetaType::QDate  ? v.toDate().toString(Qt::ISODate)
                          : v.typeId() == QMetaType::Double ? QuantityText(v.toDouble())
                                                            : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(StockRegisterAndFlow, RegisterRows)
{
    const int saffron = stockItem(QStringLiteral("Saffron"), 2.123456, "1", "1", "1");
    stockDocument(1, april(3), {{saffron, 1, "1"}});
    struct Case {
        const char* what;
        int item;
        QDate from, to;
        QStringList rows; // Date|Opening|Inward|Total|Outward|Closing
    };
    const std::vector<Case> cases{
        {"April: each opening the closing before, the quotation out on its day", items.rice, april(1), april(30),
         {"2026-04-05|100|50|150|0|150", "2026-04-10|150|0|150|33|117", "2026-04-12|117|3|120|0|120",
          "2026-04-15|120|0|120|5|115", "2026-04-20|115|0|115|4|111"}},
        {"a movement on the first date is in the first row", items.rice, april(5), april(10),
         {"2026-04-05|100|50|150|0|150", "2026-04-10|150|0|150|33|117"}},
        {"a one-day period", items.rice, april(10), april(10), {"2026-04-10|150|0|150|33|117"}},
        {"no movement in the period: no row at all", items.rice, april(21), april(24), {}},
        {"running negative", items.flour, april(1), april(30), {"2026-04-10|0|20|20|8|12", "2026-04-25|12|0|12|15|-3"}},
        {"the opening rounded to four places", saffron, april(1), april(30), {"2026-04-03|2.1235|0|2.1235|1|1.1235"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildStockRegister({c.item, c.from, c.to}).rows, c.rows.size());
        EXPECT_EQ(listed(StockRegisterRows()), c.rows);
    }
    // Against the kept stock and the lines: the first opening, the last
    // closing and the period's goods in.
    const WorkTableRows rice = BuildStockRegister(QStringLiteral("Basmati Rice"), april(1), april(30));
    ASSERT_EQ(rice.rows, 5);
    const LineSums april = linesOf(items.rice, StockBooksTest::april(1), StockBooksTest::april(30));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT total(NField2) FROM temp.ReportTemplate")).toDouble(), april.in);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NField1 FROM temp.ReportTemplate ORDER BY rowid LIMIT 1")).toDouble(),
              GetNetStock(items.rice, StockBooksTest::april(1).addDays(-1))->total);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NField4 FROM temp.ReportTemplate ORDER BY rowid DESC LIMIT 1")).toDouble(),
              GetNetStock(items.rice, StockBooksTest::april(30))->total);
    // Stamped as the register of the item and the days asked for.
    EXPECT_EQ(DataEnv().workTableBuild(QStringLiteral("ReportTemplate")),
              (WorkTableBuild{kStockRegisterReport, StockBooksTest::april(1), StockBooksTest::april(30), {items.rice},
                              QStringLiteral("ReportTemplate"), rice.build.fill}));
    DataEnv().clearWorkTable(QStringLiteral("ReportTemplate")); // another report's turn
    EXPECT_FALSE(DataEnv().holds(rice.build));
}

TEST_F(StockRegisterAndFlow, RegisterPrint)
{
    const WorkTableRows built = BuildStockRegister({items.rice, april(1), april(30)});
    ASSERT_EQ(built.rows, 5);
    ASSERT_TRUE(PrintStockRegister(QStringLiteral("Basmati Rice"), built.build).ok);
    const QString text = pdfText(previewPdfs.last());
    for (const char* want : {"Basmati Rice", "01-Apr-2026", "30-Apr-2026", "150", "117", "111"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("StockRegister"));

    // The day book refills the shared table: the register's print shows none
    // of its rows, only the register's heading over no row.
    ASSERT_GT(BuildDayBook(april(10), april(10)).documents, 0);
    ASSERT_TRUE(PrintStockRegister(QStringLiteral("Basmati Rice"), built.build).ok);
    const QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    const QString empty = lines.join(u'\n');
    EXPECT_TRUE(empty.contains(QStringLiteral("Basmati Rice"))) << empty.toStdString();
    EXPECT_TRUE(empty.contains(QStringLiteral("01-Apr-2026 - TO - 30-Apr-2026"))) << empty.toStdString();
    for (const char* foreign : {"10-Apr-2026", "Sale", "Jaggery"})
        EXPECT_FALSE(empty.contains(QLatin1String(foreign))) << foreign << "\n" << empty.toStdString();
}

TEST_F(StockRegisterAndFlow, FlowOfADay)
{
    // A quantity of more decimals than an amount holds, both ways.
    stockDocument(5, april(28), {{items.cardamom, 0.123456, "2000"}});
    stockDocument(1, april(28), {{items.cardamom, 0.123456, "2500"}});
    struct Case {
        const char* what;
        QDate date;
        QStringList rows; // the list's columns
    };
    const std::vector<Case> cases{
        {"two sales, production and consumption; item taxes split by side, bill taxes never", april(10),
         {"Basmati Rice|0|0|0|33|1705|75.25", "Jaggery|0|0|0|2|100|0", "Wheat Flour|20|560|5.6|8|224|0"}},
        {"a purchase with a bill tax; fractions added", april(5), {"Basmati Rice|50|2100|84|0|0|0", "Cardamom|0.3|620|0|0|0|0"}},
        {"a quotation is goods out", april(20), {"Basmati Rice|0|0|0|4|224|0"}},
        {"the outward quantity rounded to four places, the inward not", april(28),
         {"Cardamom|0.123456|246.91|0|0.1235|308.64|0"}},
    };
    WorkTableRows last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        last = BuildStockFlow(c.date);
        EXPECT_EQ(last.rows, c.rows.size());
        EXPECT_EQ(listed(StockFlowListRows()), c.rows);
        EXPECT_EQ(last.build.from, c.date);
        EXPECT_TRUE(DataEnv().holds(last.build));
    }
    // A day without lines: nothing changes, the rows before keep their stamp.
    EXPECT_EQ(BuildStockFlow(april(21)).rows, 0);
    EXPECT_EQ(listed(StockFlowListRows()), QStringList{"Cardamom|0.123456|246.91|0|0.1235|308.64|0"});
    EXPECT_TRUE(DataEnv().holds(last.build));
}

TEST_F(StockRegisterAndFlow, FlowPrint)
{
    const WorkTableRows flow = BuildStockFlow(april(10));
    ASSERT_EQ(flow.rows, 3);
    ASSERT_TRUE(ShowStockFlowReport(flow.build, true).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("rpt_ItemDaily"));
    const QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    for (const char* want : {"Stock Flow", "10-Apr-2026", "Item Outward Amount Tax Inward Amount Tax",
                             "Basmati Rice 33 1705.00 75.25 0 0.00", "Jaggery 2 100.00 0 0.00",
                             "Wheat Flour 8 224.00 20 560.00 5.60"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
            << want << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rpt_ItemDaily"));
}

} // namespace
} // namespace korvana::testing
