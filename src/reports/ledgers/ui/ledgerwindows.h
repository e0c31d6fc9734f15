#pragma once
namespace korvana {
// Makes the ledger reports reachable: the account statement window
// (frmAccountDetail) under Reports > Account Books > Ledger (Ctrl+A) and the
// toolbar's Ledger Detail; the area balances (frmAreaBalance), the daily and
// ledger-wise sale and purchase summaries (frmSaleDaily, frmPurchaseDaily,
// frmLedgerSaleSummary, frmLedgerPurchaseSummary), the collection report
// (frmUgrahi) and the ledger and group analyses (frmLedgerAnalysis,
// frmGroupAnalysis, whose menu entries stay hidden).
void RegisterLedgerReportWindows();
} // namespace korvana
