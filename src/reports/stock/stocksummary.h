#pragma once
// The stock summary: one row per item with its goods in, goods out, net
// quantity, unit and an amount, in one of two modes chosen by the dates:
//
// - as on a date (both dates equal): quantities up to and including the
//   date, opening stock included, each item's stock valued on that date by
//   the closing-stock method (ComputeStockValuation, which runs StockSummary
//   from the kept totals);
// - over a period (the dates differ): the movement of the lines within the
//   range (StockSummaryDate), the amount being the value of the lines in less
//   that of the lines out. A first date later than the last gives no row.
//
// Three filters narrow what is listed: one item group (compared exactly),
// leaving out items whose net quantity is nil, and a maximum net quantity (a
// quantity equal to it stays). A run keeps its rows, in item-name order, in
// a TEMP table of its own, so that what a window lists and prints is its own
// last run, never what a statement's valuation or another window left in the
// shared record sets. The print of the as-on-date mode shows the rows listed;
// that of the period mode every row of the group, as the nil and maximum
// filters act on the list only.
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>

namespace korvana {

// The group list's entry for every group.
inline const QString kAllGroupsText = QStringLiteral("<All>");

enum class StockSummaryMode { AsOnDate, Period };

struct StockSummaryRequest {
    QDate from;
    QDate to;                       // equal to `from`: as on that date
    QString group = kAllGroupsText; // a group's name, or every group
    bool showNil = false;           // items with a nil net quantity stay
    QString maxText;                // the maximum as typed: its leading number; 0 or less is no limit
};

// What a run listed. `ok` false: `error` says why, and the rows of the run
// before stay as they were.
struct StockSummaryResult {
    bool ok = false;
    QString error;
    StockSummaryMode mode = StockSummaryMode::AsOnDate;
    QDate from, to;
    QString group;
    int listed = 0;  // rows the list shows
    int printed = 0; // rows the print shows
};

StockSummaryMode StockSummaryModeOf(const QDate& from, const QDate& to);
// The largest net quantity listed, from the box's text; 0 for no limit.
double StockSummaryMaximum(const QString& maxText);

// Runs the summary and keeps its rows. In the as-on-date mode the valuation's
// method 9 asks for every item's rate, before any filter.
StockSummaryResult BuildStockSummary(const StockSummaryRequest& request);

// The rows of the last run as the list shows them, each value as plain text
// (what a header click sorts by): ID, Name, QtyIn, QtyOut, NetQty, Unit,
// Amount; RowNo read, not listed. Empty before the first run.
PagedQuerySpec StockSummaryListRows();
// The rows of the last run as its print shows them, in the listed order:
// Item_No, Name, QIn, QOut, Quantity, Unit (numbers), Amount (money).
PagedQuerySpec StockSummaryPrintRows(StockSummaryMode mode);

// The print's date text: "01-Apr-2026 - 30-Jun-2026" (the date twice in the
// as-on-date mode).
QString StockSummaryDateText(const QDate& from, const QDate& to);

} // namespace korvana
