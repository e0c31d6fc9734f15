#include "companylog.h"

#include "companyfilelock.h"
#include "connection.h"
#include "../messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace korvana {

namespace {

quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3];
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[3]) << 24) | (quint32(u[2]) << 16) | (quint32(u[1]) << 8) | u[0];
}

// The name the engine gives a file's log: after the file a link leads to.
QString logPathOf(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    return (file.isEmpty() ? path : file) + QStringLiteral("-wal");
}

// A free name beside the log that says what it is and when it was put there.
QString setAsideName(const QString& log)
{
    const QString stem = log + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    return name;
}

} // namespace

FileStart readFileStart(const QString& path, int count)
{
    const auto unreadable = [&path](int rc) {
        return DbError(QStringLiteral("The file '%1' cannot be read: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))), rc);
    };
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The name as the engine hands it to its file layer: the full path, a
    // link followed to its file (the layer opens no link itself), with room
    // for parameters after it.
    std::vector<char> full(size_t(vfs->mxPathname) + 1);
    if (const int rc = vfs->xFullPathname(vfs, QFile::encodeName(path).constData(), int(full.size()), full.data());
        rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK)
        throw unreadable(rc);
    const char* name = sqlite3_create_filename(full.data(), "", "", 0, nullptr);
    std::unique_ptr<char[]> space(new char[size_t(vfs->szOsFile)]());
    auto* file = reinterpret_cast<sqlite3_file*>(space.get());
    int flags = 0;
    const int rc = vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    if (rc != SQLITE_OK) {
        if (file->pMethods)
            file->pMethods->xClose(file);
        sqlite3_free_filename(const_cast<char*>(name));
        throw unreadable(rc);
    }
    FileStart start;
    sqlite3_int64 size = 0;
    int got = file->pMethods->xFileSize(file, &size);
    if (got == SQLITE_OK) {
        start.size = size;
        const int wanted = int(std::min<sqlite3_int64>(count, size));
        start.bytes.resize(wanted);
        if (wanted > 0)
            got = file->pMethods->xRead(file, start.bytes.data(), wanted, 0);
    }
    // Kept open by the engine while this process holds locks on the file.
    file->pMethods->xClose(file);
    sqlite3_free_filename(const_cast<char*>(name));
    if (got != SQLITE_OK)
        throw unreadable(got);
    return start;
}

LogHeader readLogHeader(const QByteArray& h)
{
    LogHeader out;
    if (h.size() < 32)
        return out;
    const quint32 magic = be32(h.constData());
    if ((magic & ~1u) != 0x377f0682u || be32(h.constData() + 4) != 3007000u)
        return out;
    // The header's own sum, over its first 24 bytes read as words of the
    // byte order its mark names.
    const bool bigEndian = magic & 1u;
    quint32 s1 = 0, s2 = 0;
    for (int i = 0; i < 24; i += 8) {
        const quint32 a = bigEndian ? be32(h.constData() + i) : le32(h.constData() + i);
        const quint32 b = bigEndian ? be32(h.constData() + i + 4) : le32(h.constData() + i + 4);
        s1 += a + s2;
        s2 += b + s1;
    }
    out.valid = s1 == be32(h.constData() + 24) && s2 == be32(h.constData() + 28);
    out.pageSize = be32(h.constData() + 8);
    return out;
}

QString foreignLogText(const QString& path, const QString& setAsideAs)
{
    return QStringLiteral("Beside the company file \"%1\" lay a log of saves that does not belong to it (left there "
                          "when the file was copied or restored by hand). It was not used: the file opens as it is, "
                          "and the log was set aside as \"%2\".")
        .arg(QFileInfo(path).fileName(), QFileInfo(setAsideAs).fileName());
}

ForeignLog setAsideForeignLog(const QString& path, const QByteArray& fileHeader)
{
    if (fileHeader.size() < 100)
        return ForeignLog::None;
    const QString log = logPathOf(path);
    const QFileInfo info(log);
    if (!info.exists() || info.size() == 0)
        return ForeignLog::None;
    // A copy that has the company open judged the log when it opened it;
    // the log is its own now, whatever its file's header said a moment ago.
    if (CompanyFileLock::isHeldByAnotherCopy(path))
        return ForeignLog::None;
    // A file kept in the rollback journal's mode never has a log of its own;
    // a log of the write-ahead mode is the file's only when it was written
    // for the file's page size.
    const bool rollbackJournal = fileHeader[18] == 1 && fileHeader[19] == 1;
    if (!rollbackJournal) {
        const LogHeader h = readLogHeader(readFileStart(log, 32).bytes);
        qint64 pageSize = (quint32(quint8(fileHeader[16])) << 8) | quint8(fileHeader[17]);
        if (pageSize == 1)
            pageSize = 65536;
        if (!h.valid || h.pageSize == pageSize)
            return ForeignLog::None; // one the engine does not read holds nothing it plays in
    }
    const QString aside = setAsideName(log);
    if (std::rename(QFile::encodeName(log).constData(), QFile::encodeName(aside).constData()) != 0)
        return ForeignLog::LeftInPlace;
    Messages::info(foreignLogText(path, aside));
    return ForeignLog::SetAside;
}

} // namespace korvana
