#pragma once
namespace korvana {
// Makes the account masters reachable: the Master menu's Group, Ledger, Area
// and name lists, Reports > Inactive Ledgers and Account List, Tools > Import
// Data, the toolbar's New Ledger, and the ledger, group, area and narration
// windows other windows open.
void RegisterAccountWindows();
} // namespace korvana
