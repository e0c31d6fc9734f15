#pragma once
// The named commands of the inventory and tax masters, and what their logic
// files share to reach the open company.
#include <QString>
#include <QStringList>
#include <exception>

namespace korvana {
class Connection;
class DataEnvironment;
// Adds the queries of the inventory and tax masters: the taxes of one item
// line with their names, the sale and purchase types with their forms, the
// batches with their items, the batches of one item (GetAttatchedBatch) and
// the descriptions of an item still in stock.
void AddInventoryCommands(DataEnvironment& env);
// Registers them so that DataEnv() holds them from its first use.
void RegisterInventoryCommands();

// The data environment with these commands registered, and its connection.
DataEnvironment& InventoryData();
Connection& InventoryDb();
// The failure's own text, whatever kind of exception carried it.
QString DescribeFailure(const std::exception& e);
// The Name of every row of `table` (a fixed table name, never user text),
// sorted without regard to letter case. A failing read throws DbError.
QStringList SortedNames(const char* table);
} // namespace korvana
