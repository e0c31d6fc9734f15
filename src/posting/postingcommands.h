#pragma once
namespace korvana {
class DataEnvironment;
// Adds the queries the posting engine runs through the data environment
// (the tables and queries it shares with the core are added by the core).
void AddPostingCommands(DataEnvironment& env);
// Registers them so that DataEnv() holds them from its first use.
void RegisterPostingCommands();
} // namespace korvana
