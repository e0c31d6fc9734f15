#pragma once
// Whole copies of a database, made page by page by the engine from an open
// handle (so that they hold every save the handle sees, its log's included),
// written into a temporary file beside their target and put in place only
// once whole: a copy cut short by a crash is a temporary file, cleared at the
// next start, never a file that looks whole.
//
// The temporary file is held by the program writing it for its whole life (a
// lock of its own open, which no other handle's close drops), so that the
// start of another copy of the program clears only the temporary files no
// running program writes. Complete books written again because their company
// file was taken away under the program are marked whole before they are put
// in place: a crash in between leaves them to the next start, which keeps
// them under a name of their own rather than clearing them.
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>
#include <sys/types.h>

struct sqlite3;

namespace korvana {

// The temporary files copies are written into: "<prefix>...<suffix>", and
// whatever the engine or the writer keeps beside one ("<suffix>-...").
inline const QString kCopyPartPrefix = QStringLiteral(".korvana-");
inline const QString kCopyPartSuffix = QStringLiteral(".part");

// A temporary file a copy is written into, beside its target, under a short
// free name whatever the target's name; made at once, readable and writable
// by its owner only (or with `mode`), and held by this process until the
// object ends, when it is removed with whatever was made beside it (nothing
// once it was put in place under another name).
class CopyPart {
public:
    // Throws DbError (saying why) when it cannot be made.
    explicit CopyPart(const QString& target, mode_t mode = 0600);
    ~CopyPart();
    CopyPart(const CopyPart&) = delete;
    CopyPart& operator=(const CopyPart&) = delete;

    const QString& path() const { return path_; }
    // The open file, for a copy written by hand.
    int fd() const { return fd_; }

    // The copy in it is whole and holds the complete books of the company
    // file `former` (a file name beside it), which are nowhere else: synced
    // to the disk, then marked so. Should the program end before they are put
    // in place, the next start keeps them (sweepCopyParts). Throws DbError.
    void markWhole(const QString& former);
    // Gives the whole copy the first of the names `nameNo(1)`, `nameNo(2)`,
    // ... that nothing has, never one taken meanwhile, and syncs its folder.
    // The name given; throws DbError saying why none could be.
    QString putUnderFreeName(const std::function<QString(int)>& nameNo);

    // Called at each stage of a part's life ("made"; "marked": the whole
    // mark made, its text not yet written; "whole") with the part's path,
    // for tests that stop or end the program there.
    static void setStageHookForTests(std::function<void(const char* stage, const QString& part)> hook);

private:
    QString path_;
    int fd_ = -1;
};

// The name the complete books of the company file `former` take when they
// are written again: "<name>-saved-<when>.sdb", with "-<n>" after the moment
// for n from 2 on.
QString savedBooksName(const QString& former, const QDateTime& when, int n);

// What a sweep of a folder's temporary files did.
struct PartsSwept {
    struct Kept {
        QString books;   // complete books found marked whole, now under a name of their own
        QString of;      // the company file they were written for (its file name); "" when the mark names none
        QString company; // ... then the company the books themselves name (companyOf), or ""
    };
    int removed = 0; // files removed
    std::vector<Kept> kept;
};
// Clears the temporary files of `folder` that no running program holds:
// complete books marked whole are given a free savedBooksName beside them
// (dated when they were written) after the company file their mark names;
// where it names none (the program ended before its text was written), after
// the company `companyOf` reads from the books (given the part's path:
// the company's name, "" when it cannot tell). Anything else is removed.
PartsSwept sweepCopyParts(const QString& folder, const std::function<QString(const QString& books)>& companyOf = {});

// Copies the database behind `src` into the new file `part`, kept in the
// write-ahead log's mode (a company file) or the rollback journal's (a
// backup). Throws DbError with the engine's words; what was written stays
// in the part, to go with it. Opens nothing, and throws DbError saying so,
// when the part's name no longer reaches the part, or a name beside it (its
// journal, log or index) reaches a file this process has open.
void copyDatabaseInto(sqlite3* src, const CopyPart& part, bool writeAheadLog);

// Removes a database file with whatever the engine made beside it.
void removeDatabaseFiles(const QString& path);

// Gives `from` the name `to` where nothing has it, in one step (false, errno
// saying why, when it cannot: EEXIST when the name is taken).
bool renameWithoutReplacing(const QString& from, const QString& to);

// Syncs the folder `folder` to the disk, so that a name just made or changed
// in it survives a power cut.
void syncFolder(const QString& folder);

} // namespace korvana
