#pragma once
namespace korvana {
// Makes the stock reports reachable under Reports > Stock Reports: the stock
// summary, the stock register, the item detail ("Stock Register Detailed"),
// the item daily summary ("Item Detail") and the daily stock flow ("Item
// Wise Daily Summary").
void RegisterStockReportWindows();
} // namespace korvana
