#pragma once
// The application folder: the executable's folder, or $KORVANA_HOME when set
// (tests give each case a folder of its own). Everything the program ships
// or keeps (template, master file, company files, reports, backups) is here.
#include <QString>

namespace korvana::AppFolder {

QString path();                 // no trailing separator
void setPathForTests(const QString& folder); // empty: back to the default
QString dataDir();              // <app>/Data
QString reportsDir();           // <app>/Reports
QString backupDir();            // <app>/Backup
QString templatePath();         // <app>/Default.sdb
QString masterPath();           // <app>/Data/comp.akr
QString companyPath(const QString& fileName); // <app>/Data/<fileName>

} // namespace korvana::AppFolder
