// The engine renders to PDF; the tests read the PDF back.
#include "printing/layouts.h"
#include "printing/pdftools.h"
#include "platform/db/connection.h"
#include "printing/report.h"
#include "printing/reportrender.h"

#include <QFile>
#include <atomic>
#include <cmath>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Builds a fresh report from the built-in layout on each call, because the tests change margins,
// formulas, data and suppress flags on the object they get and must not see each other's changes.
std::unique_ptr<Report> partyList() { return Report::fromJson(QByteArray(kPartyList), QStringLiteral("PartyList.rpt")); }

// Prints into the test's temporary directory and returns the path for the PDF readers. Exporting
// twice under the default name leaves one path for both prints, so a test that needs both
// afterwards passes its own names or reads the text of the first before the second is made.
QString exportPdf(const Report& r, const QTemporaryDir& dir, const QString& name = QStringLiteral("out.pdf"))
{
    const QString path = dir.filePath(name);
    r.ExportPdf(path);
    return path;
}

// Lines of every page, blanks squeezed.
QStringList allLines(const QString& pdf)
{
    QStringList out;
    // Pages are read one by one and appended in page order, so an index into the result grows with
    // reading order even across page breaks. The order checks that step forward through this list
    // depend on that.
    for (const QString& page : pdfPages(pdf))
        out << pdfLines(page);
    return out;
}

// Matches a whole line, not a part of one: looking for "Apex Traders" finds the party's header and
// passes over the rows that merely contain the name. The search includes `from` itself, and -1
// means that no line matched.
int indexOf(const QStringList& lines, const QString& line, int from = 0)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines[i] == line)
            return i;
    return -1;
}

// An empty `party` adds up every line. The totals expected on paper come from the same rows that
// were bound, not from the engine's own summing.
Currency sumOf(const std::vector<PartyLine>& lines, const QString& party = {})
{
    Currency total;
    for (const auto& l : lines)
        if (party.isEmpty() || l.party == party)
            total += l.amount;
    return total;
}

} // namespace

TEST(ReportRender, ListPrintsTextsInOrderWithGroupSumsAndNumberedPages)
{
    QTemporaryDir dir;
    auto r = partyList();
    const QStringList parties = {QStringLiteral("Apex Traders"), QStringLiteral("Bharat Stores"), QStringLiteral("Chawla's Mart")};
    // Each party gets 30 lines with amounts 100.01, 100.02 and so on up to 100.30, as the expected
    // rows below spell out. Since the amounts differ, a row that is repeated, lost or swapped
    // cannot pass for its neighbour.
    const auto lines = manyPartyLines(parties, 30);
    r->SetDataSource(1, partyRows(lines));
    r->SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
    r->SetFormula(3, QStringLiteral("Ledger lines by party"));
    // The value is the last number already used, not the first to print: with "4" the three pages
    // are numbered 5, 6 and 7, which is why the loop below expects p + 5 for a p counted from 0.
    r->SetFormula(QStringLiteral("PageNumberFrom"), QStringLiteral("4"));
    const QString pdf = exportPdf(*r, dir);

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pdfInfo(pdf).pages, 3);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(r->pageCount(), 3);

    // Every page: the column captions at its head and its number (continuing from 4) at its foot.
    for (int p = 0; p < 3; ++p) {
        const QStringList l = pdfLines(pages[p]);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l.last(), QStringLiteral("Page %1").arg(p + 5)) << "page " << p + 1;
        // On the first page the company name and the heading come before the captions, so these
        // stand at index 2. Later pages have nothing above them and they stand at index 0.
        EXPECT_EQ(indexOf(l, QStringLiteral("Date Narration Amount")), p == 0 ? 2 : 0) << "page " << p + 1;
    }
    const QStringList first = pdfLines(pages[0]);
    EXPECT_EQ(first[0], QStringLiteral("Sharma's Traders")); // the apostrophe prints as given
    EXPECT_EQ(first[1], QStringLiteral("Ledger lines by party"));

    // Texts in order: each party's header, its lines, its total; then the grand total.
    const QStringList all = allLines(pdf);
    // `at` is the position of the last line recognised and only moves forward. Each search starts
    // there, so a text that exists but was printed too early is not found and the test fails.
    int at = 0;
    for (const QString& p : parties) {
        at = indexOf(all, p, at);
        ASSERT_GE(at, 0) << p.toStdString();
        for (int i = 1; i <= 30; ++i) {
            const QString row = QStringLiteral("%1-Apr-2024 %2 line %3 %4")
                                    .arg(i, 2, 10, QChar(u'0'))
                                    .arg(p)
                                    .arg(i)
                                    .arg(Currency::fromPaise(10000 + i).toString2());
            // The row cannot equal the line at `at`, which is the party header or the row before,
            // so a hit must lie strictly after it. A missing row gives -1 and fails the same
            // assertion.
            const int next = indexOf(all, row, at);
            ASSERT_GT(next, at) << row.toStdString();
            // Only a page break (its foot and the next page's captions) may stand between two rows.
            for (int between = at + 1; between < next; ++between)
                EXPECT_TRUE(all[between].startsWith(QLatin1String("Page ")) || all[between] == QLatin1String("Date Narration Amount"))
                    << all[between].toStdString();
            at = next;
        }
        // The total has to be the very next line after the party's last row, with no page foot or
        // captions in between, unlike the rows above, which may be parted by a page break.
        const int total = indexOf(all, QStringLiteral("Party Total ") + sumOf(lines, p).toString2(), at);
        EXPECT_EQ(total, at + 1) << p.toStdString();
        at = total;
    }
    EXPECT_EQ(sumOf(lines, parties[0]).toString2(), QStringLiteral("3004.65")); // 30 x 100 + 4.65
    // The three parties have equal sums, so the grand total is 3 x 3004.65 = 9013.95, and it must
    // directly follow the last party's total.
    EXPECT_EQ(indexOf(all, QStringLiteral("Grand Total 9013.95"), at), at + 1);
}

TEST(ReportRender, TextsStandAtTheirPlacesWithinTheMargins)
{
    QTemporaryDir dir;
    auto r = partyList();
    r->SetDataSource(1, partyRows({{QStringLiteral("Apex"), QDate(2024, 4, 1), QStringLiteral("Opening"), Currency::fromPaise(10001)}}));
    r->SetFormula(1, QStringLiteral("Company"));

    // The sizes are A4 in points, upright for orientation 1 and on its side for 2. Only width and
    // height change places; the margins and columns checked below are expected at the same
    // distances in both.
    struct Case {
        int orientation;
        double width, height;
    } cases[] = {{1, 595.28, 841.89}, {2, 841.89, 595.28}};
    for (const auto& c : cases) {
        r->setPaperOrientation(c.orientation);
        // The same report object is exported again after each change, so this also shows that the
        // page setup is read anew at every export and not kept from the first one.
        const QString pdf = exportPdf(*r, dir, QStringLiteral("o%1.pdf").arg(c.orientation));
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_NEAR(info.widthPt, c.width, 0.5);
        EXPECT_NEAR(info.heightPt, c.height, 0.5);
        const auto words = pdfWords(pdf);
        // Left margin 1440 twips = 72 pt; the amount column ends 1440 + 7000 + 2000 twips in.
        EXPECT_NEAR(findWord(words, QStringLiteral("Date")).xMin, 72, 1.5);
        // 1440 + 7000 + 2000 = 10440 twips, and at 20 twips to the point that is 522 pt. The
        // figure and its caption are right-aligned, so their right edges are compared; their left
        // edges depend on the width of the text.
        EXPECT_NEAR(findWord(words, QStringLiteral("100.01")).xMax, 522, 1.5);
        EXPECT_NEAR(findWord(words, QStringLiteral("Amount")).xMax, 522, 1.5);
        // Top margin 1440 twips: the company name's box starts 72 pt down.
        const PdfWord company = findWord(words, QStringLiteral("Company"));
        EXPECT_GE(company.yMin, 72 - 0.5);
        EXPECT_LE(company.yMin, 76);
        // The page footer stands at the foot: bottom margin 720 twips = 36 pt.
        const PdfWord page = findWord(words, QStringLiteral("Page"));
        // The foot of the word may lie at most 15 pt above the bottom margin. On the upright page
        // that means between about 790.9 and 806.4 pt from the top, so a footer that merely
        // followed the last row would fail.
        EXPECT_LE(page.yMax, c.height - 36 + 0.5);
        EXPECT_GE(page.yMax, c.height - 36 - 15);
    }

    // Margins set by a routine move everything.
    r->setPaperOrientation(1);
    r->LeftMargin = 2880;
    r->TopMargin = 2880;
    const auto words = pdfWords(exportPdf(*r, dir, QStringLiteral("m.pdf")));
    EXPECT_NEAR(findWord(words, QStringLiteral("Date")).xMin, 144, 1.5);
    EXPECT_GE(findWord(words, QStringLiteral("Company")).yMin, 144 - 0.5);
}

