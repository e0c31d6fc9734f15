#pragma once
namespace korvana {
// Makes the trial balance window (frmTrialBalance) reachable: Reports >
// Trial Balance (Ctrl+T) in the main window.
void RegisterTrialBalanceWindows();
} // namespace korvana
