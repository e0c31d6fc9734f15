// The VAT returns on a small company: each work table as the rows it must
// hold to the paisa, the payable tax's text, a second run replacing the
// first, and each print read back from its PDF.
#include "vatreturns_fixture.h"

#include "core/appstate.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"

#include <QTemporaryDir>

namespace korvana::testing {
namespace {

QStringList rows(const QString& table) { return textRowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT * FROM temp."%1" ORDER BY rowid)").arg(table)); }

TEST_F(VatReturnsTest, Vat23HasTheCashRowEachRegisteredBuyerAndTheRetailRow)
{
    ComputeVat23(from, to);
    // Name | VRN | TaxFree | Exempted | Taxable | TaxAmount
    EXPECT_EQ(rows(Vat23Table()), (QStringList{
                                       // two taxes on a line both count; the payable bill tax too, not the freight
                                       "Cash Sale||1000|0|2000|472.5",
                                       // the line of a gone item and a tax that is not payable are left out
                                       "Gupta Traders Ludhiana|03123|0|500|5000.5|500.06",
                                       // a buyer with only a payable bill tax; a Null area is no area
                                       "Mehta & Co's |03555|0|0|0|30",
                                       // empty TIN: the bill and the quotation; the Null TIN and the
                                       // importer and the buyer outside the state are nowhere
                                       "Retail Sale||0|0|900|112.5",
                                   }));
    // A second run holds only its own period's rows; a period without sales none.
    ComputeVat23({2026, 3, 31}, {2026, 3, 31});
    EXPECT_EQ(rows(Vat23Table()), QStringList{"Gupta Traders Ludhiana|03123|0|0|9999|1"});
    ComputeVat23({2027, 1, 1}, {2027, 3, 31});
    EXPECT_TRUE(rows(Vat23Table()).isEmpty());
}

TEST_F(VatReturnsTest, Vat23CountsACashLedgerWithATinTwiceAndOnlyWithinTheState)
{
    db().execute(QStringLiteral("UPDATE Ledger SET CST = '03777' WHERE Ledger_ID = 1"));
    ComputeVat23({2026, 4, 1}, {2026, 4, 1});
    EXPECT_EQ(rows(Vat23Table()), (QStringList{"Cash Sale||1000|0|2000|472.5", "Cash |03777|1000|0|2000|472.5"}));
    db().execute(QStringLiteral(R"(UPDATE Ledger SET "Type" = 1 WHERE Ledger_ID = 1)"));
    ComputeVat23({2026, 4, 1}, {2026, 4, 1});
    EXPECT_TRUE(rows(Vat23Table()).isEmpty());
}

TEST_F(VatReturnsTest, Vat24HasARowPerSellerWithItsColumnsByWhereItTradesFrom)
{
    ComputeVat24(from, to);
    // Name | VRN | TaxFree | Exempted | Taxable | TaxAmount | imTaxFree | imTaxable | otTaxFree | otTaxable
    EXPECT_EQ(rows(Vat24Table()), (QStringList{
                                       "Cash ||0|0|50|0|0|0|0|0",
                                       "Gupta Traders Ludhiana|03123|2000|1000|3000|690|0|0|0|0",
                                       "Null Tin Co ||0|0|1000|125|0|0|0|0",
                                       // exempted goods and taxes of a seller outside the state are nowhere
                                       "Delhi Agencies |07999|0|0|0|0|0|0|600|1500",
                                       "Global Imports ||0|0|0|0|100|2500|0|0",
                                   }));
    ComputeVat24({2026, 6, 30}, {2026, 6, 30});
    EXPECT_EQ(rows(Vat24Table()), QStringList{"Cash ||0|0|50|0|0|0|0|0"});
}

TEST_F(VatReturnsTest, Vat16HasARowPerPayableTaxOnEachSideAndThePayableTax)
{
    const Currency payable = ComputeVat16(from, to);
    // Tax | Import | InterState | IntraState | Vat
    EXPECT_EQ(rows(Vat16SaleTable()), (QStringList{
                                           "VAT 12.5%|900|5000|7300.5|912.56",
                                           "SAT 10%|0|0|2000|200",
                                           "Surcharge|0|0|0|0",
                                       }));
    EXPECT_EQ(rows(Vat16PurchaseTable()), (QStringList{
                                               "VAT 12.5%|2500|1500|4000|500",
                                               "SAT 10%|0|0|3000|300",
                                               "Surcharge|0|0|0|0",
                                           }));
    EXPECT_EQ(payable, money("312.56"));
    // A line carrying the same tax twice counts twice.
    db().execute(QStringLiteral("INSERT INTO Tax (T_ID, ID, Amount, SN) VALUES (103, 1, ?, 1)"), {QVariant::fromValue(money("1"))});
    ComputeVat16({2026, 5, 10}, {2026, 5, 10});
    EXPECT_EQ(rows(Vat16SaleTable()).first(), QStringLiteral("VAT 12.5%|0|0|1600|101"));
    // No payable tax type: both tables empty, nothing payable.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 0"));
    EXPECT_EQ(ComputeVat16(from, to), Currency());
    EXPECT_TRUE(rows(Vat16SaleTable()).isEmpty());
    EXPECT_TRUE(rows(Vat16PurchaseTable()).isEmpty());
}

TEST_F(VatReturnsTest, PayableTaxTextSaysDrOrCr)
{
    struct Case {
        const char* payable;
        const char* text;
    };
    for (const Case& c : {Case{"1100", "1100.00 DR"}, Case{"-1100", "1100.00 CR"}, Case{"0", "0.00 DR"}, Case{"-0.05", "0.05 CR"},
                          Case{"312.56", "312.56 DR"}, Case{"0.005", "0.00 DR"}, Case{"-312.5", "312.50 CR"}})
        EXPECT_EQ(PayableTaxText(money(c.payable)), QString::fromLatin1(c.text)) << c.payable;
}

class VatPrintTest : public VatReturnsTest {
protected:
    void SetUp() override
    {
        VatReturnsTest::SetUp();
        App().CompanyName = QStringLiteral("Bansal's Traders");
        App().CompanyAddress1 = QStringLiteral("12, Mall Road");
        App().CompanyAddress2 = QStringLiteral("Ludhiana");
        App().CompanySTN = QStringLiteral("03991234567");
        db().execute(QStringLiteral("INSERT INTO Company (Name, Address1, Address2, STN) VALUES (?, ?, ?, ?)"),
                     {App().CompanyName, App().CompanyAddress1, App().CompanyAddress2, App().CompanySTN});
    }
    static void expectText(const QString& text, std::initializer_list<const char*> wanted)
    {
        for (const char* w : wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
    }
    QTemporaryDir pdfs;
};

TEST_F(VatPrintTest, Vat23PrintsItsRowsTotalsAndTheCompanyAsStored)
{
    RecordingReportPresenter presenter(pdfs.path());
    ComputeVat23(from, to);
    PrintVat23(from, to);
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PresentedReport& p = presenter.reports().front();
    EXPECT_EQ(p.reportName, QStringLiteral("Vat23.rpt"));
    pagesAsPng(p.pdf, QStringLiteral("Vat23"));
    const PdfInfo info = pdfInfo(p.pdf);
    EXPECT_LT(info.widthPt, info.heightPt);
    const QString text = pdfText(p.pdf).simplified();
    expectText(text, {"FORM VAT 23", "Bansal's Traders", "12, Mall Road", "03991234567", "01-Apr-26", "30-Jun-26",
                      "Cash Sale 1000.00 0.00 2000.00 472.50", "Gupta Traders Ludhiana 03123 0.00 500.00 5000.50 500.06",
                      "Mehta & Co's 03555", "Retail Sale 0.00 0.00 900.00 112.50",
                      "Total 1000.00 500.00 7900.50 1115.06"});
}

TEST_F(VatPrintTest, Vat24PrintsLandscapeOnA4)
{
    RecordingReportPresenter presenter(pdfs.path());
    ComputeVat24(from, to);
    PrintVat24(from, to);
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PresentedReport& p = presenter.reports().front();
    EXPECT_EQ(p.reportName, QStringLiteral("Vat24.rpt"));
    pagesAsPng(p.pdf, QStringLiteral("Vat24"));
    const PdfInfo info = pdfInfo(p.pdf);
    EXPECT_NEAR(info.widthPt, 842, 1);
    EXPECT_NEAR(info.heightPt, 595, 1);
    const QString text = pdfText(p.pdf).simplified();
    expectText(text, {"FORM VAT 24", "Bansal's Traders", "03991234567",
                      "Gupta Traders Ludhiana 03123 2000.00 1000.00 3000.00 690.00 0.00 0.00 0.00 0.00",
                      "Global Imports 0.00 0.00 0.00 0.00 100.00 2500.00 0.00 0.00",
                      "Total 2000.00 1000.00 4050.00 815.00 100.00 2500.00 600.00 1500.00"});
}

TEST_F(VatPrintTest, Vat16PrintsBothSidesThePeriodAndThePayableTax)
{
    RecordingReportPresenter presenter(pdfs.path());
    PrintVat16(from, to, ComputeVat16(from, to));
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PresentedReport& p = presenter.reports().front();
    EXPECT_EQ(p.reportName, QStringLiteral("Vat16.rpt"));
    pagesAsPng(p.pdf, QStringLiteral("Vat16"));
    const QString text = pdfText(p.pdf).simplified();
    expectText(text, {"FORM VAT 16", "Bansal's Traders", "03991234567", "01-Apr-2026 - 30-Jun-2026", "Sales",
                      "VAT 12.5% 900.00 5000.00 7300.50 912.56", "SAT 10% 0.00 0.00 2000.00 200.00",
                      "Purchases", "VAT 12.5% 2500.00 1500.00 4000.00 500.00", "Total 2500.00 1500.00 7000.00 800.00",
                      "Tax payable for the period", "312.56 DR"});
}

TEST_F(VatPrintTest, AMissingReportFileOrSubreportIsAnError)
{
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Vat23.rpt"));
    ComputeVat23(from, to);
    EXPECT_THROW(PrintVat23(from, to), ReportError);
    // A layout without the purchase subreport.
    QFile f(AppFolder::reportsDir() + QStringLiteral("/Vat16.rpt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray json = f.readAll();
    f.close();
    json.replace("\"RptPurchase\"", "\"Other\"");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
    f.close();
    RecordingReportPresenter presenter(pdfs.path());
    EXPECT_THROW(PrintVat16(from, to, ComputeVat16(from, to)), ReportError);
    EXPECT_TRUE(presenter.reports().empty());
}

} // namespace
} // namespace korvana::testing
