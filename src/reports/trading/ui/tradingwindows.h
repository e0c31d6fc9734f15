#pragma once
namespace korvana {
// Makes the trading account window (frmTradingAccount) reachable: Final
// Reports > Trading Account in the main window.
void RegisterTradingWindows();
} // namespace korvana
