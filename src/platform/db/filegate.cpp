#include "filegate.h"

#include "../appfolder.h"
#include "companyfilelock.h"
#include "companyfilename.h"
#include "openfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace korvana {

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// ------------------------------------------------------------ files by identity

// The processes holding a lock on the file `id` (-1 for a lock of an open
// file description, whose process the system does not tell), from the
// system's table of locks, which names files by device and inode.
QList<qint64> lockersOf(const FileId& id)
{
    QList<qint64> pids;
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128", a waiter's with "->".
    const QByteArray file = QByteArray::number(major(id.dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(id.dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(qulonglong(id.ino));
    // The system hands the table out a page at a time, each from a place
    // counted in locks: locks taken or dropped meanwhile shift it, and a line
    // may be passed over. Read twice, what either reading shows.
    for (int reading = 0; reading < 2; ++reading) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return pids;
        for (const QByteArray& line : locks.readAll().split('\n')) {
            QList<QByteArray> f = line.simplified().split(' ');
            f.removeAll("->");
            if (f.size() >= 6 && f[5] == file && !pids.contains(f[4].toLongLong()))
                pids << f[4].toLongLong();
        }
    }
    return pids;
}

// The name under which another running process that keeps locks on the file
// `id` (another copy of the program, another program's engine) has it open;
// "" when none can be told.
QString openElsewhereAs(const FileId& id)
{
    const qint64 self = ::getpid();
    for (const qint64 pid : lockersOf(id))
        if (pid > 0 && pid != self)
            if (const QString name = openInProcessAs(QByteArray::number(pid), id); !name.isEmpty())
                return name;
    return {};
}

// The name `path` leads to: links followed as far as they lead (one that
// leads nowhere yet too: a writer through it makes the file it names), in
// its folder as that folder really is.
QString reachedName(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(p);
        if (!fi.isSymLink())
            break;
        const QString target = fi.symLinkTarget();
        if (target.isEmpty())
            break;
        p = QDir::cleanPath(target);
    }
    const QFileInfo fi(p);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? p : QDir(folder).filePath(fi.fileName());
}

// Whether `file` lies in the folder `folderId` (fileIdOf), or in one of its
// folders, whatever name reaches that folder.
bool liesIn(const QString& file, const QByteArray& folderId)
{
    if (folderId.isEmpty())
        return false;
    QString folder = QFileInfo(file).absolutePath();
    for (int depth = 0; depth < 256; ++depth) {
        if (fileIdOf(folder) == folderId)
            return true;
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    return false;
}

bool isRegister(const QString& file)
{
    const QString reg = AppFolder::masterPath();
    return file == reachedName(reg) || isSameFile(file, reg);
}

// What the file `base` is, for the names beside it: "" when it is nothing a
// company's books are kept in (there is no file, and no copy of the program
// keeps a log beside the name).
QString baseWords(const QString& base)
{
    const QString name = quoted(QFileInfo(base).fileName());
    if (isRegister(base))
        return QStringLiteral("the company register %1").arg(name);
    // The engine keeps the log beside the name it opened the file under,
    // even once the file has been moved away from it.
    if (CompanyFileLock::isHeldHere(base) || !CompanyFileLock::logIndexOpenHere(base).isEmpty())
        return QStringLiteral("the company file %1, open in this Korvana window").arg(name);
    // (These looks never open a file this process has open, by another name
    // or a hard link: they tell it as none of another copy's or program's.)
    const CompanyFilePlace place = placeOf(base);
    if (CompanyFileLock::isHeldByAnotherCopy(base) || CompanyFileLock::logKeptByAnotherCopy(place))
        return QStringLiteral("the company file %1, open in another Korvana window").arg(name);
    // Another program (a database browser, a script) works with the log beside the name.
    if (CompanyFileLock::logIndexInUseElsewhere(place))
        return QStringLiteral("the database %1, open in another program").arg(name);
    if (!QFileInfo::exists(base))
        return {};
    if (base.endsWith(QLatin1String(".sdb"), Qt::CaseInsensitive))
        return QStringLiteral("the company file %1").arg(name);
    return QStringLiteral("the database %1").arg(name);
}

// What `file` is when it is one of the names the engine and the hold keep
// beside a database: its journal, log, log index or lock file; "" otherwise.
QString besideWords(const QString& file)
{
    static const struct {
        QLatin1String suffix;
        const char* words;
    } companions[] = {
        {QLatin1String("-wal"), "the log of saves of %1, which holds saves not yet in that file"},
        {QLatin1String("-shm"), "the index of the log of saves of %1"},
        {QLatin1String("-journal"), "the journal of %1, which keeps it whole through a save cut short"},
    };
    for (const auto& c : companions) {
        if (!file.endsWith(c.suffix) || file.size() == c.suffix.size())
            continue;
        const QString base = baseWords(file.chopped(c.suffix.size()));
        if (!base.isEmpty())
            return QString::fromLatin1(c.words).arg(base);
    }
    // The hold's lock file: ".<name>.lock" beside the file it marks.
    const QFileInfo fi(file);
    const QString name = fi.fileName();
    static const QLatin1String lock(".lock");
    if (name.startsWith(u'.') && name.endsWith(lock) && name.size() > 1 + lock.size()) {
        const QString base = baseWords(fi.dir().filePath(name.mid(1, name.size() - 1 - lock.size())));
        if (!base.isEmpty())
            return QStringLiteral("the lock file of %1, which tells every copy of Korvana who has it open").arg(base);
    }
    return {};
}

// The name in the Data folder of a file that has another one (a hard link
// made to one of the books); "" when it has none there but `file` itself.
QString twinInDataFolder(const QString& file)
{
    qint64 links = 0;
    const QByteArray id = fileIdOf(file, &links);
    if (id.isEmpty() || links < 2)
        return {};
    const QDir data(AppFolder::dataDir());
    for (const QFileInfo& fi : data.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (fileIdOf(fi.absoluteFilePath()) == id && reachedName(fi.absoluteFilePath()) != file)
            return reachedName(fi.absoluteFilePath());
    return {};
}

// The refusal of a file another program keeps locked (a report open in an
// office suite, a database another program works on): written over, it
// would be lost to that program, or that program's work to the user.
QString keptInUse(const QString& subject, const QString& file)
{
    return QStringLiteral("%1 is not written over while another program keeps %2 in use. Close it in that program "
                          "first, or choose another file.")
        .arg(subject, quoted(QFileInfo(file).fileName()));
}

// What the file this process has open as `here` is, in the gate's words.
QString openHereWords(const QString& here)
{
    if (QString words = besideWords(here); !words.isEmpty())
        return words;
    if (isRegister(here))
        return QStringLiteral("the company register, which lists the companies and their log-ins");
    if (CompanyFileLock::isHeldHere(here))
        return QStringLiteral("the company file %1, open in this Korvana window").arg(quoted(QFileInfo(here).fileName()));
    return QStringLiteral("a file this Korvana window has open (%1)").arg(quoted(QDir::toNativeSeparators(here)));
}

// Why nothing is written as `file`, the name `entry` in the folder open as
// `folderFd` (AT_FDCWD: `entry` is the whole name): a database written there
// would have its journal, log and index beside it, and one of those names
// reaches a file this process has open (the open company's log or index, by
// a hard link or a link); "" when none does. Judged by identity alone:
// nothing is opened.
// A database read at a user's word (a company restored) is read by the
// engine with the journal, log and index beside it: none of those names may
// reach a file this process has open either.
QString besideOpenFileRefusal(const QString& subject, const QString& file, int folderFd, const QByteArray& entry,
                              FileUse use = FileUse::Write)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        if (::fstatat(folderFd, (entry + suffix).constData(), &st, 0) != 0)
            continue;
        const QString here = openHereAs(FileId::of(st));
        if (here.isEmpty())
            continue;
        const QString beside = quoted(QFileInfo(file).fileName() + QLatin1String(suffix));
        return use == FileUse::Write
                   ? QStringLiteral("%1 would be written beside %2, which is %3: nothing is written there. Choose "
                                    "another file.")
                         .arg(subject, beside, openHereWords(here))
                   : QStringLiteral("%1 would be read with %2 beside it, which is %3: it is not read here. Choose "
                                    "another file.")
                         .arg(subject, beside, openHereWords(here));
    }
    return {};
}

QString refusal(const QString& subject, const QString& words, FileUse use)
{
    return use == FileUse::Write
               ? QStringLiteral("%1 is %2: nothing is written over it. Choose another file.").arg(subject, words)
               : QStringLiteral("%1 is %2: it is not read here. Choose another file.").arg(subject, words);
}

} // namespace

