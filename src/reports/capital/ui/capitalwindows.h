#pragma once
namespace korvana {
// Makes the capital account window (frmCapitalAccount) reachable: Final
// Reports > Capital Account in the main window.
void RegisterCapitalWindows();
} // namespace korvana
