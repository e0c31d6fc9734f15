#pragma once
// The hold a copy of the program keeps on a company file it works on. One
// file has one holder, whatever name reached it (a link to it, a linked
// folder, a dotted path), so the hold is the file's, not the name's: a byte
// of the file itself that the holder keeps locked, and a hidden lock file
// beside the file (".<name>.lock"), for copies on other machines and earlier
// copies of the program. The lock file names the copy that wrote it (process
// id, program, host, boot and the moment the process started), and that copy
// keeps an advisory lock on it for as long as it holds the company. A mark
// left behind by a copy that is gone (killed, or the machine restarted since)
// is stale and taken over; a process id that now belongs to another process,
// even another copy of the program or the opening copy itself, does not keep
// a stale mark alive. The lock file says who holds the file, nothing more:
// whether a log beside the file is its own is told by the file and the log.
#include "companyfilename.h"
#include "dberror.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace korvana {

// A company file open in another running copy of the program.
class CompanyInUseError : public DbError {
public:
    explicit CompanyInUseError(const QString& text, bool onAnotherMachine = false)
        : DbError(text), onAnotherMachine_(onAnotherMachine)
    {
    }
    // Held on another machine: the text names that machine and the lock
    // file to remove once it no longer has the file open, which no shorter
    // word in its place may leave out.
    bool onAnotherMachine() const { return onAnotherMachine_; }

private:
    bool onAnotherMachine_ = false;
};

// Who wrote a lock file. Its text is one value a line: process id, program,
// host name, machine id, boot id (the lines every earlier copy of the program
// wrote and reads) and the process's start time.
struct LockOwner {
    qint64 pid = 0;
    QString program;       // the executable's file name
    QString host;          // the machine's host name
    QByteArray machineId;  // the machine's unique id
    QByteArray bootId;     // this boot of the machine
    qint64 startTime = -1; // when the process started, in clock ticks since the boot; -1: not said

    // This process as a lock file names it.
    static LockOwner thisProcess();
    // The start time of the running process `pid` (clock ticks since the
    // boot), or -1 when there is no such process.
    static qint64 startTimeOf(qint64 pid);
    QByteArray text() const;
    static LockOwner fromText(const QByteArray& text);
    // Whether the copy named is still running and may hold the company: on
    // another machine it cannot be told, and counts as running.
    bool mayBeRunning() const;
    // Whether the copy named runs on another machine (sharing the folder).
    bool onAnotherMachine() const;
};

class CompanyFileLock {
public:
    // Takes the hold of the file at `place` for work on it: the file itself,
    // the lock file beside it, and the names beside it under which the
    // engine keeps its log and the log's index. Throws CompanyInUseError
    // ("'<name>' is open in another Korvana window.") when another running
    // copy holds the file, by whatever name it reached it; DbError when the
    // file has more than one name on disk (under each of which the engine
    // would keep a log of its own), when its folder cannot be written
    // (read-only, or made unchangeable), or when the log beside this name is
    // another file's: a running copy still works with it (for a file moved
    // away while it was open there), or another program does for a file
    // that no longer lies here; saying which. Another program connected to
    // this very file is no refusal: the engine shares the file with it
    // safely. While the hold lasts, `fileChanged` is called on
    // this thread, from its event loop, each time the held file's name or
    // links change (moved, renamed, deleted), each time a program that
    // opened it for writing closes it, and as soon as another program writes
    // to it: the kernel watches the file itself, whatever name it goes by
    // next.
    explicit CompanyFileLock(const CompanyFilePlace& place, std::function<void()> fileChanged = {});
    ~CompanyFileLock();
    CompanyFileLock(const CompanyFileLock&) = delete;
    CompanyFileLock& operator=(const CompanyFileLock&) = delete;

    // Throws CompanyInUseError when another running copy has `companyPath` open.
    static void refuseIfOpenElsewhere(const QString& companyPath);
    // Whether another running copy has the file `companyPath` reaches open,
    // by any name: its lock file beside the file, or the holder's byte of
    // the file locked alone (another program's lock over the whole file
    // makes no company of it); a hold of this process, and any file this
    // process has open, do not count. Changes nothing.
    static bool isHeldByAnotherCopy(const QString& companyPath);
    // Whether this process holds the file `companyPath` reaches, by any name.
    static bool isHeldHere(const QString& companyPath);
    // Whether another running process has the log's index of `place` open,
    // as the engine keeps it open beside a file in the write-ahead log's
    // mode while it works on it (a copy of the program, or any other program
    // connected to the file); false for names this process's engine uses
    // (logIndexOpenHere) and for an index this process has open by any name
    // (a hard link to it), which it does not look into.
    static bool logIndexInUseElsewhere(const CompanyFilePlace& place);
    // Whether another running copy of the program works with the log and
    // index beside the name of `place`: its hold marks the index it keeps
    // (keepEngineLocks), which no other program does. False for names this
    // process's engine uses (logIndexOpenHere), for an index this process
    // has open by any name, and where the file system takes no such marks.
    static bool logKeptByAnotherCopy(const CompanyFilePlace& place);

