#include "appfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace korvana::AppFolder {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString env = qEnvironmentVariable("KORVANA_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void setPathForTests(const QString& folder) { overridePath() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }
QString dataDir() { return path() + QStringLiteral("/Data"); }
QString reportsDir() { return path() + QStringLiteral("/Reports"); }
QString backupDir() { return path() + QStringLiteral("/Backup"); }
QString templatePath() { return path() + QStringLiteral("/Default.sdb"); }
QString masterPath() { return dataDir() + QStringLiteral("/comp.akr"); }
QString companyPath(const QString& fileName) { return dataDir() + u'/' + fileName; }

} // namespace korvana::AppFolder
