#pragma once
namespace korvana {
// Makes the ledger reports reachable: the account statement window
// (frmAccountDetail) under Reports > Account Books > Ledger (Ctrl+A) and the
// toolbar's Ledger Detail.
void RegisterLedgerReportWindows();
} // namespace korvana
