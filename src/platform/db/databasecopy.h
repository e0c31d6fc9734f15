#pragma once
// Whole copies of a database, made page by page by the engine from an open
// handle (so that they hold every save the handle sees, its log's included),
// written into a temporary file beside their target and put in place only
// once whole: a copy cut short by a crash is a temporary file, cleared at the
// next start, never a file that looks whole.
#include <QString>

struct sqlite3;

namespace korvana {

// The temporary files copies are written into: "<prefix>...<suffix>".
inline const QString kCopyPartPrefix = QStringLiteral(".korvana-");
inline const QString kCopyPartSuffix = QStringLiteral(".part");

// A free temporary name beside `target`, short whatever the target's name.
QString copyPartBeside(const QString& target);

// Copies the database behind `src` into the new file `path`, made readable by
// its owner only, kept in the write-ahead log's mode (a company file) or the
// rollback journal's (a backup). Throws DbError with the engine's words;
// nothing is left at `path` then.
void copyDatabaseInto(sqlite3* src, const QString& path, bool writeAheadLog);

// Removes a database file with whatever the engine made beside it.
void removeDatabaseFiles(const QString& path);

// Syncs the folder `folder` to the disk, so that a name just made or changed
// in it survives a power cut.
void syncFolder(const QString& folder);

} // namespace korvana
