#include "openfiles.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana {

namespace {

// The name the open file `fdPath` (a "/proc/<pid>/fd/<n>") was opened under.
QString openedAs(const QByteArray& fdPath)
{
    char name[4096];
    const ssize_t n = ::readlink(fdPath.constData(), name, sizeof name - 1);
    if (n <= 0)
        return {};
    QString opened = QFile::decodeName(QByteArray(name, n));
    if (opened.endsWith(QLatin1String(" (deleted)")))
        opened.chop(10);
    return opened.startsWith(u'/') ? opened : QString();
}

// Whether the process `pid` has the file `id` open by a handle other than
// its handle `skip` ("" for none), the name of one it has it open under, and
// whether each name it has it open under is a log's.
struct OpenIn {
    bool open = false;
    QString as;
    bool logsOnly = true;
};
OpenIn openIn(const QByteArray& pid, const FileId& id, const QByteArray& skip = {})
{
    const QByteArray folder = "/proc/" + pid + "/fd";
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return {};
    OpenIn found;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9' || skip == e->d_name)
            continue;
        const QByteArray fd = folder + '/' + e->d_name;
        struct stat st {};
        if (::stat(fd.constData(), &st) == 0 && FileId::of(st) == id) {
            const QString as = openedAs(fd);
            found.open = true;
            found.logsOnly = found.logsOnly && as.endsWith(QLatin1String("-wal"));
            if (found.as.isEmpty())
                found.as = as;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

FileId FileId::of(const struct stat& st) { return {st.st_dev, st.st_ino}; }

std::optional<FileId> fileIdAt(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId::of(st);
}

QString openInProcessAs(const QByteArray& pid, const FileId& id) { return openIn(pid, id).as; }

QString openHereAs(const FileId& id, int besides)
{
    return openIn("self", id, besides >= 0 ? QByteArray::number(besides) : QByteArray()).as;
}

int openForLook(const QString& path, int flags)
{
    // A handle that opens nothing: no file is read through it, and its
    // close drops no lock.
    const int pathFd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (pathFd < 0)
        return -1;
    struct stat st {};
    int fd = -1;
    if (::fstat(pathFd, &st) == 0) {
        const FileId id = FileId::of(st);
        // (The look's own handle aside: another is one this process had
        // open before the look. Where nothing can be told, nothing is opened.)
        const OpenIn here = openIn("self", id, QByteArray::number(pathFd));
        if (::access("/proc/self/fd", R_OK) != 0 || (here.open && !here.logsOnly))
            errno = EBUSY;
        else // the very file judged, whatever lies under the name now
            fd = ::open(("/proc/self/fd/" + QByteArray::number(pathFd)).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    const int why = errno;
    ::close(pathFd);
    errno = why;
    return fd;
}

} // namespace korvana
