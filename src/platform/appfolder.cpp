#include "appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvana::AppFolder {

namespace {
struct Overrides {
    QString both;
    QString program;
};
Overrides& overrides()
{
    static Overrides o;
    return o;
}
QString home()
{
    const QString env = qEnvironmentVariable("KORVANA_HOME");
    return env.isEmpty() ? QString() : QDir::cleanPath(env);
}
} // namespace

QString path()
{
    const Overrides& o = overrides();
    if (!o.both.isEmpty())
        return o.both;
    if (!o.program.isEmpty())
        return o.program;
    const QString h = home();
    return h.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath()) : h;
}

QString dataHome()
{
    if (!overrides().both.isEmpty())
        return overrides().both;
    const QString h = home();
    if (!h.isEmpty())
        return h;
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void setPathForTests(const QString& folder) { overrides().both = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }
void setProgramPathForTests(const QString& folder)
{
    overrides().program = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString reportsDir() { return path() + QStringLiteral("/Reports"); }
QString templatePath() { return path() + QStringLiteral("/Default.sdb"); }
QString masterTemplatePath() { return path() + QStringLiteral("/comp.akr"); }
QString dataDir() { return dataHome() + QStringLiteral("/Data"); }
QString backupDir() { return dataHome() + QStringLiteral("/Backup"); }
QString masterPath() { return dataDir() + QStringLiteral("/comp.akr"); }
QString companyPath(const QString& fileName) { return dataDir() + u'/' + fileName; }

QString PrepareDataFolder()
{
    for (const QString& dir : {dataDir(), backupDir()})
        if (!QDir().mkpath(dir))
            return QStringLiteral("The folder '%1' for the company files cannot be made.").arg(QDir::toNativeSeparators(dir));
    const QString master = masterPath();
    if (QFileInfo::exists(master))
        return {};
    const QString source = masterTemplatePath();
    // Copied under a temporary name and renamed, so that an interrupted copy
    // never leaves half a master file that the next start would take.
    const QString part = master + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !QFile::rename(part, master)) {
        QFile::remove(part);
        return QStringLiteral("The master file could not be made from '%1'.").arg(QDir::toNativeSeparators(source));
    }
    // The template may be read-only where the program is installed; the copy is the user's.
    QFile::setPermissions(master, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

} // namespace korvana::AppFolder
