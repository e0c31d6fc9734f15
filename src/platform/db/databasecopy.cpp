#include "databasecopy.h"

#include "dberror.h"
#include "openfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana {

namespace {

// Beside a part: the mark that it is whole, naming the company file whose
// books it holds; and what the engine makes beside a database it writes.
const QString kWholeMarkSuffix = QStringLiteral("-whole");
const char* const kBesideAPart[] = {"-whole", "-journal", "-wal", "-shm"};

// The byte of a part its writer keeps locked: far past the bytes the engine
// locks (at one gigabyte), and not the byte a company file's holder locks,
// so that a part just put in place as a company file is not taken for one a
// running copy holds. A lock of the open itself ("open file description"):
// no close of another handle on the file drops it.
constexpr off_t kWriterByte = (off_t(1) << 62) + 1;

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool lockAsWriter(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWriterByte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool unlinked(const QString& path) { return ::unlink(QFile::encodeName(path).constData()) == 0; }

// The parts this process writes: never opened by its own sweep, whose close
// of a handle would drop the engine's locks on a part it is writing.
std::mutex& heldMutex()
{
    static std::mutex m;
    return m;
}
QSet<QString>& heldHere()
{
    static auto* held = new QSet<QString>;
    return *held;
}

std::function<void(const char*, const QString&)>& stageHook()
{
    static std::function<void(const char*, const QString&)> hook;
    return hook;
}

// Makes the file `path` (refused when the name is taken) held as a part's
// writer holds it. Made without a name, locked, and only then named, where
// the system allows: no other program ever finds it without its writer.
int makeHeldFile(const QString& folder, const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (lockAsWriter(fd) && ::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int why = errno;
        ::close(fd);
        if (why == EEXIST) {
            errno = why;
            return -1;
        }
        // No such locks, or no /proc to name it through: made by its name.
    }
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0)
        lockAsWriter(fd); // where the file system takes no such lock, a part is held by nothing
    return fd;
}

// Whether `name` can be a file's name in a folder as it stands.
bool plainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) && name != u"." && name != u"..";
}

// The company file named by the whole mark `mark`; "" when it names none (a
// kill, or a power cut, before its text was written and synced).
QString formerNamedBy(const QString& mark)
{
    QFile f(mark);
    QString name;
    if (f.open(QIODevice::ReadOnly))
        name = QFile::decodeName(f.read(4096)).section(u'\n', 0, 0);
    return plainFileName(name) ? name : QString();
}