TEST(ReportRender, GrowingTextPushesWhatFollowsDown)
{
    QTemporaryDir dir;
    auto r = partyList();
    // Three words serve as probes: "Being" marks the first line, "transit," a line further down
    // and "arrival" the last one. A new text needs its probes chosen again, and none of them may
    // occur elsewhere in the print.
    const QString longText = QStringLiteral("Being goods returned against bill 42 as damaged in transit, "
                                            "credit allowed after inspection by the godown keeper on arrival");
    r->SetDataSource(1, partyRows({{QStringLiteral("Apex"), QDate(2024, 4, 1), longText, Currency::fromPaise(10001)},
                                   {QStringLiteral("Apex"), QDate(2024, 4, 2), QStringLiteral("Short"), Currency::fromPaise(10002)}}));
    const auto words = pdfWords(exportPdf(*r, dir));
    const PdfWord being = findWord(words, QStringLiteral("Being"));
    const PdfWord arrival = findWord(words, QStringLiteral("arrival"));
    const PdfWord next = findWord(words, QStringLiteral("02-Apr-2024"));
    ASSERT_GT(arrival.page, 0);
    EXPECT_GT(arrival.yMin, being.yMax); // wrapped onto lines of its own
    EXPECT_GT(next.yMin, arrival.yMax);  // the next row starts below the grown text
    // The other objects of the grown row stay on its first line.
    const PdfWord transit = findWord(words, QStringLiteral("transit,"));
    // The amount must stand more than 5 pt above "transit,", which holds only if that word has
    // wrapped to a later line while the amount stayed level with the first.
    EXPECT_LT(findWord(words, QStringLiteral("100.01")).yMin, transit.yMin - 5);
    // Every word of the text is printed, in order, in the narration column.
    QStringList narration;
    // The narration box runs from 1700 to 6700 twips inside the left margin, so from 157 to 407
    // pt, with 1 pt of tolerance on either side. The limits in height leave out the caption above
    // and the "Short" of the next row.
    for (const auto& w : words)
        if (w.xMin >= (1440 + 1700) / 20.0 - 1 && w.xMax <= (1440 + 6700) / 20.0 + 1 && w.yMin >= being.yMin && w.yMax <= arrival.yMax)
            narration << w.text;
    EXPECT_EQ(narration.join(u' '), longText);
}

// A word wider than its column (a long reference, a narration typed without
// blanks) breaks inside itself over as many lines as it needs and prints
// whole, within the column; words that fit still break only between them.
TEST(ReportRender, WordLongerThanItsColumnWrapsWhole)
{
    // Letters and digits only: nowhere a line may break between words.
    QString noBlanks;
    // Each piece is seven characters with a running number (UTR0000, UTR0001 and so on), so 36
    // pieces make 252 characters, cut to 250 afterwards. Because the pieces differ, a stretch that
    // is lost, doubled or out of order shows in the comparison.
    for (int i = 0; noBlanks.size() < 250; ++i)
        noBlanks += QStringLiteral("UTR%1").arg(i, 4, 10, QChar(u'0'));
    noBlanks.truncate(250);
    // `minLines` is a lower bound and not the exact count, so the test does not hang on the
    // metrics of the font in use.
    struct Case {
        const char* what;
        QString text;
        int minLines;
    } cases[] = {
        {"250 characters without a blank", noBlanks, 4},
        {"a long word between short ones", QStringLiteral("Paid by ") + noBlanks.left(120) + QStringLiteral(" at Ludhiana"), 2},
    };
    // The column is 157 to 407 pt across, 250 pt wide.
    const double left = (1440 + 1700) / 20.0, right = (1440 + 6700) / 20.0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir dir;
        auto r = partyList();
        r->SetDataSource(1, partyRows({{QStringLiteral("Apex"), QDate(2024, 4, 1), k.text, Currency::fromPaise(10001)},
                                       {QStringLiteral("Apex"), QDate(2024, 4, 2), QStringLiteral("Short"), Currency::fromPaise(10002)}}));
        const auto words = pdfWords(exportPdf(*r, dir));
        const PdfWord next = findWord(words, QStringLiteral("02-Apr-2024"));
        ASSERT_GT(next.page, 0);
        QStringList column;
        QList<double> lineTops;
        // Words are chosen by where they start, not by where they end: one that runs past the
        // right edge is still collected and then fails the edge check, where it would otherwise
        // drop out unseen. The party header bounds the area above and the second row bounds it
        // below; the caption is left out by its text.
        for (const auto& w : words)
            if (w.page == 1 && w.xMin >= left - 1 && w.xMin < right && w.yMax < next.yMin && w.text != QLatin1String("Narration") &&
                findWord(words, QStringLiteral("Apex")).yMax < w.yMin) {
                column << w.text;
                EXPECT_LE(w.xMax, right + 1) << w.text.toStdString(); // never past the column's edge
                // Words on one line share nearly the same top, so a top more than 1 pt lower than
                // the last one counts as a new line. This relies on the words arriving in reading
                // order.
                if (lineTops.isEmpty() || w.yMin > lineTops.last() + 1)
                    lineTops << w.yMin;
            }
        // Every character, in order; the lines the row grew to hold.
        EXPECT_EQ(column.join(QString()), QString(k.text).remove(u' '));
        // The reader returns each piece of a broken word as a word of its own, so a blank cannot
        // be told from a break. The comparison above therefore drops the blanks on both sides, and
        // the number of lines is checked separately here.
        EXPECT_GE(lineTops.size(), k.minLines);
        // The short words around the long one stay whole.
        for (const char* whole : {"Paid", "by", "at", "Ludhiana"})
            if (k.text.contains(QLatin1String(whole)))
                EXPECT_TRUE(column.contains(QLatin1String(whole))) << whole;
    }
}

