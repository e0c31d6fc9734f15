/*
 * Serves the small tool windows with files, settings and outside programs. The tips and the help
 * page lie in the program's folder, while the scratch pad lies in the data folder under the open
 * company's name. Commands come from ProgramCommand and are started through StartCommand, which
 * hands them to a registered starter when there is one. The lower functions report failure as
 * false or empty text; the calculator, multimedia and system information functions show a message
 * instead.
 */
#include "tools.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/startup.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>
#include <QUrl>

namespace korvana {

// ---------------------------------------------------------------- tips

QString TipsFilePath() { return AppFolder::path() + u'/' + kTipsFileName; }

// The list is cleared first, so a failure leaves no earlier tips in it. An empty file returns true
// with no tips, which callers must expect.
bool ReadTipsFile(const QString& path, QStringList& tips)
{
    tips.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // readLine already removes "\n" or "\r\n"; this takes off one more "\r", as in a line
        // ending in "\r\r\n".
        if (line.endsWith(u'\r'))
            line.chop(1);
        tips << line;
    }
    return true;
}

QString MissingTipsText()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("That the ") + kTipsFileName + QStringLiteral(" file was not found? ") + crlf + crlf +
           QStringLiteral("Create a text file named ") + kTipsFileName + QStringLiteral(" using NotePad with 1 tip per line. ") +
           QStringLiteral("Then place it in the same directory as the application. ");
}

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kShowTips = QStringLiteral("Show Tips at Startup");
} // namespace

bool TipsAtStartup()
{
    bool ok = false;
    const int v = Registry::getSetting(kOptions, kShowTips, QStringLiteral("1")).trimmed().toInt(&ok);
    // Only a number equal to 0 switches the tips off; text that is no number counts as on.
    return !ok || v != 0;
}

void SetTipsAtStartup(bool on) { Registry::saveSetting(kOptions, kShowTips, on ? QStringLiteral("1") : QStringLiteral("0")); }

// ---------------------------------------------------------------- scratch pad

QString ScratchPadPath() { return AppFolder::dataDir() + QStringLiteral("/scratch") + App().CompanyFileName + QStringLiteral(".txt"); }

QString LoadScratchPad()
{
    // The path follows the company open at this moment, so a pad must be loaded and saved under
    // the same company.
    QFile f(ScratchPadPath());
    if (!f.exists()) {
        f.open(QIODevice::WriteOnly); // an empty file, as the pad's own
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool SaveScratchPad(const QString& text, QString* error)
{
    // Written whole to a new file that then takes the old one's place, so a
    // failed write never leaves half a pad.
    QSaveFile f(ScratchPadPath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        // A failed write needs no check of its own: QSaveFile remembers it, and commit then
        // returns false and leaves the old file in place.
        if (f.commit())
            return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}

// ---------------------------------------------------------------- about

QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString ProgramVersionText()
{
    const QStringList parts = kProgramVersion.split(u'.');
    // Missing parts count as 0, so "3.2" would read "Version 3.2.0".
    return VersionText(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

// ---------------------------------------------------------------- help

QString HelpFilePath() { return AppFolder::path() + QStringLiteral("/help.html"); }

// ---------------------------------------------------------------- outside programs

namespace {
// Holds the replacement starter, created on first use; an empty function means programs are really
// started.
std::function<bool(const QString&, const QStringList&)>& starter()
{
    static std::function<bool(const QString&, const QStringList&)> s;
    return s;
}

// Falls back to the home folder when the system names no pictures folder or the named one does not
// exist.
QString picturesFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::homePath();
    return dir;
}

// Keeps a path with spaces, such as "/home/user/My Pictures", as one argument when StartCommand
// splits the line.
QString quoted(const QString& arg) { return u'"' + arg + u'"'; }
} // namespace

void SetProgramStarter(std::function<bool(const QString&, const QStringList&)> s) { starter() = std::move(s); }

QString ProgramCommand(const QString& key, const QString& defaultCommand)
{
    const QString cmd = Registry::getSetting(kProgramsSection, key, QString()).trimmed();
    // A setting of nothing but spaces counts as not configured.
    return cmd.isEmpty() ? defaultCommand : cmd;
}

bool StartCommand(const QString& commandLine)
{
    QStringList args = QProcess::splitCommand(commandLine);
    // A blank command line has no program to take, and takeFirst needs a list that is not empty.
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    if (starter())
        return starter()(program, args);
    // True means only that the program was launched; how it fares afterwards is not known here.
    return QProcess::startDetached(program, args);
}

void StartCalculator()
{
    const QString first = ProgramCommand(QStringLiteral("Calculator"), QStringLiteral("gnome-calculator"));
    const QString second = ProgramCommand(QStringLiteral("CalculatorFallback"), QStringLiteral("xcalc"));
    // The fallback is tried only when the first command does not start.
    if (StartCommand(first) || StartCommand(second))
        return;
    Messages::error(QStringLiteral("The calculator could not be started (tried \"%1\" and \"%2\").").arg(first, second));
}

void StartMultimediaBrowser()
{
    // The pictures folder is part of the default command only; a configured command runs as
    // written, with no folder added.
    const QString cmd =
        ProgramCommand(QStringLiteral("MultimediaBrowser"), QStringLiteral("xdg-open ") + quoted(picturesFolder()));
    if (!StartCommand(cmd))
        Messages::error(QStringLiteral("The multimedia browser could not be started (\"%1\").").arg(cmd));
}

void StartSysInfo()
{
    // An exception from the registry or from a start ends in the same message as finding no
    // program, so nothing is thrown to the window.
    try {
        QString path;
        // The registry value is quoted whole, so it is taken as one program path without
        // arguments. If it is missing, empty or does not start, the configured command is tried
        // next.
        if (ReadRegistryValue(Registry::Root::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                              QStringLiteral("PATH"), path) &&
            !path.isEmpty() && StartCommand(quoted(path)))
            return;
        const QString cmd = ProgramCommand(QStringLiteral("SystemInformation"), QStringLiteral("hardinfo"));
        if (StartCommand(cmd))
            return;
    } catch (...) {
    }
    Messages::info(kSysInfoUnavailable);
}

} // namespace korvana
