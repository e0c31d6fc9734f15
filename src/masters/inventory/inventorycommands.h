#pragma once
namespace korvana {
class DataEnvironment;
// Adds the queries of the inventory and tax masters: the taxes of one item
// line with their names, and the sale and purchase types with their forms.
void AddInventoryCommands(DataEnvironment& env);
// Registers them so that DataEnv() holds them from its first use.
void RegisterInventoryCommands();
} // namespace korvana
