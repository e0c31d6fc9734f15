#pragma once
// The one gate for every file the program writes, replaces or reads at a
// user's word: an export, a print to a file, a backup, a restore's source, a
// picture, an import, and any to come. What the user names is never a
// company's books nor what keeps them whole:
// - a company file held by this or another running copy of the program,
//   known by the file itself (device and inode), whatever name reaches it;
// - the journal, log or log index ("-journal", "-wal", "-shm") or the lock
//   file (".<name>.lock") beside a company file, or beside the name a held
//   file was opened under;
// - the company register (Data/comp.akr) with its own;
// - and, to be written, nothing at all in the Data folder: it keeps the
//   companies' books and nothing else, every ".sdb" there is listed as a
//   company, and a closed company's file, which no hold keeps, is as easily
//   lost under an export as an open one. Copies go elsewhere (the Backup
//   folder); a company comes back by Restore.
// The file dialogs ask it before a file is taken (before the toolkit's own
// question of replacing it), and each writer and reader again at the moment
// it acts. It looks at names and at what they reach, and never opens a file
// it refuses: a handle of this process opened and closed on a held company
// file, or on its log's index, drops the engine's locks on it.
#include "dberror.h"

#include <QString>

namespace korvana {

enum class FileUse {
    Write, // made, replaced or written over
    Read,  // read from
};

// A file the gate refuses: its text says what the file is, in the program's words.
class FileRefused : public DbError {
public:
    using DbError::DbError;
};

// "" when the file `path` may be used so at a user's word; else why not,
// naming what the file is and ending in what to do instead. To be written,
// a name that is a pattern (holding '*', '?' or '[') is refused too: typed
// in a file dialog, it was meant to choose files, not to name one.
QString FileGateRefusal(const QString& path, FileUse use);
// Throws FileRefused with that text when the gate refuses `path`.
void PassFileGate(const QString& path, FileUse use);

} // namespace korvana
