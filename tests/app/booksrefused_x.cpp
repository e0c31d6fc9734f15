// The program on a real X server, typed into by the X server's own keyboard
// (XTest) with the program's real message boxes: a company open, Tools >
// Backup aimed at its log's index (every key in one burst), the viewer's
// Export PDF at the company's file and its Print to File at its log (30 ms
// a key). Each is refused in a box of the program's, answered by Return;
// then an outside sqlite3 client opens and closes the file, the program
// saves again and is killed by kill -9. Prints, one a line:
//   box <text>       each message box, as it comes
//   saved <count>    the saves confirmed so far
//   head <name> <what the file starts as: database | pdf | other | none>
//   outside <ok | failed>
//   stalled <phase>  when the keys of a phase were not all taken in time
// A program of its own, run on an Xvfb of its own with the tests' window
// manager by the held company's windows tests:
//   booksrefused_x <folder of the books> <company file name>
#include "programcopy.h"
#include "platform/appfolder.h"
#include "platform/registry.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/messageboxes.h"
#include "shell/tools.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"
#include "support/xkeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace korvana;
using namespace korvana::testing;

namespace {

QByteArray head(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "none";
    const QByteArray start = f.read(16);
    return start.startsWith("SQLite format 3") ? "database" : start.startsWith("%PDF") ? "pdf" : "other";
}

// One turn of the keyboard: once `ready`, `prepare` runs and `keys` are made
// `msApart` ms apart.
struct Phase {
    const char* name;
    std::function<bool()> ready;
    std::function<void()> prepare;
    XKeys keys;
    int msApart = 0;
};

template <class T> T* upModal() { return qobject_cast<T*>(QApplication::activeModalWidget()); }

bool hasXFocus(QWidget* w) { return w && XInputFocus() == w->winId(); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (argc < 3)
        return 2;
    qputenv("KORVANA_HOME", argv[1]);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QString home = QString::fromLocal8Bit(argv[1]), file = QString::fromLocal8Bit(argv[2]);
    Registry::setFilePath(home + QStringLiteral("/user.ini"));
    InstallDialogKeys();
    InstallMessageBoxes();
    SetUpProgramCopy();
    SetTipsAtStartup(false);
    frmMain window;
    if (!OpenCompanyIn(window, file))
        return 1;
    window.activateWindow();
    // The pointer away from every window: a key made while the X server's
    // focus is on none goes to the window under the pointer.
    MoveXPointerTo(1360, 760);

    const QString path = AppFolder::companyPath(file);
    int saved = 0;
    SaveAreas(3, saved);

    // Every box, as it is shown: a box answered by keys already waiting
    // (a burst) may be gone before any look from a timer.
    int boxes = 0;
    struct BoxesShown : QObject {
        std::function<void(QMessageBox*)> shown;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                if (auto* box = qobject_cast<QMessageBox*>(o))
                    shown(box);
            return false;
        }
    } boxesShown;
    boxesShown.shown = [&](QMessageBox* box) {
        ++boxes;
        Say("box " + box->text().replace(u'\n', u' ').toUtf8());
    };
    app.installEventFilter(&boxesShown);

    const auto typePath = [](XKeys& k, const QString& p) { k.text(p.toStdString()); };
    std::vector<Phase> phases;
    {
        // Tools > Backup by its keys, the log's index named, Enter; the
        // refusal's box answered by Return, the dialog left by Escape.
        XKeys k;
        k.key('o', false, true).key('b');
        typePath(k, path + QStringLiteral("-shm"));
        k.enter().enter().escape();
        phases.push_back({"backup", [&] { return !QApplication::activeModalWidget() && hasXFocus(&window); }, [] {}, k, 0});
    }
    phases.push_back({"viewer", [&] { return !QApplication::activeModalWidget() && boxes == 1; },
                      [] {
                          QTimer::singleShot(0, [] { PreviewPartyList(); });
                      },
                      XKeys(), 0});
    {
        // Export PDF by Ctrl+E at the company's own file; then Ctrl+P.
        XKeys k;
        k.key('e', true).key('a', true);
        typePath(k, path);
        k.enter().enter().escape().key('p', true);
        phases.push_back({"export", [&] { return hasXFocus(upModal<frmViewer>()); }, [] {}, k, 30});
    }
    {
        // Print to File at the log: its box taken as a click on it does.
        XKeys k;
        k.key('a', true);
        typePath(k, path + QStringLiteral("-wal"));
        k.enter().enter().escape().escape();
        phases.push_back({"print", [&] { return boxes == 2 && hasXFocus(upModal<QPrintDialog>()); },
                          [] { upModal<QPrintDialog>()->findChild<QLineEdit*>(QStringLiteral("filename"))->setFocus(); }, k, 30});
    }

    std::vector<std::unique_ptr<XTyping>> typing;
    std::size_t next = 0;
    QElapsedTimer since;
    since.start();
    QTimer drive;
    bool finished = false;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        if (next < phases.size()) {
            if (since.elapsed() > kXWaitLimitMs) {
                Say(QByteArray("stalled ") + phases[next].name);
                next = phases.size();
                finished = true;
                return;
            }
            if (!phases[next].ready())
                return;
            phases[next].prepare();
            if (phases[next].keys.size() > 0)
                typing.push_back(std::make_unique<XTyping>(phases[next].keys, phases[next].msApart));
            ++next;
            since.restart();
            return;
        }
        if (!finished && boxes >= 3 && !QApplication::activeModalWidget() && !upModal<frmViewer>())
            finished = true;
    });
    drive.start(20);
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drive.stop();
    typing.clear();

    for (const char* suffix : {"", "-wal", "-shm"})
        Say("head " + QFileInfo(path + QLatin1String(suffix)).fileName().toUtf8() + ' ' + head(path + QLatin1String(suffix)));
    // An outside program opens and closes the file; the company saves on.
    QProcess outside;
    outside.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
    Say(outside.waitForFinished(kXWaitLimitMs) && outside.exitStatus() == QProcess::NormalExit && outside.exitCode() == 0
            ? "outside ok"
            : "outside failed");
    SaveAreas(2, saved);
    // kill -9, from outside, with the company open (by itself where no
    // kill command is at hand: the same signal).
    QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), QString::number(::getpid())});
    ::kill(::getpid(), SIGKILL);
    ::pause();
    return 3;
}