// A figure wider than its box is drawn smaller, down to six points; one
// wider still is never broken over lines (it would read as two figures):
// it is drawn smaller than six points, whole on one line.
TEST(ReportRender, FigureWiderThanItsBoxShrinksAndNeverBreaks)
{
    // One row per case: a right-aligned amount 1200 twips wide in 9 points,
    // then a row below it that must not be overprinted.
    static const char* layout = R"({
      "format": "korvana-report/1",
      "margins": {"left": 1440, "right": 720, "top": 1440, "bottom": 720},
      "tables": ["Lines"],
      "sections": [
        {"name": "Row", "kind": "details", "height": 260, "objects": [
          {"name": "fldKey", "kind": "field", "field": "Key", "left": 0, "top": 0, "width": 1000, "height": 260, "valign": "center"},
          {"name": "fldAmount", "kind": "field", "field": "Amount", "format": "money", "left": 3000, "top": 0, "width": 1200,
           "height": 260, "align": "right", "valign": "center"}]}]
    })";
    // The amount box lies between 222 and 282 pt, 60 pt wide.
    const double left = (1440 + 3000) / 20.0, right = (1440 + 4200) / 20.0;
    // The amounts are 12345.67, 12345678901.25 and the largest raw value with either sign. The
    // maximum is negated instead of using the type's minimum, since the minimum has no positive
    // counterpart in 64 bits.
    struct Case {
        const char* what;
        Currency amount;
        bool smaller;  // in a smaller size than the box's font
        bool belowSix; // too wide at six points
    } cases[] = {
        {"fits", Currency::fromPaise(1234567), false, false},
        {"shrinks", Currency::fromPaise(1234567890125), true, false},
        {"too wide at six points", Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), true, true},
        {"negative, too wide at six points", -Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), true, true},
    };
    // The second row prints this amount in every case. It fits its box at the full size, so the
    // height of this word is the yardstick for how far the first row's figure was shrunk, with no
    // need to know the font's metrics.
    const QString fitsText = Currency::fromPaise(1234567).toString2();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        auto r = Report::fromJson(QByteArray(layout), QStringLiteral("Fit.rpt"));
        ReportRows rows{{QStringLiteral("Key"), QStringLiteral("Amount")}, {}};
        rows.rows.push_back({QStringLiteral("First"), QVariant::fromValue(c.amount)});
        rows.rows.push_back({QStringLiteral("Second"), QVariant::fromValue(Currency::fromPaise(1234567))});
        r->SetDataSource(1, rows);
        const auto words = pdfWords(exportPdf(*r, dir));
        const PdfWord second = findWord(words, QStringLiteral("Second"));
        const PdfWord reference = findWord(words, fitsText);
        ASSERT_GT(second.page, 0);
        QString printed;
        QList<double> lineTops;
        double height = 0;
        // Takes what stands in the amount column above the second row. If a figure were broken and
        // ran down into that row, the part below would be missing from `printed` and the
        // comparison of the text would fail.
        for (const auto& w : words)
            if (w.xMin >= left - 1 && w.yMax <= second.yMin + 0.5 && w.yMin > 0) {
                printed += w.text;
                EXPECT_GE(w.xMin, left - 0.5) << w.text.toStdString();
                EXPECT_LE(w.xMax, right + 0.5) << w.text.toStdString(); // inside its box
                if (lineTops.isEmpty() || w.yMin > lineTops.last() + 1)
                    lineTops << w.yMin;
                height = w.yMax - w.yMin;
            }
        // Every character, above the next row.
        EXPECT_EQ(printed, c.amount.toString2());
        EXPECT_EQ(lineTops.size(), 1);
        // Word heights stand in for font sizes, as they shrink in proportion. The box's font is 9
        // points, so six points correspond to 6/9 of the reference height; the check after this
        // one takes off another 0.05 for rounding.
        if (c.smaller) {
            EXPECT_LT(height, (reference.yMax - reference.yMin) - 0.5);
        } else {
            EXPECT_NEAR(height, reference.yMax - reference.yMin, 0.1);
        }
        // Below six points only when six points are too wide.
        EXPECT_EQ(height < (reference.yMax - reference.yMin) * 6 / 9 - 0.05, c.belowSix);
    }
}

namespace {

// A subreport standing at `left` that prints the table Bills: each bill and
// its amount, their total under them.
QString billsSubreport(int left)
{
    // Returned as one JSON object, so a caller can drop it into a section's list of objects. Its
    // own marker is filled before the caller inserts the text into a layout that has markers too.
    // The total is a report footer of the subreport, so it prints once, after the last bill.
    return QStringLiteral(R"({"name": "Subreport1", "kind": "subreport", "left": %1, "top": 0, "width": 8000, "height": 300, "report": {
            "tables": ["Bills"],
            "sections": [
              {"name": "Bill", "kind": "details", "height": 260, "objects": [
                {"name": "fldBill", "kind": "field", "field": "Bill", "left": 0, "top": 0, "width": 3000, "height": 260},
                {"name": "fldAmount", "kind": "field", "field": "Amount", "format": "money", "left": 5000, "top": 0,
                 "width": 2000, "height": 260, "align": "right"}]},
              {"name": "Total", "kind": "reportFooter", "height": 300, "objects": [
                {"name": "lblTotal", "kind": "text", "text": "Total", "left": 0, "top": 0, "width": 3000, "height": 300},
                {"name": "sumAmount", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 5000,
                 "top": 0, "width": 2000, "height": 300, "align": "right"}]}]}})")
        .arg(left);
}

// The bills a print shows, in the order it shows them.
QStringList billsPrinted(const std::vector<PdfWord>& words)
{
    QStringList out;
    // The hyphen matters: it keeps out the page heading "Bills", which one of the reports using
    // this prints on each page.
    for (const auto& w : words)
        if (w.text.startsWith(QLatin1String("Bill-")))
            out << w.text;
    return out;
}

} // namespace

TEST(ReportRender, SubreportLongerThanAPageGoesOnOverPagesBetweenItsRows)
{
    // A section holding a subreport of many rows: it goes on over the pages,
    // each under the page header and above the page footer, cut between rows.
    const QString layout = QStringLiteral(R"({
      "format": "korvana-report/1",
      "sections": [
        {"name": "Heads", "kind": "pageHeader", "height": 300, "objects": [
          {"name": "lblHead", "kind": "text", "text": "Purchases", "left": 0, "top": 0, "width": 3000, "height": 300}]},
        {"name": "Rows", "kind": "reportFooter", "height": 300, "objects": [
          {"name": "linLeft", "kind": "line", "left": 0, "top": 0, "width": 0, "height": 300},
          %1]},
        {"name": "Foot", "kind": "pageFooter", "height": 300, "objects": [
          {"name": "spcPage", "kind": "special", "special": "pageNofM", "left": 0, "top": 0, "width": 3000, "height": 300}]}
      ]
    })").arg(billsSubreport(100));
    QTemporaryDir dir;
    auto r = Report::fromJson(layout.toUtf8(), QStringLiteral("Vat.rpt"));
    // 148 rows of 260 twips take 38480 twips, and an A4 page is about 16838 high before margins,
    // header and footer are taken off, so the print needs at least three pages.
    ReportRows bills{{QStringLiteral("Bill"), QStringLiteral("Amount")}, {}};
    for (int i = 1; i <= 148; ++i)
        bills.rows.push_back({QStringLiteral("Bill-%1").arg(i), QVariant::fromValue(Currency::fromPaise(100 * i))});
    r->OpenSubreport(QStringLiteral("Subreport1")).SetDataSource(1, bills);
    const QString pdf = exportPdf(*r, dir);
    const int pages = pdfInfo(pdf).pages;
    ASSERT_GE(pages, 3);
    EXPECT_EQ(r->pageCount(), pages);
    const auto words = pdfWords(pdf);
    // Header and footer are looked up on each page separately, and a page number above 0 is how
    // these tests tell that a word was found. The asserts must come first, since the positions are
    // then used as limits for that page's bills.
    for (int p = 1; p <= pages; ++p) {
        const PdfWord head = findWord(words, QStringLiteral("Purchases"), p);
        const PdfWord foot = findWord(words, QStringLiteral("Page"), p);
        ASSERT_GT(head.page, 0) << "page " << p;
        ASSERT_GT(foot.page, 0) << "page " << p;
        EXPECT_TRUE(pdfPages(pdf)[p - 1].contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)));
        for (const auto& w : words)
            if (w.page == p && w.text.startsWith(QLatin1String("Bill-"))) {
                EXPECT_GT(w.yMin, head.yMax) << w.text.toStdString();
                EXPECT_LT(w.yMax, foot.yMin) << w.text.toStdString(); // never under the footer
            }
    }
    // Every bill once, in order; the total once, on the last page.
    const QStringList printed = billsPrinted(words);
    QStringList expected;
    for (int i = 1; i <= 148; ++i)
        expected << QStringLiteral("Bill-%1").arg(i);
    EXPECT_EQ(printed, expected);
    // The sum of 1.00 to 148.00 is 11026.00. The largest single bill is 148.00, so a word equal to
    // this text can only be the total, and counting such words shows whether it was printed more
    // than once.
    const QString total = Currency::fromPaise(100 * 148 * 149 / 2).toString2();
    int totals = 0;
    for (const auto& w : words)
        if (w.text == total) {
            ++totals;
            EXPECT_EQ(w.page, pages);
        }
    EXPECT_EQ(totals, 1);
}

