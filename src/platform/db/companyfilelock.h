#pragma once
// The mark a company file carries while a copy of the program has it open on
// its shared connection: a hidden lock file beside it (".<name>.lock"). It
// names the copy that wrote it (process id, program, host, boot and the
// moment the process started), and that copy keeps an advisory lock on it for
// as long as it holds the company. A mark left behind by a copy that is gone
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

class CompanyFileLock {
public:
    // Takes the lock of `companyPath`. Throws CompanyInUseError ("'<name>' is
    // open in another Korvana window.") when another running copy holds it.
    // In a folder where no lock file can be made (read-only) the company goes
    // unmarked: the opening itself says what is wrong with the folder.
    explicit CompanyFileLock(const QString& companyPath);
    ~CompanyFileLock();
    CompanyFileLock(const CompanyFileLock&) = delete;
    CompanyFileLock& operator=(const CompanyFileLock&) = delete;
    // Throws CompanyInUseError when another running copy has `companyPath` open.
    static void refuseIfOpenElsewhere(const QString& companyPath);
    // Whether another running copy has `companyPath` open; a lock this
    // process holds does not count. Changes nothing.
    static bool isHeldByAnotherCopy(const QString& companyPath);
    // The lock file of `companyPath`.
    static QString lockPathOf(const QString& companyPath);

private:
    QString path_;
    int fd_ = -1; // the lock file, advisory-locked while held
};

} // namespace korvana
