#pragma once
// The names of one company file on disk. A company file may be reached by
// several names (a link to it, a linked folder, a dotted path); the engine
// names the file's log and its index after the file the name reaches, links
// followed, and the hold on the file keeps its lock file beside that file.
// So everything the company-file layer does beside a file is done beside the
// place worked out here, once, from the name it was given.
#include <QByteArray>
#include <QByteArrayView>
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

// Whether `head`, the first bytes of a file, says it is a database: the
// sixteen every database begins with ("SQLite format 3" and its NUL).
bool startsAsDatabase(QByteArrayView head);

struct CompanyFilePlace {
    QString named;  // the name the caller gave
    QString file;   // the file it reaches (fileReachedBy)
    QByteArray id;  // the file there (fileIdOf): empty when there is none
    qint64 links = 0; // its names on disk
    QString log() const { return file + QStringLiteral("-wal"); }
    QString logIndex() const { return file + QStringLiteral("-shm"); }
    QString journal() const { return file + QStringLiteral("-journal"); }
    // The hidden lock file of the hold: ".<file name>.lock" beside the file.
    QString lockFile() const;
    // The folder the file lies in.
    QString folder() const;
};

// Works out the place of the name `path`, once: what it reaches and which file is there.
CompanyFilePlace placeOf(const QString& path);

// The log the engine keeps for the file `path` reaches.
inline QString logPathOf(const QString& path) { return placeOf(path).log(); }

} // namespace korvana
