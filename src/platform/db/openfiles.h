#pragma once
// The files a process has open, told by their identity on disk (device and
// inode), and the one way this program opens a file only to look into it.
//
// The engine's locks on a file (the company file, its log's index) are the
// process's, not its handle's: closing any handle of this process on that
// file, opened by whatever name reached it (a hard link, a link switched a
// moment ago), drops every one of them, and other programs may then move
// the log into the file or build its index anew under the engine. So a look
// at a file named at a user's word, or at a name beside one, never opens a
// file this process has open: the name is followed once to a handle that
// opens nothing (and whose close drops nothing), that handle's file is
// judged by its identity, and the file opened for the look is that very file,
// whatever is done to the name meanwhile.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

struct stat;

namespace korvana {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
    static FileId of(const struct stat& st);
};

// The file `path` reaches (links followed), or nothing when none is there.
std::optional<FileId> fileIdAt(const QString& path);

// The name under which the process `pid` ("self": this one) has the file
// `id` open; "" when it has not. Its open files are looked at through its
// table of them by their identity, never opened.
QString openInProcessAs(const QByteArray& pid, const FileId& id);
// The same for this process: its engine's company file, log and index, the
// register, a hold's lock file. A handle of its own, `besides` (a look just
// opened on the file), is not counted.
QString openHereAs(const FileId& id, int besides = -1);

// Opens the file `path` reaches, links followed, with `flags` (O_RDONLY or
// O_RDWR; O_CLOEXEC, O_NOCTTY and O_NONBLOCK are added) for a look into it;
// -1 with errno EBUSY when it is a file this process has open, else -1 with
// the system's errno when it cannot be opened. A log of saves this process
// has open (under names ending in "-wal" alone, as the engine names its
// logs) is opened all the same: the engine locks no log, so the look's close
// drops nothing.
int openForLook(const QString& path, int flags);

} // namespace korvana
