#pragma once
// The named commands of the account masters: the count of a ledger's lines
// that the ledger delete reads.
namespace korvana {

class DataEnvironment;

void AddAccountCommands(DataEnvironment& env);
// Registers them with the data environment (CommandRegistry); safe to call
// more than once. The account masters call it before their first use.
void RegisterAccountCommands();

} // namespace korvana
