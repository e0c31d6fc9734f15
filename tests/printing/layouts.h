/*
 * Supplies report tests with two layouts as JSON text and with made-up rows whose columns carry
 * the names those layouts ask for. Lines from manyPartyLines go through partyRows to become rows
 * for kPartyList, while areaBookLines and areaBookParties fill the tables Lines and Parties of
 * kAreaBook. The writeLayout helper puts either JSON text on disk. Layout and rows are tied only
 * by strings such as "Date1" or "Amount", so a column renamed on one side must be renamed on the
 * other. Rows are computed from loop counters and fixed dates, without clock or random numbers, so
 * repeated calls give equal data.
 */
#pragma once
// Report layouts and rows shared by the printing and shell tests.
#include "platform/currency.h"
#include "printing/report.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

namespace korvana::testing {

// A list of ledger lines grouped by party: report header with the company,
// column captions on every page, a group header and footer (sum) per party,
// a grand total and "Page n" (plus the formula PageNumberFrom) at every foot.
// Margins: left 1440, right 720, top 1440, bottom 720.
inline const char* kPartyList = R"({
  "format": "korvana-report/1",
  "paper": 9,
  "orientation": 1,
  "margins": {"left": 1440, "right": 720, "top": 1440, "bottom": 720},
  "font": {"name": "DejaVu Sans", "size": 9},
  "tables": ["Lines"],
  "groups": ["Lines.Party"],
  "formulas": ["CompanyName", {"name": "PageNumberFrom", "text": "0"}, "Title"],
  "sections": [
    {"name": "ReportHeader", "kind": "reportHeader", "height": 800, "objects": [
      {"name": "fmlCompany", "kind": "formula", "formula": "CompanyName", "left": 0, "top": 0, "width": 9700, "height": 400,
       "font": {"size": 14, "bold": true}, "valign": "center"},
      {"name": "fmlTitle", "kind": "formula", "formula": "Title", "left": 0, "top": 400, "width": 9700, "height": 300,
       "valign": "center"}]},
    {"name": "PageHeader", "kind": "pageHeader", "height": 400, "objects": [
      {"name": "lblDate", "kind": "text", "text": "Date", "left": 0, "top": 0, "width": 1600, "height": 300,
       "font": {"bold": true}, "valign": "center"},
      {"name": "lblNarration", "kind": "text", "text": "Narration", "left": 1700, "top": 0, "width": 5000, "height": 300,
       "font": {"bold": true}, "valign": "center"},
      {"name": "lblAmount", "kind": "text", "text": "Amount", "left": 7000, "top": 0, "width": 2000, "height": 300,
       "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "linHeader", "kind": "line", "left": 0, "top": 340, "width": 9000, "height": 0}]},
    {"name": "PartyHeader", "kind": "groupHeader", "group": 1, "height": 350, "objects": [
      {"name": "fldParty", "kind": "field", "field": "Party", "left": 0, "top": 0, "width": 6000, "height": 330,
       "font": {"bold": true}, "valign": "center"}]},
    {"name": "Details", "kind": "details", "height": 300, "objects": [
      {"name": "fldDate", "kind": "field", "field": "Date1", "left": 0, "top": 0, "width": 1600, "height": 300, "valign": "center"},
      {"name": "fldNarration", "kind": "field", "field": "Narration", "left": 1700, "top": 0, "width": 5000, "height": 300,
       "valign": "center", "canGrow": true},
      {"name": "fldAmount", "kind": "field", "field": "Amount", "format": "money", "left": 7000, "top": 0, "width": 2000,
       "height": 300, "align": "right", "valign": "center"}]},
    {"name": "PartyFooter", "kind": "groupFooter", "group": 1, "height": 400, "objects": [
      {"name": "lblPartyTotal", "kind": "text", "text": "Party Total", "left": 1700, "top": 50, "width": 5000, "height": 300,
       "valign": "center"},
      {"name": "sumAmount", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7000, "top": 50,
       "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "ReportFooter", "kind": "reportFooter", "height": 400, "objects": [
      {"name": "lblGrandTotal", "kind": "text", "text": "Grand Total", "left": 1700, "top": 50, "width": 5000, "height": 300,
       "valign": "center", "font": {"bold": true}},
      {"name": "totAmount", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7000, "top": 50,
       "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "PageFooter", "kind": "pageFooter", "height": 300, "objects": [
      {"name": "lblPage", "kind": "text", "text": "Page", "left": 6000, "top": 0, "width": 2000, "height": 300,
       "align": "right", "valign": "center"},
      {"name": "spcPage", "kind": "special", "special": "pageNumber", "offsetFormula": "PageNumberFrom", "left": 8100,
       "top": 0, "width": 900, "height": 300, "valign": "center"}]}
  ]
})";

// One detail line of kPartyList in typed form, so that a test can write its data without knowing
// the column order; partyRows turns it into an untyped row.
struct PartyLine {
    QString party;
    QDate date;
    // Printed by a field marked canGrow, so a long text here is the way to get a detail line
    // taller than its 300 units.
    QString narration;
    Currency amount;
};

// Converts typed lines to the column layout kPartyList reads. Empty input still gives the four
// column names, with no rows under them.
inline ReportRows partyRows(const std::vector<PartyLine>& lines)
{
    ReportRows rows;
    // Names and cells are matched by position: the fourth name, Amount, belongs to the fourth
    // value pushed below. Adding or moving a column means changing both lists alike.
    rows.columns = {QStringLiteral("Party"), QStringLiteral("Date1"), QStringLiteral("Narration"), QStringLiteral("Amount")};
    // The order of the input is kept and nothing is sorted here, so a caller who wants one group
    // per party must pass that party's lines next to each other. Strings and dates become QVariant
    // by themselves; Currency is the program's own type and is wrapped with fromValue.
    for (const auto& l : lines)
        rows.rows.push_back({l.party, l.date, l.narration, QVariant::fromValue(l.amount)});
    return rows;
}

// `perParty` lines for each of the parties, amounts 100.01, 100.02, ... in each.
inline std::vector<PartyLine> manyPartyLines(const QStringList& parties, int perParty)
{
    std::vector<PartyLine> lines;
    // The outer loop runs over the parties, so each party's lines come out adjacent. Dates and
    // amounts start again for every party, which gives all of them the same total: with perParty
    // 40 that is 40 x 100.00 plus 0.01 + 0.02 + ... + 0.40, so 4008.20. A perParty of zero gives
    // no lines.
    for (const QString& p : parties)
        for (int i = 1; i <= perParty; ++i)
            lines.push_back({p, QDate(2024, 4, 1).addDays(i - 1), QStringLiteral("%1 line %2").arg(p).arg(i),
                             Currency::fromPaise(10000 + i)});
    return lines;
}

// A book of lines in two group levels (area, then party) that runs over
// several pages: sums printed before their rows (report header, page header,
// group headers) and after them (group footers, report footer), counts, a
// party address looked up in a second table, record numbers, narrations that
// grow, and "Page N of M" at every foot.
inline const char* kAreaBook = R"({
  "format": "korvana-report/1",
  "paper": 9,
  "margins": {"left": 1080, "right": 720, "top": 1080, "bottom": 720},
  "font": {"name": "DejaVu Sans", "size": 9},
  "tables": ["Lines", {"name": "Parties", "link": {"column": "Party", "to": "Lines.Party"}}],
  "groups": ["Lines.Area", "Lines.Party"],
  "formulas": ["CompanyName"],
  "sections": [
    {"name": "ReportHeader", "kind": "reportHeader", "height": 700, "objects": [
      {"name": "fmlCompany", "kind": "formula", "formula": "CompanyName", "left": 0, "top": 0, "width": 6000, "height": 400,
       "font": {"size": 13, "bold": true}, "valign": "center"},
      {"name": "lblAllLines", "kind": "text", "text": "All lines", "left": 6100, "top": 0, "width": 1400, "height": 300, "valign": "center"},
      {"name": "sumAll", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7600, "top": 0,
       "width": 2000, "height": 300, "align": "right", "valign": "center"},
      {"name": "cntAll", "kind": "field", "field": "Amount", "summary": "count", "left": 7600, "top": 320, "width": 2000,
       "height": 300, "align": "right", "valign": "center"}]},
    {"name": "PageHeader", "kind": "pageHeader", "height": 400, "objects": [
      {"name": "lblNo", "kind": "text", "text": "No", "left": 0, "top": 0, "width": 600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblDate", "kind": "text", "text": "Date", "left": 700, "top": 0, "width": 1500, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblNarration", "kind": "text", "text": "Narration", "left": 2300, "top": 0, "width": 3600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblQty", "kind": "text", "text": "Qty", "left": 6000, "top": 0, "width": 1400, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "lblAmount", "kind": "text", "text": "Amount", "left": 7600, "top": 0, "width": 2000, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "linHeader", "kind": "line", "left": 0, "top": 350, "width": 9600, "height": 0}]},
    {"name": "AreaHeader", "kind": "groupHeader", "group": 1, "height": 360, "objects": [
      {"name": "fldArea", "kind": "field", "field": "Area", "left": 0, "top": 0, "width": 5000, "height": 340, "font": {"size": 11, "bold": true}, "valign": "center"},
      {"name": "sumAreaAhead", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7600, "top": 0,
       "width": 2000, "height": 340, "align": "right", "valign": "center", "font": {"italic": true}}]},
    {"name": "PartyHeader", "kind": "groupHeader", "group": 2, "height": 320, "objects": [
      {"name": "fldParty", "kind": "field", "field": "Party", "left": 240, "top": 0, "width": 2600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "fldAddress", "kind": "field", "field": "Parties.Address", "left": 2900, "top": 0, "width": 3000, "height": 300, "valign": "center"},
      {"name": "cntPartyAhead", "kind": "field", "field": "Amount", "summary": "count", "left": 6000, "top": 0, "width": 1400,
       "height": 300, "align": "right", "valign": "center"}]},
    {"name": "Details", "kind": "details", "height": 280, "objects": [
      {"name": "spcNo", "kind": "special", "special": "recordNumber", "left": 0, "top": 0, "width": 600, "height": 280, "valign": "center"},
      {"name": "fldDate", "kind": "field", "field": "Date1", "dateFormat": "dd/MM/yy", "left": 700, "top": 0, "width": 1500, "height": 280, "valign": "center"},
      {"name": "fldNarration", "kind": "field", "field": "Narration", "left": 2300, "top": 0, "width": 3600, "height": 280,
       "valign": "center", "canGrow": true},
      {"name": "fldQty", "kind": "field", "field": "Qty", "format": "number", "decimals": 3, "left": 6000, "top": 0, "width": 1400,
       "height": 280, "align": "right", "valign": "center"},
      {"name": "fldAmount", "kind": "field", "field": "Amount", "format": "amount", "left": 7600, "top": 0, "width": 2000,
       "height": 280, "align": "right", "valign": "center"}]},
    {"name": "PartyFooter", "kind": "groupFooter", "group": 2, "height": 340, "objects": [
      {"name": "lblPartyTotal", "kind": "text", "text": "Party Total", "left": 2300, "top": 20, "width": 3600, "height": 300, "valign": "center"},
      {"name": "sumPartyQty", "kind": "field", "field": "Qty", "summary": "sum", "format": "number", "decimals": 3, "left": 6000,
       "top": 20, "width": 1400, "height": 300, "align": "right", "valign": "center"},
      {"name": "sumParty", "kind": "field", "field": "Amount", "summary": "sum", "format": "drcr", "left": 7600, "top": 20,
       "width": 2000, "height": 300, "align": "right", "valign": "center"}]},
    {"name": "AreaFooter", "kind": "groupFooter", "group": 1, "height": 400, "objects": [
      {"name": "fldAreaAgain", "kind": "field", "field": "Area", "left": 0, "top": 50, "width": 2200, "height": 300, "valign": "center"},
      {"name": "lblAreaTotal", "kind": "text", "text": "Area Total", "left": 2300, "top": 50, "width": 3600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "sumArea", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7600, "top": 50,
       "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "ReportFooter", "kind": "reportFooter", "height": 400, "objects": [
      {"name": "lblGrandTotal", "kind": "text", "text": "Grand Total", "left": 2300, "top": 50, "width": 3600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "cntGrand", "kind": "field", "field": "Amount", "summary": "count", "left": 6000, "top": 50, "width": 1400,
       "height": 300, "align": "right", "valign": "center"},
      {"name": "sumGrand", "kind": "field", "field": "Amount", "summary": "sum", "format": "money", "left": 7600, "top": 50,
       "width": 2000, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "PageFooter", "kind": "pageFooter", "height": 300, "objects": [
      {"name": "spcPage", "kind": "special", "special": "pageNofM", "left": 7100, "top": 0, "width": 2500, "height": 300,
       "align": "right", "valign": "center"}]}
  ]
})";

// The lines of kAreaBook in group order: 3 areas x 4 parties x 25 lines, some
// amounts and quantities missing, some narrations long enough to wrap.
inline ReportRows areaBookLines()
{
    ReportRows rows;
    // The order must match the cells pushed in the loop. Area and Party are the two group levels
    // of the layout. The address is not a column here, because the layout takes it from Parties
    // through the Party value.
    rows.columns = {QStringLiteral("Area"), QStringLiteral("Party"), QStringLiteral("Date1"), QStringLiteral("Narration"),
                    QStringLiteral("Qty"), QStringLiteral("Amount")};
    // Listed alphabetically, and the loops nest area, party, line, so the rows are already in
    // group order without a sort. The first three letters must differ between areas, since party
    // names are built from them.
    const char* areas[] = {"Amritsar", "Bathinda", "Jalandhar"};
    // Counts rows from 0 to 299 across all groups and is never reset, so n = 100a + 25(p - 1) + (i
    // - 1). It drives every variation in the data: quantities are null at multiples of 9 (34
    // rows), amounts at multiples of 13 (24 rows). Both are null together at 0, 117 and 234, so
    // the very first row has neither.
    int n = 0;
    // The bound 3 repeats the length of the array above; a further area needs both changed, and
    // its parties added to areaBookParties.
    for (int a = 0; a < 3; ++a)
        for (int p = 1; p <= 4; ++p)
            for (int i = 1; i <= 25; ++i, ++n) {
                // Gives "Amr Traders 1" to "Jal Traders 4". This is the key that links to Parties,
                // so areaBookParties must build exactly the same text.
                const QString party = QStringLiteral("%1 Traders %2").arg(QLatin1String(areas[a]).left(3)).arg(p);
                // The bill number is the row's position from 1, so a printed narration tells which
                // row it came from.
                QString narration = QStringLiteral("Bill %1 of %2").arg(n + 1).arg(party);
                // Picks 18 rows, n = 0, 17, ... 289. The step shares no factor with 9 or 13, so
                // long narrations fall on rows with and without missing values.
                if (n % 17 == 0)
                    narration += QStringLiteral(", goods sent by road with the transporter's receipt kept on file");
                // Dates repeat after 90 days, from 1 April to 29 June 2024; row 90 falls back to 1
                // April in the middle of Amr Traders 4, so dates do not rise throughout a group.
                // Quantities are multiples of 0.125 up to 4.875, exact at three decimals; row 40
                // holds a real zero, which differs from a null. Amounts run between -1500.00 and
                // 7499.99: n = 1 gives 7919 - 150000 = -142081 paise, or -1420.81, and n = 100
                // gives 6419.00. The largest product, 299 x 7919 = 2367781, fits an int.
                rows.rows.push_back({QString::fromLatin1(areas[a]), party, QDate(2024, 4, 1).addDays(n % 90), narration,
                                     n % 9 == 0 ? QVariant() : QVariant(0.125 * (n % 40)),
                                     n % 13 == 0 ? QVariant() : QVariant::fromValue(Currency::fromPaise((n * 7919) % 900000 - 150000))});
            }
    return rows;
}

// The parties of kAreaBook with an address each (one party has none).
inline ReportRows areaBookParties()
{
    ReportRows rows;
    // Party is the column the layout's link compares with Lines.Party; Address is what the party
    // header prints as Parties.Address.
    rows.columns = {QStringLiteral("Party"), QStringLiteral("Address")};
    // These are the first three letters of the areas in areaBookLines and must follow any change
    // there. Bat Traders 3 gets no row at all, rather than a row with an empty address, so its 25
    // lines (n = 150 to 174) have nothing to link to. The other 11 parties get addresses such as
    // "Amr Road, Shop 11". The letters are compared with qstrcmp because == on char pointers would
    // compare addresses.
    for (const char* a : {"Amr", "Bat", "Jal"})
        for (int p = 1; p <= 4; ++p)
            if (!(p == 3 && qstrcmp(a, "Bat") == 0))
                rows.rows.push_back({QStringLiteral("%1 Traders %2").arg(QLatin1String(a)).arg(p),
                                     QStringLiteral("%1 Road, Shop %2").arg(QLatin1String(a)).arg(p * 11)});
    return rows;
}

// Writes a layout into the folder as `name`.
inline void writeLayout(const QString& folder, const QString& name, const char* json)
{
    // Creates missing parent folders too, and a folder that already exists is no error, so several
    // layouts can go into one folder.
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Writes up to the terminating NUL, byte for byte, with no line-end conversion. The file is
    // closed when f goes out of scope, so a reader should open it only after this function
    // returns.
    f.write(json);
}

} // namespace korvana::testing
