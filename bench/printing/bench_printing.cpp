// A 10,000-row list in three group levels rendered to PDF by the report engine
// (layout file read, rows handed over, sums, pages laid out and painted),
// against the floor: QPainter drawing the very same texts and lines at the
// same places into a PDF of the same pages, with no engine in between.
//
// Prints: BENCH render_10k_rows ours=<ms> floor=<ms> ratio=<ours/floor>
#include "benchsupport.h"
#include "printfloor.h"
#include "platform/currency.h"
#include "printing/report.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace korvana;

namespace {

// Objects are bound to the rows by name: each "field" here is one of the columns makeRows lists,
// so a column renamed there must be renamed here too. "group" counts from 1 into "groups", Area
// being 1 and Month 3, and the footers run in the reverse order of the headers. Places and sizes
// are in units of 1440 to the inch, as drawLayout scales them, so a margin of 720 is half an inch.
// The amounts and their four sums share left 7100 and width 2000, which puts the totals under
// their column.
const char* kLayout = R"({
  "format": "korvana-report/1",
  "paper": 9,
  "margins": {"left": 720, "right": 720, "top": 720, "bottom": 720},
  "font": {"name": "DejaVu Sans", "size": 9},
  "tables": ["Lines"],
  "groups": ["Area", "Party", "Month"],
  "formulas": ["CompanyName"],
  "sections": [
    {"name": "ReportHeader", "kind": "reportHeader", "height": 500, "objects": [
      {"name": "fmlCompany", "kind": "formula", "formula": "CompanyName", "left": 0, "top": 0, "width": 10000, "height": 400,
       "font": {"size": 14, "bold": true}, "valign": "center"}]},
    {"name": "PageHeader", "kind": "pageHeader", "height": 400, "objects": [
      {"name": "lblDate", "kind": "text", "text": "Date", "left": 0, "top": 0, "width": 1500, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblBill", "kind": "text", "text": "Bill", "left": 1600, "top": 0, "width": 900, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "lblNarration", "kind": "text", "text": "Narration", "left": 2700, "top": 0, "width": 4300, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblAmount", "kind": "text", "text": "Amount", "left": 7100, "top": 0, "width": 2000, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "linHeader", "kind": "line", "left": 0, "top": 350, "width": 10400, "height": 0}]},
    {"name": "AreaHeader", "kind": "groupHeader", "group": 1, "height": 350, "objects": [
      {"name": "fldArea", "kind": "field", "field": "Area", "left": 0, "top": 0, "width": 6000, "height": 330, "font": {"size": 11, "bold": true}, "valign": "center"}]},
    {"name": "PartyHeader", "kind": "groupHeader", "group": 2, "height": 320, "objects": [
      {"name": "fldParty", "kind": "field", "field": "Party", "left": 200, "top": 0, "width": 6000, "height": 300, "font": {"bold": true}, "valign": "center"}]},
    {"name": "MonthHeader", "kind": "groupHeader", "group": 3, "height": 300, "objects": [
      {"name": "fldMonth", "kind": "field", "field": "Month", "left": 400, "top": 0, "width": 3000, "height": 300, "font": {"italic": true}, "valign": "center"}]},
    {"name": "Details", "kind": "details", "height": 260, "objects": [
      {"name": "fldDate", "kind": "field", "field": "Date1", "left": 0, "top": 0, "width": 1500, "height": 260, "valign": "center"},
      {"name": "fldBill", "kind": "field", "field": "Bill", "left": 1600, "top": 0, "width": 900, "height": 260, "align": "right", "valign": "center"},
      {"name": "fldNarration", "kind": "field", "field": "Narration", "left": 2700, "top": 0, "width": 4300, "height": 260, "valign": "center"},
      {"name": "fldAmount", "kind": "field", "field": "Amount", "format": "money", "left": 7100, "top": 0, "width": 2000, "height": 260, "align": "right", "valign": "center"}]},
    {"name": "MonthFooter", "kind": "groupFooter", "group": 3, "height": 300, "objects": [
      {"name": "lblMonthTotal", "kind": "text", "text": "Month Total", "left": 2700, "top": 0, "width": 4300, "height": 300, "valign": "center"},
      {"name": "sumMonth", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7100, "top": 0, "width": 2000, "height": 300, "align": "right", "valign": "center"}]},
    {"name": "PartyFooter", "kind": "groupFooter", "group": 2, "height": 320, "objects": [
      {"name": "lblPartyTotal", "kind": "text", "text": "Party Total", "left": 2700, "top": 0, "width": 4300, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "sumParty", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7100, "top": 0, "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "AreaFooter", "kind": "groupFooter", "group": 1, "height": 400, "objects": [
      {"name": "lblAreaTotal", "kind": "text", "text": "Area Total", "left": 2700, "top": 50, "width": 4300, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "sumArea", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7100, "top": 50, "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "ReportFooter", "kind": "reportFooter", "height": 400, "objects": [
      {"name": "lblGrandTotal", "kind": "text", "text": "Grand Total", "left": 2700, "top": 50, "width": 4300, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "sumTotal", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7100, "top": 50, "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "PageFooter", "kind": "pageFooter", "height": 300, "objects": [
      {"name": "spcPage", "kind": "special", "special": "pageNofM", "left": 7100, "top": 0, "width": 2000, "height": 300, "align": "right", "valign": "center"}]}
  ]
})";

// 5 areas x 20 parties x 4 months x 25 lines = 10,000 rows, in group order.
ReportRows makeRows()
{
    // The nesting of the loops follows the layout's "groups", outermost first, so the rows of a
    // group stand together in one unbroken run: 2,000 rows to an area, 100 to a party and 25 to a
    // month.
    ReportRows rows;
    // The values pushed for each row below must keep this order.
    rows.columns = {QStringLiteral("Area"), QStringLiteral("Party"), QStringLiteral("Month"), QStringLiteral("Date1"),
                    QStringLiteral("Bill"), QStringLiteral("Narration"), QStringLiteral("Amount")};
    static const char* areas[] = {"Amritsar", "Bathinda", "Jalandhar", "Ludhiana", "Patiala"};
    // Entry m must name the month that QDate(2024, 4 + m, ...) falls in, April for m = 0, or the
    // month headings would disagree with the dates under them.
    static const char* months[] = {"April 2024", "May 2024", "June 2024", "July 2024"};
    // Runs on across all groups from 1 to 10,000, so no two narrations are the same text. The
    // amount comes from it too: bill 1 gives 10000 + 37 = 10037 paise, and bill 1352 gives 10000 +
    // 50024 % 50000 = 10024, keeping amounts from 10000 to 59999 paise.
    int bill = 1;
    // The party's name carries its area's number, "Party 1-1" to "Party 5-20", so no party recurs
    // in another area. Days run from 1 to 25, which are valid dates in all four months.
    for (int a = 0; a < 5; ++a)
        for (int p = 0; p < 20; ++p)
            for (int m = 0; m < 4; ++m)
                for (int i = 0; i < 25; ++i, ++bill)
                    rows.rows.push_back({QString::fromLatin1(areas[a]), QStringLiteral("Party %1-%2").arg(a + 1).arg(p + 1),
                                         QString::fromLatin1(months[m]), QDate(2024, 4 + m, 1 + i), bill,
                                         QStringLiteral("Sale against bill %1 of %2").arg(bill).arg(QLatin1String(areas[a])),
                                         QVariant::fromValue(Currency::fromPaise(10000 + (bill * 37) % 50000))});
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, since Qt chooses its platform plugin while
    // constructing it.
    bench::offscreenUnlessAsked();
    // Painting text needs fonts, and Qt's font support needs a QGuiApplication alive.
    QGuiApplication app(argc, argv);
    // Both sides overwrite their own PDF here on each round; the directory and its files are
    // removed when main returns.
    QTemporaryDir dir;
    // Made once and outside the timing, then shared by the timed report and the floor's model.
    const ReportRows rows = makeRows();
    const QByteArray json(kLayout);

    // Starts from the JSON text each round, so reading the layout, summing and laying out are paid
    // for every time and nothing is carried over from the round before.
    auto ours = [&] {
        auto report = Report::fromJson(json, QStringLiteral("Bench.rpt"));
        // Tables and formulas are numbered from 1 in the order the layout lists them; "Lines" and
        // "CompanyName" are the only ones.
        report->SetDataSource(1, rows);
        report->SetFormula(1, QStringLiteral("Sharma's Traders"));
        report->ExportPdf(dir.filePath(QStringLiteral("ours.pdf")));
    };

    // The floor's texts and places, taken once from the engine's layout (not timed).
    auto model = Report::fromJson(json, QStringLiteral("Bench.rpt"));
    // The rows and the formula must be the same as in `ours`, or the floor would paint other texts
    // and perhaps another number of pages, and the ratio would mean nothing.
    model->SetDataSource(1, rows);
    model->SetFormula(1, QStringLiteral("Sharma's Traders"));
    const ReportLayout layout = bench::resolvedLayout(*model);
    // Only reads the finished layout, so a round costs the painting and the writing of the PDF and
    // none of the engine's work.
    auto floor = [&] { bench::drawLayout(layout, dir.filePath(QStringLiteral("floor.pdf"))); };

    // Interleaved, after a warm-up of both (fonts, PDF engine).
    bench::report("render_10k_rows", bench::interleaved(5, ours, {floor}));
    return 0;
}
