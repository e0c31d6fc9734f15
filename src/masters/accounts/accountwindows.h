#pragma once
namespace korvana {
// Makes the account masters reachable: the Master menu's Group, Ledger and
// name lists, Reports > Inactive Ledgers and Account List, the toolbar's New
// Ledger, and the ledger, group and narration windows other windows open.
void RegisterAccountWindows();
} // namespace korvana
