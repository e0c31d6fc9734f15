#include "tools.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/startup.h"
#include "frmtools.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>
#include <QUrl>

namespace korvana {

// ---------------------------------------------------------------- tips

QString TipsFilePath() { return AppFolder::path() + u'/' + kTipsFileName; }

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
    return !ok || v != 0;
}

void SetTipsAtStartup(bool on) { Registry::saveSetting(kOptions, kShowTips, on ? QStringLiteral("1") : QStringLiteral("0")); }

// ---------------------------------------------------------------- scratch pad

QString ScratchPadPath() { return AppFolder::dataDir() + QStringLiteral("/scratch") + App().CompanyFileName + QStringLiteral(".txt"); }

QString LoadScratchPad()
{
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
        if (f.commit())
            return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}

bool PrintPlainText(const QString& text, QPrinter& printer)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(10);
    p.setFont(font);
    const QFontMetrics fm(p.font(), &printer);
    const QRect page = p.viewport();
    const int lineHeight = fm.lineSpacing();
    int y = 0;
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        // A line wider than the page goes on in the lines below it.
        QString rest = line;
        do {
            int n = rest.size();
            while (n > 1 && fm.horizontalAdvance(rest.left(n)) > page.width())
                --n;
            if (y + lineHeight > page.height()) {
                printer.newPage();
                y = 0;
            }
            p.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, rest.left(n));
            y += lineHeight;
            rest = rest.mid(n);
        } while (!rest.isEmpty());
    }
    return p.end();
}

namespace {
std::function<bool(QPrinter&)>& printResponder()
{
    static std::function<bool(QPrinter&)> r;
    return r;
}
} // namespace

void SetPrintDialogResponder(std::function<bool(QPrinter&)> r) { printResponder() = std::move(r); }

bool PrintTextWithDialog(const QString& text, QWidget* parent)
{
    QPrinter printer;
    bool chosen = false;
    if (printResponder()) {
        chosen = printResponder()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen)
        return false;
    if (!PrintPlainText(text, printer)) {
        Messages::error(QStringLiteral("The printer could not be started."));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- about

QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString ProgramVersionText()
{
    const QStringList parts = kProgramVersion.split(u'.');
    return VersionText(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

// ---------------------------------------------------------------- help

QString HelpFilePath() { return AppFolder::path() + QStringLiteral("/help.html"); }

bool OpenHelp()
{
    const QString path = HelpFilePath();
    if (!QFileInfo(path).isFile()) {
        Messages::error(QStringLiteral("The help file '%1' was not found.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (qobject_cast<frmHelp*>(QApplication::activeModalWidget()))
        return true; // F1 in the help window itself
    // Over the window the user is in, a modal one included.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    frmHelp help(path, over);
    help.exec();
    return true;
}

// ---------------------------------------------------------------- outside programs

namespace {
std::function<bool(const QString&, const QStringList&)>& starter()
{
    static std::function<bool(const QString&, const QStringList&)> s;
    return s;
}

QString picturesFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::homePath();
    return dir;
}

QString quoted(const QString& arg) { return u'"' + arg + u'"'; }
} // namespace

void SetProgramStarter(std::function<bool(const QString&, const QStringList&)> s) { starter() = std::move(s); }

QString ProgramCommand(const QString& key, const QString& defaultCommand)
{
    const QString cmd = Registry::getSetting(kProgramsSection, key, QString()).trimmed();
    return cmd.isEmpty() ? defaultCommand : cmd;
}

bool StartCommand(const QString& commandLine)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    if (starter())
        return starter()(program, args);
    return QProcess::startDetached(program, args);
}

void StartCalculator()
{
    const QString first = ProgramCommand(QStringLiteral("Calculator"), QStringLiteral("gnome-calculator"));
    const QString second = ProgramCommand(QStringLiteral("CalculatorFallback"), QStringLiteral("xcalc"));
    if (StartCommand(first) || StartCommand(second))
        return;
    Messages::error(QStringLiteral("The calculator could not be started (tried \"%1\" and \"%2\").").arg(first, second));
}

void StartMultimediaBrowser()
{
    const QString cmd =
        ProgramCommand(QStringLiteral("MultimediaBrowser"), QStringLiteral("xdg-open ") + quoted(picturesFolder()));
    if (!StartCommand(cmd))
        Messages::error(QStringLiteral("The multimedia browser could not be started (\"%1\").").arg(cmd));
}

void StartSysInfo()
{
    try {
        QString path;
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
