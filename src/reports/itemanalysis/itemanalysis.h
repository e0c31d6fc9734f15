#pragma once
// The item analysis: for one item and a range of days, how much of it each
// party took and supplied, by the account groups of the party ledgers.
//
// The named command ItemAnalysis_Grouping, parameters (first, last: goods
// out; first, last: goods in; the item's exact name, bound). Goods out are
// the item's stock-out lines of sales (1) and purchase returns (10), goods in
// its stock-in lines of purchases (5) and sale returns (9), each dated
// first..last (both included) and with a voucher row; production,
// consumption, quotations, opening stock and account-only bills never count.
// A bill's party is its voucher row's party column when set, else the party
// of its detail row (BillPartySql, analyses.h), so bills saved by this
// program count too; a party without a ledger or whose ledger's group is
// gone is left out. Quantities are the lines' primary-unit quantities, free
// goods included.
//
// One grouped query: one row per party name (the ledger's Name), item, group
// and unit, in group then party order, each carrying its parent's columns
// (GNAME, Itemname), so the window's tree and the data report form one
// group row per account group from them. Columns GNAME, Itemname, Name,
// Unit, totalSale, totalpurchase (numbers), USale and UPurchase (the
// quantity written plainly, a blank, the unit: "12.5 Kg").
//
// Every function throws DbError when the books cannot be read.
#include "printing/printframe.h"

#include <QDate>
#include <QString>

class QWidget;

namespace korvana {

class Recordset;
struct DataReportDef;

// Adds ItemAnalysis_Grouping to the data environment; idempotent.
void RegisterItemAnalysisCommands();

// The SQL of ItemAnalysis_Grouping (five parameters, above).
QString ItemAnalysisSql();
// Runs ItemAnalysis_Grouping into rsItemAnalysis_Grouping (closed first).
Recordset& RunItemAnalysis(const QDate& from, const QDate& to, const QString& itemName);
// Closes rsItemAnalysis_Grouping when it is open.
void CloseItemAnalysis();

// rptItemAnalysis, captioned "Item Analysis": the company's name, the title,
// the item in italics and the days ("01-Apr-2026 To 31-Mar-2027"); a group
// per account group, its party rows (Ledger, Outward, Inward); at the end
// "Total" with the sums of totalSale and totalpurchase, bare quantities of
// the one item in its primary unit.
DataReportDef ItemAnalysisReportDef(const QDate& from, const QDate& to, const QString& itemName);
// Shows rptItemAnalysis over the rows rsItemAnalysis_Grouping holds (its
// last run) in the report viewer (`preview`), or prints all its pages after
// the printer dialog. A failure is shown and comes back as in printframe.h;
// a cancelled dialog prints nothing and is no failure.
PrintResult ShowItemAnalysisReport(const QDate& from, const QDate& to, const QString& itemName, bool preview,
                                   QWidget* parent = nullptr);

} // namespace korvana
