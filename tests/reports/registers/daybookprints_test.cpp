// The day book and cash book prints, read back from PDF: the day book's
// rows, heading, captions, totals and code; its rows read from the books
// whatever another report left in the shared table; runs of books over
// several pages numbered on from page to page, each run's page count added
// to the counter.
#include "daybook_fixture.h"

#include "platform/db/dataenvironment.h"
#include "reports/registers/accountbooks.h"
#include "printing/reportengine.h"

#include <QTemporaryDir>

namespace korvana::testing {
namespace {

class DayBookPrints : public DayBookTest {
protected:
    // The lines of a PDF's pages, blanks squeezed, ligatures written out, joined.
    static QString lines(const QString& pdf)
    {
        QString t = pdfText(pdf);
        t.replace(QChar(0xFB00), QLatin1String("ff")).replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
        return pdfLines(t).join(u'\n');
    }
    static void expectIn(const QString& text, std::initializer_list<const char*> wanted)
    {
        for (const char* w : wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
    }
    // `n` receipts of 1 rupee each on `day`, ids from `firstId`, against the cash ledger.
    void receipts(const QDate& day, int firstId, int n)
    {
        SaveGuard g(db());
        for (int i = 0; i < n; ++i) {
            const int t = firstId + i;
            db().execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (?, 2, ?, 1))"), {t, day});
            db().execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, "Desc", Amount, VNo) VALUES (?, ?, ?, ?))"),
                         {t, QStringLiteral("Receipt number %1").arg(t), QVariant::fromValue(money("1")), t});
            db().execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (1, ?, ?, 0), (?, ?, 0, ?)"),
                         {t, QVariant::fromValue(money("1")), kapoor, t, QVariant::fromValue(money("1"))});
        }
        g.commit();
        refresh();
    }
};

TEST_F(DayBookPrints, TheDayBookPrintsItsRowsHeadingCaptionsAndTotals)
{
    App().ShowDayBookSecurity = 1;
    std::int32_t pages = 4;
    ASSERT_TRUE(PrintDayBook(kFirst, kFirst, QStringLiteral("Opening Balance 100.00 Dr"), QStringLiteral("Closing Balance 299.50 Dr"),
                             true, pages)
                    .ok);
    EXPECT_EQ(pages, 4); // a preview counts nothing
    ASSERT_EQ(previews, QStringList{QStringLiteral("DayBook.rpt")});
    pagesAsPng(previewPdfs.last(), QStringLiteral("DayBook"));
    const qint64 code = 101 + 201 + 301 + 401 + 501 + 502 + 503 + 504 + 505 + 506 + 507 + 508 + 509;
    expectIn(lines(previewPdfs.last()),
             {"Sharma's Traders", "12, Mall Road", "Day Book", "10-Aug-26", "Opening Balance 100.00 Dr",
              "Date Particulars V Type V No Desc Debit Credit",
              "10-Aug-26 Kapoor & Sons Sales A/c Sale 7 Diwali order 869.00", "Ram Roadways LR-77 PB10-1234 2 cartons",
              "Basmati Rice B-12 10 + 2 55.5 555", "VAT 4% 22.2", "RoundOff 0.08", "Discount -10.5",
              "10-Aug-26 Gupta's Wholesale Purchase A/c Purchase 31 Stock in 5320.00",
              "10-Aug-26 Rent A/c Journal 23 Rent 1500.00", "Cash paid 1000 Cr",
              "Total 3509.50 6395.50", "Closing Balance 299.50 Dr", "Page 5"});
    EXPECT_TRUE(lines(previewPdfs.last()).contains(QStringLiteral("Security Code %1").arg(code)));

    // A range prints both days; without the code setting the field keeps the layout's text.
    App().ShowDayBookSecurity = 0;
    ASSERT_TRUE(PrintDayBook(kFirst, kSecond, QString(), QString(), true, pages).ok);
    const QString range = lines(previewPdfs.last());
    expectIn(range, {"10-Aug-26 - 11-Aug-26", "11-Aug-26 Cash Sales A/c Sale 9 Cash sale 500.00"});
    EXPECT_FALSE(range.contains(QStringLiteral("Security Code")));
}

TEST_F(DayBookPrints, DotMatrixLayoutWhilePrinterTypeIsOne)
{
    for (const auto& [type, file] : {std::pair{1, "dDayBook.rpt"}, std::pair{2, "DayBook.rpt"}}) {
        App().PrinterType = type;
        std::int32_t pages = 0;
        ASSERT_TRUE(PrintDayBook(kFirst, kFirst, QString(), QString(), true, pages).ok);
        EXPECT_EQ(previews.last(), QString::fromLatin1(file));
        expectIn(lines(previewPdfs.last()), {"Diwali order", "Total 3509.50 6395.50"});
        if (type == 1)
            pagesAsPng(previewPdfs.last(), QStringLiteral("dDayBook"));
    }
}