namespace {

// Rows a query has read so far, told by a function the query calls on each.
std::atomic<int> rowsRead{0};
// The counter is a global because SQLite takes a plain C function pointer, and only a lambda that
// captures nothing converts to one.
void installRowCounter(sqlite3* db)
{
    // The function is registered without SQLITE_DETERMINISTIC, so SQLite must call it for each row
    // it produces. With that flag a call without arguments could be worked out once for the whole
    // query, and the count would say nothing about the rows read.
    sqlite3_create_function(db, "seen", 0, SQLITE_UTF8, nullptr,
                            [](sqlite3_context* cx, int, sqlite3_value**) { sqlite3_result_int(cx, ++rowsRead); }, nullptr, nullptr);
}

} // namespace

TEST(ReportRender, AFooterSubreportOfManyPagesComesAPageAtATimeAndPrintsAsLaidOutWhole)
{
    // A report footer holding only a subreport whose rows run over pages (a
    // year's VAT 7 list): its rows are laid out as the pages fill, and the
    // pages are the ones of the same report laid out whole (where another
    // object in the section, drawing nothing, keeps it whole).
    static const char* layout = R"({
      "format": "korvana-report/1",
      "sections": [
        {"name": "Heads", "kind": "pageHeader", "height": 300, "objects": [
          {"name": "lblHead", "kind": "text", "text": "Bills", "left": 0, "top": 0, "width": 3000, "height": 300}]},
        {"name": "Rows", "kind": "reportFooter", "height": 500, "objects": [%1
          %2]},
        {"name": "Signed", "kind": "reportFooter", "height": 300, "objects": [
          {"name": "lblSigned", "kind": "text", "text": "Signatory", "left": 0, "top": 0, "width": 3000, "height": 300}]},
        {"name": "Foot", "kind": "pageFooter", "height": 300, "objects": [
          {"name": "spcPage", "kind": "special", "special": "pageNofM", "left": 0, "top": 0, "width": 3000, "height": 300}]}
      ]
    })";
    // The text is empty, so the object adds no word to the print, and the two prints can be
    // compared word by word. The trailing comma belongs to it: with or without this piece, the
    // list of objects stays valid JSON.
    const QString keepsWhole = QStringLiteral(
        R"({"name": "lblNothing", "kind": "text", "text": "", "left": 0, "top": 0, "width": 100, "height": 100},)");
    // The directory is declared before the connection, and the connection before the reports that
    // read through it. They are destroyed in reverse, so the database is closed before its folder
    // is removed and no report outlives its connection.
    QTemporaryDir dir;
    Connection c;
    c.create(dir.filePath(QStringLiteral("bills.sdb")));
    c.executeScript(QStringLiteral("CREATE TABLE Bills (Bill TEXT, Amount MONEY)"));
    constexpr int kBills = 400;
    for (int i = 1; i <= kBills; ++i)
        c.execute(QStringLiteral("INSERT INTO Bills VALUES (?, ?)"),
                  {QStringLiteral("Bill-%1").arg(i), QVariant::fromValue(Currency::fromPaise(100 * i))});
    // This has to come before any report runs its query: SQLite resolves seen() when the statement
    // is prepared and refuses a name it does not know.
    c.ensureFunctions("seen", &installRowCounter);
    // Each call gives a new report with its own query, as the row count and the exports each need
    // one that has not been read yet. Both markers are filled in a single arg call, so nothing in
    // the inserted texts is taken for a marker.
    auto report = [&](bool whole) {
        auto r = Report::fromJson(QString::fromLatin1(layout).arg(whole ? keepsWhole : QString(), billsSubreport(200)).toUtf8(),
                                  QStringLiteral("Bills.rpt"));
        // Ordering by rowid keeps the order of insertion and lets SQLite step straight through the
        // table. An order that needed sorting would have to read all the rows before giving out
        // the first, and the count below would no longer show how far the report had read.
        r->OpenSubreport(QStringLiteral("Subreport1"))
            .SetDataSource(1, ReportQuery{&c, QStringLiteral("SELECT Bill, Amount, seen() AS Seen FROM Bills ORDER BY rowid"), {}, {}});
        return r;
    };
    // The first page is out once a page or two of rows are read; laid out
    // whole, once every row is.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "laid out whole" : "a page at a time");
        auto r = report(whole);
        // Reset after the report is built and before the stream starts, so that only rows read for
        // the first page count, and nothing is carried over from the other pass of the loop.
        rowsRead = 0;
        ReportPageStream pages(*r);
        ASSERT_TRUE(pages.next());
        // At 260 twips a row, fewer than 65 rows fit on an A4 page, so even two pages' worth stays
        // under 150. The whole layout must have read all 400 before its first page comes out.
        if (whole)
            EXPECT_EQ(rowsRead, kBills);
        else
            EXPECT_LT(rowsRead, 150);
    }
    const auto streamed = report(false), whole = report(true);
    const QString a = exportPdf(*streamed, dir, QStringLiteral("streamed.pdf"));
    const QString b = exportPdf(*whole, dir, QStringLiteral("whole.pdf"));
    const int pageCount = pdfInfo(a).pages;
    ASSERT_GE(pageCount, 5);
    EXPECT_EQ(pdfInfo(b).pages, pageCount);
    const auto wordsA = pdfWords(a), wordsB = pdfWords(b);
    // The loop below indexes both lists with one counter, so it may run only if they are equally
    // long.
    ASSERT_EQ(wordsA.size(), wordsB.size());
    for (size_t i = 0; i < wordsA.size(); ++i) {
        const PdfWord &x = wordsA[i], &y = wordsB[i];
        // Positions may differ by less than 0.01 pt, so the two ways of laying out must agree on
        // where each page breaks and where each word stands, not only on the texts.
        EXPECT_TRUE(x.page == y.page && x.text == y.text && std::abs(x.xMin - y.xMin) < 0.01 && std::abs(x.yMin - y.yMin) < 0.01)
            << x.text.toStdString() << " on page " << x.page << " / " << y.text.toStdString() << " on page " << y.page;
    }
    // Every bill once and in order, the total and the signatory after the last.
    const QStringList bills = billsPrinted(wordsA);
    ASSERT_EQ(bills.size(), kBills);
    EXPECT_EQ(bills.first(), QStringLiteral("Bill-1"));
    EXPECT_EQ(bills.last(), QStringLiteral("Bill-%1").arg(kBills));
    // The sum is 100 x 400 x 401 / 2 = 8020000 paise, or 80200.00. It must stand on the last page
    // with the signatory, a second report footer section, below it: what follows a subreport laid
    // out page by page still waits for its end.
    const PdfWord total = findWord(wordsA, Currency::fromPaise(100LL * kBills * (kBills + 1) / 2).toString2());
    const PdfWord signatory = findWord(wordsA, QStringLiteral("Signatory"));
    EXPECT_EQ(total.page, pageCount);
    EXPECT_EQ(signatory.page, pageCount);
    EXPECT_GT(signatory.yMin, total.yMax);
    // arg replaces every occurrence of the same marker, so one number fills both places. The last
    // page has to be numbered as the count it prints.
    EXPECT_TRUE(pdfPages(a).last().contains(QStringLiteral("Page %1 of %1").arg(pageCount)));
}