QString FileGateRefusal(const QString& path, FileUse use)
{
    if (path.isEmpty())
        return {};
    const QString reached = reachedName(path);
    const QString named = QFileInfo(path).fileName();
    QString subject = quoted(named);
    if (QFileInfo(reached).fileName() != named || QFileInfo(path).isSymLink())
        subject += QStringLiteral(" (a link to %1)").arg(quoted(QDir::toNativeSeparators(reached)));

    if (use == FileUse::Write && (named.contains(u'*') || named.contains(u'?') || named.contains(u'[')))
        return QStringLiteral("%1 is a pattern of names, not the name of a file: nothing is written under it. Type the "
                              "name of the file itself.")
            .arg(subject);

    // A file a running process has open (this one's engine, another copy's,
    // another program's) is what it was opened as, whatever name reaches it
    // now: a hard link to the open company's log index is that index. Asked
    // first, and a file this process has open is never looked into further.
    const auto id = fileIdAt(reached);
    const QString here = id ? openHereAs(*id) : QString();
    const QString elsewhere = id && here.isEmpty() ? openElsewhereAs(*id) : QString();
    // The names beside the books, by the name a process opened the file
    // under, by the name reached and by the name in the Data folder the same
    // file has. (A file open here is named by what it was opened as alone.)
    const QString twin = twinInDataFolder(reached);
    for (const QString& name : {here, elsewhere, twin, here.isEmpty() ? reached : QString()}) {
        if (name.isEmpty())
            continue;
        if (const QString words = besideWords(name); !words.isEmpty())
            return refusal(subject, words, use);
        if (isRegister(name))
            return refusal(subject, QStringLiteral("the company register, which lists the companies and their log-ins"),
                           use);
    }

    // A held company file, whatever name reaches it: this copy's own holds,
    // then another copy's, which locks the file's holder's byte and marks it
    // with a lock file beside it (a file with neither is not looked into). A
    // file some other lock lies on is no company for that: another program
    // keeps it in use.
    if (CompanyFileLock::isHeldHere(reached))
        return refusal(subject, QStringLiteral("the company file open in this Korvana window, which holds that company's books"),
                       use);
    const QList<qint64> lockers = id ? lockersOf(*id) : QList<qint64>();
    const bool mayBeHeldElsewhere = id && (!lockers.isEmpty() || QFileInfo::exists(placeOf(reached).lockFile()));
    if (here.isEmpty() && mayBeHeldElsewhere && CompanyFileLock::isHeldByAnotherCopy(reached))
        return refusal(subject,
                       QStringLiteral("the company file open in another Korvana window, which holds that company's books"), use);

    // Whatever the engine and its hold keep open is never written over nor
    // read at a user's word (a handle opened and closed on it would drop
    // the engine's locks): by this name, nor beside it, where a database
    // written or read there has its journal and log.
    if (!here.isEmpty())
        return refusal(subject, openHereWords(here), use);
    if (QString beside = besideOpenFileRefusal(subject, reached, AT_FDCWD, QFile::encodeName(reached), use); !beside.isEmpty())
        return beside;

    if (use == FileUse::Write) {
        const QString data = AppFolder::dataDir();
        if (liesIn(reached, fileIdOf(data)) || !twin.isEmpty()) {
            const QString where = quoted(QDir::toNativeSeparators(data));
            const QString there = twin.isEmpty() ? reached : twin;
            const QString which = twin.isEmpty() ? QString() : QStringLiteral("another name of %1, ").arg(quoted(QFileInfo(twin).fileName()));
            if (there.endsWith(QLatin1String(".sdb"), Qt::CaseInsensitive) && QFileInfo::exists(there))
                return QStringLiteral("%1 is %2a company file in the Data folder %3, which holds that company's books: "
                                      "nothing is written over it. Choose a file in another folder.")
                    .arg(subject, which, where);
            if (!twin.isEmpty())
                return QStringLiteral("%1 is %2a file in the Data folder %3, which keeps the companies' books and "
                                      "nothing else: nothing is written over it. Choose a file in another folder.")
                    .arg(subject, which, where);
            return QStringLiteral("%1 would be written into the Data folder %2, which keeps the companies' books and "
                                  "nothing else. Choose a file in another folder.")
                .arg(subject, where);
        }
        // (Not open here: each lock on it is another process's.)
        if (!lockers.isEmpty())
            return keptInUse(subject, reached);
    }
    return {};
}

