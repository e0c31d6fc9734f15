/*
 * Resolves a name to the file it reaches and to a device-and-inode id; placeOf() joins the two,
 * and isSameFile() compares ids before it falls back on paths.
 */
#include "companyfilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace korvana {

QString fileReachedBy(const QString& path)
{
    const QFileInfo fi(path);
    const QString file = fi.canonicalFilePath();
    // The canonical path is empty when nothing is there; the fallback tidies the name as text
    // only, so links in it stay unfollowed.
    return file.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : file;
}

QByteArray fileIdOf(const QString& path, qint64* links)
{
    struct stat st {};
    // On failure `links` is left untouched, so a place without a file keeps its 0.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (links)
        *links = qint64(st.st_nlink);
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino));
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QByteArray idA = fileIdOf(a), idB = fileIdOf(b);
    // With just one id empty the names differ, and no paths are compared.
    if (!idA.isEmpty() || !idB.isEmpty())
        return idA == idB;
    return fileReachedBy(a) == fileReachedBy(b);
}

QString CompanyFilePlace::lockFile() const
{
    const QFileInfo fi(file);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lock");
}

QString CompanyFilePlace::folder() const { return QFileInfo(file).absolutePath(); }

CompanyFilePlace placeOf(const QString& path)
{
    CompanyFilePlace place{path, fileReachedBy(path)};
    place.id = fileIdOf(place.file, &place.links);
    return place;
}

bool startsAsDatabase(QByteArrayView head)
{
    static constexpr char kHeader[] = "SQLite format 3"; // with its NUL: 16 bytes
    // The size test comes first because first() must not be asked for more bytes than `head` has.
    return head.size() >= qsizetype(sizeof kHeader) && head.first(sizeof kHeader) == QByteArrayView(kHeader, sizeof kHeader);
}

} // namespace korvana
