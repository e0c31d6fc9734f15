#pragma once
// The program's start and end, apart from the windows: the version and
// edition name, the short-date check, the automatic backup at exit and the
// one way the program ends.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace korvana {

// The program's version as the splash window shows it.
inline const QString kProgramVersion = QStringLiteral("3.2.18");

// "Korvana" for the state codes 5 and 6, "Unknown" for any other.
QString GetEditionName(std::int32_t stateCode);
QString GetEditionName(); // for App().CompanyStateCode

// Runs right after a company's settings are loaded; the place for work that
// needs them. It does nothing yet.
void EmptyCompanyHook();

// Seeds the per-user short-date format with "dd/MM/yy" when it is absent, then
// reads it back: true only when it is exactly "dd/MM/yy".
bool CheckShortDateFormat();
inline const QString kShortDateMessage =
    QStringLiteral("Change the Short Date Format to dd/MM/yy in Control Panel Regional Setting");

// Ends the program at once with `code`: every event loop is left (the
// program's own too, so main() returns `code`), no window is asked to close
// and no backup is made. Tests may replace the ender to record the call
// instead. After it returns the caller must stop what it was doing.
void EndProgram(int code = 0);
void SetProgramEnderForTests(std::function<void(int)> ender); // nullptr: really end
bool ProgramEndRequested();
void ClearProgramEndRequest();

// The automatic backup at exit, when AutoBackup is 1: a consistent copy of
// the company file named BackUpPrefix + "dd-MMM-yyyy hh mm ss" + ".sdb" in
// BackupPath (or the Backup folder when that folder is missing, after saying
// so). Errors are ignored. Returns the copy's path, or "" when none was made.
QString MakeExitBackup(const QDateTime& now = QDateTime::currentDateTime());
inline const QString kBackupFolderMissingMessage =
    QStringLiteral("Backup Folder Not Found. Backup will be in default folder.");

// The question asked before the program is left by choice.
inline const QString kExitQuestion = QStringLiteral("You Want to Exit?");
inline const QString kExitQuestionTitle = QStringLiteral("Exit...");

// Unloads the scheduler, makes the automatic backup (from the open company,
// see CopyCompanyForExit), closes the shared connection and ends the
// program. Every step runs with errors ignored.
void ExitApplication();

} // namespace korvana
