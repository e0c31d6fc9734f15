#pragma once
// The small tools of the main window, apart from their windows: the tips
// file and the tip switch, the per-company scratch-pad file, the version
// text, the help page's file, and the outside programs (calculator,
// multimedia browser, system information) started by configurable commands.
// The scratch pad's print and the help window are in ui/frmtools.h.
#include <QString>
#include <QStringList>
#include <functional>

namespace korvana {

// ---------------------------------------------------------------- tips

inline const QString kTipsFileName = QStringLiteral("TIPOFDAY.TXT");
// The tips file of the application folder.
QString TipsFilePath();
// Every line of the file is a tip, empty lines included, in file order.
// False when `path` is empty or no such file exists.
bool ReadTipsFile(const QString& path, QStringList& tips);
// What the tip window shows when the tips file is missing.
QString MissingTipsText();
// The per-user tip switch (section "Options", value "Show Tips at Startup");
// a missing value counts as on.
bool TipsAtStartup();
void SetTipsAtStartup(bool on);

// ---------------------------------------------------------------- scratch pad

// "scratch" + the open company's file name + ".txt" beside the company files
// (the user's data, not the program's).
QString ScratchPadPath();
// The file's whole text; a missing file is created empty. Errors give "".
QString LoadScratchPad();
// Writes the whole text, replacing the file; false with `error` set when it
// cannot be written.
bool SaveScratchPad(const QString& text, QString* error = nullptr);

// ---------------------------------------------------------------- about

// "Version 3.2.18": the numbers as plain whole numbers.
QString VersionText(int major, int minor, int revision);
// The program's own version text.
QString ProgramVersionText();

// ---------------------------------------------------------------- help

// The help page of the application folder.
QString HelpFilePath();

// ---------------------------------------------------------------- outside programs

// The command lines are per-user settings (section "Programs") with Linux
// defaults; a command is a program and its arguments as a shell would split
// them, without a shell.
inline const QString kProgramsSection = QStringLiteral("Programs");
QString ProgramCommand(const QString& key, const QString& defaultCommand);
// Starts a command line detached from the program; false when it cannot start.
bool StartCommand(const QString& commandLine);
// Tests: record starts instead of starting (nullptr: start for real).
void SetProgramStarter(std::function<bool(const QString& program, const QStringList& args)> starter);

// The calculator: the configured command, then the fallback command; when
// neither starts, a message names the commands.
void StartCalculator();
// The multimedia browser: the configured command; a message when it does not start.
void StartMultimediaBrowser();
// The system information program: the program the registry names
// (HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Shared Tools\MSINFO", "PATH"),
// else the configured command; otherwise "System Information Is Unavailable
// At This Time".
void StartSysInfo();
inline const QString kSysInfoUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace korvana
