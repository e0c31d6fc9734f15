// The item analysis's rows as tables of expected rows, on the stock fixture
// with bills and their parties, and its data report read back from the PDF.
#include "support/stock_bills_fixture.h"

#include "reports/itemanalysis/itemanalysis.h"
#include "reports/stock/stockqueries.h"

namespace korvana::testing {
namespace {

class ItemAnalysis : public StockBillsTest {
protected:
    // GNAME|Name|USale|UPurchase of every row, in order.
    static QStringList analysis(const QDate& from, const QDate& to, const QString& item)
    {
        Recordset& rs = RunItemAnalysis(from, to, item);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (const char* c : {"GNAME", "Name", "USale", "UPurchase"})
                cells << rs.valueAt(r, rs.fieldIndex(QString::fromLatin1(c))).toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(ItemAnalysis, EachPartyOfTheItemUnderItsGroup)
{
    const QString rice = QStringLiteral("Basmati Rice"), dalName = QStringLiteral("Moong Dal");
    struct Case {
        const char* what;
        QDate from, to;
        QString item;
        QStringList rows;
    } cases[] = {
        // Two parties of one group; a sale return counts in and a purchase
        // return out for the party of the bill; the free goods in full; the
        // production and the quotation of the 8th never count.
        {"rice in May", may(1), may(31), rice,
         {"Sundry Creditors|Gupta's Wholesale|3 Kg|55 Kg", "Sundry Debtors|Kapoor & Sons|12 Kg|2 Kg",
          "Sundry Debtors|Mehta Stores|5 Kg|0 Kg"}},
        // One party on both sides; a bill whose voucher row names its party
        // counts for that party; the Bag sold as 75 Kg.
        {"dal in May", may(1), may(31), dalName,
         {"Sundry Creditors|Gupta's Wholesale|0 Kg|250 Kg", "Sundry Debtors|Kapoor & Sons|75 Kg|4 Kg",
          "Sundry Debtors|Mehta Stores|6.5 Kg|0 Kg"}},
        // One day, both ends included.
        {"the 8th", may(8), may(8), rice, {"Sundry Creditors|Gupta's Wholesale|0 Kg|55 Kg"}},
        {"the 5th", may(5), may(5), rice, {"Sundry Debtors|Kapoor & Sons|12 Kg|0 Kg", "Sundry Debtors|Mehta Stores|5 Kg|0 Kg"}},
        // April's documents have no voucher row.
        {"rice in April", april(1), april(30), rice, {}},
        {"no movement", may(1), may(31), QStringLiteral("Sugar"), {}},
        {"no item chosen", may(1), may(31), QString(), {}},
        {"the name exactly", may(1), may(31), QStringLiteral("basmati rice"), {}},
        {"the last day before the first", may(31), may(1), rice, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis(c.from, c.to, c.item), c.rows) << c.what;

    // The bare quantities and the parent's columns ride on every row.
    Recordset& rs = RunItemAnalysis(may(1), may(31), dalName);
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_DOUBLE_EQ(rs.valueAt(1, rs.fieldIndex(u"totalSale")).toDouble(), 75);
    EXPECT_DOUBLE_EQ(rs.valueAt(1, rs.fieldIndex(u"totalpurchase")).toDouble(), 4);
    EXPECT_EQ(rs.valueAt(1, rs.fieldIndex(u"Itemname")).toString(), dalName);
    EXPECT_EQ(rs.valueAt(1, rs.fieldIndex(u"Unit")).toString(), QStringLiteral("Kg"));
}

TEST_F(ItemAnalysis, AnItemNamedWithAnApostropheIsFoundAsItStands)
{
    const int cashew = stockItem(QStringLiteral("Kaju 'W240'"), 0, "900", "800", "850", nutsGroup());
    bill(1, may(9), mehta, {{cashew, 1.5, 0.5, "Kg"}});
    EXPECT_EQ(analysis(may(1), may(31), QStringLiteral("Kaju 'W240'")), QStringList{"Sundry Debtors|Mehta Stores|2 Kg|0 Kg"});
}

TEST_F(ItemAnalysis, TheReportPrintsTheGroupsPartiesAndTotals)
{
    RunItemAnalysis(may(1), may(31), QStringLiteral("Basmati Rice"));
    EXPECT_TRUE(ShowItemAnalysisReport(may(1), may(31), QStringLiteral("Basmati Rice"), true).ok);
    ASSERT_EQ(previews, QStringList{QStringLiteral("rptItemAnalysis")});
    const QStringList lines = pdfLines(pdfText(previewPdfs.last()));
    for (const char* line : {"Sharma's Traders", "Item Analysis", "Basmati Rice", "01-May-2026 To 31-May-2026",
                             "Group Ledger Outward Inward", "Sundry Creditors", "Gupta's Wholesale 3 Kg 55 Kg",
                             "Sundry Debtors", "Kapoor & Sons 12 Kg 2 Kg", "Mehta Stores 5 Kg 0 Kg", "Total 20 57"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join(u'\n').toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("rptItemAnalysis"));
}

} // namespace
} // namespace korvana::testing
