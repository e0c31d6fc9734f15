// The program as a user meets it: the application folder its build leaves,
// the first start without KORVANA_HOME (the books go to the user's data
// folder and nowhere else), and Exit answered on the real question box.
#include "core/appstate.h"
#include "core/companyload.h"
#include "core/mainwindowmenus.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/frm_new_company.h"
#include "core/ui/frm_select_company.h"
#include "core/ui/startup_ui.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/registry.h"
#include "posting/postingcommands.h"
#include "shell/ui/frmmain.h"
#include "shell/tools.h"
#include "support/fixture.h"
#include "support/ui/windows.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Every file under `dir`, relative to it, sorted.
QStringList filesUnder(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// What the program ships beside its executable.
QStringList shippedFiles()
{
    QStringList files = {QStringLiteral("Default.sdb"), QStringLiteral("comp.akr"), QStringLiteral("help.html"),
                         QStringLiteral("TIPOFDAY.TXT")};
    const QDir layouts(QStringLiteral(KORVANA_SOURCE_DIR "/resources/reports"));
    for (const QString& f : layouts.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        files << QStringLiteral("Reports/") + f;
    return files;
}

TEST(ApplicationFolder, TheProgramsOwnBuildLeavesEverythingItShipsBesideIt)
{
    const QString app = builtAppFolder();
    QStringList files = shippedFiles();
    ASSERT_GT(files.size(), 10);
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/korvana")).isExecutable());
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo(app + u'/' + f).isFile()) << f.toStdString();
    // The master template asks for no log-in until one is set up.
    Connection master(QStringLiteral("master-template"));
    master.open(app + QStringLiteral("/comp.akr"), Connection::Mode::ReadOnly);
    EXPECT_EQ(rowsOf(master, QStringLiteral(R"(SELECT UserName, Password FROM "User")")), QStringList{QStringLiteral("|")});
    // No books are kept in the build.
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/Data/comp.akr")) &&
                 QFileInfo(app + QStringLiteral("/Data/comp.akr")).lastModified() >
                     QFileInfo(app + QStringLiteral("/comp.akr")).lastModified());

    // scripts/run builds one target: building it must build all of the above.
    QFile run(QStringLiteral(KORVANA_SOURCE_DIR "/scripts/run"));
    ASSERT_TRUE(run.open(QIODevice::ReadOnly));
    const auto m = QRegularExpression(QStringLiteral(R"(--target\s+(\S+))")).match(QString::fromUtf8(run.readAll()));
    ASSERT_TRUE(m.hasMatch()) << "scripts/run names no target";
    if (QStringLiteral(KORVANA_GENERATOR) != u"Ninja")
        GTEST_SKIP() << "the build graph is read through Ninja";
    // Every command that building the target runs, up to date or not.
    QProcess ninja;
    ninja.start(QStringLiteral(KORVANA_MAKE_PROGRAM), {QStringLiteral("-C"), QStringLiteral(KORVANA_BINARY_DIR),
                                                       QStringLiteral("-t"), QStringLiteral("commands"), m.captured(1)});
    ASSERT_TRUE(ninja.waitForFinished(60000));
    ASSERT_EQ(ninja.exitCode(), 0) << ninja.readAllStandardError().toStdString();
    const QString commands = QString::fromUtf8(ninja.readAllStandardOutput());
    for (const QString& f : files) {
        const QRegularExpression made(QRegularExpression::escape(QDir::cleanPath(app + u'/' + f)) + QStringLiteral(R"((\s|"|$))"),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(made.match(commands).hasMatch()) << "not built by " << m.captured(1).toStdString() << ": " << f.toStdString();
    }
}

// ---------------------------------------------------------------- first start

