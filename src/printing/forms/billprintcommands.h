#pragma once
// The named commands the voucher and bill prints read: a document's voucher
// row, its stock lines (rows the prints may relabel in memory), its item and
// bill taxes, the summary by item group and the ledger lines of a voucher.
namespace korvana {

class DataEnvironment;

void AddBillPrintCommands(DataEnvironment& env);
// Registers them with the data environment (CommandRegistry); safe to call
// more than once. The print routines call it themselves before their first use.
void RegisterBillPrintCommands();

} // namespace korvana