void PassFileGate(const QString& path, FileUse use)
{
    const QString why = FileGateRefusal(path, use);
    if (!why.isEmpty())
        throw FileRefused(why);
}

QString FileWrittenThrough(const QString& path) { return reachedName(path); }

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A handle on a folder, closed with the object.
struct FolderHandle {
    int fd = -1;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether the folder open as `fd` is the Data folder or one of its folders,
// told by the folders themselves up to the root, whatever names reach them.
bool inDataFolder(int fd)
{
    const auto data = fileIdAt(AppFolder::dataDir());
    if (!data)
        return false;
    FolderHandle up{::dup(fd)};
    for (int depth = 0; up.fd >= 0 && depth < 256; ++depth) {
        struct stat st {};
        if (::fstat(up.fd, &st) != 0)
            return false;
        if (FileId{st.st_dev, st.st_ino} == *data)
            return true;
        FolderHandle parent{::openat(up.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)};
        struct stat pst {};
        if (parent.fd < 0 || ::fstat(parent.fd, &pst) != 0 || (pst.st_dev == st.st_dev && pst.st_ino == st.st_ino))
            return false; // the root
        std::swap(up.fd, parent.fd);
    }
    return false;
}

// Why the file `st`, lying under the name `shown`, may not be replaced by a
// file written at a user's word; "" when it may. Judged by its identity
// alone: nothing is opened.
QString replacedRefusal(const struct stat& st, const QString& shown)
{
    const FileId id{st.st_dev, st.st_ino};
    const QString subject = quoted(QFileInfo(shown).fileName());
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is a folder: nothing is written over it. Choose another file.").arg(subject);
    const QString here = openHereAs(id);
    const QList<qint64> lockers = lockersOf(id);
    const bool twinInData = st.st_nlink > 1 && !twinInDataFolder(shown).isEmpty();
    if (here.isEmpty() && lockers.isEmpty() && !twinInData)
        return {};
    // In the gate's own words where they can be told.
    if (QString words = FileGateRefusal(shown, FileUse::Write); !words.isEmpty())
        return words;
    if (!here.isEmpty())
        return refusal(subject, openHereWords(here), FileUse::Write);
    if (!lockers.isEmpty())
        return keptInUse(subject, shown);
    return refusal(subject, QStringLiteral("another name of a file in the Data folder"), FileUse::Write);
}

} // namespace

