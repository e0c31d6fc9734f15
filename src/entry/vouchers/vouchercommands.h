#pragma once
// The named commands of voucher entry: the ledgers of one account group that
// group entry posts to.
namespace korvana {

class DataEnvironment;

void AddVoucherCommands(DataEnvironment& env);
// Registers them, with the print commands the entry windows read stored
// documents through; safe to call more than once.
void RegisterVoucherCommands();

} // namespace korvana
