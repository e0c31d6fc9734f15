#pragma once
// The stock summary's two built-in data reports over the rows of its last
// run (stocksummary.h): rptStockSummary (as on a date) and
// rptStockSummaryDate (over a period), captioned "Stock Summary". The report
// header holds the company's name, the title and the date text ("01-Apr-2026
// - 30-Jun-2026"); each row its ID, item, goods in and out and the amount
// in whole numbers, the net quantity as it stands and the unit; the report
// footer "Total" with the sums of the quantities (of whatever units) and of
// the amounts, each as it stands. Shown in the report viewer (`preview`) or
// printed after the printer dialog; failures are shown and come back as in
// printframe.h.
#include "printing/printframe.h"
#include "stocksummary.h"

class QWidget;

namespace korvana {

// The layout of the mode's report, its heading set from `run`.
struct DataReportDef;
DataReportDef StockSummaryReportDef(const StockSummaryResult& run);

PrintResult ShowStockSummaryReport(const StockSummaryResult& run, bool preview, QWidget* parent = nullptr);

} // namespace korvana
