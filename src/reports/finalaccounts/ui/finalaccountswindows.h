#pragma once
namespace korvana {
// Attaches the profit and loss and balance sheet windows to the catalogue.
void RegisterFinalAccountWindows();
} // namespace korvana
