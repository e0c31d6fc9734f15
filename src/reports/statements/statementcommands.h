#pragma once
// The named commands of the statements and the stock valuation: the stock
// summary (StockSummary, its rows changed in memory by the valuation) and the
// price queries of the twelve pricing methods, one item at a time (item
// number, date), kept for callers that ask for one item's rate by name of
// command. The valuation itself reads the kept item totals for all items at
// once (stockvaluation.h). The statements' work-table commands are the core's.
namespace korvana {

class DataEnvironment;

void AddStatementCommands(DataEnvironment& env);
// Registers them so that DataEnv() holds them from its first use.
void RegisterStatementCommands();
// The data environment with the statement commands registered.
DataEnvironment& StatementData();

} // namespace korvana
