#pragma once
// The mark a company file carries while a copy of the program has it open on
// its shared connection. A company file may be reached by several names (a
// link to it, a linked folder, a hard link, a dotted path), and one file must
// have one holder, so the mark is the file's, not the name's: a byte of the
// file itself that the holder keeps locked, and a hidden lock file beside the
// file the name reaches (".<name>.lock"), for copies on other machines and
// earlier copies of the program. The lock file names the copy that wrote it
// (process id, program, host, boot and the moment the process started), and
// that copy keeps an advisory lock on it for as long as it holds the company. A mark left behind by a copy that is gone
// (killed, or the machine restarted since) is stale and taken over; a process
// id that now belongs to another process, even another copy of the program
// or the opening copy itself, does not keep a stale mark alive.
#include "connection.h"

#include <QByteArray>
#include <QString>

namespace korvana {

// A company file open in another running copy of the program.
class CompanyInUseError : public DbError {
public:
    using DbError::DbError;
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
    // The company file as that copy last left it (see CompanyFileLock::noteFileState).
    QByteArray fileState;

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
};

// The file the name `path` reaches, links followed, as an absolute path (the
// name made absolute when nothing is there): the engine names a file's log
// after it, and a file has one lock file whatever name reached it.
QString fileReachedBy(const QString& path);

// Whether two names reach one file (links followed, hard links included);
// for names of files that are not there, whether they name the same place.
bool isSameFile(const QString& a, const QString& b);

class CompanyFileLock {
public:
    // Takes the lock of `companyPath` for work on it. Throws CompanyInUseError
    // ("'<name>' is open in another Korvana window.") when another running
    // copy holds the file, by whatever name it reached it (a link, a hard
    // link, another folder's name for it); DbError when the file has more
    // than one name on disk, under each of which the engine would keep a log
    // of its own. In a folder where no lock file can be made (read-only) the
    // company goes unmarked: the opening itself says what is wrong with it.
    explicit CompanyFileLock(const QString& companyPath);
    ~CompanyFileLock();
    CompanyFileLock(const CompanyFileLock&) = delete;
    CompanyFileLock& operator=(const CompanyFileLock&) = delete;
    // Throws CompanyInUseError when another running copy has `companyPath` open.
    static void refuseIfOpenElsewhere(const QString& companyPath);
    // Whether another running copy has the file `companyPath` reaches open,
    // by any name; a lock this process holds does not count. Changes nothing.
    static bool isHeldByAnotherCopy(const QString& companyPath);
    // Whether this process holds the file `companyPath` reaches, by any name.
    static bool isHeldHere(const QString& companyPath);
    // The lock file of `companyPath`: beside the file its name reaches.
    static QString lockPathOf(const QString& companyPath);

    // Keeps in the lock file what the holder knows of the company file as it
    // last left it (Connection::fileStateText): a copy killed while holding
    // it leaves that behind, and the next opening tells by it whether the
    // log found beside the file was written against the file as it lies.
    // `mustLast`: on the disk before this returns.
    void noteFileState(const QByteArray& state, bool mustLast);
    // What a killed holder's lock file, taken over here, said of the file;
    // empty when none was left.
    const QByteArray& leftBehind() const { return leftBehind_; }

private:
    void takeLockFile(const QString& companyPath);
    void releaseLockFile();

    QString path_;
    LockOwner me_; // what the lock file says
    QByteArray leftBehind_;
    int fd_ = -1;     // the lock file, advisory-locked while held
    int fileFd_ = -1; // the company file itself, its holder's byte locked while held
    QByteArray fileId_;
};

} // namespace korvana
