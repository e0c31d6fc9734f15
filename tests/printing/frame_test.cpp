// The print routine frame on a company: the heading, margins, variants, output
// with the page counter, and failures coming back as one message.
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "printing/layouts.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "support/fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Formula fields 1 to 8 each on a line of their own, the rows of ReportTemplate
// and the page number at every foot.
const char* kHeading = R"({
  "format": "korvana-report/1",
  "tables": ["ReportTemplate"],
  "formulas": ["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", {"name": "PageNumberFrom", "text": "0"}],
  "sections": [
    {"name": "Head", "kind": "reportHeader", "height": 2400, "objects": [
      {"name": "fml1", "kind": "formula", "formula": "F1", "left": 0, "top": 0, "width": 9000, "height": 300},
      {"name": "fml2", "kind": "formula", "formula": "F2", "left": 0, "top": 300, "width": 9000, "height": 300},
      {"name": "fml3", "kind": "formula", "formula": "F3", "left": 0, "top": 600, "width": 9000, "height": 300},
      {"name": "fml4", "kind": "formula", "formula": "F4", "left": 0, "top": 900, "width": 9000, "height": 300},
      {"name": "fml5", "kind": "formula", "formula": "F5", "left": 0, "top": 1200, "width": 9000, "height": 300},
      {"name": "fml6", "kind": "formula", "formula": "F6", "left": 0, "top": 1500, "width": 9000, "height": 300},
      {"name": "fml7", "kind": "formula", "formula": "F7", "left": 0, "top": 1800, "width": 9000, "height": 300},
      {"name": "fml8", "kind": "formula", "formula": "F8", "left": 0, "top": 2100, "width": 9000, "height": 300}]},
    {"name": "Rows", "kind": "details", "height": 300, "objects": [
      {"name": "fldText", "kind": "field", "field": "SField1", "left": 0, "top": 0, "width": 6000, "height": 300},
      {"name": "fldAmount", "kind": "field", "field": "NField1", "format": "number", "decimals": 2, "left": 6000, "top": 0,
       "width": 2000, "height": 300, "align": "right"}]},
    {"name": "Foot", "kind": "pageFooter", "height": 300, "objects": [
      {"name": "lblPage", "kind": "text", "text": "Page", "left": 6000, "top": 0, "width": 1000, "height": 300, "align": "right"},
      {"name": "spcPage", "kind": "special", "special": "pageNumber", "offsetFormula": "PageNumberFrom", "left": 7100, "top": 0,
       "width": 900, "height": 300}]}
  ]
})";