TEST(ReportRender, SubreportPrintsItsRowsInsideItsSection)
{
    // The subreport's box is 300 twips high, but its three rows and total need 1200. The text
    // below it, at 700, must therefore move down by 900 for the lines to come out in the expected
    // order.
    static const char* layout = R"({
      "format": "korvana-report/1",
      "tables": ["Voucher"],
      "formulas": [],
      "sections": [
        {"name": "Body", "kind": "reportHeader", "height": 1000, "objects": [
          {"name": "fldVNo", "kind": "field", "field": "Voucher.VNo", "left": 0, "top": 0, "width": 3000, "height": 300},
          {"name": "Subreport1", "kind": "subreport", "left": 500, "top": 300, "width": 6000, "height": 300, "report": {
            "tables": ["OtherTax"],
            "sections": [
              {"name": "TaxDetails", "kind": "details", "height": 300, "objects": [
                {"name": "fldTaxName", "kind": "field", "field": "Name", "left": 0, "top": 0, "width": 3000, "height": 300},
                {"name": "fldTaxAmount", "kind": "field", "field": "Amount", "format": "money", "left": 3000, "top": 0,
                 "width": 2000, "height": 300, "align": "right"}]},
              {"name": "TaxTotal", "kind": "reportFooter", "height": 300, "objects": [
                {"name": "sumTax", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 3000,
                 "top": 0, "width": 2000, "height": 300, "align": "right"}]}]}},
          {"name": "lblAfter", "kind": "text", "text": "Signatory", "left": 0, "top": 700, "width": 3000, "height": 300}]}
      ]
    })";
    QTemporaryDir dir;
    auto r = Report::fromJson(QByteArray(layout), QStringLiteral("Bill.rpt"));
    // The voucher table of the outer report and the tax table of the subreport are bound
    // separately, each as number 1 of its own report.
    r->SetDataSource(1, ReportRows{{QStringLiteral("VNo")}, {{17}}});
    ReportRows taxes{{QStringLiteral("Name"), QStringLiteral("Amount")}, {}};
    for (const auto& [name, paise] : {std::pair{"VAT 4%", 4000}, {"Surcharge", 400}, {"Freight", 12550}})
        taxes.rows.push_back({QString::fromLatin1(name), QVariant::fromValue(Currency::fromPaise(paise))});
    r->OpenSubreport(QStringLiteral("Subreport1")).SetDataSource(1, taxes);

    const QStringList lines = pdfLines(pdfText(exportPdf(*r, dir)));
    // The fifth line is the subreport's sum, 40.00 + 4.00 + 125.50 = 169.50. It stands alone on
    // its line because the footer section holds no other object.
    const QStringList expected = {QStringLiteral("17"),           QStringLiteral("VAT 4% 40.00"), QStringLiteral("Surcharge 4.00"),
                                  QStringLiteral("Freight 125.50"), QStringLiteral("169.50"),      QStringLiteral("Signatory")};
    EXPECT_EQ(lines, expected);

    // The subreport's object hidden: none of its rows, and what follows keeps its place.
    r->object(QStringLiteral("Subreport1")).suppress = true;
    const QString pdf = exportPdf(*r, dir, QStringLiteral("hidden.pdf"));
    EXPECT_EQ(pdfLines(pdfText(pdf)), (QStringList{QStringLiteral("17"), QStringLiteral("Signatory")}));
    // A hidden subreport must not grow: the text stays at 720 + 700 twips = 71 pt from the top of
    // the paper. Had the rows still been counted, it would stand 900 twips, or 45 pt, lower.
    EXPECT_NEAR(findWord(pdfWords(pdf), QStringLiteral("Signatory")).yMin, 36 + 35, 2); // top 720 + 700 twips

    // The object exists but is a field, so the name alone is not enough: asking for it as a
    // subreport has to raise the error.
    EXPECT_THROW(r->OpenSubreport(QStringLiteral("fldVNo")), ReportError);
}

TEST(ReportRender, SubreportsSideBySideKeepTheirOwnRows)
{
    // Two growing subreports at the same height: each keeps its rows where
    // they start; what stands below both moves down by the taller one.
    static const char* layout = R"({
      "format": "korvana-report/1",
      "sections": [
        {"name": "Body", "kind": "reportHeader", "height": 400, "objects": [
          {"name": "Left", "kind": "subreport", "left": 0, "top": 0, "width": 4000, "height": 1, "report": {
            "tables": ["Rows"],
            "sections": [{"name": "LeftRows", "kind": "details", "height": 300, "objects": [
              {"name": "fldLeft", "kind": "field", "field": "Text", "left": 0, "top": 0, "width": 4000, "height": 300}]}]}},
          {"name": "Right", "kind": "subreport", "left": 5000, "top": 0, "width": 4000, "height": 1, "report": {
            "tables": ["Rows"],
            "sections": [{"name": "RightRows", "kind": "details", "height": 300, "objects": [
              {"name": "fldRight", "kind": "field", "field": "Text", "left": 0, "top": 0, "width": 4000, "height": 300}]}]}},
          {"name": "lblBelow", "kind": "text", "text": "Below", "left": 0, "top": 100, "width": 3000, "height": 300}]}
      ]
    })";
    QTemporaryDir dir;
    auto r = Report::fromJson(QByteArray(layout), QStringLiteral("Two.rpt"));
    // The boxes are only 1 twip high, so nearly all of the height comes from growth: 600 - 1 = 599
    // twips on the left and 900 - 1 = 899 on the right. If both were added, "Below" would land
    // near 116 pt instead of 86, well outside the tolerance of 3.
    r->OpenSubreport(QStringLiteral("Left")).SetDataSource(1, ReportRows{{QStringLiteral("Text")}, {{QStringLiteral("L1")}, {QStringLiteral("L2")}}});
    r->OpenSubreport(QStringLiteral("Right"))
        .SetDataSource(1, ReportRows{{QStringLiteral("Text")},
                                     {{QStringLiteral("R1")}, {QStringLiteral("R2")}, {QStringLiteral("R3")}}});
    const auto words = pdfWords(exportPdf(*r, dir));
    const double top = 36; // the top margin, 720 twips
    EXPECT_NEAR(findWord(words, QStringLiteral("L1")).yMin, findWord(words, QStringLiteral("R1")).yMin, 0.5);
    EXPECT_NEAR(findWord(words, QStringLiteral("L2")).yMin, findWord(words, QStringLiteral("R2")).yMin, 0.5);
    EXPECT_LT(findWord(words, QStringLiteral("R1")).yMin, top + 15);
    // "Below" stood 100 twips down; the right subreport grew by 900 - 1.
    EXPECT_NEAR(findWord(words, QStringLiteral("Below")).yMin, top + (100 + 899) / 20.0, 3);
}

