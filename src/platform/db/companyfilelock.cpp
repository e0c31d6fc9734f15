#include "companyfilelock.h"

#include <QDir>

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

// The files this process holds, by their identity on disk.
QSet<QByteArray>& filesHeldHere()
{
    static QSet<QByteArray> held;
    return held;
}

// The byte of a company file its holder keeps locked: far past the bytes the
// engine locks (at one gigabyte) and past any file's end, so that it never
// stands in the engine's way nor the engine in its. The lock is one of the
// open file itself ("open file description"), not of the process: closing
// another handle on the file does not drop it, and a second handle of the same
// process is refused as any other copy is.
constexpr off_t kHolderByte = off_t(1) << 62;

// The file `path` reaches, as device and inode; empty when it is not there.
QByteArray fileIdOf(const QString& path, nlink_t* links = nullptr)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (links)
        *links = st.st_nlink;
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino));
}

struct flock holderByte(short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHolderByte;
    fl.l_len = 1;
    return fl;
}

// Whether another open of the file (another copy of the program) keeps the
// holder's byte locked. Opens a handle of its own on the file: only for a
// file this process has not opened in the engine, whose locks closing the
// handle would drop.
bool holderByteTaken(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct flock fl = holderByte(F_WRLCK);
    const bool taken = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return taken;
}

// Looks at the lock file at `path`: Held while a running copy may hold it;
// otherwise it is stale, and is removed when `remove` (Gone: look again),
// what it said being kept in `removed`.
Mark judge(const QByteArray& path, bool remove, LockOwner* removed = nullptr)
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
    const LockOwner owner = LockOwner::fromText(readAll(fd));
    const bool running = owner.mayBeRunning();
    if (running || !remove) {
        ::close(fd);
        return running ? Mark::Held : Mark::Gone;
    }
    if (removed)
        *removed = owner;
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
    QByteArray t = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId + '\n' +
                   bootId + '\n' + QByteArray::number(startTime) + '\n';
    if (!fileState.isEmpty())
        t += fileState + '\n';
    return t;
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
    o.fileState = lines.value(6).trimmed();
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

QString fileReachedBy(const QString& path)
{
    const QFileInfo fi(path);
    const QString file = fi.canonicalFilePath();
    return file.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : file;
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QByteArray idA = fileIdOf(a), idB = fileIdOf(b);
    if (!idA.isEmpty() || !idB.isEmpty())
        return idA == idB;
    return fileReachedBy(a) == fileReachedBy(b);
}

QString CompanyFileLock::lockPathOf(const QString& companyPath)
{
    // Beside the file the name reaches: every name of one file finds one lock file.
    const QFileInfo fi(fileReachedBy(companyPath));
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lock");
}

CompanyFileLock::CompanyFileLock(const QString& companyPath) : path_(lockPathOf(companyPath))
{
    nlink_t links = 1;
    fileId_ = fileIdOf(companyPath, &links);
    if (!fileId_.isEmpty()) {
        // The engine names a file's log after the name it reached the file
        // by, links followed; a hard link is a second name of its own, under
        // which a second log would be kept, and the saves of one never seen
        // through the other.
        if (links > 1)
            throw DbError(QStringLiteral("'%1' is not opened for work: the same company file has another name on disk "
                                         "(a hard link), and saves made under one name would be lost under the "
                                         "other. Copy the file to a name of its own, or remove its other name, "
                                         "and open it again.")
                              .arg(QFileInfo(companyPath).fileName()));
        // Held here already, by this or another name: a second handle of
        // this process on the file, closed, would drop the engine's locks.
        if (filesHeldHere().contains(fileId_))
            throw inUse(companyPath);
    }
    takeLockFile(companyPath);
    if (fileId_.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(companyPath).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return; // a file that may not be written: the opening refuses it
    struct flock fl = holderByte(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EAGAIN || why == EACCES) {
            releaseLockFile();
            throw inUse(companyPath);
        }
        return; // a file system without such locks: the lock file alone marks it
    }
    fileFd_ = fd;
    filesHeldHere().insert(fileId_);
}

void CompanyFileLock::takeLockFile(const QString& companyPath)
{
    const QByteArray path = QFile::encodeName(path_);
    const LockOwner me = LockOwner::thisProcess();
    const QByteArray mine = me.text();
    // A few rounds: a stale mark removed here may be taken by another copy
    // opening the same company at the same moment.
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Locked before it says whose it is: a copy looking at it meanwhile finds it held.
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (::write(fd, mine.constData(), size_t(mine.size())) == ssize_t(mine.size())) {
                fd_ = fd;
                me_ = me;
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
        LockOwner stale;
        if (judge(path, true, &stale) == Mark::Held)
            throw inUse(companyPath);
        if (!stale.fileState.isEmpty())
            leftBehind_ = stale.fileState;
    }
    throw inUse(companyPath);
}

void CompanyFileLock::noteFileState(const QByteArray& state, bool mustLast)
{
    if (fd_ < 0)
        return;
    me_.fileState = state;
    const QByteArray text = me_.text();
    // Rewritten in place: the file stays locked, so no other copy reads it
    // meanwhile. Only the mark that the file is being written is waited onto
    // the disk: an opening that waited for its state as well took twice the
    // time of a bare one.
    if (::pwrite(fd_, text.constData(), size_t(text.size()), 0) == ssize_t(text.size()))
        ::ftruncate(fd_, text.size());
    if (mustLast)
        ::fdatasync(fd_);
}

CompanyFileLock::~CompanyFileLock()
{
    if (fileFd_ >= 0) {
        // Closed once the engine has let the file go (see the header).
        ::close(fileFd_);
        filesHeldHere().remove(fileId_);
    }
    releaseLockFile();
}

void CompanyFileLock::releaseLockFile()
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
    fd_ = -1;
}

void CompanyFileLock::refuseIfOpenElsewhere(const QString& companyPath)
{
    if (isHeldByAnotherCopy(companyPath))
        throw inUse(companyPath);
}

bool CompanyFileLock::isHeldHere(const QString& companyPath)
{
    if (heldHere().contains(lockPathOf(companyPath)))
        return true;
    const QByteArray id = fileIdOf(companyPath);
    return !id.isEmpty() && filesHeldHere().contains(id);
}

bool CompanyFileLock::isHeldByAnotherCopy(const QString& companyPath)
{
    const QString path = lockPathOf(companyPath);
    if (heldHere().contains(path))
        return false;
    if (judge(QFile::encodeName(path), false) == Mark::Held)
        return true;
    const QByteArray id = fileIdOf(companyPath);
    return !id.isEmpty() && !filesHeldHere().contains(id) && holderByteTaken(companyPath);
}

} // namespace korvana
