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

struct PartyLine {
    QString party;
    QDate date;
    QString narration;
    Currency amount;
};

inline ReportRows partyRows(const std::vector<PartyLine>& lines)
{
    ReportRows rows;
    rows.columns = {QStringLiteral("Party"), QStringLiteral("Date1"), QStringLiteral("Narration"), QStringLiteral("Amount")};
    for (const auto& l : lines)
        rows.rows.push_back({l.party, l.date, l.narration, QVariant::fromValue(l.amount)});
    return rows;
}

// `perParty` lines for each of the parties, amounts 100.01, 100.02, ... in each.
inline std::vector<PartyLine> manyPartyLines(const QStringList& parties, int perParty)
{
    std::vector<PartyLine> lines;
    for (const QString& p : parties)
        for (int i = 1; i <= perParty; ++i)
            lines.push_back({p, QDate(2024, 4, 1).addDays(i - 1), QStringLiteral("%1 line %2").arg(p).arg(i),
                             Currency::fromPaise(10000 + i)});
    return lines;
}

// Writes a layout into the folder as `name`.
inline void writeLayout(const QString& folder, const QString& name, const char* json)
{
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(json);
}

} // namespace korvana::testing