// Gives `from` the first of the names `nameNo(1)`, `nameNo(2)`, ... that
// nothing has, never one taken meanwhile, and syncs its folder: the name
// given, or "" (errno saying why) when none could be.
QString giveFreeName(const QString& from, const std::function<QString(int)>& nameNo)
{
    for (int n = 1; n <= 10000; ++n) {
        const QString name = nameNo(n);
        if (renameWithoutReplacing(from, name)) {
            syncFolder(QFileInfo(name).absolutePath());
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

// ------------------------------------------------------------ a part

CopyPart::CopyPart(const QString& target, mode_t mode)
{
    const QString folder = QFileInfo(target).absolutePath();
    for (int tries = 0; fd_ < 0 && tries < 8; ++tries) {
        path_ = folder + u'/' + kCopyPartPrefix + QUuid::createUuid().toString(QUuid::Id128).left(12) + kCopyPartSuffix;
        fd_ = makeHeldFile(folder, path_, mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw DbError(QStringLiteral("Cannot create '%1': %2").arg(QDir::toNativeSeparators(path_), systemError(errno)));
    {
        const std::lock_guard lock(heldMutex());
        heldHere().insert(path_);
    }
    if (stageHook())
        stageHook()("made", path_);
}

CopyPart::~CopyPart()
{
    // What lies beside it first, the part itself last: a file beside no part
    // is never one a running program still works with.
    for (const char* suffix : kBesideAPart)
        unlinked(path_ + QLatin1String(suffix));
    unlinked(path_);
    {
        const std::lock_guard lock(heldMutex());
        heldHere().remove(path_);
    }
    ::close(fd_);
}

void CopyPart::markWhole(const QString& former)
{
    const QString mark = path_ + kWholeMarkSuffix;
    const QByteArray text = QFile::encodeName(QFileInfo(former).fileName()).append('\n');
    int why = ::fsync(fd_) == 0 ? 0 : errno;
    const int fd = why ? -1 : ::open(QFile::encodeName(mark).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (!why && fd < 0)
        why = errno;
    if (fd >= 0 && stageHook())
        stageHook()("marked", path_);
    if (fd >= 0) {
        if (::write(fd, text.constData(), size_t(text.size())) != text.size() || ::fsync(fd) != 0)
            why = errno ? errno : EIO;
        ::close(fd);
    }
    if (why) {
        unlinked(mark);
        throw DbError(systemError(why));
    }
    syncFolder(QFileInfo(path_).absolutePath());
    if (stageHook())
        stageHook()("whole", path_);
}

QString CopyPart::putUnderFreeName(const std::function<QString(int)>& nameNo)
{
    const QString name = giveFreeName(path_, nameNo);
    if (name.isEmpty())
        throw DbError(systemError(errno));
    return name;
}

void CopyPart::setStageHookForTests(std::function<void(const char*, const QString&)> hook) { stageHook() = std::move(hook); }

QString savedBooksName(const QString& former, const QDateTime& when, int n)
{
    const QFileInfo fi(former);
    QString name = fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral("-saved-") +
                   when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (n > 1)
        name += u'-' + QString::number(n);
    return fi.suffix().isEmpty() ? name : name + u'.' + fi.suffix();
}

// ------------------------------------------------------------ the sweep

PartsSwept sweepCopyParts(const QString& folder, const std::function<QString(const QString&)>& companyOf)
{
    PartsSwept out;
    const QDir dir(folder);
    // Each part with what lies beside it, by the part's name.
    QMap<QString, QStringList> parts;
    for (const QString& f : dir.entryList({kCopyPartPrefix + u'*' + kCopyPartSuffix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const qsizetype end = f.indexOf(kCopyPartSuffix, kCopyPartPrefix.size());
        if (end >= 0)
            parts[f.left(end + kCopyPartSuffix.size())] << f;
    }
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString part = dir.filePath(it.key());
        {
            const std::lock_guard lock(heldMutex());
            if (heldHere().contains(part))
                continue;
        }
        int fd = -1;
        if (it.value().contains(it.key())) {
            fd = ::open(QFile::encodeName(part).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
            // Held by its writer (a running program): left alone. Held here
            // from now on, so that another start leaves it alone meanwhile.
            if (fd < 0 || !lockAsWriter(fd)) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
        }
        if (fd >= 0 && QFileInfo::exists(part + kWholeMarkSuffix)) {
            // Complete books whose writer ended before it named them: kept
            // under a name of their own, dated when they were written. A mark
            // that names no file leaves the books to say whose they are.
            PartsSwept::Kept kept;
            kept.of = formerNamedBy(part + kWholeMarkSuffix);
            if (kept.of.isEmpty() && companyOf)
                kept.company = companyOf(part);
            const QString stem = !kept.of.isEmpty() ? kept.of
                                 : plainFileName(kept.company) && !kept.company.startsWith(u'.')
                                     ? kept.company + QStringLiteral(".sdb")
                                     : QStringLiteral("Company.sdb");
            const QString former = dir.filePath(stem);
            const QDateTime written = QFileInfo(part).lastModified();
            kept.books = giveFreeName(part, [&](int n) { return savedBooksName(former, written, n); });
            if (kept.books.isEmpty()) {
                ::close(fd);
                continue; // left as it is, for the next start to try again
            }
            out.kept.push_back(kept);
        }
        for (const char* suffix : kBesideAPart)
            out.removed += unlinked(part + QLatin1String(suffix)) ? 1 : 0;
        out.removed += unlinked(part) ? 1 : 0;
        if (fd >= 0)
            ::close(fd);
    }
    return out;
}

// ------------------------------------------------------------ copies

void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) // a file system without it: a second name, then the first goes
        return false;
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    ::unlink(a.constData());
    return true;
}

namespace {

// Why the engine may not open the part now: it opens it by its name, and its
// journal and log by the names beside it, and closes them at the end. Another
// program may have put another file under one of those names meanwhile: the
// part's name must still reach the part itself, and no name beside it a file
// this process has open (the open company's file, log or index), whose close
// by the engine here would drop the engine's own locks on it. "" when none.
QString partRefusal(const CopyPart& part)
{
    struct stat mine {}, named {};
    if (::fstat(part.fd(), &mine) != 0 || ::lstat(QFile::encodeName(part.path()).constData(), &named) != 0 ||
        mine.st_dev != named.st_dev || mine.st_ino != named.st_ino)
        return QStringLiteral("the file made for the copy was replaced by another meanwhile");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        const QString beside = part.path() + QLatin1String(suffix);
        if (::stat(QFile::encodeName(beside).constData(), &st) == 0 && !openHereAs(FileId::of(st)).isEmpty())
            return QStringLiteral("\"%1\", put beside the file made for the copy meanwhile, is a file this Korvana "
                                  "window has open")
                .arg(QFileInfo(beside).fileName());
    }
    return {};
}

} // namespace

void copyDatabaseInto(sqlite3* src, const CopyPart& part, bool writeAheadLog)
{
    if (const QString refused = partRefusal(part); !refused.isEmpty())
        throw DbError(refused);
    sqlite3* dst = nullptr;
    QString error;
    int code = SQLITE_OK;
    int rc = sqlite3_open_v2(QFile::encodeName(part.path()).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(dst ? sqlite3_errmsg(dst) : "cannot open the file");
        code = rc;
    } else if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
        for (int tries = 0; tries < 50; ++tries) {
            rc = sqlite3_backup_step(b, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errstr(rc));
            code = rc;
        } else {
            // The copied first page keeps the source's journal mode; a copy
            // in the log's mode moves its log into itself when it closes.
            const char* mode = writeAheadLog ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE";
            if (sqlite3_exec(dst, mode, nullptr, nullptr, nullptr) != SQLITE_OK) {
                error = QString::fromUtf8(sqlite3_errmsg(dst));
                code = sqlite3_extended_errcode(dst);
            }
        }
    } else {
        error = QString::fromUtf8(sqlite3_errmsg(dst));
        code = sqlite3_extended_errcode(dst);
    }
    if (sqlite3_close(dst) != SQLITE_OK && error.isEmpty())
        error = QStringLiteral("the copy could not be closed");
    if (!error.isEmpty())
        throw DbError(error, code);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace korvana