    // Noted by every engine connection of this process that may use the log's
    // index beside a file (the engine keeps it locked while it is open), and
    // by a hold for the connection it is taken for: such a name's log and
    // index are never looked into by a handle of our own, whose closing would
    // drop the engine's locks on them.
    static void noteLogIndexOpenHere(const CompanyFilePlace& place, bool open);
    // The file (fileIdOf) the engine connections of this process keep the log
    // and index beside `file` for: the file that lay there when they opened
    // it, which may have been moved since; empty when none does.
    static QByteArray logIndexOpenHere(const QString& file);

    // For a reading of the file at `place`: whether a copy of the program
    // (this one or another) has it open, or works with the log and index
    // beside its name; and whether that log is the file's own (kept beside
    // this very name for this very file).
    struct Holder {
        bool held = false;
        bool logHere = false;
    };
    static Holder holderOf(const CompanyFilePlace& place);

    // Where the held file lies now, links followed: where it was taken,
    // or where it was moved or renamed to since; empty once it has been
    // deleted (or cannot be told).
    QString fileNowAt() const;
    // Whether the name `path` still reaches the held file.
    bool reaches(const QString& path) const;
    // The lock file follows the file to `now` (it was moved or renamed),
    // where no other lock file stands; otherwise it stays where it is.
    void followTo(const CompanyFilePlace& now);
    // Runs `work` on this thread after `ms`, while the hold lasts (nothing
    // where there is no event loop).
    void later(int ms, std::function<void()> work);

    // Keeps other programs off the engine's log of the held file, whatever
    // this process does meanwhile (true), or lets them at it again (false).
    // A program that opens and closes the file moves the log into it and
    // deletes it when, at its close, it can lock the file's lock bytes alone,
    // and takes an index no one holds for unused and builds it anew. The
    // engine's own locks say that this process uses both; but they are the
    // process's, dropped by the close of any handle of it on the file (a file
    // dialog reading the file's first bytes to tell its type, a reader to
    // come). Kept here, these are read locks of the hold's own opens, of the
    // file on those lock bytes and of the log's index on its in-use byte,
    // which no other close drops. Asked for once the engine has the log and
    // its index open (so that the engine, the index's first user, still
    // builds a stale one anew), and let go just before the engine's last
    // close, which must lock those bytes alone itself: these locks stand in
    // the way of this process's own as well. The first time, the hold also
    // marks the index as a copy of the program's (logKeptByAnotherCopy),
    // until the hold ends. Changes nothing where the file system takes no
    // such locks.
    void keepEngineLocks(bool keep);

    // Whether the file system of the held file refused the hold's own locks
    // (the locks of an open file, which no other close drops): nothing but
    // the engine's own locks then keeps other programs off the log, and the
    // close of any handle of this process on the file drops those. The lock
    // file still keeps other copies of the program off the file.
    bool ownLocksRefused() const { return ownLocksRefused_; }

