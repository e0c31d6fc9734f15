#include "companyfilelock.h"

#include "databasecopy.h"
#include "openfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QHash>
#include <QDateTime>
#include <QObject>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

namespace korvana {

namespace {

QByteArray readAll(int fd);

// The refusal of a company file a running copy holds. A lock file beside it
// that names another machine is told as that machine's, with the file to
// remove once that machine no longer has the company open: from here it
// cannot be asked whether it still does.
CompanyInUseError inUse(const QString& companyPath)
{
    const QString name = QFileInfo(companyPath).fileName();
    const QString lockFile = placeOf(companyPath).lockFile();
    LockOwner owner;
    if (const int fd = openForLook(lockFile, O_RDONLY); fd >= 0) {
        owner = LockOwner::fromText(readAll(fd));
        ::close(fd);
    }
    if (owner.onAnotherMachine())
        return CompanyInUseError(
            QStringLiteral("'%1' is open in Korvana on another machine, \"%2\". Once that machine no longer has it "
                           "open (Korvana ended there without closing it, or the machine was switched off), remove "
                           "the hidden file \"%3\" and open the company again.")
                .arg(name, owner.host, QDir::toNativeSeparators(lockFile)),
            true);
    return CompanyInUseError(QStringLiteral("'%1' is open in another Korvana window.").arg(name));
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

// Held: a running copy may hold it; Gone: no copy does (or there is none);
// Stuck: stale, but it cannot be removed; Here: the name reaches a file this
// process has open, which is not looked into (the look's close would drop
// its locks), and which marks no other copy's hold.
enum class Mark { Held, Gone, Stuck, Here };

// The lock files this process holds.
// Kept for the whole run, past the end of main(): a company still held by an
// object ended with the program's statics lets go of it there.
QSet<QString>& heldHere()
{
    static auto* held = new QSet<QString>;
    return *held;
}

// The files this process holds, by their identity on disk.
QSet<QByteArray>& filesHeldHere()
{
    static auto* held = new QSet<QByteArray>;
    return *held;
}


// The byte of a company file its holder keeps locked: far past the bytes the
// engine locks (at one gigabyte) and past any file's end, so that it never
// stands in the engine's way nor the engine in its. The lock is one of the
// open file itself ("open file description"), not of the process: closing
// another handle on the file does not drop it, and a second handle of the same
// process is refused as any other copy is.
constexpr off_t kHolderByte = off_t(1) << 62;

// The names beside which this process's engine connections keep a log's
// index open, with the file that lay there when they opened it. Kept past
// the end of main(): connections ended with the program's statics find it.
struct OpenHere {
    int connections = 0;
    QByteArray file;
};
QHash<QString, OpenHere>& logIndexesOpenHere()
{
    static auto* open = new QHash<QString, OpenHere>;
    return *open;
}

struct flock lockOf(short type, off_t start, off_t length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fl;
}

struct flock holderByte(short type) { return lockOf(type, kHolderByte, 1); }

// The bytes of a database file the engine locks (its unix file layer): one at
// a gigabyte that a connection locks alone before it locks the file alone,
// one it locks to write in the rollback journal's mode, and the range every
// reader shares. A connection moves the log into the file and deletes it at
// its close only once it has locked them all alone.
constexpr off_t kEngineLockBytesStart = 0x40000000;
constexpr off_t kEngineLockBytesLength = 1 + 1 + 510;
// The byte of the log's index that every connection using it keeps read
// locked (the engine's "dead man switch"): a connection that finds it
// unlocked takes the index for unused and builds it anew.
constexpr off_t kIndexInUseByte = 128;
// The byte of the log's index a connection locks alone while it moves the
// log into the file (the engine's checkpoint lock).
constexpr off_t kIndexCheckpointByte = 121;

// The byte of the log's index a hold marks while it keeps the engine's log
// (keepEngineLocks), far past anything the engine locks: another copy of the
// program works with that log. No other program locks it.
constexpr off_t kIndexMarkByte = kHolderByte;

// Whether a lock of another owner than the open `fd` (another program, or
// this process's own process-wide locks) stands on `length` bytes from
// `start` of its file. Asked through that open, so that no handle of this
// process on the file is opened or closed.
bool lockedByOthers(int fd, off_t start, off_t length)
{
    struct flock fl = lockOf(F_WRLCK, start, length);
    if (::fcntl(fd, F_OFD_GETLK, &fl) == 0)
        return fl.l_type != F_UNLCK;
    // A file system without locks of an open: the process's own are not seen.
    fl = lockOf(F_WRLCK, start, length);
    return ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// Who else uses the log's index of `place`: any other process's connection
// (a lock on its in-use byte), and a copy of the program's hold (its mark).
// Looked at through a handle of its own, opened and closed, never on a file
// this process has open (`here`: the index beside the name is one, by
// another name or a hard link), whose locks closing the handle would drop.
struct IndexUse {
    bool used = false;
    bool kept = false;
    bool here = false;
};
IndexUse indexUseElsewhere(const CompanyFilePlace& place)
{
    const int fd = openForLook(place.logIndex(), O_RDONLY);
    if (fd < 0)
        return {false, false, errno == EBUSY};
    // Asked for the process: its own process-wide locks are not seen.
    const auto locked = [fd](off_t byte) {
        struct flock fl = lockOf(F_WRLCK, byte, 1);
        return ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    };
    const IndexUse use{locked(kIndexInUseByte), locked(kIndexMarkByte)};
    ::close(fd);
    return use;
}

std::function<void()>& spentLogHook()
{
    static auto* hook = new std::function<void()>;
    return *hook;
}

std::function<void(const QString&)>& removalHook()
{
    static auto* hook = new std::function<void(const QString&)>;
    return *hook;
}

// The private name removeEngineFile moves a name of the engine's to first.
const char* const kRemovingSuffix = ".removing-";

// Sets the lock `fl` of the open file description `fd`, tried again for a
// moment while another program's engine has it in its way (as it has for
// the moment it tries to lock the file alone and fails).
bool setOwnLock(int fd, struct flock fl)
{
    for (int tries = 0; tries < 200; ++tries) {
        struct flock attempt = fl;
        if (::fcntl(fd, F_OFD_SETLK, &attempt) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return false;
        ::usleep(1000);
    }
    return false;
}

// Whether another open of the file (another copy of the program) keeps the
// holder's byte locked: that byte alone, as a hold locks it. A lock over
// more (another program's on the whole file, a report kept open) is no hold:
// no hold can stand beside it. Looked at through a handle of its own, never
// on a file this process has open, whose locks closing the handle would drop.
bool holderByteTaken(const QString& path)
{
    const int fd = openForLook(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct flock fl = holderByte(F_WRLCK);
    const bool taken = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_start == kHolderByte && fl.l_len == 1;
    ::close(fd);
    return taken;
}

// Looks at the lock file at `path`: Held while a running copy may hold it;
// otherwise it is stale, and is removed when `remove` (Gone: look again).
// Stuck: stale, but the folder does not let it be removed.
Mark judge(const QByteArray& path, bool remove)
{
    const int fd = openForLook(QFile::decodeName(path), O_RDONLY);
    if (fd < 0) // unreadable: nothing can be told of it
        return errno == ENOENT ? Mark::Gone : errno == EBUSY ? Mark::Here : Mark::Held;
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
    // Still locked by us: no one else judges it meanwhile.
    const bool removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
    ::close(fd);
    return removed ? Mark::Gone : Mark::Stuck;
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
    // The program, machine, boot and start time of this process stay what
    // they were while it runs: /proc is read for them once, not at every
    // opening. The host's name is asked each time (it may be renamed).
    const auto read = [] {
        LockOwner o;
        o.pid = ::getpid();
        o.program = programOf(o.pid);
        o.machineId = QSysInfo::machineUniqueId();
        o.bootId = QSysInfo::bootUniqueId();
        o.startTime = startTimeOf(o.pid);
        return o;
    };
    static const LockOwner known = read();
    LockOwner o = known.pid == ::getpid() ? known : read();
    o.host = QSysInfo::machineHostName();
    return o;
}

QByteArray LockOwner::text() const
{
    QByteArray t = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId + '\n' +
                   bootId + '\n' + QByteArray::number(startTime) + '\n';
    return t;
}

LockOwner LockOwner::fromText(const QByteArray& text)
{
    // Only whole lines count: the last one of a file cut short is not.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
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

bool LockOwner::onAnotherMachine() const
{
    if (pid <= 0 || host.isEmpty())
        return false;
    const LockOwner me = thisProcess();
    return host != me.host || (!machineId.isEmpty() && machineId != me.machineId);
}

bool LockOwner::mayBeRunning() const
{
    // A lock file cut short or never finished (a full disk, a power cut)
    // names no copy: nothing in it can keep a company.
    if (pid <= 0 || host.isEmpty())
        return false;
    // A copy on another machine sharing the folder cannot be asked.
    if (onAnotherMachine())
        return true;
    const LockOwner me = thisProcess();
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

namespace {

// Whether the folder a company file lies in can take the files the engine
// and the hold make beside it; the reason when it cannot.
QString folderRefusal(const CompanyFilePlace& place)
{
    const QByteArray folder = QFile::encodeName(place.folder());
    if (::access(folder.constData(), W_OK) == 0)
        return {};
    const int why = errno;
    if (why != EROFS && why != EACCES && why != EPERM)
        return {};
    return QStringLiteral("'%1' cannot be opened for work: its folder \"%2\" cannot be written (%3). Copy the company "
                          "file to a folder that can be written and open it there.")
        .arg(QFileInfo(place.named).fileName(), place.folder(),
             why == EROFS  ? QStringLiteral("it is on read-only media")
             : why == EPERM ? QStringLiteral("it was made unchangeable")
                            : QStringLiteral("it is read-only"));
}

} // namespace

// ------------------------------------------------------------ the watch

// Tells the hold's thread, through its event loop, each time the held file's
// name or links change, and as soon as another program writes to it. The
// kernel watches the file itself.
//
// Writes are counted from the kernel's notices of them, not from the file's
// times (which a coarse file system keeps to the second, and any program
// puts back): where the kernel names the writing process (fanotify, with
// this process as the only one named to an unprivileged listener), every
// write of another is counted, whenever it comes; elsewhere (inotify) every
// write outside this process's own work on the file. The notices are read
// by whichever thread asks first, the watch's or a look's, so that a look
// counts every write made before it.
struct CompanyFileLock::Watch {
    int inotify = -1;
    int wake = -1;
    int writes = -1;       // the kernel's notices of writes to the file
    bool namesWriter = false;
    std::thread thread;
    std::unique_ptr<QObject> context; // where the hold is told, on its thread

    mutable std::mutex reading; // the notices are read by one thread at a time
    mutable int ownWork = 0;    // (guarded by `reading`)
    mutable std::atomic<quint64> others{0};
    std::atomic<bool> telling{false}; // a notice of another's write is on its way to the hold

    Watch(int fileFd, const QString& file, std::function<void()> changed)
    {
        watchWrites(fileFd);
        if (!QCoreApplication::instance())
            return; // no event loop to be told through
        context = std::make_unique<QObject>();
        if (!changed)
            return;
        inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        wake = ::eventfd(0, EFD_CLOEXEC);
        if (inotify < 0 || wake < 0 ||
            ::inotify_add_watch(inotify, QFile::encodeName(file).constData(),
                                IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB | IN_CLOSE_WRITE) < 0)
            return;
        QObject* const ctx = context.get();
        const int in = inotify, stop = wake;
        thread = std::thread([this, in, stop, ctx, changed = std::move(changed)] {
            pollfd fds[3] = {{in, POLLIN, 0}, {stop, POLLIN, 0}, {writes, short(writes >= 0 ? POLLIN : 0), 0}};
            for (;;) {
                if (::poll(fds, writes >= 0 ? 3 : 2, -1) < 0 && errno != EINTR)
                    return;
                if (fds[1].revents)
                    return;
                if (fds[0].revents) {
                    char events[4096];
                    while (::read(in, events, sizeof events) > 0) {
                    }
                    QMetaObject::invokeMethod(ctx, changed, Qt::QueuedConnection);
                }
                // Told once until the hold has looked: a copy writes in
                // many pieces.
                if (writes >= 0 && fds[2].revents && readWrites() && !telling.exchange(true))
                    QMetaObject::invokeMethod(
                        ctx,
                        [this, changed] {
                            telling = false;
                            changed();
                        },
                        Qt::QueuedConnection);
            }
        });
    }
    ~Watch()
    {
        if (thread.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
            thread.join();
        }
        for (const int fd : {inotify, wake, writes})
            if (fd >= 0)
                ::close(fd);
    }

    // Asks the kernel to tell of every write to the file open as `fileFd`:
    // naming the writer where it will, else not.
    void watchWrites(int fileFd)
    {
        if (fileFd < 0)
            return;
        writes = ::fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_NONBLOCK | FAN_REPORT_FID, O_RDONLY);
        if (writes >= 0 && ::fanotify_mark(writes, FAN_MARK_ADD, FAN_MODIFY, fileFd, nullptr) == 0) {
            namesWriter = true;
            return;
        }
        if (writes >= 0)
            ::close(writes);
        writes = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (writes < 0)
            return;
        const QString self = QStringLiteral("/proc/self/fd/%1").arg(fileFd);
        if (::inotify_add_watch(writes, QFile::encodeName(self).constData(), IN_MODIFY) < 0) {
            ::close(writes);
            writes = -1;
        }
    }

    // Reads the notices the kernel holds; whether another's write was among
    // them.
    bool readWrites() const
    {
        if (writes < 0)
            return false;
        const std::lock_guard<std::mutex> one(reading);
        const quint64 before = others;
        alignas(8) char buf[8192];
        const pid_t me = ::getpid();
        for (;;) {
            ssize_t n = ::read(writes, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (namesWriter) {
                for (auto* m = reinterpret_cast<const fanotify_event_metadata*>(buf); FAN_EVENT_OK(m, n);
                     m = FAN_EVENT_NEXT(m, n)) {
                    if (m->fd >= 0)
                        ::close(m->fd);
                    if ((m->mask & FAN_MODIFY) && m->pid != me)
                        ++others;
                }
            } else {
                for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                    if ((e->mask & IN_MODIFY) && ownWork == 0)
                        ++others;
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
        }
        return others != before;
    }
};

// ------------------------------------------------------------ the hold

CompanyFileLock::CompanyFileLock(const CompanyFilePlace& place, std::function<void()> fileChanged)
    : path_(place.lockFile()), fileId_(place.id)
{
    if (!fileId_.isEmpty()) {
        // The engine names a file's log after the name it reached the file
        // by, links followed; a hard link is a second name of its own, under
        // which a second log would be kept, and the saves of one never seen
        // through the other.
        if (place.links > 1)
            throw DbError(QStringLiteral("'%1' is not opened for work: the same company file has another name on disk "
                                         "(a hard link), and saves made under one name would be lost under the "
                                         "other. Copy the file to a name of its own, or remove its other name, "
                                         "and open it again.")
                              .arg(QFileInfo(place.named).fileName()));
        // Held here already, by this or another name: a second handle of
        // this process on the file, closed, would drop the engine's locks.
        if (filesHeldHere().contains(fileId_))
            throw inUse(place.named);
    }
    // Before anything is made beside the file: a folder that takes nothing
    // says so, whatever a copy left in it.
    if (const QString refusal = folderRefusal(place); !refusal.isEmpty()) {
        if (const Mark mark = judge(QFile::encodeName(path_), false); mark == Mark::Held || mark == Mark::Here)
            throw inUse(place.named);
        throw DbError(refusal, SQLITE_READONLY_DIRECTORY);
    }
    takeLockFile(place.named);
    if (!fileId_.isEmpty()) {
        const int fd = ::open(QFile::encodeName(place.file).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) { // a file that may not be written: the opening refuses it
            struct flock fl = holderByte(F_WRLCK);
            if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
                const int why = errno;
                if (why == EAGAIN || why == EACCES) {
                    ::close(fd);
                    releaseLockFile();
                    throw inUse(place.named);
                }
                // A file system without such locks: the lock file alone
                // marks the file; the handle is kept all the same (the first
                // page is read through it before every save).
                ownLocksRefused_ = true;
            }
            fileFd_ = fd;
            filesHeldHere().insert(fileId_);
        }
    }
    // The log and index beside this name are the engine's for this file
    // unless they are another file's: one this process or another copy
    // still works with (its file moved away while it was open there), or
    // one another program keeps while no one is connected to this file (that
    // program's file left this name under it). A program connected to this
    // very file shares it with the engine safely.
    const auto refuse = [&](const QString& text) {
        if (fileFd_ >= 0) {
            ::close(std::exchange(fileFd_, -1));
            filesHeldHere().remove(fileId_);
        }
        releaseLockFile();
        throw DbError(text.arg(QFileInfo(place.named).fileName()));
    };
    const QByteArray openHere = logIndexOpenHere(place.file);
    const IndexUse elsewhere = openHere.isEmpty() ? indexUseElsewhere(place) : IndexUse{};
    if ((!openHere.isEmpty() && openHere != fileId_) || elsewhere.kept || elsewhere.here)
        refuse(QStringLiteral("'%1' cannot be opened for work now: a Korvana window still works with the log of saves "
                              "beside this name, for a company file that was moved or renamed while it was open "
                              "there. Close that company there first."));
    if (fileFd_ >= 0 && elsewhere.used && !lockedByOthers(fileFd_, kEngineLockBytesStart, kEngineLockBytesLength))
        refuse(QStringLiteral("'%1' cannot be opened for work now: another program (a database browser, a script) "
                              "works with the log of saves beside this name, for a file that no longer lies here "
                              "(it was moved, renamed or deleted while that program had it open). Close it in that "
                              "program first."));
    engineNames_ = place;
    noteLogIndexOpenHere(engineNames_, true);
    watch_ = std::make_unique<Watch>(fileFd_, place.file, std::move(fileChanged));
}

void CompanyFileLock::takeLockFile(const QString& companyName)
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
            // No lock file can be made here: a running copy's mark still
            // keeps the company, else it goes unmarked.
            if (const Mark mark = judge(path, false); mark == Mark::Held || mark == Mark::Here)
                throw inUse(companyName);
            return;
        }
        switch (judge(path, true)) {
        case Mark::Held:
        case Mark::Here: throw inUse(companyName);
        case Mark::Stuck:
            throw DbError(QStringLiteral("'%1' cannot be opened for work: a copy of Korvana that has ended left its "
                                         "lock file \"%2\" in a folder that does not let it be removed. Remove that "
                                         "file by hand, then open the company again.")
                              .arg(QFileInfo(companyName).fileName(), path_));
        case Mark::Gone: break;
        }
    }
    throw inUse(companyName);
}

CompanyFileLock::~CompanyFileLock()
{
    watch_.reset();
    if (!engineNames_.file.isEmpty())
        noteLogIndexOpenHere(engineNames_, false);
    keepEngineLocks(false);
    // Closed once the engine has let the file go (see companylog.h).
    if (indexFd_ >= 0)
        ::close(indexFd_);
    if (logFd_ >= 0)
        ::close(logFd_);
    if (fileFd_ >= 0) {
        ::close(fileFd_);
        filesHeldHere().remove(fileId_);
    }
    releaseLockFile();
}

void CompanyFileLock::keepEngineLocks(bool keep)
{
    // Opened once the engine has made the log and its index and opened
    // them, so that they are the engine's own; never closed before the
    // engine has let them go.
    // (The index for writing, as a lock that keeps others off it, taken at
    // the close, needs; nothing is written through it.)
    const auto openEngineFile = [](const QString& path, int access) {
        return ::open(QFile::encodeName(path).constData(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    };
    if (keep && logFd_ < 0 && indexFd_ < 0 && !engineNames_.file.isEmpty()) {
        logFd_ = openEngineFile(engineNames_.log(), O_RDONLY);
        indexFd_ = openEngineFile(engineNames_.logIndex(), O_RDWR);
        // Marked for as long as the hold lasts: a copy of the program works
        // with this log, wherever its file goes.
        if (indexFd_ >= 0 && !ownLocksRefused_) {
            struct flock mark = lockOf(F_RDLCK, kIndexMarkByte, 1);
            ::fcntl(indexFd_, F_OFD_SETLK, &mark);
        }
    }
    if (keep == engineLocksKept_ || fileFd_ < 0 || ownLocksRefused_)
        return;
    const short type = keep ? F_RDLCK : F_UNLCK;
    if (!setOwnLock(fileFd_, lockOf(type, kEngineLockBytesStart, kEngineLockBytesLength)) && keep)
        return; // a file system without such locks: the engine's own alone keep them
    if (indexFd_ >= 0)
        setOwnLock(indexFd_, lockOf(type, kIndexInUseByte, 1));
    engineLocksKept_ = keep;
}

qint64 CompanyFileLock::engineLogSize() const
{
    struct stat st {};
    return logFd_ >= 0 && ::fstat(logFd_, &st) == 0 ? qint64(st.st_size) : -1;
}

QByteArray CompanyFileLock::readHeld(qint64 offset, int count) const
{
    if (fileFd_ < 0 || offset < 0 || count <= 0)
        return {};
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fileFd_, bytes.data() + got, size_t(count - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool CompanyFileLock::fileIsADatabase() const
{
    if (fileFd_ < 0)
        return true;
    const QByteArray first = readHeld(0, 16);
    if (first.isEmpty()) { // empty, or not read: nothing is told of it then
        struct stat st {};
        return ::fstat(fileFd_, &st) != 0 || st.st_size > 0;
    }
    return startsAsDatabase(first);
}

namespace {

// The engine's index of the log begins with its header, twice, then what it
// records of its moves of the log into the file (all in the machine's own
// byte order but the salts, kept as the log's header has them): how many
// saves were written into the log (at 8, one more at each), the last save's
// frame (at 16), the log's salts (at 32; new each time the log begins afresh,
// the first one more than before), how far it has moved the log in (at 96)
// and how far a move last set out to (at 128).
constexpr int kIndexHeadLength = 136;

CompanyFileLock::MovesRecord recordOf(const char* head)
{
    const auto native = [head](int at) {
        quint32 v = 0;
        std::memcpy(&v, head + at, sizeof v);
        return v;
    };
    const auto big = [head](int at) {
        const auto* b = reinterpret_cast<const unsigned char*>(head + at);
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    };
    CompanyFileLock::MovesRecord r;
    r.known = true;
    r.commits = native(8);
    r.logEnd = native(16);
    r.salt = big(32);
    r.salt2 = big(36);
    r.movedIn = native(96);
    r.setOutTo = native(128);
    return r;
}

bool readIndexHead(int indexFd, char (&head)[kIndexHeadLength])
{
    ssize_t n;
    do
        n = ::pread(indexFd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof head);
}

} // namespace

bool CompanyFileLock::MovesRecord::movedSince(const MovesRecord& before) const
{
    if (!known || !before.known)
        return true; // nothing can be told
    if (salt == before.salt && salt2 == before.salt2)
        return movedIn != before.movedIn || setOutTo != before.setOutTo;
    // Begun afresh meanwhile. A log begins afresh only once every frame of
    // it lies in the file (or it holds none): by a save that writes it from
    // its start, or by a move that empties it; the first salt is one more
    // each time, but of chance where an empty log is first written. Once,
    // from a log that lay in the file whole (or was empty), by the one save
    // since (which wrote the log from its start) or by no save at all (the
    // log left empty), nothing moved in since: no connection wrote the file.
    // More than once, from a log that did not lie in it whole, or with a
    // save between that added to the log before it was moved in and begun
    // afresh, a move came between.
    const bool once = (salt == before.salt + 1 || before.logEnd == 0) && before.movedIn == before.logEnd &&
                      movedIn == 0 && setOutTo == 0;
    const bool bySaveOrNone = (commits == before.commits + 1 && logEnd > 0) || (commits == before.commits && logEnd == 0);
    return !(once && bySaveOrNone);
}

CompanyFileLock::FileLook CompanyFileLock::look() const
{
    FileLook now;
    // The record first, then the notices of writes, then the record again
    // and the file: a move of the log into the file changes the record
    // before its first write and once more after its last, so that a write
    // the notices count that a move made shows as a record changed between
    // the first reading of one look and the second of a later one, or as a
    // move under way.
    char head[kIndexHeadLength];
    if (indexFd_ >= 0 && readIndexHead(indexFd_, head))
        now.before = recordOf(head);
    if (watch_ && watch_->writes >= 0) {
        watch_->readWrites();
        now.othersWrote = watch_->others;
        now.noticed = true;
        now.writersNamed = watch_->namesWriter;
    }
    if (indexFd_ >= 0) {
        if (readIndexHead(indexFd_, head)) {
            now.moves = QByteArray(head + 32, 8) + QByteArray(head + 96, 4) + QByteArray(head + 128, 4);
            now.record = recordOf(head);
        }
        // A connection moving the log into the file keeps the index's
        // checkpoint byte locked meanwhile.
        now.moving = lockedByOthers(indexFd_, kIndexCheckpointByte, 1);
    }
    struct stat st {};
    if (fileFd_ >= 0 && ::fstat(fileFd_, &st) == 0) {
        now.size = qint64(st.st_size);
        now.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return now;
}

quint64 CompanyFileLock::ownWork(bool begins) const
{
    if (!watch_ || watch_->writes < 0)
        return 0;
    // Before it begins: what came before is another's. At its end: what it
    // wrote is read as its own.
    if (begins)
        watch_->readWrites();
    {
        const std::lock_guard<std::mutex> one(watch_->reading);
        watch_->ownWork += begins ? 1 : 0;
    }
    if (!begins) {
        watch_->readWrites();
        const std::lock_guard<std::mutex> one(watch_->reading);
        watch_->ownWork = std::max(0, watch_->ownWork - 1);
    }
    return watch_->others;
}

bool CompanyFileLock::removeEngineFile(const QString& path) const
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray aside = name + kRemovingSuffix + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // Moved away from its name in one step: whatever comes under the name
    // afterwards is not touched; what was moved is compared where no one
    // else looks. (A crash from here leaves it under that name, which no
    // engine opens: the next opening sweeps it, removalsLeftBeside.)
    if (std::rename(name.constData(), aside.constData()) != 0)
        return errno == ENOENT;
    if (removalHook())
        removalHook()(QFile::decodeName(aside));
    struct stat moved {};
    bool engines = false;
    if (::lstat(aside.constData(), &moved) == 0)
        for (const int fd : {logFd_, indexFd_}) {
            struct stat own {};
            engines = engines || (fd >= 0 && ::fstat(fd, &own) == 0 && own.st_dev == moved.st_dev && own.st_ino == moved.st_ino);
        }
    if (engines)
        return ::unlink(aside.constData()) == 0 || errno == ENOENT;
    // Another file: back under its name; where a file came under that name
    // meanwhile, beside it under a name that says it was set aside.
    const QString from = QFile::decodeName(aside);
    const QString stem = path + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n)
        if (renameWithoutReplacing(from, n == 0 ? path : n == 1 ? stem : stem + u'-' + QString::number(n)) || errno != EEXIST)
            break;
    return false;
}

bool CompanyFileLock::removeSpentLog(bool spent)
{
    if (fileFd_ < 0 || ownLocksRefused_ || (logFd_ < 0 && indexFd_ < 0))
        return false;
    // The engine's rule: a log is deleted only by a connection that holds the
    // file alone and the index alone; another connection that has either
    // keeps it, and one that comes meanwhile waits until both locks go.
    struct flock file = lockOf(F_WRLCK, kEngineLockBytesStart, kEngineLockBytesLength);
    if (::fcntl(fileFd_, F_OFD_SETLK, &file) != 0)
        return false;
    bool alone = true;
    if (indexFd_ >= 0) {
        struct flock index = lockOf(F_WRLCK, kIndexInUseByte, 1);
        alone = ::fcntl(indexFd_, F_OFD_SETLK, &index) == 0;
    }
    bool gone = false;
    if (alone && (spent || engineLogSize() <= 32)) {
        if (spentLogHook())
            spentLogHook()();
        gone = removeEngineFile(engineNames_.log());
        gone = removeEngineFile(engineNames_.logIndex()) && gone;
    }
    if (indexFd_ >= 0) {
        struct flock index = lockOf(F_UNLCK, kIndexInUseByte, 1);
        ::fcntl(indexFd_, F_OFD_SETLK, &index);
    }
    file = lockOf(F_UNLCK, kEngineLockBytesStart, kEngineLockBytesLength);
    ::fcntl(fileFd_, F_OFD_SETLK, &file);
    return gone;
}

void CompanyFileLock::setSpentLogHookForTests(std::function<void()> hook) { spentLogHook() = std::move(hook); }

void CompanyFileLock::setRemovalHookForTests(std::function<void(const QString&)> hook) { removalHook() = std::move(hook); }

QStringList CompanyFileLock::removalsLeftBeside(const CompanyFilePlace& place)
{
    const QDir folder(place.folder());
    QStringList left;
    for (const QString& engines : {place.log(), place.logIndex()})
        for (const QString& name : folder.entryList({QFileInfo(engines).fileName() + QLatin1String(kRemovingSuffix) + u'*'},
                                                    QDir::Files | QDir::Hidden | QDir::System))
            left << folder.filePath(name);
    return left;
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

QString CompanyFileLock::fileNowAt() const
{
    if (fileFd_ < 0)
        return {};
    struct stat st {};
    if (::fstat(fileFd_, &st) != 0 || st.st_nlink == 0)
        return {}; // deleted
    // The kernel keeps the name an open file now has.
    const QString now = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fileFd_));
    return now.isEmpty() || now.endsWith(QStringLiteral(" (deleted)")) ? QString() : now;
}

bool CompanyFileLock::reaches(const QString& path) const
{
    return fileId_.isEmpty() || fileIdOf(path) == fileId_;
}

void CompanyFileLock::later(int ms, std::function<void()> work)
{
    if (watch_ && watch_->context)
        QTimer::singleShot(ms, watch_->context.get(), std::move(work));
}

void CompanyFileLock::followTo(const CompanyFilePlace& now)
{
    if (fd_ < 0)
        return;
    const QString to = now.lockFile();
    if (to == path_)
        return;
    // Made as a second name first, so that no other copy's lock file is
    // ever replaced, then the old name goes.
    if (::link(QFile::encodeName(path_).constData(), QFile::encodeName(to).constData()) != 0)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    heldHere().remove(path_);
    path_ = to;
    heldHere().insert(path_);
}

void CompanyFileLock::refuseIfOpenElsewhere(const QString& companyPath)
{
    if (isHeldByAnotherCopy(companyPath))
        throw inUse(companyPath);
}

bool CompanyFileLock::isHeldHere(const QString& companyPath)
{
    if (heldHere().contains(placeOf(companyPath).lockFile()))
        return true;
    const QByteArray id = fileIdOf(companyPath);
    return !id.isEmpty() && filesHeldHere().contains(id);
}

bool CompanyFileLock::isHeldByAnotherCopy(const QString& companyPath)
{
    const QString path = placeOf(companyPath).lockFile();
    if (heldHere().contains(path))
        return false;
    if (judge(QFile::encodeName(path), false) == Mark::Held)
        return true;
    const QByteArray id = fileIdOf(companyPath);
    return !id.isEmpty() && !filesHeldHere().contains(id) && holderByteTaken(companyPath);
}

void CompanyFileLock::noteLogIndexOpenHere(const CompanyFilePlace& place, bool open)
{
    OpenHere& here = logIndexesOpenHere()[place.file];
    if (here.connections == 0)
        here.file = place.id;
    here.connections += open ? 1 : -1;
    if (here.connections <= 0)
        logIndexesOpenHere().remove(place.file);
}

QByteArray CompanyFileLock::logIndexOpenHere(const QString& file) { return logIndexesOpenHere().value(file).file; }

CompanyFileLock::Holder CompanyFileLock::holderOf(const CompanyFilePlace& place)
{
    // A connection of this process keeps the log beside this name: the
    // log is the file's own when it was opened for this very file.
    if (logIndexesOpenHere().contains(place.file))
        return {true, logIndexOpenHere(place.file) == place.id};
    // Another program connected to the file is no holder: it shares the
    // file as any reader does. A copy holding the file keeps its log beside
    // this name when it marks the index here (or, where no marks are taken,
    // uses it). An index this process has open under another name (a hard
    // link put here) is a held file's, never this one's.
    const bool heldElsewhere = isHeldByAnotherCopy(place.file);
    const IndexUse elsewhere = indexUseElsewhere(place);
    return {heldElsewhere || elsewhere.kept || elsewhere.here || isHeldHere(place.file),
            heldElsewhere && (elsewhere.kept || elsewhere.used)};
}

bool CompanyFileLock::logIndexInUseElsewhere(const CompanyFilePlace& place)
{
    // Every connection keeps a read lock on the index's in-use byte for as
    // long as it has the index open.
    return !logIndexesOpenHere().contains(place.file) && indexUseElsewhere(place).used;
}

bool CompanyFileLock::logKeptByAnotherCopy(const CompanyFilePlace& place)
{
    return !logIndexesOpenHere().contains(place.file) && indexUseElsewhere(place).kept;
}

} // namespace korvana
