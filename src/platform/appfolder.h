#pragma once
// Where the program's files and the user's books live.
// - The application folder holds what the program ships and only reads: the
//   template company database, the master file's template, Reports/, the
//   tips file and the help page. It is the executable's folder.
// - The data folder holds the user's books: Data/ (the master file comp.akr,
//   the company files, the scratch pads) and Backup/. It is the user's data
//   folder (QStandardPaths::AppDataLocation), never inside the build tree,
//   so that rebuilding or cleaning the program never touches a firm's books.
// $KORVANA_HOME puts both in that one folder (tests give each case a folder
// of its own). A KORVANA_HOME that holds no template of the program (a new,
// empty folder, or one with books only) keeps the books; the program's own
// files are then the ones beside the executable.
#include <QString>

namespace korvana::AppFolder {

QString path();                 // the application folder, no trailing separator
QString dataHome();             // the data folder, no trailing separator
// Tests: both folders in `folder` (empty: back to the defaults).
void setPathForTests(const QString& folder);
// Tests: the application folder alone (empty: back to the default); the data
// folder then follows $KORVANA_HOME or the user's data folder.
void setProgramPathForTests(const QString& folder);

QString reportsDir();           // <app>/Reports
QString templatePath();         // <app>/Default.sdb
QString masterTemplatePath();   // <app>/comp.akr, copied as the first master file
QString dataDir();              // <data>/Data
QString backupDir();            // <data>/Backup
QString masterPath();           // <data>/Data/comp.akr
QString companyPath(const QString& fileName); // <data>/Data/<fileName>

// Makes Data/ and Backup/ in the data folder and, when there is no master
// file yet, copies the master template there. Returns "" when all is in
// place, else what is wrong, for the user.
QString PrepareDataFolder();

} // namespace korvana::AppFolder