    // The engine's record, in the log's index, of its moves of the log into
    // the file, as far as a judge of the file's writers needs it.
    struct MovesRecord {
        bool known = false;
        quint32 logEnd = 0;     // the last save's frame in the log
        quint32 commits = 0;    // counts the saves written into the log
        quint32 salt = 0;       // counts the log's fresh beginnings (one more each)
        quint32 salt2 = 0;      // ... new at each
        quint32 movedIn = 0;    // how far the log is moved into the file
        quint32 setOutTo = 0;   // how far a move last set out to
        // Whether a connection working through the engine may have written
        // the file between `before` (as it stood) and this record: it moved
        // a part of the log in meanwhile. A log begun afresh once, from one
        // that lay in the file whole, by the one save since or by no save,
        // with nothing moved in since, says no.
        bool movedSince(const MovesRecord& before) const;
    };
    // How the held file stands now, read through the hold's own handles (no
    // handle is opened or closed, which would drop the engine's locks),
    // cheap enough for every save: when its bytes last changed and its size,
    // the engine's own record, in the log's index, of the moves of the log
    // into the file, and how many writes other programs made to the file
    // (the kernel's notices of them, each one read before this look
    // returns). A connection (of this program or another, working through
    // the engine) changes that record before it writes a page of the log
    // into the file, and again once it has; nothing else of the engine
    // writes the file of a log kept beside it. So a write of another program
    // while that record did not change went past the engine (a file copied
    // over the company file in place, bytes written into it), whatever the
    // file's size and times say; and bytes that changed while that record
    // did not, where no notices are had, tell the same.
    struct FileLook {
        qint64 size = -1;
        qint64 modified = 0;  // when its bytes last changed, in nanoseconds
        QByteArray moves;     // the record; empty where the index is not known
        bool moving = false;  // another connection is moving the log into the file this moment
        // The record read before the notices were, and after: a move whose
        // writes the notices counted began after the first and is seen in
        // the second (or is still under way: `moving`).
        MovesRecord before, record;
        // Writes to the file the kernel told of that were not this
        // process's (nor, where it cannot tell the writer, made within this
        // process's own work: ownWork); `noticed`: it tells of writes.
        quint64 othersWrote = 0;
        bool noticed = false;
        bool writersNamed = false; // ... naming the process of each
        bool sameBytes(const FileLook& o) const { return size == o.size && modified == o.modified; }
    };
    FileLook look() const;
    // Around this process's own writes to the file (the engine moving its
    // log in): where the kernel's notices do not name the writer, those
    // written meanwhile are taken for this process's. The notices before
    // are read first, and those of its writes at the end. How many writes
    // of other programs were told so far.
    quint64 ownWork(bool begins) const;
    // `count` bytes at `offset` of the held file, read through the hold's own
    // handle: fewer past its end, none where it cannot be read.
    QByteArray readHeld(qint64 offset, int count) const;
    // Whether the held file's first bytes still say it is a database (read
    // as readHeld does). False once another program has written something
    // else over it (a PDF, a backup image of another kind); true where it
    // cannot be told.
    bool fileIsADatabase() const;

    // The engine's log of the held file and the log's index, as the engine
    // opened them beside the name the file was opened under: known by the
    // files themselves from the first keepEngineLocks(true) on, whatever
    // names they go by later (a log or index of another copy of the company
    // may be put under those names meanwhile). No lock is taken through the
    // log's (the engine locks no log); the index's are those above and
    // removeSpentLog's.
    // A handle on the engine's log, to read it from the start (-1 when it is
    // not known); it stays the hold's.
    int engineLog() const { return logFd_; }
    // The engine's log's size now, the engine's own file whatever its name;
    // -1 when it is not known.
    qint64 engineLogSize() const;
    // Removes the name `path` when it names the engine's log or its index
    // itself (device and inode), never another file put under that name: the
    // name is first moved to a private one beside it, compared there, and
    // what is not the engine's is put back; no moment lies between the
    // comparison and the removal. True when nothing of the engine's is left
    // under it.
    bool removeEngineFile(const QString& path) const;
    // After the engine's last close on the file (keepEngineLocks(false)
    // before it): removes the engine's log and its index beside the name the
    // file was opened under, by the rule the engine keeps when it deletes a
    // log at its close. The hold first locks the file's lock bytes and the
    // index's in-use byte alone (locks of its own opens); only when it gets
    // both (no other connection, of another program or of this one, uses the
    // file or the index, and none can begin to until they go) is the log
    // looked at, and removed when it holds no page or when `spent` (every
    // save of it is in whole books elsewhere); the locks go after. Where the
    // file system takes no such locks, the log and index stay (an empty log
    // is read as none). True when they are gone.
    bool removeSpentLog(bool spent);
    // Tests: called by removeSpentLog once it holds both locks and has found
    // the log spent, just before it removes it (nullptr: none).
    static void setSpentLogHookForTests(std::function<void()> hook);
    // Tests: called by removeEngineFile once it has moved a name aside under
    // its private name, before it compares and removes it (nullptr: none).
    static void setRemovalHookForTests(std::function<void(const QString& aside)> hook);
    // What a removal (removeEngineFile) cut short by a crash left beside the
    // file of `place`: its log or index under the private name it was moved
    // to, which no engine opens.
    static QStringList removalsLeftBeside(const CompanyFilePlace& place);

private:
    struct Watch;
    void takeLockFile(const QString& companyName);
    void releaseLockFile();

    QString path_;    // the lock file
    int fd_ = -1;     // the lock file, advisory-locked while held
    int fileFd_ = -1; // the company file itself, its holder's byte locked while held
    int indexFd_ = -1; // the engine's index of the log, from the first keepEngineLocks(true) on
    int logFd_ = -1;   // the engine's log, from the first keepEngineLocks(true) on
    bool engineLocksKept_ = false;
    bool ownLocksRefused_ = false;
    QByteArray fileId_;
    CompanyFilePlace engineNames_; // where the engine keeps the file's log, noted as open here
    std::unique_ptr<Watch> watch_;
};

} // namespace korvana
