#pragma once
// The names of one company file on disk. A company file may be reached by
// several names (a link to it, a linked folder, a dotted path); the engine
// names the file's log and its index after the file the name reaches, links
// followed, and the hold on the file keeps its lock file beside that file.
// So everything the company-file layer does beside a file is done beside the
// place worked out here, once, from the name it was given.
#include <QByteArray>
#include <QString>

namespace korvana {

// The file the name `path` reaches, links followed, as an absolute path (the
// name made absolute when nothing is there).
QString fileReachedBy(const QString& path);

// Whether two names reach one file (links followed, hard links included);
// for names of files that are not there, whether they name the same place.
bool isSameFile(const QString& a, const QString& b);

// The file `path` reaches as device and inode; empty when it is not there.
// `links`: how many names the file has on disk.
QByteArray fileIdOf(const QString& path, qint64* links = nullptr);

struct CompanyFilePlace {
    QString named;  // the name the caller gave
    QString file;   // the file it reaches (fileReachedBy)
    QString log() const { return file + QStringLiteral("-wal"); }
    QString logIndex() const { return file + QStringLiteral("-shm"); }
    QString journal() const { return file + QStringLiteral("-journal"); }
    // The hidden lock file of the hold: ".<file name>.lock" beside the file.
    QString lockFile() const;
    // The folder the file lies in.
    QString folder() const;
};

CompanyFilePlace placeOf(const QString& path);

// Kept by every engine connection of this process that may use the log's
// index beside a file (the engine keeps it locked while it is open): such a
// name's log and index are never looked into by a handle of our own, whose
// closing would drop the engine's locks on them.
void noteLogIndexOpenHere(const QString& file, bool open);
// The file (fileIdOf) the engine connections of this process keep the log
// and index beside `file` for: the file that lay there when they opened it,
// which may have been moved since; empty when none does.
QByteArray logIndexOpenHere(const QString& file);

// The log the engine keeps for the file `path` reaches.
inline QString logPathOf(const QString& path) { return placeOf(path).log(); }

} // namespace korvana
