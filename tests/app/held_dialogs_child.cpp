// A copy of the program holding a company open in its main window, whose
// windows that list files are shown on the Data folder, driven line by line
// (the held company's windows test runs it):
//   held_dialogs_child <company file name>   (in the Data folder of KORVANA_HOME)
// It opens the company as the company list does and says "open"; then, for
// each line it reads:
//   <n>       saves n areas, saying "saved <count>" after each one kept
//   backup | restore | restore-company | export | picture | import | print
//             shows the window's list of files (Tools > Backup, Tools >
//             Restore, Restore Existing Company in the company list, Export
//             PDF in the report viewer, the background picture in Setup >
//             Features, the folder step of Utilities > Import Data, the
//             "..." of Print to File in the viewer's print dialog), moves
//             it to the Data folder as a user does, the folder's path in its
//             name box and Enter, waits until it lists every file there with
//             its type, and cancels it; the print dialog then has the Data
//             folder's path typed into its output file box, its completions
//             (were there any) listed with every file's type: "shown <what>"
//   aim <export | print | backup | picture> <path>
//             types <path> by keys as the file to write (Export PDF, Print
//             to File, Tools > Backup) or the background picture (chosen in
//             its file dialog, then typed into its box and saved), Enter,
//             and leaves the window: "aimed <what>"
//   read      opens the company file and its log's index with a plain QFile,
//             reads their first bytes and closes them, as a reader of the
//             program's own might: "read"
//   close     closes the company as the user does: "closed"
// Every message the program shows is printed on one line, "told <text>".
#include "programcopy.h"
#include "core/ui/frm_select_company.h"
#include "masters/accounts/ui/frmimportdata.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "setup/ui/frmsetup.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"
#include "support/waits.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Sees to events until `done`: as long as it takes (the test's own time
// limit stands).
void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Types the Data folder's path into the file dialog `d` as a user does,
// waits until its list holds the folder with every file's type, and cancels
// it.
void listDataFolder(QWidget* w)
{
    auto* d = static_cast<QFileDialog*>(w);
    const QString data = QDir(AppFolder::dataDir()).canonicalPath();
    auto* model = d->findChild<QFileSystemModel*>();
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, d,
                     [&](const QString& path) { loaded = loaded || QDir(path).canonicalPath() == data; });
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The path put in the name box whole (typed key by key, the box's
    // completion moves the list meanwhile), then Enter.
    name->setFocus();
    name->setText(data);
    QTest::keyClick(name, Qt::Key_Return);
    waitUntil([&] { return loaded && QDir(d->directory()).canonicalPath() == data; });
    // The folder read (the list has the icon and type of each of its files,
    // shown or kept from view by the dialog's filter, once it says so), and
    // every row shown has its type.
    const QModelIndex root = model->index(model->rootPath());
    waitUntil([&] {
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->type(model->index(row, 0, root)).isEmpty())
                return false;
        return true;
    });
    d->reject();
}

// The completions of the box `box`, were there any, as their list shows
// them once `folder` is typed: every file there with its type.
void showCompletions(QLineEdit* box, const QString& folder)
{
    QCompleter* completion = box->completer();
    auto* list = completion ? qobject_cast<QFileSystemModel*>(completion->model()) : nullptr;
    if (!list)
        return;
    bool loaded = false;
    QObject::connect(list, &QFileSystemModel::directoryLoaded, box,
                     [&](const QString& path) { loaded = loaded || QDir(path).canonicalPath() == folder; });
    const QModelIndex root = list->setRootPath(folder);
    waitUntil([&] { return loaded; });
    waitUntil([&] {
        for (int row = 0; row < list->rowCount(root); ++row)
            if (list->type(list->index(row, 0, root)).isEmpty())
                return false;
        return true;
    });
}

// One step of a window's way to its list of files: done on the first modal
// window it is meant for.
struct Step {
    std::function<bool(QWidget*)> is;
    std::function<void(QWidget*)> act;
};