TEST(ReportRender, SectionsAndObjectsHideByNumberNameOrFormula)
{
    // `gone` is searched for as a part of the whole text, so it must be something only the hidden
    // section or object prints. In the case of the object by number, object 1 of section 2 is the
    // "Date" caption, which shows that objects are counted from 1.
    struct Case {
        const char* what;
        std::function<void(Report&)> hide;
        QString gone;
    } cases[] = {
        {"section by name", [](Report& r) { r.Sections(QStringLiteral("PartyFooter")).suppress = true; }, QStringLiteral("Party Total")},
        {"section by number", [](Report& r) { r.Sections(6).suppress = true; }, QStringLiteral("Grand Total")},
        {"object by number", [](Report& r) { r.Sections(2).ReportObjects(1).suppress = true; }, QStringLiteral("Date")},
        {"object by name",
         [](Report& r) { r.Sections(QStringLiteral("PageFooter")).ReportObjects(QStringLiteral("lblPage")).suppress = true; },
         QStringLiteral("Page")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        auto r = partyList();
        r->SetDataSource(1, partyRows({{QStringLiteral("Apex"), QDate(2024, 4, 1), QStringLiteral("Opening"), Currency::fromPaise(10001)}}));
        // The text is taken before hiding as well: a word that was never printed would otherwise
        // pass as hidden. The same report is then exported again, so the flag must take effect
        // without a new load or new data.
        const QString before = pdfText(exportPdf(*r, dir));
        ASSERT_TRUE(before.contains(c.gone)) << c.what;
        c.hide(*r);
        const QString after = pdfText(exportPdf(*r, dir));
        EXPECT_FALSE(after.contains(c.gone)) << c.what;
        EXPECT_TRUE(after.contains(QStringLiteral("Opening"))) << c.what;
    }

    static const char* conditional = R"({
      "format": "korvana-report/1",
      "formulas": [{"name": "ShowDate", "text": "1"}],
      "sections": [
        {"name": "Head", "kind": "reportHeader", "height": 300, "objects": [
          {"name": "lblDate", "kind": "text", "text": "Dated", "left": 0, "top": 0, "width": 3000, "height": 300,
           "suppressIf": {"formula": "ShowDate", "equals": "0"}},
          {"name": "lblAlways", "kind": "text", "text": "Always", "left": 3000, "top": 0, "width": 3000, "height": 300}]}]
    })";
    auto r = Report::fromJson(QByteArray(conditional), QStringLiteral("C.rpt"));
    EXPECT_EQ(pdfLines(pdfText(exportPdf(*r, dir))), (QStringList{QStringLiteral("Dated Always")}));
    // The formula's own text "1" does not equal "0", so the label shows at first. Setting "0"
    // hides that label alone; the one beside it, in the same section, has no condition and stays.
    r->SetFormula(QStringLiteral("ShowDate"), QStringLiteral("0"));
    EXPECT_EQ(pdfLines(pdfText(exportPdf(*r, dir))), (QStringList{QStringLiteral("Always")}));
}

// Two detail sections each hidden by a field of the row: a heading row
// prints in bold, every other row plain, each row once.
TEST(ReportRender, AFieldOfTheRowChoosesTheSectionItPrintsIn)
{
    // The two conditions are exact opposites on one field, so each row finds one section open and
    // the other closed. The field is written once bare and once with its table's name, and both
    // ways must reach the same column.
    static const char* layout = R"({
      "format": "korvana-report/1",
      "tables": ["Rows"],
      "sections": [
        {"name": "Heads", "kind": "details", "height": 300, "suppressIf": {"field": "Head", "notEquals": "1"}, "objects": [
          {"name": "fldHead", "kind": "field", "field": "Name", "left": 0, "top": 0, "width": 4000, "height": 300,
           "font": {"bold": true}}]},
        {"name": "Lines", "kind": "details", "height": 300, "suppressIf": {"field": "Rows.Head", "equals": "1"}, "objects": [
          {"name": "fldLine", "kind": "field", "field": "Name", "left": 0, "top": 0, "width": 4000, "height": 300}]}]
    })";
    auto r = Report::fromJson(QByteArray(layout), QStringLiteral("Heads.rpt"));
    ReportRows rows{{QStringLiteral("Head"), QStringLiteral("Name")}, {}};
    // The row with no value in Head is the edge case: empty is not "1", so the bold section is
    // hidden by notEquals and the plain one is not hidden by equals. "Suspense" therefore prints
    // once, plain, like a row with 0.
    for (const auto& [head, name] : std::vector<std::pair<QVariant, const char*>>{
             {1, "Assets"}, {0, "Cash"}, {0, "Bank"}, {QVariant(), "Suspense"}, {1, "Liabilities"}})
        rows.rows.push_back({head, QString::fromLatin1(name)});
    r->SetDataSource(1, rows);
    // The layout is examined directly here rather than through a PDF, since its items carry an
    // index into the list of fonts, and that is what tells bold from plain.
    const ReportLayout l = layOutReport(*r);
    ASSERT_EQ(l.pages.size(), 1u);
    QStringList printed, bold;
    for (const DrawItem& it : l.pages[0].items) {
        printed << it.text;
        if (l.fonts[size_t(it.font)].bold())
            bold << it.text;
    }
    EXPECT_EQ(printed, (QStringList{QStringLiteral("Assets"), QStringLiteral("Cash"), QStringLiteral("Bank"),
                                    QStringLiteral("Suspense"), QStringLiteral("Liabilities")}));
    EXPECT_EQ(bold, (QStringList{QStringLiteral("Assets"), QStringLiteral("Liabilities")}));
}

