#pragma once
// The prints of the account analyses: the ledger-wise sale and purchase
// summaries, the collection report and the balances of an area open their
// report files; the ledger and group analyses and the daily sale and purchase
// summaries are built-in data reports over the rows their windows list. Each previews in the report
// viewer (the data reports may print after the printer dialog instead).
// Failures are shown and come back as in printframe.h.
#include "platform/db/pagedmodel.h"
#include "printing/printframe.h"
#include "reports/ledgers/analyses.h"
#include "reports/registers/billbooks.h"

#include <QDate>
#include <QString>

class QWidget;

namespace korvana {

class Recordset;

// "LedgerSaleSummary.rpt" (BillBook::Sale) or "LedgerPurchaseSummary.rpt"
// (BillBook::Purchase): table 1 the summary rows (Name, Quantity, Unit,
// Amount); formula fields by name CompanyName, Address1, Address2, Address3,
// Ledger (the ledger's text) and Date ("01-Apr-2008 TO 31-Mar-2009"), every
// value as it stands; the margins from the settings.
PrintResult PrintLedgerSummary(BillBook book, const QString& ledgerText, const QDate& from, const QDate& to,
                               const Recordset& rows);
inline PrintResult PrintLedgerSaleSummary(const QString& ledgerText, const QDate& from, const QDate& to, const Recordset& rows)
{
    return PrintLedgerSummary(BillBook::Sale, ledgerText, from, to, rows);
}
inline PrintResult PrintLedgerPurchaseSummary(const QString& ledgerText, const QDate& from, const QDate& to,
                                              const Recordset& rows)
{
    return PrintLedgerSummary(BillBook::Purchase, ledgerText, from, to, rows);
}

// "Ugrahi.rpt", portrait: table 1 the work table Ugrahi as its build left
// it, table 2 `detailRows` (every ledger of Ugrahi with its UgrahiDetail
// rows); no formula field, the layout's own margins.
PrintResult ShowCollectionReport(const PagedQuerySpec& detailRows);

// rptLedgerAnalysis ("Ledger Analysis") or rptGroupAnalysis ("Group
// Analysis"): the company name, the title and `period`; one group per parent
// (ParentKey, its ParentName) with its item rows (Item, Outward, Inward):
// `rows` while the work table holds the analysis `built`, none otherwise.
PrintResult ShowAnalysisReport(AnalysisKind kind, const QString& period, const PagedQuerySpec& rows,
                               const WorkTableBuild& built, bool preview, QWidget* parent = nullptr);

// rpt_SaleDaily ("SALE REPORT": one line per day and item, the day on each)
// or rpt_PurchaseDaily ("PURCHASE REPORT": one group per day, a rule under
// the day, then its items), over Date1, name, TotalQuantity (`rows` while the
// work table holds the summary `built`, none otherwise); no company name,
// period or totals.
PrintResult ShowDailySummaryReport(BillBook book, const PagedQuerySpec& rows, const WorkTableBuild& built, bool preview,
                                   QWidget* parent = nullptr);

// "ReportAreaBalance.rpt" ("dReportAreaBalance.rpt"): table 1 the rows of the
// area-balance query ReportAreaBalance as its window last ran it (Name, Dbt,
// Cdt, ...); formula 9 the date as "31-Mar-09", 10 the area's name. Fails
// when the balances have not been listed.
PrintResult PrintAreaBalance(const QDate& asOn, const QString& areaName);

} // namespace korvana
