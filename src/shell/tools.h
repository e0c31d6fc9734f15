#pragma once
// The small tools of the main window, apart from their windows: the tips
// file and the tip switch, the per-company scratch-pad file and its print,
// the version text, the help page, and the outside programs (calculator,
// multimedia browser, system information) started by configurable commands.
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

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
// Prints `text` as plain lines on `printer` (a printer the print dialog
// chose, or a PDF file); false when the printer cannot be started.
bool PrintPlainText(const QString& text, QPrinter& printer);
// Asks for a printer with the print dialog and prints `text` on it; false
// when the dialog was cancelled or printing failed.
bool PrintTextWithDialog(const QString& text, QWidget* parent);
// Tests: answer the print dialog with `r` (set up the printer, return true to
// print) instead of showing it; nullptr shows the dialog again.
void SetPrintDialogResponder(std::function<bool(QPrinter&)> r);

// ---------------------------------------------------------------- about

// "Version 3.2.18": the numbers as plain whole numbers.
QString VersionText(int major, int minor, int revision);
// The program's own version text.
QString ProgramVersionText();

// ---------------------------------------------------------------- help

// The help page of the application folder.
QString HelpFilePath();
// Shows the help page in the program's help window (modal, over the window
// the user is in); says so, and returns false, when the page is missing.
bool OpenHelp();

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