// Texts in boxes that touch never run together: each keeps two points free
// on the side away from its alignment, whether it fits or is shrunk.
TEST(ReportRender, TextsOfTouchingBoxesStayTwoPointsApart)
{
    // The boxes are 1300 twips wide, so `a` runs from 72 to 137 pt and `b` from 137 to 202. The
    // cases cover long figures, figures that fit, and words, under the alignments that would bring
    // the texts together at 137.
    struct Case {
        const char* what;
        const char* alignA;
        const char* textA;
        const char* alignB;
        const char* textB;
    } cases[] = {
        {"figures, right and right", "right", "12345678901.25", "right", "98765432109.75"},
        {"figures that fit, right and right", "right", "1234567.25", "right", "9876543.75"},
        {"words, left and left", "left", "Paracetamol Syrup", "left", "Ibuprofen Gel"},
        {"a word and a figure, left and right", "left", "Paracetamol Syrup", "right", "98765432109.75"},
        {"centred", "center", "Paracetamol Syrup", "center", "Ibuprofen Gel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray layout = QStringLiteral(R"({
          "format": "korvana-report/1",
          "margins": {"left": 1440, "right": 720, "top": 1440, "bottom": 720},
          "sections": [{"name": "Row", "kind": "reportHeader", "height": 300, "objects": [
            {"name": "a", "kind": "text", "text": "%1", "align": "%2", "left": 0, "top": 0, "width": 1300, "height": 260},
            {"name": "b", "kind": "text", "text": "%3", "align": "%4", "left": 1300, "top": 0, "width": 1300, "height": 260}]}]
        })")
                                     .arg(QLatin1String(c.textA), QLatin1String(c.alignA), QLatin1String(c.textB),
                                          QLatin1String(c.alignB))
                                     .toUtf8();
        QTemporaryDir dir;
        auto r = Report::fromJson(layout, QStringLiteral("Touch.rpt"));
        const auto words = pdfWords(exportPdf(*r, dir));
        // Only the words facing each other across the shared edge matter for the gap: the last of
        // the left text and the first of the right one. A figure holds no blank, so it is both
        // first and last.
        const QStringList a = QString::fromLatin1(c.textA).split(u' '), b = QString::fromLatin1(c.textB).split(u' ');
        const PdfWord lastA = findWord(words, a.last()), firstB = findWord(words, b.first());
        ASSERT_GT(lastA.page, 0);
        ASSERT_GT(firstB.page, 0);
        EXPECT_NEAR(lastA.yMin, firstB.yMin, 0.5); // one line each
        EXPECT_GE(firstB.xMin - lastA.xMax, 2.0 - 0.05) << lastA.xMax << " " << firstB.xMin;
        EXPECT_GE(findWord(words, a.first()).xMin, 72 - 0.05);   // inside the boxes
        EXPECT_LE(findWord(words, b.last()).xMax, 72 + 130 + 0.05);
    }
}

// The report footer (a bill's totals and signatures) is printed on one page:
// when the room left cannot hold it and a page can, it starts the next page;
// one longer than a page goes on from where the rows end.
TEST(ReportRender, ReportFooterStaysOnOnePage)
{
    // Builds a report with one detail section and the given number of footer sections, named
    // Foot1, Foot2 and so on. Each piece begins with a comma, as it is appended after the detail
    // section in the JSON list.
    auto report = [](int footerSections) {
        QString footer;
        for (int i = 1; i <= footerSections; ++i)
            footer += QStringLiteral(R"(, {"name": "Foot%1", "kind": "reportFooter", "height": 250, "objects": [
              {"name": "lblFoot%1", "kind": "text", "text": "Foot%1", "left": 0, "top": 0, "width": 2000, "height": 250}]})")
                          .arg(i);
        auto r = Report::fromJson(QStringLiteral(R"({
          "format": "korvana-report/1",
          "margins": {"left": 1440, "right": 720, "top": 1440, "bottom": 720},
          "tables": ["Lines"],
          "sections": [{"name": "Row", "kind": "details", "height": 300, "objects": [
            {"name": "fldKey", "kind": "field", "field": "Key", "left": 0, "top": 0, "width": 2000, "height": 300}]}%1]
        })")
                                      .arg(footer)
                                      .toUtf8(),
                                  QStringLiteral("Foot.rpt"));
        return r;
    };
    // Gives the page counted from 1 on which a text first appears, or 0 if it is nowhere, so a
    // missing text cannot match a page expected by the cases.
    auto pageOf = [](const ReportLayout& l, const QString& text) {
        for (size_t p = 0; p < l.pages.size(); ++p)
            for (const DrawItem& it : l.pages[p].items)
                if (it.text == text)
                    return int(p) + 1;
        return 0;
    };
    // With 40 rows, 12000 twips are used and the three footers' 750 fit in what is left. Seventy
    // footers need 17500, more than a whole page, so they start right after the ten rows: 46 of
    // them fit into the remaining 11678 twips, and the others go to page 2.
    struct Case {
        const char* what;
        int rows, footerSections;
        int firstFooterPage, lastFooterPage;
    } cases[] = {
        // 48 rows of 300 leave 278 twips of the page's 14678: room for one 250-twip section.
        {"room for a part only", 48, 3, 2, 2},
        {"room for all", 40, 3, 1, 1},
        {"longer than a page", 10, 70, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = report(c.footerSections);
        ReportRows rows{{QStringLiteral("Key")}, {}};
        for (int i = 1; i <= c.rows; ++i)
            rows.rows.push_back({QStringLiteral("Row%1").arg(i)});
        r->SetDataSource(1, rows);
        const ReportLayout l = layOutReport(*r);
        // The last row must be on page 1 in every case. This makes sure that it is the footer that
        // moved to page 2 and not the rows that filled more pages than intended.
        EXPECT_EQ(pageOf(l, QStringLiteral("Row%1").arg(c.rows)), 1);
        EXPECT_EQ(pageOf(l, QStringLiteral("Foot1")), c.firstFooterPage);
        EXPECT_EQ(pageOf(l, QStringLiteral("Foot%1").arg(c.footerSections)), c.lastFooterPage);
    }
}

TEST(ReportRender, LinkedTableGivesTheRowOfThePrintedRecord)
{
    // The first table holds the single record of the sale, so "details" has to name the table
    // whose rows repeat. The link picks the ledger row whose Ledger_ID equals the sale's DrID.
    static const char* layout = R"({
      "format": "korvana-report/1",
      "tables": ["GetSaleDetail", "Lines", {"name": "tblLedger", "link": {"column": "Ledger_ID", "to": "GetSaleDetail.DrID"}}],
      "details": "Lines",
      "sections": [
        {"name": "Head", "kind": "reportHeader", "height": 600, "objects": [
          {"name": "fldBuyer", "kind": "field", "field": "tblLedger.Name", "left": 0, "top": 0, "width": 4000, "height": 300},
          {"name": "fldAddress", "kind": "field", "field": "tblLedger.Address1", "left": 0, "top": 300, "width": 4000, "height": 300}]},
        {"name": "Rows", "kind": "details", "height": 300, "objects": [
          {"name": "fldItem", "kind": "field", "field": "Item", "left": 0, "top": 0, "width": 3000, "height": 300},
          {"name": "fldQty", "kind": "field", "field": "Quantity", "left": 3000, "top": 0, "width": 1000, "height": 300,
           "align": "right"}]}]
    })";
    QTemporaryDir dir;
    auto r = Report::fromJson(QByteArray(layout), QStringLiteral("Sale.rpt"));
    // SetDataSource numbers follow the order of "tables": 1 is the sale, 2 its lines, 3 the
    // ledgers. The wanted ledger, 2, stands between two others, so taking simply the first or the
    // last row would print the wrong buyer.
    r->SetDataSource(1, ReportRows{{QStringLiteral("DrID")}, {{2}}});
    r->SetDataSource(2, ReportRows{{QStringLiteral("Item"), QStringLiteral("Quantity")}, {{QStringLiteral("Rice"), 2.5}, {QStringLiteral("Dal"), 10.0}}});
    r->SetDataSource(3, ReportRows{{QStringLiteral("Ledger_ID"), QStringLiteral("Name"), QStringLiteral("Address1")},
                                   {{1, QStringLiteral("Cash"), QVariant()},
                                    {2, QStringLiteral("O'Brien & Sons"), QStringLiteral("Mall Road")},
                                    {3, QStringLiteral("Other"), QStringLiteral("Elsewhere")}}});
    EXPECT_EQ(pdfLines(pdfText(exportPdf(*r, dir))),
              (QStringList{QStringLiteral("O'Brien & Sons"), QStringLiteral("Mall Road"), QStringLiteral("Rice 2.5"),
                           QStringLiteral("Dal 10")}));

    // A buyer the ledger table does not hold prints empty, not someone else.
    r->SetDataSource(1, ReportRows{{QStringLiteral("DrID")}, {{9}}});
    // Only the first source is replaced; the lines and ledgers bound before stay in use. With no
    // ledger numbered 9 the two buyer fields are blank and leave no lines in the text, while the
    // items still print.
    EXPECT_EQ(pdfLines(pdfText(exportPdf(*r, dir))), (QStringList{QStringLiteral("Rice 2.5"), QStringLiteral("Dal 10")}));
}

TEST(ReportRender, FieldTheRowsLackIsRefusedByName)
{
    QTemporaryDir dir;
    auto r = partyList();
    ReportRows rows;
    rows.columns = {QStringLiteral("Party"), QStringLiteral("Date1"), QStringLiteral("Amount")};
    rows.rows.push_back({QStringLiteral("Apex"), QDate(2024, 4, 1), QVariant::fromValue(Currency::fromRupees(1))});
    r->SetDataSource(1, rows);
    // Binding the rows stands outside the try block, so it is the export that has to refuse them.
    // The message must name both the missing column and its table, since that is what leads a user
    // to the faulty source.
    try {
        r->ExportPdf(dir.filePath(QStringLiteral("x.pdf")));
        FAIL() << "printed without its Narration column";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"Narration\""))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"Lines\""))) << e.text().toStdString();
    }
}