class FirstStart : public WindowTest {
protected:
    void SetUp() override
    {
        RegisterPostingCommands();
        ASSERT_TRUE(home.isValid() && program.isValid());
        // A user with nothing yet, and the program installed where it cannot
        // write: every file it ships, copied from the build.
        qunsetenv("KORVANA_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QCoreApplication::setApplicationName(QStringLiteral("Korvana"));
        for (const QString& f : shippedFiles()) {
            QDir().mkpath(QFileInfo(program.path() + u'/' + f).absolutePath());
            ASSERT_TRUE(QFile::copy(builtAppFolder() + u'/' + f, program.path() + u'/' + f)) << f.toStdString();
        }
        for (const QString& dir : {program.path() + QStringLiteral("/Reports"), program.path()})
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        AppFolder::setProgramPathForTests(program.path());
        Registry::setFilePath(home.path() + QStringLiteral("/korvana.ini"));
        SetTipsAtStartup(false);
        ResetAppState();
        startModalWatchdog();
    }
    void TearDown() override
    {
        stopModalWatchdog();
        if (HasMainWindow())
            delete dynamic_cast<frmMain*>(&MainWindow());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataEnv().closeCompany();
        SetProgramEnderForTests(nullptr);
        AppFolder::setProgramPathForTests({});
        Registry::setFilePath({});
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(program.path() + QStringLiteral("/Reports"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ResetAppState();
    }
    QTemporaryDir home, program;
};

TEST_F(FirstStart, WithoutKorvanaHomeTheBooksGoToTheUsersDataFolderOnly)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(data.startsWith(home.path())) << data.toStdString();
    EXPECT_EQ(AppFolder::dataHome(), QDir::cleanPath(data));
    EXPECT_EQ(AppFolder::path(), QDir::cleanPath(program.path()));
    const QStringList shipped = filesUnder(program.path());

    // Start-up as the program runs it, the company list answered by keys:
    // a new company, then opened.
    InstallMainWindow();
    QList<int> ends;
    SetProgramEnderForTests([&ends](int code) { ends << code; });
    whenModal<frm_Select_Company>([](frm_Select_Company* list) {
        whenModal<frm_New_Company>([](frm_New_Company* d) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Gupta Hardware"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gupta"));
            QTest::keyClick(d, Qt::Key_S, Qt::AltModifier); // &Save
        });
        QTest::keyClick(list, Qt::Key_C, Qt::AltModifier);
        auto* names = list->findChild<QListWidget*>(QStringLiteral("txtName"));
        ASSERT_TRUE(QTest::qWaitFor([names] { return names->count() == 1; }, kWaitLimitMs));
        QTest::keyClick(names, Qt::Key_Return);
    });
    ASSERT_TRUE(ContinueStartup(nullptr));
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(App().CompanyName, QStringLiteral("Gupta Hardware"));

    // The master file came from the template; the company, its scratch pad
    // and its backups are the user's; the program's folder is as shipped.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Data/comp.akr")).isFile());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Data/gupta.sdb")).isFile());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Backup")).isDir());
    EXPECT_EQ(ScratchPadPath(), data + QStringLiteral("/Data/scratchgupta.sdb.txt"));
    EXPECT_EQ(filesUnder(program.path()), shipped);
    EXPECT_FALSE(QFileInfo::exists(builtAppFolder() + QStringLiteral("/Data/gupta.sdb")));

    // A second start keeps the master file the user has.
    const QByteArray master = [&] {
        QFile f(data + QStringLiteral("/Data/comp.akr"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(AppFolder::PrepareDataFolder(), QString());
    QFile again(data + QStringLiteral("/Data/comp.akr"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), master);
}

TEST_F(FirstStart, AMasterTemplateThatIsMissingIsSaidAndTheProgramEnds)
{
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(program.path() + QStringLiteral("/comp.akr"));
    ScriptedMessages messages;
    QList<int> ends;
    SetProgramEnderForTests([&ends](int code) { ends << code; });
    EXPECT_FALSE(ContinueStartup(nullptr));
    EXPECT_EQ(ends, QList<int>{1});
    ASSERT_EQ(messages.texts().size(), 1);
    // In plain words: which folder, and what it must hold.
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(program.path()))) << said.toStdString();
    for (const char* named : {"comp.akr", "Default.sdb", "Reports", "KORVANA_HOME"})
        EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in: " << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(AppFolder::masterPath()));
}

// ---------------------------------------------------------------- KORVANA_HOME

class KorvanaHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && user.isValid());
        saved = qgetenv("KORVANA_HOME");
        qputenv("KORVANA_HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override
    {
        if (saved.isEmpty())
            qunsetenv("KORVANA_HOME");
        else
            qputenv("KORVANA_HOME", saved);
    }
    QTemporaryDir home, user;
    QByteArray saved;
};

// A new folder keeps the books; the program's own files are the ones beside
// the program until the folder holds them itself.
TEST_F(KorvanaHome, ANewFolderKeepsTheBooksAndTheProgramsFilesComeFromBesideTheProgram)
{
    const QString besideTheProgram = QDir::cleanPath(QCoreApplication::applicationDirPath());
    EXPECT_EQ(AppFolder::dataHome(), QDir::cleanPath(home.path()));
    EXPECT_EQ(AppFolder::path(), besideTheProgram);
    // Books alone do not make it the program's folder.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Data")));
    ASSERT_TRUE(QFile::copy(builtAppFolder() + QStringLiteral("/comp.akr"), home.path() + QStringLiteral("/Data/comp.akr")));
    EXPECT_EQ(AppFolder::path(), besideTheProgram);
    // With a template of the program's in it, it is the program's folder too.
    for (const char* shipped : {"Default.sdb", "comp.akr"}) {
        SCOPED_TRACE(shipped);
        const QString file = home.path() + u'/' + QLatin1String(shipped);
        ASSERT_TRUE(QFile::copy(builtAppFolder() + u'/' + QLatin1String(shipped), file));
        EXPECT_EQ(AppFolder::path(), QDir::cleanPath(home.path()));
        EXPECT_EQ(AppFolder::reportsDir(), QDir::cleanPath(home.path()) + QStringLiteral("/Reports"));
        QFile::remove(file);
    }
}

