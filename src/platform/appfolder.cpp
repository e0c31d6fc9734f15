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

// A folder that holds a template the program ships is a program folder; the
// books alone (Data/, Backup/) do not make one.
bool holdsProgramFiles(const QString& folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/Default.sdb")) ||
           QFileInfo::exists(folder + QStringLiteral("/comp.akr"));
}
} // namespace

QString path()
{
    const Overrides& o = overrides();
    if (!o.both.isEmpty())
        return o.both;
    if (!o.program.isEmpty())
        return o.program;
    // A KORVANA_HOME that is new, or holds only books, takes the program's
    // own files from beside the program.
    const QString h = home();
    if (!h.isEmpty() && holdsProgramFiles(h))
        return h;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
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
    if (!QFileInfo::exists(source))
        return QStringLiteral(
                   "Korvana cannot start: its own files are not in the folder '%1'.\n\n"
                   "That folder must hold the files the program is built with: comp.akr (the master file's "
                   "template), Default.sdb (the template company) and the folder Reports. Start the program "
                   "from the folder it was built or installed in, copy those files to '%1', or set "
                   "KORVANA_HOME to a folder that holds them.")
            .arg(QDir::toNativeSeparators(path()));
    // Copied under a temporary name and renamed, so that an interrupted copy
    // never leaves half a master file that the next start would take.
    const QString part = master + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !QFile::rename(part, master)) {
        QFile::remove(part);
        return QStringLiteral("The master file could not be made: '%1' could not be copied into the folder '%2'. "
                              "Check that the folder can be written to and that the disk has room.")
            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(dataDir()));
    }
    // The template may be read-only where the program is installed; the copy is the user's.
    QFile::setPermissions(master, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

} // namespace korvana::AppFolder