TEST(ReportRender, EmptyReportStillPrintsItsHeadingsOnOnePage)
{
    QTemporaryDir dir;
    auto r = partyList();
    // Without rows there is no party, so neither a party header nor a party total may appear, and
    // the grand total is a sum over nothing, printed as 0.00. PageNumberFrom is not set here, so
    // numbering starts at 1.
    r->SetDataSource(1, partyRows({}));
    r->SetFormula(1, QStringLiteral("Company"));
    const QString pdf = exportPdf(*r, dir);
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
    EXPECT_EQ(pdfLines(pdfText(pdf)), (QStringList{QStringLiteral("Company"), QStringLiteral("Date Narration Amount"),
                                                   QStringLiteral("Grand Total 0.00"), QStringLiteral("Page 1")}));
}

namespace {

// The text the area book printed before the engine read its rows by cursors
// and laid them out a page at a time (fixtures/areabook.txt).
QString areaBookTextBefore()
{
    QFile f(QStringLiteral(KORVANA_PRINTING_FIXTURES "/areabook.txt"));
    // EXPECT is used because ASSERT can only stand in a function returning void. If the file
    // cannot be opened, the text comes back empty and the comparisons of the callers fail as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// A scratch database holding the area book's lines and parties as tables.
struct AreaBookDb {
    // Members are destroyed in reverse order, so the connection closes the database before the
    // directory that holds it is deleted. Keep `dir` above `c`.
    QTemporaryDir dir;
    Connection c;
    AreaBookDb()
    {
        c.create(dir.filePath(QStringLiteral("book.sdb")));
        c.executeScript(QStringLiteral("CREATE TABLE Lines (Area TEXT, Party TEXT, Date1 DATE, Narration TEXT, Qty REAL, Amount MONEY);"
                                       "CREATE TABLE Parties (Party TEXT, Address TEXT);"));
        fill(QStringLiteral("Lines"), areaBookLines());
        fill(QStringLiteral("Parties"), areaBookParties());
    }
    // A work table as a builder leaves it: a TEMP table with the lines' columns, filled set-based.
    void makeWorkTable()
    {
        // Temporary tables belong to the connection that made them, so whatever reads Work has to
        // go through `c`. The rows are copied in rowid order to keep the order of the lines that
        // the report depends on.
        c.createTempTableLike(QStringLiteral("Work"), QStringLiteral("main"), QStringLiteral("Lines"));
        c.execute(QStringLiteral("INSERT INTO temp.Work SELECT * FROM Lines ORDER BY rowid"));
    }
    void fill(const QString& table, const ReportRows& rows)
    {
        // One placeholder for each column, so "?,?" for the two of Parties. The INSERT names no
        // columns: the order in ReportRows has to match the CREATE TABLE statement. Values are
        // bound, while the table name goes into the SQL as text.
        const QString marks = QStringList(rows.columns.size(), QStringLiteral("?")).join(u',');
        for (const auto& row : rows.rows)
            c.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks), QVariantList(row.begin(), row.end()));
    }
};

// Sets the formula but binds no data: table 1, the lines, and table 2, the parties, are left to
// each test, which is how one layout is tried with different sources.
std::unique_ptr<Report> areaBook()
{
    auto r = Report::fromJson(QByteArray(kAreaBook), QStringLiteral("AreaBook.rpt"));
    r->SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
    return r;
}

} // namespace

TEST(ReportRender, StreamedReportPrintsTheSameTextAsBefore)
{
    const QString before = areaBookTextBefore();
    // Form feeds stand between the pages, so eight pages have seven. An empty text would count as
    // one page, so this also stops the test early if the fixture could not be read.
    ASSERT_EQ(before.count(u'\f') + 1, 8); // eight pages
    AreaBookDb db;
    db.makeWorkTable();
    // The three ways of supplying the same rows must give the same print. In the last one only the
    // lines come from a work table, and the parties are bound from memory, so the two kinds of
    // source are also mixed in one report.
    const struct {
        const char* source;
        std::function<void(Report&)> bind;
    } cases[] = {
        {"rows in memory", [](Report& r) {
             r.SetDataSource(1, areaBookLines());
             r.SetDataSource(2, areaBookParties());
         }},
        {"queries read by cursors", [&](Report& r) {
             r.SetDataSource(1, ReportQuery{&db.c, QStringLiteral("SELECT * FROM Lines ORDER BY rowid"), {}, {}});
             // The condition leaves the parties in place but needs its bound value: in SQLite an
             // unbound ? is NULL, and a comparison with NULL holds for no row, so a value lost on
             // the way to the cursor would leave the table empty.
             r.SetDataSource(2, ReportQuery{&db.c, QStringLiteral("SELECT Party, Address FROM Parties WHERE Party <> ?"),
                                            {QStringLiteral("nobody")}, {}});
         }},
        {"a copy of a work table", [&](Report& r) {
             r.SetWorkTable(1, db.c, QStringLiteral("Work"));
             r.SetDataSource(2, areaBookParties());
         }},
    };
    for (const auto& c : cases) {
        auto r = areaBook();
        c.bind(*r);
        const QString pdf = exportPdf(*r, db.dir, QStringLiteral("book.pdf"));
        // Copies are kept only if the variable names a folder. The first letter of the source
        // tells them apart: r, q and a, so a new case needs a different first letter.
        if (!qEnvironmentVariableIsEmpty("KORVANA_SCREENSHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KORVANA_SCREENSHOTS") + QStringLiteral("/areabook-%1.pdf").arg(c.source[0]));
        EXPECT_EQ(pdfText(pdf).toStdString(), before.toStdString()) << c.source;
        EXPECT_EQ(r->pageCount(), 8) << c.source;
        EXPECT_EQ(pdfInfo(pdf).pages, 8) << c.source;
    }
}

TEST(ReportRender, WorkTableCopyKeepsItsRowsWhenTheTableIsFilledAgain)
{
    // Declared before the report, so that it is destroyed after it: dropping the report's copy of
    // the table needs the connection still open.
    AreaBookDb db;
    db.makeWorkTable();
    auto r = areaBook();
    // The rows must be copied during this call and not at export, as the table is emptied right
    // after it. A report that read the table later would print the one foreign row instead of the
    // eight pages.
    r->SetWorkTable(1, db.c, QStringLiteral("Work"));
    r->SetDataSource(2, areaBookParties());
    // Another print empties the work table and fills it for itself.
    db.c.execute(QStringLiteral("DELETE FROM temp.Work"));
    db.c.execute(QStringLiteral("INSERT INTO temp.Work (Area, Party, Narration) VALUES ('Elsewhere', 'Someone', 'Other print')"));
    const QString text = pdfText(exportPdf(*r, db.dir));
    EXPECT_EQ(text.toStdString(), areaBookTextBefore().toStdString());
    EXPECT_FALSE(text.contains(QStringLiteral("Other print")));
    // The copy goes with the report.
    const auto copies = [&] {
        // The copies are temporary tables of this connection, so they are listed in its
        // sqlite_temp_master and would not be seen from another connection.
        return db.c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name LIKE 'korvana_print_%'")).toInt();
    };
    EXPECT_EQ(copies(), 1);
    // The export above does not remove the copy, as the count of 1 shows; it stays for as long as
    // the report may be printed again. Only destroying the report drops it.
    r.reset();
    EXPECT_EQ(copies(), 0);
}
