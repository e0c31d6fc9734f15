// The batch report's rows for each choice of item and batch (the landed
// batch print's query, read as the print reads it), the batches an item
// offers, and the free-quantity report's rows and print, on the stock
// fixture with batches, free goods and bills. Quantities are exact.
#include "support/stock_bills_fixture.h"

#include "platform/appfolder.h"
#include "printing/datareport.h"
#include "reports/batch/batchreports.h"
#include "reports/registers/registerprints.h"
#include "reports/stock/stockqueries.h"

#include <QFile>

namespace korvana::testing {
namespace {

class BatchReports : public StockBillsTest {
protected:
    void SetUp() override
    {
        StockBillsTest::SetUp();
        RegisterBatchReportCommands();
    }

    // Every row of a record set, each column as printed, joined by '|'.
    static QStringList rowsOf(Recordset& rs)
    {
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.valueAt(r, c);
                cells << (v.typeId() == QMetaType::Double ? QuantityText(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // The batch print's rows for a choice: Batch|Name|Value|Quantity|Unit.
    static QStringList batchRows(const QString& item, const QString& batch)
    {
        Recordset rs;
        rs.openQuery(db(), BatchReportSql(), {item, item == kAllChoice ? 1 : 0, batch, batch == kAllChoice ? 1 : 0});
        return rowsOf(rs);
    }
    QString printed() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }
};

// ---------------------------------------------------------------- the batch report

TEST_F(BatchReports, TheBatchPrintKeepsTheItemAndBatchChosen)
{
    const QStringList riceNoBatch{"|Basmati Rice|Opening Stock|100|Kg", "|Basmati Rice|Production|7|Kg",
                                  "|Basmati Rice|Purchase|50|Kg",       "|Basmati Rice|Purchase Return|5|Kg",
                                  "|Basmati Rice|Quotation|10|Kg",      "|Basmati Rice|Sale|33|Kg",
                                  "|Basmati Rice|Sale Return|3|Kg"};
    const QStringList riceB7{"B-7|Basmati Rice|Purchase Return|3|Kg", "B-7|Basmati Rice|Sale|5|Kg"};
    const QStringList riceR1{"R-1|Basmati Rice|Purchase|55|Kg", "R-1|Basmati Rice|Sale|12|Kg",
                             "R-1|Basmati Rice|Sale Return|2|Kg"};
    const QStringList dalNoBatch{"|Moong Dal|Opening Stock|0|Kg", "|Moong Dal|Purchase|4|Kg", "|Moong Dal|Sale|6.5|Kg"};
    const QStringList dalB7{"B-7|Moong Dal|Purchase|250|Kg", "B-7|Moong Dal|Sale|75|Kg"};
    struct Case {
        const char* item;
        const char* batch;
        QStringList rows;
    } cases[] = {
        // Every line, with a batch or without.
        {"<All>", "<All>",
         riceNoBatch + riceB7 + riceR1 +
             QStringList{"|Cardamom|Opening Stock|0|Kg", "|Cardamom|Purchase|0.3|Kg", "|Cardamom|Sale|0.3|Kg",
                         "|Jaggery|Opening Stock|10|Kg", "|Jaggery|Sale|2|Kg"} +
             dalNoBatch + dalB7 +
             QStringList{"|Sugar|Opening Stock|25|Kg", "|Wheat Flour|Consumption|8|Kg", "|Wheat Flour|Opening Stock|0|Kg",
                         "|Wheat Flour|Production|20|Kg", "|Wheat Flour|Sale|15|Kg"}},
        // One item: its lines without a batch too.
        {"Basmati Rice", "<All>", riceNoBatch + riceB7 + riceR1},
        {"Moong Dal", "<All>", dalNoBatch + dalB7},
        // A batch name two items share: chosen under one item, only its lines.
        {"Basmati Rice", "B-7", riceB7},
        {"Moong Dal", "B-7", dalB7},
        // ... and under every item, both items' lines of that name.
        {"<All>", "B-7", riceB7 + dalB7},
        // Lines without a batch appear under "<All>" only.
        {"Sugar", "<All>", {"|Sugar|Opening Stock|25|Kg"}},
        {"Sugar", "B-7", {}},
        // Names are exact: another letter case is another name.
        {"basmati rice", "<All>", {}},
        {"Basmati Rice", "b-7", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(batchRows(QString::fromUtf8(c.item), QString::fromUtf8(c.batch)), c.rows) << c.item << " / " << c.batch;
}

TEST_F(BatchReports, AnItemOffersItsOwnBatches)
{
    EXPECT_EQ(AttachedBatchNames(items.rice), (QStringList{"R-1", "B-7"}));
    EXPECT_EQ(AttachedBatchNames(dal), QStringList{"B-7"});
    EXPECT_EQ(AttachedBatchNames(items.sugar), QStringList{});
    EXPECT_EQ(AttachedBatchNames(-1), QStringList{});
    // The command's own record set holds every column of the rows.
    Recordset& rs = DataEnv().rs(QStringLiteral("GetAttatchedBatch"));
    EXPECT_EQ(rs.fieldCount(), 4);
}

TEST_F(BatchReports, TheBatchPrintShowsTheRowsOfTheChoice)
{
    EXPECT_TRUE(PrintBatchReport(QStringLiteral("Moong Dal"), QStringLiteral("B-7"), april(1), april(30)));
    ASSERT_EQ(previews, QStringList{QStringLiteral("Batch.rpt")});
    const QString text = printed();
    for (const char* line : {"Sharma's Traders", "Moong Dal", "B-7 Purchase 250.000 Kg", "B-7 Sale 75.000 Kg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Basmati Rice")));
    pagesAsPng(previewPdfs.last(), QStringLiteral("BatchReport"));
}

// ---------------------------------------------------------------- the free report

TEST_F(BatchReports, FreeGoodsByItemKindOfDocumentAndUnit)
{
    const QDate year = QDate(2026, 4, 1), end = QDate(2027, 3, 31);
    struct Case {
        const char* what;
        QDate from, to;
        const char* item;
        QStringList rows; // Name|Value|Quantity|Unit
    } cases[] = {
        // Both sides apart; one item's free goods in two units on two lines;
        // April's sale (2 free, entered without a unit) apart from May's.
        {"every item, the year", year, end, "<All>",
         {"Basmati Rice|Purchase|5|Kg", "Basmati Rice|Sale|2|", "Basmati Rice|Sale|3|Kg", "Moong Dal|Sale|1|Bag",
          "Moong Dal|Sale|0.5|Kg"}},
        {"one day, both ends", may(5), may(5), "<All>",
         {"Basmati Rice|Sale|3|Kg", "Moong Dal|Sale|1|Bag", "Moong Dal|Sale|0.5|Kg"}},
        {"the day after", may(6), may(8), "<All>", {"Basmati Rice|Purchase|5|Kg"}},
        {"one item", year, end, "Moong Dal", {"Moong Dal|Sale|1|Bag", "Moong Dal|Sale|0.5|Kg"}},
        {"an item without free goods", year, end, "Sugar", {}},
        {"a name no item bears", year, end, "moong dal", {}},
        {"the last day before the first", may(8), may(5), "<All>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(RunFreeReport(c.from, c.to, QString::fromUtf8(c.item))), c.rows) << c.what;
}

TEST_F(BatchReports, FreeGoodsOfNoMoreThanNothingAreLeftOut)
{
    // A purchase return handing back 2 free on one line and taking -2 on
    // another sums to nothing: no row. An item whose name holds an apostrophe
    // is asked for as it stands.
    const int cashew = stockItem(QStringLiteral("Kaju 'W240'"), 0, "900", "800", "850", nutsGroup());
    bill(10, may(9), gupta, {{cashew, 1, 2, "Kg"}, {cashew, 1, -2, "Kg"}});
    bill(5, may(9), gupta, {{cashew, 5, 0.5, "Kg"}});
    EXPECT_EQ(rowsOf(RunFreeReport(may(1), may(31), QStringLiteral("Kaju 'W240'"))),
              QStringList{"Kaju 'W240'|Purchase|0.5|Kg"});
}

TEST_F(BatchReports, TheFreeReportPreviewsOneGroupPerItem)
{
    RunFreeReport(QDate(2026, 4, 1), QDate(2027, 3, 31), kAllChoice);
    EXPECT_TRUE(ShowFreeReport(QDate(2026, 4, 1), QDate(2027, 3, 31)).ok);
    ASSERT_EQ(previews, QStringList{QStringLiteral("RptFree")});
    const QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    for (const char* line : {"Free Report", "01-Apr-2026 - 31-Mar-2027", "Item Vch Type Quantity Unit", "Basmati Rice",
                             "Purchase 5 Kg", "Sale 2", "Sale 3 Kg", "Moong Dal", "Sale 1 Bag", "Sale 0.5 Kg"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Sharma's Traders")));
    pagesAsPng(previewPdfs.last(), QStringLiteral("RptFree"));
    // An empty result previews its headings alone.
    RunFreeReport(may(6), may(6), kAllChoice);
    EXPECT_TRUE(ShowFreeReport(may(6), may(6)).ok);
    EXPECT_TRUE(pdfText(previewPdfs.last()).contains(QStringLiteral("06-May-2026 - 06-May-2026")));
    EXPECT_FALSE(pdfText(previewPdfs.last()).contains(QStringLiteral("Basmati Rice")));
}

} // namespace
} // namespace korvana::testing
