#pragma once
namespace korvana {
class DataEnvironment;
// Adds the table, work-table and query commands of the application core,
// posting engine and main window to the data environment.
void AddCoreCommands(DataEnvironment& env);
// Registers them so that DataEnv() holds them from its first use.
void RegisterCoreCommands();
} // namespace korvana