template <class T> std::function<bool(QWidget*)> a() { return [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }; }

// Runs `steps` in order, each as its modal window comes up, while `open`
// (which shows the first of them) runs; whether every step ran.
bool drive(const std::vector<Step>& steps, const std::function<void()>& open)
{
    size_t next = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (next < steps.size() && w && steps[next].is(w))
            steps[next++].act(w);
    });
    timer.start();
    open();
    return next == steps.size();
}

// Acts later, once the modal window's own loop runs.
std::function<void(QWidget*)> later(std::function<void(QWidget*)> act)
{
    return [act](QWidget* w) { QTimer::singleShot(0, w, [act, w] { act(w); }); };
}

// Gives `w` the keyboard, as a user's window has it: no window manager
// gives it here, and a dialog's boxes without it take no typing for a user's
// (a file dialog's name box then has the file its list finds written over
// what was typed).
void activate(QWidget* w)
{
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w, kWaitLimitMs))
        Say("not active " + w->windowTitle().toUtf8());
}

// Types `text` into the box key by key, as a user does once its window has
// the keyboard.
void typeInto(QLineEdit* box, const QString& text)
{
    activate(box->window());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Types `path` into the name box `box` key by key, then Enter; the dialog
// `d`, when it is still up (the file was refused), is left.
void typeAndLeave(QDialog* d, QLineEdit* box, const QString& path)
{
    typeInto(box, path);
    QTest::keyClick(box, Qt::Key_Return);
    if (d->isVisible())
        d->reject();
}

// The file dialog's name box `path`, then Enter; the dialog, still up (the
// file was refused), left. The path is put in whole, as listDataFolder
// does: typed key by key, the box's completion moves the list meanwhile.
std::function<void(QWidget*)> typeFileName(const QString& path)
{
    return [path](QWidget* w) {
        auto* d = static_cast<QDialog*>(w);
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        activate(w);
        box->setFocus();
        box->setText(path);
        QTest::keyClick(box, Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    };
}

std::function<void(QWidget*)> trigger(const char* action)
{
    return later([action](QWidget* w) { w->findChild<QAction*>(QLatin1String(action))->trigger(); });
}
std::function<void(QWidget*)> leave() { return later([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }); }

bool aim(frmMain& window, const QByteArray& what, const QString& path)
{
    const auto entry = [&window](const char* name) { return [&window, name] { window.menuEntry(QString::fromLatin1(name))->trigger(); }; };
    if (what == "export")
        return drive({{a<frmViewer>(), trigger("actExportPdf")}, {a<QFileDialog>(), typeFileName(path)}, {a<frmViewer>(), leave()}},
                     PreviewPartyList);
    if (what == "print")
        return drive({{a<frmViewer>(), trigger("actPrint")},
                      {a<QPrintDialog>(), [path](QWidget* w) {
                           typeAndLeave(static_cast<QDialog*>(w), w->findChild<QLineEdit*>(QStringLiteral("filename")), path);
                       }},
                      {a<frmViewer>(), leave()}},
                     PreviewPartyList);
    if (what == "backup")
        return drive({{a<QFileDialog>(), typeFileName(path)}}, entry("mnuBackup"));
    if (what == "picture")
        return drive({{a<frmSetup>(), later([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdGetPicture"))->click(); })},
                      {a<QFileDialog>(), typeFileName(path)},
                      // Typed into its box and saved, the same file.
                      {a<frmSetup>(), later([path](QWidget* w) {
                           typeInto(w->findChild<QLineEdit*>(QStringLiteral("BGPath")), path);
                           w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                           if (w->isVisible())
                               static_cast<QDialog*>(w)->reject();
                       })}},
                     entry("GenVarSetup"));
    return false;
}

bool show(frmMain& window, const QByteArray& what)
{
    const Step fileList{a<QFileDialog>(), listDataFolder};
    const auto entry = [&window](const char* name) { return [&window, name] { window.menuEntry(QString::fromLatin1(name))->trigger(); }; };
    if (what == "backup")
        return drive({fileList}, entry("mnuBackup"));
    if (what == "restore")
        return drive({fileList}, entry("mnuRestore"));
    if (what == "restore-company")
        return drive({{a<frm_Select_Company>(), later([](QWidget* w) { static_cast<frm_Select_Company*>(w)->RestoreExistingCompany(); })},
                      fileList,
                      // Closed as a list closes, without its question of leaving the program.
                      {a<frm_Select_Company>(), later([](QWidget* w) { static_cast<QDialog*>(w)->QDialog::reject(); })}},
                     entry("mnuSelectCompany"));
    if (what == "picture")
        return drive({{a<frmSetup>(), later([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdGetPicture"))->click(); })},
                      fileList,
                      {a<frmSetup>(), later([](QWidget* w) { static_cast<QDialog*>(w)->reject(); })}},
                     entry("GenVarSetup"));
    if (what == "import")
        return drive({{a<frmImportData>(), later([](QWidget* w) {
                           auto* list = w->findChild<QListWidget*>(QStringLiteral("lstAction"));
                           list->setCurrentRow(0);
                           w->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
                       })},
                      {a<frmImportFromFA>(), later([](QWidget* w) {
                           auto* page = static_cast<frmImportFromFA*>(w);
                           page->setFolder(AppFolder::dataDir());
                           QCoreApplication::processEvents();
                           page->reject();
                       })}},
                     entry("mnuImportData"));
    if (what == "export")
        return drive({{a<frmViewer>(), trigger("actExportPdf")}, fileList, {a<frmViewer>(), leave()}}, PreviewPartyList);
    if (what == "print")
        return drive({{a<frmViewer>(), trigger("actPrint")},
                      {a<QPrintDialog>(), later([](QWidget* w) { w->findChild<QToolButton*>(QStringLiteral("fileBrowser"))->click(); })},
                      fileList,
                      // The output file box, the Data folder's path typed into it.
                      {a<QPrintDialog>(), later([](QWidget* w) {
                           const QString data = QDir(AppFolder::dataDir()).canonicalPath();
                           auto* box = w->findChild<QLineEdit*>(QStringLiteral("filename"));
                           typeInto(box, data + u'/');
                           showCompletions(box, data);
                           static_cast<QDialog*>(w)->reject();
                       })},
                      {a<frmViewer>(), leave()}},
                     PreviewPartyList);
    return false;
}

// Opens the file with a handle of its own, reads and closes it.
void readPlainly(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        f.read(16);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    Messages::setResponder([](const MessageRequest& r) {
        Say("told " + QString(r.text).replace(u'\n', u' ').toUtf8());
        return MessageReply{};
    });
    SetUpProgramCopy();
    frmMain window;
    if (!OpenCompanyIn(window, file))
        return 1;
    Say("open");

    int saved = 0;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        char buf[256];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buf, got);
        for (qsizetype eol; (eol = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(eol).trimmed();
            pending.remove(0, eol + 1);
            if (line == "read") {
                const QString path = AppFolder::companyPath(file);
                readPlainly(path);
                readPlainly(path + QStringLiteral("-shm"));
                Say("read");
            } else if (line.startsWith("aim ")) {
                const QByteArray rest = line.mid(4);
                const qsizetype space = rest.indexOf(' ');
                const QByteArray what = rest.left(space);
                const QString path = QString::fromUtf8(rest.mid(space + 1));
                Say((aim(window, what, path) ? "aimed " : "not aimed ") + what);
            } else if (line == "close") {
                DataEnv().closeCompany();
                Say("closed");
            } else if (bool number = false; line.toInt(&number), number) {
                SaveAreas(line.toInt(), saved);
            } else {
                Say((show(window, line) ? "shown " : "not shown ") + line);
            }
        }
        input.setEnabled(true);
    });
    return app.exec();
}