TEST_F(DayBookPrints, APrintReadsTheBooksWhateverAnotherReportLeftInTheSharedTable)
{
    ASSERT_EQ(BuildDayBook(kSecond, kSecond).documents, 6);
    // Another report fills the shared table row by row (a pharmacy bill does).
    Recordset& other = DataEnv().table(QStringLiteral("ReportTemplate"));
    other.AddNew();
    other.setValue(u"SField2", QStringLiteral("Someone else's row"));
    other.Update();
    std::int32_t pages = 0;
    ASSERT_TRUE(PrintDayBook(kFirst, kFirst, QString(), QString(), true, pages).ok);
    const QString printed = lines(previewPdfs.last());
    EXPECT_FALSE(printed.contains(QStringLiteral("Someone else's row")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Cash sale"))); // the other day's build
    expectIn(printed, {"Day Book", "10-Aug-26", "Diwali order", "Total 3509.50 6395.50"});
}

TEST_F(DayBookPrints, ARunOfDayBooksIsNumberedOnFromPageToPage)
{
    const QDate first(2026, 9, 1), second(2026, 9, 2);
    receipts(first, 1001, 150);
    receipts(second, 2001, 70);
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    SetDirectPrintFileForTests(printed);
    std::int32_t pages = 0; // a run that starts at page 1
    ASSERT_TRUE(PrintDayBook(first, first, QStringLiteral("Opening Cash 0.00 Dr"), QStringLiteral("Closing Cash 150.00 Dr"), false, pages).ok);
    const int firstPages = pdfInfo(printed).pages;
    ASSERT_GE(firstPages, 3);
    EXPECT_EQ(pages, firstPages);
    const QStringList firstRun = pdfPages(printed);
    for (int p = 0; p < firstRun.size(); ++p)
        EXPECT_TRUE(pdfLines(firstRun[p]).join(u' ').contains(QStringLiteral("Page %1").arg(p + 1))) << p;
    EXPECT_EQ(pdfText(printed).count(QStringLiteral("Receipt number")), 150);
    EXPECT_TRUE(lines(printed).contains(QStringLiteral("Total 0.00 150.00")));

    ASSERT_TRUE(PrintDayBook(second, second, QString(), QString(), false, pages).ok);
    const int secondPages = pdfInfo(printed).pages;
    ASSERT_GE(secondPages, 2);
    EXPECT_EQ(pages, firstPages + secondPages);
    const QStringList secondRun = pdfPages(printed);
    EXPECT_TRUE(pdfLines(secondRun.first()).join(u' ').contains(QStringLiteral("Page %1").arg(firstPages + 1)));
    EXPECT_TRUE(pdfLines(secondRun.last()).join(u' ').contains(QStringLiteral("Page %1").arg(firstPages + secondPages)));
    EXPECT_EQ(pdfText(printed).count(QStringLiteral("Receipt number")), 70);
    SetDirectPrintFileForTests({});
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(DayBookPrints, EachDayOfACashBookCarriesThatDaysRows)
{
    // Rows made here, until the cash book window exists: the first day's
    // cash documents are the fixture's, the second day's 60 receipts.
    const QDate second(2026, 9, 2);
    receipts(second, 3001, 60);
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("cash.pdf"));
    SetDirectPrintFileForTests(printed);
    std::int32_t pages = 2; // two pages printed before, in the same run
    ASSERT_TRUE(PrintCashBook(kFirst, false, pages).ok);
    const int firstPages = pdfInfo(printed).pages;
    EXPECT_EQ(pages, 2 + firstPages);
    const QString day = lines(printed);
    pagesAsPng(printed, QStringLiteral("CashBook"));
    // The receipt, the payment and the journal touch the cash ledger; each of their other lines is a row.
    expectIn(day, {"Cash Book", "Date 10-Aug-26", "V No Particulars V Type Narration Receipt Payment",
                   "21 Kapoor & Sons Receipt Part payment 1000.00", "22 Gupta's Wholesale Payment 800.50",
                   "23 Rent A/c Journal Rent 1500.00", "23 Kapoor & Sons Journal Rent 500.00", "Total 1500.00 2300.50",
                   "Page 3"});
    EXPECT_FALSE(day.contains(QStringLiteral("Receipt number")));
    EXPECT_FALSE(day.contains(QStringLiteral("Diwali"))); // a sale on credit has no cash line

    ASSERT_TRUE(PrintCashBook(second, false, pages).ok);
    const int secondPages = pdfInfo(printed).pages;
    ASSERT_GE(secondPages, 2);
    EXPECT_EQ(pages, 2 + firstPages + secondPages);
    const QStringList run = pdfPages(printed);
    EXPECT_TRUE(pdfLines(run.first()).join(u' ').contains(QStringLiteral("Page %1").arg(3 + firstPages)));
    EXPECT_TRUE(pdfLines(run.last()).join(u' ').contains(QStringLiteral("Total 60.00")));
    const QString next = pdfText(printed);
    EXPECT_EQ(next.count(QStringLiteral("Receipt number")), 60);
    EXPECT_TRUE(next.contains(QStringLiteral("02-Sep-26")));
    EXPECT_FALSE(next.contains(QStringLiteral("Part payment")));
    SetDirectPrintFileForTests({});
}

} // namespace
} // namespace korvana::testing
