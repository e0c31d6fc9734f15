#include "companyfilelock.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana {

namespace {

CompanyInUseError inUse(const QString& companyPath)
{
    return CompanyInUseError(QStringLiteral("'%1' is open in another Korvana window.").arg(QFileInfo(companyPath).fileName()));
}

// The executable's file name of a running process, as earlier copies of the
// program wrote it into their lock files.
QString programOf(qint64 pid)
{
    QByteArray exe = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)));
    static const QByteArray deleted(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    return QFileInfo(QFile::decodeName(exe)).fileName();
}

QByteArray readAll(int fd)
{
    QByteArray all;
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && all.size() < 4096;)
        all.append(buf, n);
    return all;
}

enum class Mark { Held, Gone };

// The lock files this process holds.
QSet<QString>& heldHere()
{
    static QSet<QString> held;
    return held;
}

// Looks at the lock file at `path`: Held while a running copy may hold it;
// otherwise it is stale, and is removed when `remove` (Gone: look again).
Mark judge(const QByteArray& path, bool remove)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Mark::Gone : Mark::Held; // unreadable: nothing can be told of it
    // The copy holding a company keeps its lock file locked: a file locked
    // here belongs to a running process, whatever it says.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Mark::Held;
    }
    // Another copy may have replaced a stale file meanwhile: then it is
    // that one's to judge.
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        return Mark::Gone;
    }
    const bool running = LockOwner::fromText(readAll(fd)).mayBeRunning();
    if (running || !remove) {
        ::close(fd);
        return running ? Mark::Held : Mark::Gone;
    }
    ::unlink(path.constData()); // still locked by us: no one else judges it meanwhile
    ::close(fd);
    return Mark::Gone;
}

} // namespace

// ------------------------------------------------------------ the owner

qint64 LockOwner::startTimeOf(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and brackets, so
    // the fields are counted from its last ')'. The start time is field 22.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 20 || fields[0] == "Z") // a process that has ended but not been waited for
        return -1;
    bool ok = false;
    const qint64 ticks = fields[19].toLongLong(&ok);
    return ok ? ticks : -1;
}

LockOwner LockOwner::thisProcess()
{
    LockOwner o;
    o.pid = ::getpid();
    o.program = programOf(o.pid);
    o.host = QSysInfo::machineHostName();
    o.machineId = QSysInfo::machineUniqueId();
    o.bootId = QSysInfo::bootUniqueId();
    o.startTime = startTimeOf(o.pid);
    return o;
}

QByteArray LockOwner::text() const
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId + '\n' + bootId +
           '\n' + QByteArray::number(startTime) + '\n';
}

LockOwner LockOwner::fromText(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    LockOwner o;
    o.pid = lines.value(0).trimmed().toLongLong();
    o.program = QString::fromUtf8(lines.value(1));
    o.host = QString::fromUtf8(lines.value(2));
    o.machineId = lines.value(3);
    o.bootId = lines.value(4);
    bool ok = false;
    const qint64 t = lines.value(5).trimmed().toLongLong(&ok);
    o.startTime = ok ? t : -1;
    return o;
}

bool LockOwner::mayBeRunning() const
{
    const LockOwner me = thisProcess();
    // A copy on another machine sharing the folder cannot be asked.
    if ((!host.isEmpty() && host != me.host) || (!machineId.isEmpty() && machineId != me.machineId))
        return true;
    // The machine restarted since: every process of that boot is gone.
    if (!bootId.isEmpty() && bootId != me.bootId)
        return false;
    const qint64 started = startTimeOf(pid);
    if (started < 0)
        return false;
    // The same id and start time on one boot are one process; an id that
    // was given to another process since (this very one too) is not it.
    if (startTime >= 0)
        return started == startTime;
    // An earlier copy's mark names no start time: the process must at
    // least be the same program.
    return program.isEmpty() || programOf(pid) == program;
}

// ------------------------------------------------------------ the lock

QString CompanyFileLock::lockPathOf(const QString& companyPath)
{
    const QFileInfo fi(companyPath);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lock");
}

CompanyFileLock::CompanyFileLock(const QString& companyPath) : path_(lockPathOf(companyPath))
{
    const QByteArray path = QFile::encodeName(path_);
    const QByteArray mine = LockOwner::thisProcess().text();
    // A few rounds: a stale mark removed here may be taken by another copy
    // opening the same company at the same moment.
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Locked before it says whose it is: a copy looking at it meanwhile finds it held.
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (::write(fd, mine.constData(), size_t(mine.size())) == ssize_t(mine.size())) {
                fd_ = fd;
                heldHere().insert(path_);
                return;
            }
            ::unlink(path.constData());
            ::close(fd);
            return; // a full disk: the opening says what is wrong
        }
        if (errno != EEXIST) {
            // No lock file can be made here (a read-only folder): a running
            // copy's mark still keeps the company, else it goes unmarked.
            if (judge(path, false) == Mark::Held)
                throw inUse(companyPath);
            return;
        }
        if (judge(path, true) == Mark::Held)
            throw inUse(companyPath);
    }
    throw inUse(companyPath);
}

CompanyFileLock::~CompanyFileLock()
{
    if (fd_ < 0)
        return;
    heldHere().remove(path_);
    const QByteArray path = QFile::encodeName(path_);
    struct stat held {}, named {};
    if (::fstat(fd_, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
        ::unlink(path.constData());
    ::close(fd_);
}

void CompanyFileLock::refuseIfOpenElsewhere(const QString& companyPath)
{
    const CompanyFileLock probe(companyPath);
}

bool CompanyFileLock::isHeldByAnotherCopy(const QString& companyPath)
{
    const QString path = lockPathOf(companyPath);
    return !heldHere().contains(path) && judge(QFile::encodeName(path), false) == Mark::Held;
}

} // namespace korvana
