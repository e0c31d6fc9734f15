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
// - any other file this process has open, by whatever name, nor a file
//   whose journal, log or index names ("-journal", "-wal", "-shm") reach
//   one: a database written or read there has them opened beside it;
// - and, to be written, nothing at all in the Data folder: it keeps the
//   companies' books and nothing else, every ".sdb" there is listed as a
//   company, and a closed company's file, which no hold keeps, is as easily
//   lost under an export as an open one. Copies go elsewhere (the Backup
//   folder); a company comes back by Restore;
// - nor, to be written, a file another program keeps locked (a report open
//   in an office suite, a database another program works on), which is
//   named as that program's, never as a company's.
// The file dialogs ask it before a file is taken (before the toolkit's own
// question of replacing it), and each writer and reader again at the moment
// it acts. It looks at names and at what they reach by their identity on
// disk (device and inode), and never opens a file this process has open
// (openfiles.h): a handle of this process opened and closed on a held company
// file, its log or its log's index, by any name, drops the engine's locks on
// it. A file this process has open is named as it was opened (a hard link to
// the open company's log index is that index, whatever its name).
//
// A writer never writes through the name the gate judged: what it writes
// goes into a new file of its own (UsersFileWrite), which takes the name
// only once it is whole, judged again at that very moment. A reader reads
// the very file the gate judged (OpenToReadAtUsersWord).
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

// Opens the file `path` reaches, links followed, to be read at a user's
// word (a picture, a table imported, a company's file restored): judged by
// the gate, and the handle opened on the very file judged, never on one this
// process has open, whatever is done to the name meanwhile (openForLook).
// The caller closes it. Throws FileRefused in the gate's words (a name that
// reached a file this process has open meanwhile is told so too), DbError
// when the file cannot be opened.
int OpenToReadAtUsersWord(const QString& path);

// The name a file written at a user's word through `path` is put under:
// the file `path` reaches, links followed, in its folder as that folder
// really is. Worked out once, when the writing begins: what is written goes
// there, wherever a link at `path` leads meanwhile.
QString FileWrittenThrough(const QString& path);

// Gives the whole new file `part`, open as `partFd` and made without
// following any link in the folder of `target` (a name FileWrittenThrough
// gave), the name `target`, in one step (rename, which replaces a name, a
// link included, and never writes through it). What lies under that name
// is judged at that very moment by its identity, never opened nor followed:
// a file this process has open (the company file, its log or index, the
// register), a file another program keeps locked (a company another copy
// holds, a database in use), a file the Data folder has under another name,
// a folder; so are the names beside it, where a database put there has its
// journal, log and index (none may be a file this process has open); and the
// folder itself is not the Data folder nor in it. A
// refusal throws FileRefused in the gate's words and leaves `part` as it
// is; DbError when the name cannot be given.
void PutInPlaceAtUsersWord(const QString& part, int partFd, const QString& target);

// A file written at a user's word (an export, a print to a file): made
// new, with no name of its own, in the folder `target` leads to; written
// through writerPath(), which leads to that new file whatever is done to
// names meanwhile; and put under the target's name by putInPlace() only
// once it is whole. Dropped unwritten, it leaves nothing behind.
class UsersFileWrite {
public:
    // Throws FileRefused when the gate refuses `target`, DbError when the
    // new file cannot be made.
    explicit UsersFileWrite(const QString& target);
    ~UsersFileWrite();
    UsersFileWrite(const UsersFileWrite&) = delete;
    UsersFileWrite& operator=(const UsersFileWrite&) = delete;

    // A name to open the new file by, for a writer that takes a name.
    QString writerPath() const;
    int fd() const { return fd_; }
    // The name it is put under (FileWrittenThrough of the target).
    const QString& target() const { return target_; }
    // The new file takes the target's name (PutInPlaceAtUsersWord).
    void putInPlace();

private:
    QString target_;
    QString part_; // the new file's private name beside the target, once it has one
    int fd_ = -1;
    bool placed_ = false;
};

} // namespace korvana