void PutInPlaceAtUsersWord(const QString& part, int partFd, const QString& target)
{
    const QFileInfo fi(target);
    const QString shown = QDir::toNativeSeparators(target);
    const QByteArray name = QFile::encodeName(fi.fileName());
    FolderHandle folder{::open(QFile::encodeName(fi.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        throw DbError(QStringLiteral("Cannot write '%1': %2").arg(shown, systemError(errno)));
    if (inDataFolder(folder.fd))
        throw FileRefused(QStringLiteral("%1 would be written into the Data folder %2, which keeps the companies' books and "
                                         "nothing else. Choose a file in another folder.")
                              .arg(quoted(fi.fileName()), quoted(QDir::toNativeSeparators(AppFolder::dataDir()))));
    // The new file is still the one written, and still under its own name
    // in that very folder: nothing put another file under that name, nor
    // gave it another name meanwhile.
    struct stat written {};
    if (::fstat(partFd, &written) != 0)
        throw DbError(QStringLiteral("Cannot write '%1': %2").arg(shown, systemError(errno)));
    const QByteArray partName = QFile::encodeName(QFileInfo(part).fileName());
    if (!part.isEmpty()) {
        struct stat there {};
        if (::fstatat(folder.fd, partName.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != written.st_dev ||
            there.st_ino != written.st_ino || written.st_nlink != 1)
            throw DbError(QStringLiteral("Cannot write '%1': the file written for it beside it was taken away meanwhile.").arg(shown));
    }
    ::fsync(partFd);
    for (int tries = 0; tries < 16; ++tries) {
        // What lies under the name at this very moment: a final link is not
        // followed (it is replaced itself), a file is known by its identity.
        struct stat st {};
        const bool taken = ::fstatat(folder.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!taken && errno != ENOENT)
            throw DbError(QStringLiteral("Cannot write '%1': %2").arg(shown, systemError(errno)));
        if (taken && !S_ISLNK(st.st_mode))
            if (const QString refused = replacedRefusal(st, target); !refused.isEmpty())
                throw FileRefused(refused);
        // Nor beside a file of this process's: the names a database there
        // has its journal, log and index under.
        if (const QString refused = besideOpenFileRefusal(quoted(fi.fileName()), target, folder.fd, name); !refused.isEmpty())
            throw FileRefused(refused);
        int rc = 0;
        if (part.isEmpty()) {
            // A file with no name yet: given the name where none is taken
            // (never replacing what came meanwhile), else a private name
            // first, which then replaces the name.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(partFd);
            if (!taken) {
                rc = ::linkat(AT_FDCWD, self.constData(), folder.fd, name.constData(), AT_SYMLINK_FOLLOW);
            } else {
                const QByteArray temp = QFile::encodeName(QStringLiteral(".korvana-%1.part").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
                rc = ::linkat(AT_FDCWD, self.constData(), folder.fd, temp.constData(), AT_SYMLINK_FOLLOW);
                if (rc == 0) {
                    rc = ::renameat(folder.fd, temp.constData(), folder.fd, name.constData());
                    const int why = errno;
                    if (rc != 0)
                        ::unlinkat(folder.fd, temp.constData(), 0);
                    errno = why;
                }
            }
        } else {
            rc = taken ? ::renameat(folder.fd, partName.constData(), folder.fd, name.constData())
                       : ::renameat2(folder.fd, partName.constData(), folder.fd, name.constData(), RENAME_NOREPLACE);
            if (rc != 0 && !taken && (errno == EINVAL || errno == ENOSYS)) {
                // A file system without it: a second name, then the first goes.
                rc = ::linkat(folder.fd, partName.constData(), folder.fd, name.constData(), 0);
                if (rc == 0)
                    ::unlinkat(folder.fd, partName.constData(), 0);
            }
        }
        if (rc == 0) {
            ::fsync(folder.fd) ;
            return;
        }
        if (errno != EEXIST) // a file came under the name meanwhile: judged again
            throw DbError(QStringLiteral("Cannot write '%1': %2").arg(shown, systemError(errno)));
    }
    throw DbError(QStringLiteral("Cannot write '%1': the name kept being taken meanwhile.").arg(shown));
}

UsersFileWrite::UsersFileWrite(const QString& target) : target_(reachedName(target))
{
    // Judged by the name given and by the name it reached then; written
    // there, whatever a link at the name given leads to meanwhile.
    PassFileGate(target, FileUse::Write);
    if (target_ != QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
        PassFileGate(target_, FileUse::Write);
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system that makes no file without a name: a private name
        // beside the target, made where nothing is, following no link.
        for (int tries = 0; fd_ < 0 && tries < 8; ++tries) {
            part_ = QFileInfo(target_).absolutePath() + QStringLiteral("/.korvana-%1.part").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            fd_ = ::open(QFile::encodeName(part_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd_ < 0) {
        const int why = errno;
        part_.clear();
        throw DbError(QStringLiteral("Cannot write '%1': %2").arg(QDir::toNativeSeparators(target), systemError(why)));
    }
}

UsersFileWrite::~UsersFileWrite()
{
    if (!placed_ && !part_.isEmpty()) {
        // Only the file written, never another put under its name.
        struct stat mine {}, there {};
        if (::fstat(fd_, &mine) == 0 && ::lstat(QFile::encodeName(part_).constData(), &there) == 0 &&
            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
            ::unlink(QFile::encodeName(part_).constData());
    }
    if (fd_ >= 0)
        ::close(fd_);
}

QString UsersFileWrite::writerPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

void UsersFileWrite::putInPlace()
{
    // A file of the user's it replaces: written only where the user may
    // write it, and it keeps who may read and write it.
    struct stat existing {};
    if (::lstat(QFile::encodeName(target_).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (::access(QFile::encodeName(target_).constData(), W_OK) != 0)
            throw DbError(QStringLiteral("Cannot write '%1': %2").arg(QDir::toNativeSeparators(target_), systemError(errno)));
        ::fchmod(fd_, existing.st_mode & 07777);
    }
    PutInPlaceAtUsersWord(part_, fd_, target_);
    placed_ = true;
}

int OpenToReadAtUsersWord(const QString& path)
{
    PassFileGate(path, FileUse::Read);
    const QString subject = quoted(QFileInfo(path).fileName());
    // The very file judged now, whatever the name reaches meanwhile: never
    // one this process has open (whose close here would drop the engine's
    // locks on it), told in the gate's words.
    const int fd = openForLook(path, O_RDONLY);
    if (fd < 0) {
        const int why = errno;
        if (why != EBUSY)
            throw DbError(QStringLiteral("Cannot read '%1': %2").arg(QDir::toNativeSeparators(path), systemError(why)));
        const QString words = FileGateRefusal(path, FileUse::Read);
        throw FileRefused(!words.isEmpty() ? words
                                           : refusal(subject, QStringLiteral("a file this Korvana window has open"), FileUse::Read));
    }
    // A log the engine keeps open (which carries no lock, so the look could
    // open it) is still none of the user's to read.
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        if (const QString here = openHereAs(FileId::of(st), fd); !here.isEmpty()) {
            ::close(fd);
            const QString words = FileGateRefusal(path, FileUse::Read);
            throw FileRefused(!words.isEmpty() ? words : refusal(subject, openHereWords(here), FileUse::Read));
        }
    return fd;
}

} // namespace korvana