// The fixture gives both ways out a place to be observed: direct prints end up in the file
// printed, previews are noted in previews and previewed. A test tells which way a print went by
// looking at both.
class PrintFrame : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        writeLayout(AppFolder::reportsDir(), QStringLiteral("Heading.rpt"), kHeading);
        printed = out.filePath(QStringLiteral("printed.pdf"));
        SetDirectPrintFileForTests(printed);
        // Holding the shared pointer keeps a previewed report alive after a later print has
        // replaced the current one; EachPrintOwnsItsRows depends on this.
        SetReportPreviewer([this](const std::shared_ptr<Report>& r, const QString& name) {
            previews << name;
            previewed = r;
        });
    }
    void TearDown() override
    {
        // The hooks are global and outlive the test. The previewer captures this fixture, and one
        // test installs a printer whose lambdas refer to its local variables, so leaving them set
        // would let the next test call into destroyed objects.
        SetDirectPrintFileForTests({});
        SetReportPrinter({});
        SetReportPreviewer(nullptr);
        // Both references to a report are dropped before the company's own teardown runs.
        CurrentReport().reset();
        previewed.reset();
        CompanyTest::TearDown();
    }

    // Fills the shared work table ReportTemplate with texts and amounts.
    Recordset& fillTemplate(const QStringList& texts)
    {
        Recordset& rs = DataEnv().table(QStringLiteral("ReportTemplate"));
        // Closing the table and asking for it again makes it start empty, so rows from an earlier
        // fill are not printed as well. The code goes on using rs, so it relies on table() handing
        // back the same recordset.
        rs.Close();
        DataEnv().table(QStringLiteral("ReportTemplate"));
        for (int i = 0; i < texts.size(); ++i) {
            rs.AddNew();
            rs.setValue(u"SField1", texts[i]);
            // The amounts rise with the row: 10.50 for the first, 21.00 for the second, 31.50 for
            // the third.
            rs.setValue(u"NField1", 10.5 * (i + 1));
            rs.Update();
        }
        return rs;
    }

    // A routine of the usual shape, printing the template's rows.
    PrintResult printHeading(bool preview, std::int32_t* counter = nullptr)
    {
        const QString file = QStringLiteral("Heading.rpt");
        // RunPrint runs the steps and turns an error thrown by any of them into a failed
        // PrintResult, so the steps need no checks of their own and the first failure skips the
        // rest.
        return RunPrint(file, [&] {
            Report& r = OpenPrintReport(file);
            r.SetDataSource(1, DataEnv().table(QStringLiteral("ReportTemplate")));
            SetCompanyHeading(r);
            // The layout adds this offset to its own page numbers, so the counter must be read
            // before ShowReport raises it. With 4 in the counter the first page reads 5; without a
            // counter the offset is 0.
            r.SetFormula(QStringLiteral("PageNumberFrom"), QString::number(counter ? *counter : 0));
            SetReportMargins(r);
            SetPortrait(r);
            ShowReport(r, preview, counter);
        });
    }

    QTemporaryDir out;
    QString printed;
    QStringList previews;
    std::shared_ptr<Report> previewed;
};

} // namespace

