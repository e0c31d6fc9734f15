#pragma once
// The bytes of a company file and of the write-ahead log beside it, read the
// way the engine reads them, and the log that cannot be the file's own.
//
// POSIX locks belong to a process and a file: closing any handle on a file
// drops every lock the process holds on it, the engine's included. Another
// copy of the program then takes the file for unused, moves its log in and
// deletes it under the copy still writing to it. So nothing here opens a file
// through a handle of its own: the engine's file layer keeps a file this
// process holds locked open until those locks go.
#include <QByteArray>
#include <QString>

namespace korvana {

struct FileStart {
    QByteArray bytes; // the first bytes asked for, fewer when the file is shorter
    qint64 size = 0;
};

// The first `count` bytes of the file at `path` and its size, read through the
// engine's file layer. Throws DbError when the file cannot be opened.
FileStart readFileStart(const QString& path, int count);

// What a write-ahead log says of itself in its first 32 bytes.
struct LogHeader {
    bool valid = false;  // its mark, version and the sum of its header are right
    qint64 pageSize = 0; // the page size it was written for
};
LogHeader readLogHeader(const QByteArray& first32);

// A log that cannot belong to the file whose 100-byte header is `fileHeader`:
// beside a file kept in the rollback journal's mode (which never owns one), or
// a log written for another page size. Such a log is never read into the file:
// it is moved aside under a name that says so, and the user is told once.
// Only a log that holds something is judged.
enum class ForeignLog {
    None,        // no log, or one that may be the file's own
    SetAside,    // moved aside; the file opens as it is
    LeftInPlace  // it could not be moved (a read-only folder): the file must be read without it
};
ForeignLog setAsideForeignLog(const QString& path, const QByteArray& fileHeader);

// What the user is told of a log set aside.
QString foreignLogText(const QString& path, const QString& setAsideAs);

} // namespace korvana
