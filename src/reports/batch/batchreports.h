#pragma once
// What the batch report and the free-quantity report read, and the free
// report's print.
//
// The batch report chooses an item and one of its batches, each possibly
// "<All>", and prints through the registers' batch print (PrintBatchReport,
// registerprints.h); all it reads itself is the item's batches, through the
// named command GetAttatchedBatch (one parameter, the item's number; every
// column of its Batch rows, in the order they were made).
//
// The free-quantity report: the named command rptFree_Grouping, parameters
// (first, last: goods out; first, last: goods in; item name; all-items flag,
// 1 for every item). Per item name, transaction type name (Value) and the
// line's own unit, the sum of the free quantities (Free, as entered, in the
// line's unit) of the stock lines dated first..last (both included); goods
// out and goods in apart, so free goods given on sales and received on
// purchases make two rows, each positive; sums of 0 or less are dropped. An
// item other than all keeps the lines of that exact name (bound, never
// written into the SQL). One grouped query: its rows are the child rows in
// parent order (item name, then type and unit), each carrying its parent's
// Name, so the data report forms one group per item from them. Columns Name,
// Value, Quantity, Unit.
//
// Every function throws DbError when the books cannot be read.
#include "printing/printframe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace korvana {

class Recordset;
struct DataReportDef;

// The choice of the item and batch lists that stands for every one.
inline const QString kAllChoice = QStringLiteral("<All>");

// Adds rptFree_Grouping (and the inventory commands, which hold
// GetAttatchedBatch) to the data environment; idempotent.
void RegisterBatchReportCommands();

// Runs GetAttatchedBatch for the item into rsGetAttatchedBatch (closed
// first) and returns each row's Name, in its order (-1, no item: none).
QStringList AttachedBatchNames(std::int32_t itemNo);

// The SQL of rptFree_Grouping (six parameters, above).
QString FreeReportSql();
// Runs rptFree_Grouping into rsrptFree_Grouping (closed first) for the days
// from..to and `itemText` (kAllChoice exactly: every item).
Recordset& RunFreeReport(const QDate& from, const QDate& to, const QString& itemText);

// RptFree, captioned "Free Report": the days as "01-Apr-2026 - 31-Mar-2027"
// under the title; a group per item (its name), its rows' type, quantity
// and unit; no totals.
DataReportDef FreeReportDef(const QDate& from, const QDate& to);
// Previews RptFree over the rows rsrptFree_Grouping holds (its last run) in
// the report viewer, where the user may print it. A failure is shown and
// comes back as in printframe.h.
PrintResult ShowFreeReport(const QDate& from, const QDate& to);

} // namespace korvana
