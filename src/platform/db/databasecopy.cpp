#include "databasecopy.h"

#include "connection.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace korvana {

QString copyPartBeside(const QString& target)
{
    return QFileInfo(target).absolutePath() + u'/' + kCopyPartPrefix +
           QUuid::createUuid().toString(QUuid::Id128).left(12) + kCopyPartSuffix;
}

void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

void copyDatabaseInto(sqlite3* src, const QString& path, bool writeAheadLog)
{
    // The books are their owner's alone, as the settings file is: the copy,
    // and with it its journal, is made readable by its owner only.
    Connection::createOwnerOnlyFile(path);
    sqlite3* dst = nullptr;
    QString error;
    int code = SQLITE_OK;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(dst ? sqlite3_errmsg(dst) : "cannot create the file");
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
    if (!error.isEmpty()) {
        removeDatabaseFiles(path);
        throw DbError(error, code);
    }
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
