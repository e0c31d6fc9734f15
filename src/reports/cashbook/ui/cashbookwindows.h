#pragma once
namespace korvana {
// Makes the cash book (frmCashBook, Reports > Cash Book, Ctrl+C) and the cash
// in hand (frmCashInHand, Reports > Cash In Hand) reachable from the main window.
void RegisterCashBookWindows();
} // namespace korvana
