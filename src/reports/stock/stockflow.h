#pragma once
// The item-wise daily stock flow: for one date, every item that moved that
// day with its goods in (quantity, value of the lines, item taxes on those
// lines) and its goods out likewise. Every Production line counts as goods in
// and every Consumption line as goods out, whatever the document; only item
// taxes (table Tax, by the line's T_ID and SN) count, never a bill's own
// taxes. Built set-based into the work table StockFlow, one row per item in
// name order: Name, Unit, Inward, Inamount, outward, outamount, TaxSale and
// TaxPurchase (null when the lines carry no item tax).
#include "platform/db/pagedmodel.h"
#include "printing/datareport.h"

#include <QDate>
#include <optional>

namespace korvana {

// Fills StockFlow with the flow of `date` and returns its rows. A date
// without any stock line returns 0 and leaves the table as it was, so the
// rows of the run before stay. Throws DbError when the books cannot be read.
int BuildStockFlow(const QDate& date);
// The date of the rows StockFlow holds, while they are the last build's on
// this opening of the company.
std::optional<QDate> CurrentStockFlow();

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
PrintResult ShowStockFlowReport(const QDate& date, bool preview, QWidget* parent = nullptr);

} // namespace korvana
