#pragma once
// A paged list's rows handed to a report table: the report reads them a page
// at a time through the list's own query, in the list's order and with its
// running total, so a print of any length holds a page of rows in memory and
// prints exactly what the window lists.
#include "platform/db/pagedmodel.h"
#include "report.h"

#include <memory>

namespace korvana {

struct WorkTableBuild;

// The rows of `query` (every column, listed or hidden, the running total last),
// read afresh each time the report is laid out. The connection must stay open
// while the report is shown or printed. Fails (DbError) when the query cannot
// be prepared.
std::shared_ptr<const ReportData> PagedReportRows(Connection& c, const PagedQuerySpec& query, int pageSize = 500);

// The rows of `query` over a work table while that table holds the build
// `built` of `report` (PrintsBuild, printframe.h); otherwise the same columns
// without a row, so the report prints empty under its own headings.
std::shared_ptr<const ReportData> BuiltReportRows(Connection& c, const PagedQuerySpec& query, const WorkTableBuild& built,
                                                  const QString& report);

} // namespace korvana