TEST_F(PrintFrame, HeadingCarriesTheCompanyValuesAsStored)
{
    App().CompanyName = QStringLiteral("Sharma's Traders");
    App().CompanyAddress1 = QStringLiteral("12, Mall Road");
    App().CompanyAddress2 = QStringLiteral("Ludhiana");
    App().CompanyAddress3 = QStringLiteral("Punjab");
    App().billoptional1 = QStringLiteral("Subject to 'Ludhiana' jurisdiction");
    // These stay empty on purpose, to show that unused lines of the heading leave their fields
    // blank.
    App().billoptional2 = App().billoptional3 = App().billoptional4 = QString();
    fillTemplate({QStringLiteral("O'Neil's cheque")});

    const PrintResult r = printHeading(false);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    // The order is that of the formula fields, not of the settings: name, first address line, the
    // four optional lines, and only then the second and third address lines.
    const QStringList expected = {QStringLiteral("Sharma's Traders"), QStringLiteral("12, Mall Road"),
                                  QStringLiteral("Subject to 'Ludhiana' jurisdiction"), QString(), QString(), QString(),
                                  QStringLiteral("Ludhiana"), QStringLiteral("Punjab")};
    // FormulaFields counts from 1 and the list from 0, hence i + 1.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CurrentReport()->FormulaFields(i + 1).text, expected[i]) << "field " << i + 1;
    // Fields 4 to 6 are empty and give no line in the text. The row joins its text with the amount
    // 10.5 * 1, and the foot shows offset 0 plus page 1.
    EXPECT_EQ(pdfLines(pdfText(printed)),
              (QStringList{QStringLiteral("Sharma's Traders"), QStringLiteral("12, Mall Road"),
                           QStringLiteral("Subject to 'Ludhiana' jurisdiction"), QStringLiteral("Ludhiana"),
                           QStringLiteral("Punjab"), QStringLiteral("O'Neil's cheque 10.50"), QStringLiteral("Page 1")}));
    EXPECT_EQ(ViewerReportName(), QStringLiteral("Heading.rpt")); // named also when printed at once
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(PrintFrame, MarginsAreWholeTwipsWithHalvesToEven)
{
    struct Case {
        double setting;
        // The two halves go different ways, each to its even neighbour: 360.5 down to 360 and
        // 361.5 up to 362. Other fractions go to the nearest whole, as 359.4 to 359.
        int twips;
    } cases[] = {{360.5, 360}, {361.5, 362}, {720, 720}, {359.4, 359}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MarginTwips(c.setting), c.twips) << c.setting;
    // Zero is a valid margin, but a negative one is refused with an error and not cut to zero.
    EXPECT_THROW(MarginTwips(-1), ReportError);

    // Each side gets a value of its own, so margins that were swapped would show. Three of them
    // are halves: 1440.5 becomes 1440, 361.5 becomes 362 and 0.5 becomes 0.
    App().vexLeftMargin = 1440.5;
    App().vexRightMargin = 361.5;
    App().vexTopMargin = 2880;
    App().vexBottomMargin = 0.5;
    fillTemplate({QStringLiteral("Row")});
    ASSERT_TRUE(printHeading(false).ok);
    const Report& r = *CurrentReport();
    EXPECT_EQ(r.LeftMargin, 1440);
    EXPECT_EQ(r.RightMargin, 362);
    EXPECT_EQ(r.TopMargin, 2880);
    EXPECT_EQ(r.BottomMargin, 0);
    // On paper: the row's text starts 1440 twips (72 pt) in, 2880 twips down plus the 2400 of the heading.
    const PdfWord row = findWord(pdfWords(printed), QStringLiteral("Row"));
    EXPECT_NEAR(row.xMin, 72, 1.5);
    // Twenty twips make a point, so the row is expected at 5280 / 20 = 264 pt. The tolerance is
    // there because the box of a word need not begin exactly at the top of its field.
    EXPECT_NEAR(row.yMin, (2880 + 2400) / 20.0, 3);
}

TEST_F(PrintFrame, VariantFollowsPrinterTypeAndRoll)
{
    // The roll setting goes before the printer type, but only where a roll layout exists: type 1
    // with roll gives RSale.rpt, and dSale.rpt when hasRoll is false. Type 1 without a dot layout
    // falls back to the plain name, and type 2 uses the plain name as well.
    struct Case {
        int printerType, roll;
        bool hasDot, hasRoll;
        const char* file;
    } cases[] = {
        {0, 0, true, true, "Sale.rpt"},   {1, 0, true, true, "dSale.rpt"}, {1, 1, true, true, "RSale.rpt"},
        {0, 1, true, true, "RSale.rpt"},  {2, 0, true, true, "Sale.rpt"},  {1, 1, true, false, "dSale.rpt"},
        {1, 0, false, false, "Sale.rpt"},
    };
    for (const auto& c : cases) {
        App().PrinterType = c.printerType;
        App().PrintBillOnRoll = c.roll;
        EXPECT_EQ(ReportVariant(QStringLiteral("Sale.rpt"), c.hasDot, c.hasRoll), QLatin1String(c.file))
            << c.printerType << "/" << c.roll;
    }
}

TEST_F(PrintFrame, DirectPrintAddsItsPagesToTheCounterAndPreviewDoesNot)
{
    QStringList rows;
    // A hundred rows of 300 twips are 30000 twips, or 1500 pt, which is more than an A4 page
    // holds, so the print must break into several pages.
    for (int i = 1; i <= 100; ++i)
        rows << QStringLiteral("Line %1").arg(i);
    fillTemplate(rows);

    // Starting above zero shows that pages are added and not merely stored: with two pages the
    // feet would read 5 and 6 and the counter would end at 6.
    std::int32_t counter = 4;
    ASSERT_TRUE(printHeading(false, &counter).ok);
    const int pages = pdfInfo(printed).pages;
    // At least two pages are needed for the first and last foot to differ, and for the last step
    // of this test to go past the limit.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(counter, 4 + pages);
    EXPECT_EQ(CurrentReport()->PrintingStatusNumberOfPages(), pages);
    // The layout numbers its pages on from the counter it was given.
    const QStringList texts = pdfPages(printed);
    EXPECT_EQ(pdfLines(texts.first()).last(), QStringLiteral("Page 5"));
    EXPECT_EQ(pdfLines(texts.last()).last(), QStringLiteral("Page %1").arg(4 + pages));

    // A preview goes to the viewer and leaves the counter alone.
    QFile::remove(printed);
    const std::int32_t before = counter;
    ASSERT_TRUE(printHeading(true, &counter).ok);
    EXPECT_EQ(counter, before);
    EXPECT_EQ(previews, QStringList{QStringLiteral("Heading.rpt")});
    // The pointers are compared, so the viewer must have been given the very report that is
    // current and not a copy.
    EXPECT_EQ(previewed, CurrentReport());
    EXPECT_FALSE(QFile::exists(printed));

    // A run goes on past 32767 pages, and the counter stops at the most it holds.
    counter = 32766;
    ASSERT_TRUE(printHeading(false, &counter).ok);
    EXPECT_EQ(counter, 32766 + pages);
    // One below the maximum plus at least two pages would overflow the 32 bits, so the sum has to
    // be capped before it is stored.
    counter = std::numeric_limits<std::int32_t>::max() - 1;
    ASSERT_TRUE(printHeading(false, &counter).ok);
    EXPECT_EQ(counter, std::numeric_limits<std::int32_t>::max());
}

TEST_F(PrintFrame, PrintOutsGoThroughTheInstalledPrinterAndWithoutOneArePreviewed)
{
    fillTemplate({QStringLiteral("Rent")});
    SetDirectPrintFileForTests({});
    // No printer: a print meant for it is shown in the viewer instead (where
    // it can be exported), counts no pages, and the print dialog refuses.
    std::int32_t counter = 3;
    PrintResult r = printHeading(false, &counter);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(previewed, CurrentReport());
    EXPECT_EQ(counter, 3);
    // Only ShowReport changes a print into a preview; asking the report directly gives an error,
    // with or without the dialog.
    EXPECT_THROW(CurrentReport()->PrintOut(), ReportError);
    EXPECT_THROW(CurrentReport()->PrintOutWithDialog(nullptr), ReportError);
    EXPECT_FALSE(QFile::exists(printed));
    // Emptied so that the check at the end of the test proves that no print opened a preview once
    // a printer was installed.
    previewed.reset();

    // The windows' side installs the printers: a direct print goes to the
    // report's own printer, the dialog's choice of printer is kept, a
    // cancelled dialog prints nothing.
    QStringList asked;
    ReportPrinter printer;
    printer.available = [] { return true; };
    // The returned number is the count of pages printed. It raises the counter from 3 to 5 and
    // becomes the report's own page count.
    printer.print = [&](const Report& report, const QString& name) {
        asked << report.fileName() + u'@' + name;
        return 2;
    };
    printer.printWithDialog = [&](const Report&, QString& name, QWidget*, int) -> std::optional<int> {
        asked << QStringLiteral("dialog@") + name;
        if (name.isEmpty())
            return std::nullopt;
        name = QStringLiteral("Laser");
        return 1;
    };
    SetReportPrinter(printer);
    r = printHeading(false, &counter);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(counter, 5);
    Report& report = *CurrentReport();
    EXPECT_FALSE(report.PrintOutWithDialog(nullptr));
    // A cancelled dialog leaves the 2 of the earlier direct print in place; the accepted one below
    // replaces it with 1.
    EXPECT_EQ(report.PrintingStatusNumberOfPages(), 2);
    report.printerName = QStringLiteral("Dot");
    EXPECT_TRUE(report.PrintOutWithDialog(nullptr));
    EXPECT_EQ(report.printerName, QStringLiteral("Laser"));
    EXPECT_EQ(report.PrintingStatusNumberOfPages(), 1);
    // The direct print passes the report's still empty printer name, so nothing follows the @
    // sign. The dialog is asked first with that empty name and then with "Dot".
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Heading.rpt@"), QStringLiteral("dialog@"), QStringLiteral("dialog@Dot")}));
    EXPECT_FALSE(previewed);
}

TEST_F(PrintFrame, MissingFileIsRefusedWithOneMessageAndNothingPrinted)
{
    // ViewerReportName gives a reference, so the test can plant a name and later see whether the
    // failed print changed it.
    ViewerReportName() = QStringLiteral("Earlier.rpt");
    const QString file = QStringLiteral("Missing.rpt");
    // OpenPrintReport throws for the missing file, so the heading and the preview after it are
    // never reached.
    const PrintResult r = RunPrint(file, [&] {
        Report& rep = OpenPrintReport(file);
        SetCompanyHeading(rep);
        ShowReport(rep, true);
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), QStringLiteral("Cannot print \"Missing.rpt\": the report file does not exist."));
    // RunPrint only returns the failure; the message appears when the caller asks for it here, and
    // the list must then hold exactly that one.
    ShowPrintFailure(r);
    EXPECT_EQ(messages->texts(), QStringList{r.message()});
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(QFile::exists(printed));
    EXPECT_EQ(ViewerReportName(), QStringLiteral("Earlier.rpt")); // named only once a file opened
}

TEST_F(PrintFrame, LayoutLackingAFieldOrAFailedQueryEndsTheRoutineThere)
{
    // Each step fails after the layout has been opened, and in a different place: setting a
    // formula, finding a section, running a query. RunPrint has to catch the database's error just
    // as it does the report's.
    struct Case {
        const char* what;
        std::function<void(Report&)> step;
        const char* reason;
    } cases[] = {
        {"formula by name", [](Report& r) { r.SetFormula(QStringLiteral("Area"), QStringLiteral("Civil Lines")); },
         "the report has no formula field \"Area\""},
        {"section", [](Report& r) { r.Sections(QStringLiteral("SurchargeSection")).suppress = true; },
         "the report has no section \"SurchargeSection\""},
        {"failed query",
         [](Report&) { DataEnv().Connection1().execute(QStringLiteral("SELECT Nope FROM NoSuchTable")); },
         "no such table"},
    };
    fillTemplate({QStringLiteral("Row")});
    for (const auto& c : cases) {
        // Set between the failing step and ShowReport, the flag stays false only if the step left
        // the routine at once. A missing print file alone would not tell that apart from a failed
        // output.
        bool shown = false;
        const PrintResult r = RunPrint(QStringLiteral("Heading.rpt"), [&] {
            Report& rep = OpenPrintReport(QStringLiteral("Heading.rpt"));
            c.step(rep);
            shown = true;
            ShowReport(rep, false);
        });
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(shown) << c.what;
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("Cannot print \"Heading.rpt\": "))) << r.message().toStdString();
        // Only a part of the reason is compared, which leaves room for further text around it; the
        // file name is checked through the start of the message.
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << c.what << ": " << r.reason.toStdString();
        EXPECT_FALSE(QFile::exists(printed)) << c.what;
    }
}

TEST_F(PrintFrame, EachPrintOwnsItsRows)
{
    // The day book fills the shared work table and is shown ...
    fillTemplate({QStringLiteral("Day book row 1"), QStringLiteral("Day book row 2")});
    ASSERT_TRUE(printHeading(true).ok);
    // A second owner is needed, because the next print puts its own report in the place of the
    // current one.
    std::shared_ptr<Report> dayBook = previewed;
    // ... then a bill printed from it empties and refills that table for itself.
    fillTemplate({QStringLiteral("Bill line")});
    ASSERT_TRUE(printHeading(false).ok);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Bill line")));

    // The day book still prints its own rows.
    const QString again = out.filePath(QStringLiteral("again.pdf"));
    // The pages are made after the table was refilled, so the old rows can appear only if the
    // report kept its own copy and no longer reads the shared table.
    dayBook->ExportPdf(again);
    const QString text = pdfText(again);
    EXPECT_TRUE(text.contains(QStringLiteral("Day book row 2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bill line")));
}
