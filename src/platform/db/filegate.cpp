#include "filegate.h"

#include "../appfolder.h"
#include "companyfilelock.h"
#include "companyfilename.h"

#include <QDir>
#include <QFileInfo>

namespace korvana {

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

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

    // The names beside the books, by the name reached and by the name in
    // the Data folder the same file has.
    const QString twin = twinInDataFolder(reached);
    for (const QString& name : {reached, twin}) {
        if (name.isEmpty())
            continue;
        if (const QString words = besideWords(name); !words.isEmpty())
            return refusal(subject, words, use);
        if (isRegister(name))
            return refusal(subject, QStringLiteral("the company register, which lists the companies and their log-ins"),
                           use);
    }

    // A held company file, whatever name reaches it. This copy's own holds
    // are asked first: the look at another copy's opens the file.
    if (CompanyFileLock::isHeldHere(reached))
        return refusal(subject, QStringLiteral("the company file open in this Korvana window, which holds that company's books"),
                       use);
    if (CompanyFileLock::isHeldByAnotherCopy(reached))
        return refusal(subject,
                       QStringLiteral("the company file open in another Korvana window, which holds that company's books"), use);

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
    }
    return {};
}

void PassFileGate(const QString& path, FileUse use)
{
    const QString why = FileGateRefusal(path, use);
    if (!why.isEmpty())
        throw FileRefused(why);
}

} // namespace korvana
