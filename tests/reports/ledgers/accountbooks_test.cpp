// The ledger account print: the statement's rows and balances on paper, read
// back from the PDF; the page counter of a run of books; a ledger that no
// longer exists.
#include "statement_fixture.h"

#include "reports/registers/accountbooks.h"
#include "printing/reportengine.h"

namespace korvana::testing {
namespace {

// The lines of a printed page, blanks squeezed, ligatures written out.
QStringList lines(const QString& pageText)
{
    QString t = pageText;
    // Text read back from a PDF can hold a ligature as one character, so a word with "fi" in it
    // would not equal the plain string a test looks for. replace() edits in place, hence the copy.
    t.replace(QChar(0xFB00), QLatin1String("ff")).replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
    return pdfLines(t);
}

// Bears the same name as the struct it tests, so inside the class and its tests the struct has to
// be written korvana::LedgerAccountPrint.
class LedgerAccountPrint : public StatementTest {
protected:
    // The rows are taken for the same two days that go into the heading, so heading and balances
    // agree. The text is passed on as given and not looked up from the ledger id.
    korvana::LedgerAccountPrint printOf(int ledgerId, const QString& text, const QDate& from = QDate(2026, 4, 1),
                                        const QDate& to = QDate(2027, 3, 31))
    {
        const LedgerStatement s = statementOf(ledgerId, {}, from, to);
        return {ledgerId, text, from, to, s.rows};
    }
    // A ledger with `n` receipts of 1 rupee each, one a day from 01-Jun-26.
    int longLedger(const QString& name, int n)
    {
        const int id = ledger(name);
        for (int i = 0; i < n; ++i) {
            // Each receipt debits ledger 1 and credits the new ledger with the same rupee, so n
            // receipts close it at n.00 Cr. 130 of them run from 01-Jun-26 to 08-Oct-26, inside
            // the default period of printOf.
            const int t = document(TransTypeCode::Receipt, QDate(2026, 6, 1).addDays(i), 100 + i, money("1"), {});
            line(1, t, money("1"), {});
            line(id, t, {}, money("1"));
        }
        refresh();
        return id;
    }
};

TEST_F(LedgerAccountPrint, PrintsTheStatementWithItsHeadingBalancesAndPageNumber)
{
    // Holds the pages already printed before this one, so a start of 4 must put "Page 5" on the
    // first sheet.
    std::int32_t pages = 4;
    const PrintResult r = PrintLedgerAccount(printOf(kapoor, QStringLiteral("Kapoor & Sons")), true, pages);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(pages, 4); // a preview counts nothing
    ASSERT_EQ(previews, QStringList{QStringLiteral("ReportLedger.rpt")});
    const QStringList page = lines(pdfPages(previewPdfs[0]).value(0));
    pagesAsPng(previewPdfs[0], QStringLiteral("ReportLedger"));
    // The balance runs from row to row: 1500.25 Dr and a sale of 1120.60 give 2620.85 Dr, and a
    // purchase of 835.20 then leaves 1785.65 Dr. A wanted text passes as a whole line, or as part
    // of exactly one line.
    for (const QString& want : {QStringLiteral("Sharma's Traders"), QStringLiteral("12, Mall Road"), QStringLiteral("Ledger Account"),
                                QStringLiteral("Phone 98140-12345 Opening Balance 1500.25 Dr"),
                                QStringLiteral("Kapoor & Sons From 01-Apr-26 To 31-Mar-27"),
                                QStringLiteral("Date Particulars Details V No Debit Credit Balance"),
                                QStringLiteral("08-May-26 Sale 7 1120.60 2620.85 Dr"),
                                QStringLiteral("Sharma Roadways LR-55 PB10-1234 two cartons"),
                                QStringLiteral("Basmati Rice : Long grain B-17 10 + 2 * 50 500"), QStringLiteral("RoundOff -0.4"),
                                QStringLiteral("10-May-26 Purchase 3 835.20 1785.65 Dr"),
                                QStringLiteral("16-May-26 Journal 2 25.00 1696.65 Dr"),
                                QStringLiteral("20-May-26 Journal 10.00 1256.65 Dr"), QStringLiteral("Closing Balance 1256.65 Dr"),
                                QStringLiteral("Page 5")})
        EXPECT_TRUE(page.contains(want) || page.filter(want).size() == 1) << want.toStdString() << "\n"
                                                                           << page.join(u'\n').toStdString();
    // The narration prints its first 50 characters (over two lines of its column).
    const QString all = page.join(u' ');
    // The amounts stand on the narration's first line, so in the joined text they fall between
    // "Punjab" and "National". Up to "Road," the narration has 49 characters and the blank after
    // it is the 50th, so the next word must not print.
    EXPECT_TRUE(all.contains(QStringLiteral("Receipt Cheque 004512 of Punjab 12 500.00 1196.65 Dr National Bank, Mall Road,")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("against")));
}

// The company's address in Hindi and in Punjabi heads the statement, in the
// Noto fonts of those scripts.
TEST_F(LedgerAccountPrint, AddressesInIndianScriptsPrint)
{
    App().CompanyAddress1 = kHindiAddress;
    App().CompanyAddress2 = kPunjabiAddress;
    std::int32_t pages = 0;
    ASSERT_TRUE(PrintLedgerAccount(printOf(kapoor, QStringLiteral("Kapoor & Sons")), true, pages).ok);
    ASSERT_EQ(previewPdfs.size(), 1);
    pagesAsPng(previewPdfs[0], QStringLiteral("ReportLedger-Indian"));
    EXPECT_EQ(missingIndianScripts(previewPdfs[0]), QString());
    // The heading in Latin letters must still read back whole beside the two other scripts.
    EXPECT_TRUE(lines(pdfPages(previewPdfs[0]).value(0)).contains(QStringLiteral("Kapoor & Sons From 01-Apr-26 To 31-Mar-27")));
}

TEST_F(LedgerAccountPrint, DotMatrixLayoutWhilePrinterTypeIsOne)
{
    const struct {
        std::int32_t printerType;
        const char* file;
    } cases[] = {{1, "dReportLedger.rpt"}, {0, "ReportLedger.rpt"}, {2, "ReportLedger.rpt"}};
    // Only 1 picks the dot matrix layout; 0 and 2 both get the ordinary one.
    for (const auto& c : cases) {
        App().PrinterType = c.printerType;
        // Emptied so that the comparison below sees this round's layout alone. The saved PDFs pile
        // up over the rounds, which is why the last one is read.
        previews.clear();
        std::int32_t pages = 0;
        EXPECT_TRUE(PrintLedgerAccount(printOf(gupta, QStringLiteral("Gupta's Wholesale")), true, pages).ok);
        EXPECT_EQ(previews, QStringList{QString::fromLatin1(c.file)}) << c.printerType;
        const QString text = pdfText(previewPdfs.last());
        EXPECT_TRUE(text.contains(QStringLiteral("Gupta's Wholesale"))) << c.file;
        EXPECT_TRUE(text.contains(QStringLiteral("Opening Balance 800.00 Cr"))) << c.file;
        EXPECT_TRUE(text.contains(QStringLiteral("Closing Balance 800.00 Cr"))) << c.file;
        // The ordinary layout's picture is already saved by the first test.
        if (c.printerType == 1)
            pagesAsPng(previewPdfs.last(), QStringLiteral("dReportLedger"));
    }
}

TEST_F(LedgerAccountPrint, ARunOfBooksIsNumberedOnFromPageToPage)
{
    const int first = longLedger(QStringLiteral("Receipts One"), 130);
    const int second = longLedger(QStringLiteral("Receipts Two"), 70);
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    SetDirectPrintFileForTests(printed);
    std::int32_t pages = 0; // a run that starts at page 1
    ASSERT_TRUE(PrintLedgerAccount(printOf(first, QStringLiteral("Receipts One")), false, pages).ok);
    // Read before the second print, which writes to the same path and replaces this PDF.
    const int firstPages = pdfInfo(printed).pages;

    // With a single page the count within one book would go untested.
    ASSERT_GE(firstPages, 2);
    EXPECT_EQ(pages, firstPages);
    EXPECT_TRUE(lines(pdfPages(printed).last()).join(u' ').contains(QStringLiteral("Page %1").arg(firstPages)));
    ASSERT_TRUE(PrintLedgerAccount(printOf(second, QStringLiteral("Receipts Two")), false, pages).ok);
    const int secondPages = pdfInfo(printed).pages;
    // Direct prints add their pages to the counter, unlike a preview. If the first book took 3
    // pages, its last sheet says "Page 3" and the second book opens with "Page 4".
    EXPECT_EQ(pages, firstPages + secondPages);
    EXPECT_TRUE(lines(pdfPages(printed).first()).join(u' ').contains(QStringLiteral("Page %1").arg(firstPages + 1)));
    // Every line printed, the last with the closing balance.
    EXPECT_EQ(pdfText(printed).count(QStringLiteral("Receipt ")), 70);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Closing Balance 70.00 Cr")));
    // Ends the redirection before the temporary folder is removed with dir.
    SetDirectPrintFileForTests({});
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(LedgerAccountPrint, ALedgerThatNoLongerExistsPrintsNothing)
{
    korvana::LedgerAccountPrint p = printOf(kapoor, QStringLiteral("Kapoor & Sons"));
    // Only the id is changed, after the rows were read from a real ledger, so the missing ledger
    // is the one thing that can stop the print.
    p.ledgerId = 30000;
    // Starts above zero so that a counter reset to 0 would show up as well as one counted on.
    std::int32_t pages = 3;
    const PrintResult r = PrintLedgerAccount(p, true, pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(previews.isEmpty());
    // The name in the message is the text the caller passed, as there is no ledger row to take it
    // from.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Cannot print \"ReportLedger.rpt\": the ledger \"Kapoor & Sons\" no longer exists.")});
}

} // namespace
} // namespace korvana::testing