// Where neither the folder nor the program's own folder holds the program's
// files (the test program's folder holds none), the message says which
// folder, what it must hold and the ways out; no master file is made.
TEST_F(KorvanaHome, WhereNoFolderHoldsTheProgramsFilesTheMessageNamesThem)
{
    const QString said = AppFolder::PrepareDataFolder();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(QDir::cleanPath(QCoreApplication::applicationDirPath()))))
        << said.toStdString();
    for (const char* named : {"comp.akr", "Default.sdb", "Reports", "KORVANA_HOME"})
        EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in: " << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(AppFolder::masterPath()));
}

// The program itself, started on an empty KORVANA_HOME, makes the master
// file there from the template beside it and waits at the master log-in;
// the folder holds the books only.
TEST_F(KorvanaHome, TheProgramStartsOnAnEmptyFolder)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVANA_HOME"), home.path());
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.insert(QLatin1String(var), user.path());
    program.setProcessEnvironment(env);
    program.start(builtAppFolder() + QStringLiteral("/korvana"), {});
    ASSERT_TRUE(program.waitForStarted(kWaitLimitMs));
    const QString master = home.path() + QStringLiteral("/Data/comp.akr");
    QTest::qWaitFor([&] { return QFileInfo(master).size() > 0 || program.state() == QProcess::NotRunning; },
                    kWaitLimitMs);
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(running) << "ended with " << program.exitCode() << ": " << program.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(master).size(), QFileInfo(builtAppFolder() + QStringLiteral("/comp.akr")).size());
    EXPECT_EQ(filesUnder(home.path()), QStringList{QStringLiteral("Data/comp.akr")});
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/Backup")).isDir());
}

// ---------------------------------------------------------------- exit

class ExitTest : public WindowTest {
protected:
    void SetUp() override
    {
        RegisterPostingCommands();
        folder = std::make_unique<TempAppFolder>();
        ResetAppState();
        SetTipsAtStartup(false);
        const QString path = folder->newCompanyFile(QStringLiteral("Demo.sdb"));
        Connection c(QStringLiteral("exit-company"));
        c.open(path);
        c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address3, BooksFrom) VALUES ('Demo Traders', 'Demo', 'PUNJAB', '2026-04-01'))"));
        SaveCompanySetting(c, QStringLiteral("AutoBackup"), QStringLiteral("1"));
        SaveCompanySetting(c, QStringLiteral("BackUpPrefix"), QStringLiteral("Demo "));
        c.close();
        window = std::make_unique<frmMain>();
        SetMainWindow(window.get());
        OpenCompany(QStringLiteral("Demo.sdb"));
        FinishCompanyOpening();
        activate(window.get());
        // Whatever happens, the test's event loop ends; 99 says the program did not end it.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(kWaitLimitMs);
    }
    void TearDown() override
    {
        guard.stop();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataEnv().closeCompany();
        folder.reset();
        ResetAppState();
    }
    QStringList backups() const { return QDir(AppFolder::backupDir()).entryList(QDir::Files); }
    // Answers the next question box with `key`, recording its title and text.
    static void answerNextBox(Qt::Key key, QStringList* asked)
    {
        whenModal<QMessageBox>([key, asked](QMessageBox* box) {
            *asked << box->windowTitle() + u'|' + box->text();
            QTest::keyClick(QApplication::focusWidget(), key);
        });
    }

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<frmMain> window;
    QTimer guard;
};

TEST_F(ExitTest, OkOnTheRealQuestionEndsTheProgramsEventLoopAndCancelKeepsIt)
{
    ASSERT_FALSE(Messages::hasResponder());
    QStringList asked;
    bool stillRunning = false;
    QTimer::singleShot(0, window.get(), [&] {
        // Closing the window asks; Escape is Cancel, and the program goes on.
        answerNextBox(Qt::Key_Escape, &asked);
        window->close();
        stillRunning = window->isVisible() && DataEnv().Connection1().isOpen();
        // The menu's Exit by its Alt key asks again; Enter is OK.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitLimitMs));
        answerNextBox(Qt::Key_Return, &asked);
        QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
    });
    const int rc = QApplication::exec(); // the program's own event loop, as in main()
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Exit...|You Want to Exit?"), QStringLiteral("Exit...|You Want to Exit?")}));
    // Exit closed the company and made its automatic backup.
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(backups()[0].startsWith(QStringLiteral("Demo "))) << backups()[0].toStdString();
}

TEST_F(ExitTest, CancelOnTheToolbarsExitLeavesEverything)
{
    QStringList asked;
    QTimer::singleShot(0, window.get(), [&] {
        answerNextBox(Qt::Key_C, &asked);
        window->tlBar_ButtonClick(QStringLiteral("Exit"));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitLimitMs));
        QCoreApplication::exit(7); // still running: the test ends the loop itself
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(DataEnv().Connection1().isOpen());
    EXPECT_TRUE(backups().isEmpty());
}

} // namespace
