#pragma once
namespace korvana {
// Makes the stock reports reachable: the stock summary (frmStockSummary)
// under Reports > Stock Reports > Stock Summary.
void RegisterStockReportWindows();
} // namespace korvana
