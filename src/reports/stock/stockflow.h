#pragma once
// The item-wise daily stock flow: for one date, every item that moved that
// day with its goods in (quantity, value of the lines, item taxes on those
// lines) and its goods out likewise. Every Production line counts as goods in
// and every Consumption line as goods out, whatever the document; only item
// taxes (table Tax, by the line's T_ID and SN) count, never a bill's own
// taxes. Built set-based into the work table StockFlow, one row per item in
// name order: Name, Unit, Inward, Inamount, outward, outamount, TaxSale and
// TaxPurchase (null when the lines carry no item tax).
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "printing/datareport.h"

#include <QDate>

namespace korvana {

// The report its builds are stamped with (its days: the date).
inline const QString kStockFlowReport = QStringLiteral("StockFlow");

// Fills StockFlow with the flow of `date` and returns its rows and the
// build's stamp. A date without any stock line returns 0 rows and no stamp
// and leaves the table as it was, so the rows of the run before stay (and
// their stamp with them). Throws DbError when the books cannot be read.
WorkTableRows BuildStockFlow(const QDate& date);

// The rows as the list shows them: Name, Inward Quantity (as stored), then
// Inward Amount, Inward Tax, Outward Quantity, Outward Amount and Outward
// Tax, each as an amount holds it (four decimals; none is 0). RowKey read, not
// listed.
PagedQuerySpec StockFlowListRows();
// The rows as rpt_ItemDaily prints them (Name, outward, outamount, TaxSale,
// Inward, Inamount, TaxPurchase, as stored).
PagedQuerySpec StockFlowPrintRows();

// rpt_ItemDaily, captioned "Item Daily": the company's name, "Stock Flow"
// and the date above; goods out before goods in; no totals.
DataReportDef StockFlowReportDef(const QDate& date);
// The report of the flow `built` (the stamp of a window's build), under its
// date; without rows when StockFlow no longer holds that build.
PrintResult ShowStockFlowReport(const WorkTableBuild& built, bool preview, QWidget* parent = nullptr);

} // namespace korvana
