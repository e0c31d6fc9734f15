// Company files: creating from the template, names refused, the list with
// unreadable files, details written, delete, restore, consistent copies
// (backups, the exit backup), and the first opening of a file kept by the
// release before, whose kept totals are made as long work that a kill at any
// moment leaves to the next opening.
#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/companyload.h"
#include "core/derivedtables.h"
#include "core/startup.h"
#include "core/upgrade.h"
#include "core_fixture.h"
#include "platform/appfolder.h"
#include "platform/db/companylog.h"
#include "platform/db/databasecopy.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"
#include "platform/longwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <chrono>
#include <QProcess>
#include <QLocale>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Puts a company file back in the rollback journal's mode, as every file was
// before company files kept the write-ahead log.
void keepOldJournal(const QString& path)
{
    runScript(path, QStringLiteral("PRAGMA journal_mode=DELETE"));
    ASSERT_FALSE(keepsWriteAheadLog(path));
}

// Background checks held back while it lives: they stay unanswered.
struct ChecksHeldBack {
    ChecksHeldBack() { Connection::holdBackgroundChecksForTests(true); }
    ~ChecksHeldBack() { Connection::holdBackgroundChecksForTests(false); }
};

// Waits for `done` to hold, at most ten seconds; whether it did.
bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Every file of a folder (hidden ones too) with its bytes; of a log's index
// ("-shm") only that it is there: each connection remakes it from the log.
QMap<QString, QByteArray> folderContents(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(f, f.endsWith(QStringLiteral("-shm")) ? QByteArray() : fileBytes(dir + u'/' + f));
    return out;
}

class CompanyFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempAppFolder>();
        messages = std::make_unique<ScriptedMessages>();
        ResetAppState();
    }
    void TearDown() override
    {
        DataEnv().closeCompany();
        messages.reset();
        folder.reset();
        ResetAppState();
    }
    static CompanyDetails details(const QString& name, const QString& file)
    {
        CompanyDetails d;
        d.name = name;
        d.alias = name + QStringLiteral(" (print)");
        d.fileName = file;
        d.address1 = QStringLiteral("Mall Road");
        d.address3 = QStringLiteral("PUNJAB");
        d.vat = QStringLiteral("03123456789");
        d.mobile = QStringLiteral("98140 00000");
        d.booksFrom = QDate(2026, 4, 1);
        return d;
    }
    QStringList dataFiles() const { return QDir(AppFolder::dataDir()).entryList(QDir::Files, QDir::Name); }
    // A company file of the release before the item totals by year, with
    // `lines` stock lines, in the rollback journal's mode.
    QString olderCompany(const QString& file, int lines)
    {
        CreateCompany(details(QStringLiteral("Older Books"), file));
        DataEnv().closeCompany();
        const QString path = AppFolder::companyPath(file + QStringLiteral(".sdb"));
        makeOlderCompany(path, lines);
        EXPECT_FALSE(keepsWriteAheadLog(path));
        return path;
    }
    // The item totals as the open company keeps them.
    static QStringList itemTotals()
    {
        QStringList out;
        Connection& c = DataEnv().Connection1();
        for (const char* t : {"ItemDayTotal", "ItemMonthTotal", "ItemYearTotal"})
            out << rowsOf(c, QStringLiteral(R"(SELECT '%1', * FROM "%1" ORDER BY Item_No, Date1)").arg(QLatin1String(t)));
        return out;
    }
    void writeGarbage(const QString& name)
    {
        QFile f(AppFolder::companyPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x5a'));
    }

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    RecordingMainWindow window;
};

} // namespace

TEST_F(CompanyFiles, CreateCopiesTheTemplateAndWritesTheCompanyRow)
{
    CreateCompany(details(QStringLiteral("Demo Traders"), QStringLiteral("Demo")));
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("Demo.sdb"));
    EXPECT_EQ(App().CompanyName, QStringLiteral("Demo Traders"));
    EXPECT_EQ(dataFiles(), (QStringList{"Demo.sdb", "comp.akr"}));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(rowsOf(path, QStringLiteral(R"(SELECT Name, CompanyAlias, Address1, Address3, VAT, Mobile, BooksFrom FROM "Company")")),
              QStringList{"Demo Traders|Demo Traders (print)|Mall Road|PUNJAB|03123456789|98140 00000|2026-04-01"});
    // Everything else is the template's.
    EXPECT_EQ(schemaOf(path), schemaOf(AppFolder::templatePath()));
    EXPECT_EQ(rowsOf(path, QStringLiteral("SELECT count(*) FROM Ledger")), QStringList{"4"});
}

TEST_F(CompanyFiles, BadNamesAndTakenFileNamesCreateNothing)
{
    CreateCompany(details(QStringLiteral("Demo Traders"), QStringLiteral("Demo")));
    const QStringList before = dataFiles();
    const QByteArray demo = fileBytes(AppFolder::companyPath(QStringLiteral("Demo.sdb")));
    struct Case {
        QString name, alias, file, message;
    };
    const QString taken = kFileNameTakenMessage;
    const Case cases[] = {
        {QStringLiteral("  "), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("Enter the Company Name")},
        {QStringLiteral("x"), QString(), QStringLiteral("x"), QStringLiteral("Enter the Print Name")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("Enter the File Name")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("demo"), taken},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("DEMO"), taken},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("comp.akr"), QString()}, // "comp.akr.sdb" is free
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("../Outside"), QStringLiteral("The File Name may not contain")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("a\\b"), QStringLiteral("The File Name may not contain")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
         QStringLiteral("The File Name may not contain the character NUL.")},
        // Longer than the file system takes with ".sdb-journal": 243 bytes on a 255-byte file system.
        {QStringLiteral("x"), QStringLiteral("x"), QString(244, u'n'),
         QStringLiteral("The File Name is too long: it may have at most 243 letters (fewer when they are not English letters).")},
        {QStringLiteral("x"), QStringLiteral("x"), QString(82, QChar(0x0915)), // 246 bytes of Devanagari
         QStringLiteral("The File Name is too long")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("."), QStringLiteral("The File Name may not be")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral(".."), QStringLiteral("The File Name may not be")},
    };
    for (const Case& k : cases) {
        if (k.message.isEmpty())
            continue;
        SCOPED_TRACE(k.file.toStdString());
        CompanyDetails d = details(k.name, k.file);
        d.alias = k.alias;
        try {
            CreateCompany(d);
            ADD_FAILURE() << "created";
        } catch (const CompanyFileError& e) {
            EXPECT_TRUE(e.text().startsWith(k.message)) << e.text().toStdString();
        }
        EXPECT_EQ(dataFiles(), before);
        EXPECT_EQ(App().CompanyFileName, QStringLiteral("Demo.sdb"));
    }
    EXPECT_FALSE(QFile::exists(folder->path() + QStringLiteral("/Outside.sdb")));
    EXPECT_EQ(fileBytes(AppFolder::companyPath(QStringLiteral("Demo.sdb"))), demo);
    // The longest name that fits is taken.
    EXPECT_EQ(LongestCompanyFileName(), 243);
    CreateCompany(details(QStringLiteral("Long"), QString(243, u'n')));
    EXPECT_TRUE(QFile::exists(AppFolder::companyPath(QString(243, u'n') + QStringLiteral(".sdb"))));
    // Blanks at the ends of a file name are kept, as typed.
    CreateCompany(details(QStringLiteral("Spaced"), QStringLiteral(" Spaced ")));
    EXPECT_TRUE(QFile::exists(AppFolder::companyPath(QStringLiteral(" Spaced .sdb"))));
}

TEST_F(CompanyFiles, TheListShowsEveryCompanyFileAndMarksUnreadableOnes)
{
    CreateCompany(details(QStringLiteral("Zeta Mills"), QStringLiteral("zeta")));
    CreateCompany(details(QStringLiteral("alpha Stores"), QStringLiteral("ALPHA_UPPER")));
    QFile::rename(AppFolder::companyPath(QStringLiteral("ALPHA_UPPER.sdb")), AppFolder::companyPath(QStringLiteral("ALPHA.SDB")));
    CreateCompany(details(QStringLiteral("Zeta Mills"), QStringLiteral("zeta2")));
    QFile::rename(AppFolder::companyPath(QStringLiteral("zeta2.sdb")), AppFolder::companyPath(QStringLiteral("twinsdb")));
    CreateCompany(details(QStringLiteral("Gone"), QStringLiteral("gone")));
    DeleteCompanyFile(QStringLiteral("gone.sdb"));
    QFile::copy(AppFolder::companyPath(QStringLiteral("zeta.sdb")), AppFolder::companyPath(QStringLiteral("other.mdb")));
    writeGarbage(QStringLiteral("Broken.sdb"));

    const auto list = ListCompanies();
    QStringList shown, files;
    for (const auto& e : list) {
        shown << e.displayText();
        files << e.fileName;
    }
    EXPECT_EQ(shown, (QStringList{"alpha Stores", "Broken.sdb (unreadable)", "Zeta Mills", "Zeta Mills"}));
    EXPECT_EQ(files.mid(0, 2), (QStringList{"ALPHA.SDB", "Broken.sdb"}));
    EXPECT_EQ(QSet<QString>(files.begin() + 2, files.end()), (QSet<QString>{"zeta.sdb", "twinsdb"}));
    EXPECT_FALSE(list[1].readable);
    EXPECT_FALSE(list[1].error.isEmpty());
    // Each entry leads to its own file by its position in the folder.
    const QStringList all = QDir(AppFolder::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const auto& e : list)
        EXPECT_EQ(all.value(e.fileIndex), e.fileName);
}

TEST_F(CompanyFiles, EditingWritesTheRowAndANewFileNameCopiesTheOpenCompany)
{
    CreateCompany(details(QStringLiteral("Demo Traders"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (7, 'Moga')"));

    CompanyDetails d = details(QStringLiteral("Demo Traders Pvt"), QStringLiteral("Demo"));
    d.address3 = QStringLiteral("RAJASTHAN");
    SaveCompanyDetails(d);
    EXPECT_EQ(App().CompanyStateCode, 6);
    EXPECT_FALSE(window.menus.value(QStringLiteral("mnuVATPunjab")));
    EXPECT_TRUE(window.menus.value(QStringLiteral("mnuVATRajasthan")));
    EXPECT_EQ(App().CompanyName, QStringLiteral("Demo Traders Pvt"));
    EXPECT_EQ(DataEnv().table(QStringLiteral("tblCompany")).value(u"Name").toString(), QStringLiteral("Demo Traders Pvt"));

    // A change of case only, or the name of another company, is refused.
    for (const char* name : {"demo", "OTHER"}) {
        try {
            SaveCompanyDetails(details(QStringLiteral("x"), QLatin1String(name)));
            ADD_FAILURE() << name;
        } catch (const CompanyFileError& e) {
            EXPECT_EQ(e.text(), kFileNameTakenMessage);
        }
    }
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("Demo.sdb"));

    SaveCompanyDetails(details(QStringLiteral("Demo Copy"), QStringLiteral("DemoCopy")));
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("DemoCopy.sdb"));
    const QString copy = AppFolder::companyPath(QStringLiteral("DemoCopy.sdb"));
    EXPECT_EQ(rowsOf(copy, QStringLiteral(R"(SELECT Name FROM "Company")")), QStringList{"Demo Copy"});
    EXPECT_EQ(rowsOf(copy, QStringLiteral("SELECT Name FROM Area")), QStringList{"Moga"}); // the open company's rows came along
    EXPECT_EQ(rowsOf(AppFolder::companyPath(QStringLiteral("Demo.sdb")), QStringLiteral(R"(SELECT Name FROM "Company")")),
              QStringList{"Demo Traders Pvt"});
}

TEST_F(CompanyFiles, DeleteRenamesAndRefusesATakenDelName)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().Connection1().awaitIntact(); // closed sound, its log is in the file
    DeleteCompanyFile(QStringLiteral("Demo.sdb"));
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    EXPECT_EQ(dataFiles(), (QStringList{"Demo.sdb.del", "comp.akr"}));

    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    EXPECT_THROW(DeleteCompanyFile(QStringLiteral("Demo.sdb")), CompanyFileError);
    EXPECT_EQ(dataFiles(), (QStringList{"Demo.sdb", "Demo.sdb.del", "comp.akr"}));
}

TEST_F(CompanyFiles, RestoreTakesOnlyACompanyDatabaseNamedAfterItsCompany)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("demo")));
    const QString existing = AppFolder::companyPath(QStringLiteral("demo.sdb"));
    const QByteArray before = fileBytes(existing);

    // Not a company database: refused, nothing touched.
    writeGarbage(QStringLiteral("../Backup/garbage.sdb"));
    EXPECT_THROW(CheckRestoreSource(AppFolder::backupDir() + QStringLiteral("/garbage.sdb")), CompanyFileError);
    EXPECT_THROW(CheckRestoreSource(AppFolder::templatePath()), CompanyFileError); // no company row
    EXPECT_THROW(CheckRestoreSource(AppFolder::masterPath()), CompanyFileError);
    EXPECT_EQ(fileBytes(existing), before);

    // A backup of "Demo" finds the existing "demo.sdb" whatever the case.
    const QString backup = AppFolder::backupDir() + QStringLiteral("/demo backup.sdb");
    OpenCompany(QStringLiteral("demo.sdb"));
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    BackupCompanyTo(backup);
    DataEnv().closeCompany();
    RestoreSource src = CheckRestoreSource(backup);
    EXPECT_EQ(src.companyName, QStringLiteral("Demo"));
    EXPECT_EQ(src.targetFile, QStringLiteral("demo.sdb"));
    EXPECT_TRUE(src.targetExists);
    runScript(existing, QStringLiteral("DELETE FROM Area"));
    RestoreCompanyFile(backup, src.targetFile);
    EXPECT_EQ(rowsOf(existing, QStringLiteral("SELECT Name FROM Area")), QStringList{"Ludhiana"});
    EXPECT_EQ(dataFiles(), (QStringList{"comp.akr", "demo.sdb"}));

    // A company name that cannot name a file.
    runScript(backup, QStringLiteral(R"(UPDATE "Company" SET Name = '../x')"));
    EXPECT_THROW(CheckRestoreSource(backup), CompanyFileError);
}

// A backup is a whole, current copy, complete by itself: what the company's
// log holds is in it, and it needs no log beside it.
TEST_F(CompanyFiles, BackupOfTheOpenCompanyIsAConsistentSnapshot)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const ChecksHeldBack held; // nothing leaves the log for the file
    OpenCompany(QStringLiteral("Demo.sdb"));
    Connection& c = DataEnv().Connection1();
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    ASSERT_GT(QFileInfo(AppFolder::companyPath(QStringLiteral("Demo.sdb-wal"))).size(), 32);
    // A reader of the shared connection in the middle of its rows does not disturb the copy.
    auto st = c.prepare(QStringLiteral("SELECT * FROM Ledger"));
    st->bindAll({});
    ASSERT_TRUE(st->step());
    const QString target = AppFolder::backupDir() + QStringLiteral("/Demo copy.sdb");
    BackupCompanyTo(target);
    st->reset();
    EXPECT_FALSE(keepsWriteAheadLog(target));
    const QStringList backupFiles = QDir(AppFolder::backupDir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(backupFiles, QStringList{QStringLiteral("Demo copy.sdb")});
    EXPECT_EQ(contentsOf(target), contentsOf(AppFolder::companyPath(QStringLiteral("Demo.sdb"))));
    EXPECT_EQ(QDir(AppFolder::backupDir()).entryList(QDir::Files | QDir::Hidden), backupFiles); // read, it leaves nothing
    // Writing over an older copy replaces it whole.
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (2, 'Moga')"));
    BackupCompanyTo(target);
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT Name FROM Area ORDER BY ID")), (QStringList{"Ludhiana", "Moga"}));
    EXPECT_TRUE(QDir(AppFolder::backupDir()).entryList({QStringLiteral("*.part-*")}, QDir::Files).isEmpty());
}

TEST_F(CompanyFiles, CompanyFilesTheirJournalsAndBackupsAreTheOwnersAlone)
{
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    auto permissionsOf = [&](const QString& path) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        return QFile::permissions(path) & (ownerOnly | others);
    };
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString company = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(permissionsOf(company), ownerOnly);
    OpenCompany(QStringLiteral("Demo.sdb"));
    {
        // The log of a save and its index.
        SaveGuard g(DataEnv().Connection1());
        DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
        EXPECT_EQ(permissionsOf(company + QStringLiteral("-wal")), ownerOnly);
        EXPECT_EQ(permissionsOf(company + QStringLiteral("-shm")), ownerOnly);
        g.commit();
    }
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo copy.sdb");
    BackupCompanyTo(backup);
    EXPECT_EQ(permissionsOf(backup), ownerOnly);
    SaveCompanyDetails(details(QStringLiteral("Demo"), QStringLiteral("Renamed")));
    EXPECT_EQ(permissionsOf(AppFolder::companyPath(QStringLiteral("Renamed.sdb"))), ownerOnly);
    DataEnv().closeCompany();
    RestoreCompanyFile(backup, QStringLiteral("Restored.sdb"));
    EXPECT_EQ(permissionsOf(AppFolder::companyPath(QStringLiteral("Restored.sdb"))), ownerOnly);
}

TEST_F(CompanyFiles, ACompanyOpenInAnotherCopyIsRefusedUntilThatCopyEndsEvenByACrash)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo copy.sdb");
    OpenCompany(QStringLiteral("Demo.sdb"));
    BackupCompanyTo(backup);
    DataEnv().closeCompany();
    const QByteArray before = fileBytes(path);
    const QString inUse = QStringLiteral("'Demo.sdb' is open in another Korvana window.");
    {
        OtherCopy other(path);
        struct Case {
            const char* what;
            std::function<void()> act;
            QString says;
        } cases[] = {
            {"opening it", [] { OpenCompany(QStringLiteral("Demo.sdb")); },
             QStringLiteral("The company 'Demo.sdb' is open in another Korvana window. Close it there, then open it here.")},
            {"deleting it", [] { DeleteCompanyFile(QStringLiteral("Demo.sdb")); }, inUse},
            {"restoring over it", [&] { RestoreCompanyFile(backup, QStringLiteral("Demo.sdb")); }, inUse},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            try {
                k.act();
                ADD_FAILURE() << "not refused";
            } catch (const CompanyOpenError& e) {
                EXPECT_EQ(e.text(), k.says);
            } catch (const CompanyFileError& e) {
                EXPECT_EQ(e.text(), k.says);
            }
            EXPECT_FALSE(DataEnv().Connection1().isOpen());
            EXPECT_EQ(fileBytes(path), before);
        }
        // Another company opens meanwhile.
        CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
        EXPECT_NO_THROW(OpenCompany(QStringLiteral("Other.sdb")));
        DataEnv().closeCompany();
        // A copy that was killed leaves its lock behind: stale, it blocks nothing.
        other.kill();
        EXPECT_TRUE(QFile::exists(AppFolder::dataDir() + QStringLiteral("/.Demo.sdb.lock")));
        EXPECT_NO_THROW(OpenCompany(QStringLiteral("Demo.sdb")));
    }
    EXPECT_TRUE(DataEnv().Connection1().isOpen());
    // Now this copy holds it: another copy cannot take it.
    QProcess second;
    second.start(QStringLiteral(KORVANA_LOCK_HOLDER), {path});
    ASSERT_TRUE(second.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().startsWith("refused: 'Demo.sdb' is open in another Korvana window."));
    // Closed, it is free again, and its lock file is gone.
    DataEnv().closeCompany();
    EXPECT_FALSE(QFile::exists(AppFolder::dataDir() + QStringLiteral("/.Demo.sdb.lock")));
}

// A lock file is judged by the copy it names: its host, its boot and its
// process's start time, not the process id alone, which a restart or a new
// process may have given to another copy of the program or to this one. The
// opening refused names the other machine that holds the company.
TEST_F(CompanyFiles, ALockIsStaleUnlessTheVeryCopyThatWroteItStillRuns)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString lockFile = placeOf(AppFolder::companyPath(QStringLiteral("Demo.sdb"))).lockFile();
    OtherCopy other(AppFolder::companyPath(QStringLiteral("Other.sdb"))); // a running copy of the program
    const LockOwner me = LockOwner::thisProcess();
    LockOwner live = me;
    live.pid = other.pid();
    live.program = QStringLiteral("company_lock_holder");
    live.startTime = LockOwner::startTimeOf(other.pid());
    ASSERT_GE(live.startTime, 0);
    ASSERT_GE(me.startTime, 0);
    auto with = [](LockOwner o, const std::function<void(LockOwner&)>& change) {
        change(o);
        return o;
    };
    const struct Case {
        const char* what;
        LockOwner owner;
        bool takenOver;
    } cases[] = {
        {"a running copy on this boot", live, false},
        {"its id, written before a restart", with(live, [](LockOwner& o) { o.bootId = "00000000-0000-0000-0000-000000000000"; }), true},
        {"its id, written by a copy that ended before it started", with(live, [](LockOwner& o) { o.startTime -= 1; }), true},
        {"this very process's id, another start time", with(me, [](LockOwner& o) { o.startTime += 1; }), true},
        {"a copy on another machine", with(live, [](LockOwner& o) { o.host = QStringLiteral("elsewhere"); o.machineId = "elsewhere"; }), false},
        {"an earlier copy's mark naming the running program", with(live, [](LockOwner& o) { o.startTime = -1; }), false},
        {"an earlier copy's mark whose id another program has now",
         with(live, [](LockOwner& o) { o.startTime = -1; o.program = QStringLiteral("korvana"); }), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        {
            QFile f(lockFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(k.owner.text());
        }
        try {
            OpenCompany(QStringLiteral("Demo.sdb"));
            EXPECT_TRUE(k.takenOver) << "opened";
            QFile f(lockFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const LockOwner now = LockOwner::fromText(f.readAll());
            EXPECT_EQ(now.pid, me.pid);
            EXPECT_EQ(now.startTime, me.startTime);
            DataEnv().closeCompany();
            EXPECT_FALSE(QFile::exists(lockFile));
        } catch (const CompanyOpenError& e) {
            EXPECT_FALSE(k.takenOver) << e.text().toStdString();
            if (k.owner.onAnotherMachine()) {
                // Named, with the lock file to remove once it no longer has the company open.
                EXPECT_TRUE(e.text().contains(QStringLiteral("on another machine, \"elsewhere\""))) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(lockFile))) << e.text().toStdString();
            } else {
                EXPECT_EQ(e.text(), QStringLiteral("The company 'Demo.sdb' is open in another Korvana window. Close it "
                                                   "there, then open it here."));
            }
            EXPECT_FALSE(DataEnv().Connection1().isOpen());
        }
        QFile::remove(lockFile);
    }
}

TEST_F(CompanyFiles, ExitBackupFollowsTheBackupSettings)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    const QDateTime at(QDate(2026, 12, 10), QTime(14, 5, 9));
    AppState& s = App();
    s.BackUpPrefix = QStringLiteral("abc");

    s.AutoBackup = 0;
    EXPECT_EQ(MakeExitBackup(at), QString());

    // The default folder, there already: no message.
    s.AutoBackup = 1;
    s.BackupPath.clear();
    const QString expected = AppFolder::backupDir() + QStringLiteral("/abc10-Dec-2026 14 05 09.sdb");
    EXPECT_EQ(MakeExitBackup(at), expected);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(rowsOf(expected, QStringLiteral(R"(SELECT Name FROM "Company")")), QStringList{"Demo"});

    // A folder that is gone: said once, the default folder made and used; the setting stays.
    QDir(AppFolder::backupDir()).removeRecursively();
    s.BackupPath = folder->path() + QStringLiteral("/nowhere");
    EXPECT_EQ(MakeExitBackup(at), expected);
    EXPECT_EQ(messages->texts(), QStringList{kBackupFolderMissingMessage});
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(rowsOf(AppFolder::companyPath(QStringLiteral("Demo.sdb")), QStringLiteral("SELECT Value FROM GenVar WHERE Name = 'BackupPath'")),
              QStringList{QDir::toNativeSeparators(AppFolder::backupDir())});

    // The same second again overwrites the copy.
    EXPECT_EQ(MakeExitBackup(at), expected);
}

TEST_F(CompanyFiles, ExitClosesTheCompanyBacksUpAndEnds)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    OpenCompany(QStringLiteral("Demo.sdb"));
    App().AutoBackup = 1;
    App().BackUpPrefix = QStringLiteral("Demo ");
    ProgramEndRecorder end;
    ExitApplication();
    EXPECT_EQ(end.codes, QList<int>{0});
    EXPECT_EQ(window.schedulerUnloads, 1);
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    EXPECT_EQ(QDir(AppFolder::backupDir()).entryList({QStringLiteral("Demo *.sdb")}, QDir::Files).size(), 1);
}

namespace {

// What the sqlite3 command says of `sql` on the database file `path`, its
// lines; a failed run says "failed: " and why.
QStringList sqliteSays(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, sql});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Gives the file at `path` the time it was last written.
void setWritten(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// Another program copies another company's file over the open company file
// (cp, a process of its own). The refused save names the way back: the
// newest backup of this company the program made (by Backup, or by Auto
// Backup at exit into a folder of its own), passing over an older one and a
// newer backup of another company; that backup opens in another program,
// whole, holding the books as of the moment named, and restored it brings
// the company back as it was then. Without a backup the words say every
// save must be entered again. No log is named as keeping the saves.
TEST_F(CompanyFiles, AFileWrittenOverNamesTheNewestBackupOfItsCompanyAsTheWayBack)
{
    enum class Made { Backup, AutoBackup, None };
    const struct {
        const char* what;
        Made made;
    } cases[] = {
        {"a backup made by Backup", Made::Backup},
        {"a backup made by Auto Backup at exit", Made::AutoBackup},
        {"no backup of the company", Made::None},
    };
    const QString backups = AppFolder::backupDir();
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ++n;
        const QString name = QStringLiteral("Demo %1").arg(n);
        const QString file = QStringLiteral("Demo%1.sdb").arg(n);
        const QString path = AppFolder::companyPath(file);
        const QString other = QStringLiteral("Other%1").arg(n);
        CreateCompany(details(QStringLiteral("Other %1").arg(n), other));
        CreateCompany(details(name, QStringLiteral("Demo%1").arg(n)));
        OpenCompany(file);
        Connection& c = DataEnv().Connection1();
        const auto save = [&c](const char* town) {
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
                      {QString::fromLatin1(town)});
            g.commit();
        };
        save("Ludhiana");
        if (k.made != Made::None) {
            const QString older = backups + QStringLiteral("/%1 older.sdb").arg(name);
            BackupCompanyTo(older);
            setWritten(older, QDateTime::currentDateTime().addSecs(-7200));
        }
        save("Patiala");
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        QString newest;
        if (k.made == Made::Backup) {
            newest = backups + QStringLiteral("/%1 by hand.sdb").arg(name);
            BackupCompanyTo(newest);
        } else if (k.made == Made::AutoBackup) {
            App().AutoBackup = 1;
            App().BackupPath = folder->path() + QStringLiteral("/Auto %1").arg(n);
            App().BackUpPrefix = name + u' ';
            ASSERT_TRUE(QDir().mkpath(App().BackupPath));
            newest = MakeExitBackup();
            ASSERT_FALSE(newest.isEmpty());
        }
        const QDateTime after = QDateTime::currentDateTime();
        // Another company's backup, newer than any of this one's.
        const QString othersBackup = backups + QStringLiteral("/Other %1 newer.sdb").arg(n);
        CopyCompanyDatabase(AppFolder::companyPath(other + QStringLiteral(".sdb")), othersBackup);
        setWritten(othersBackup, QDateTime::currentDateTime().addSecs(3600));
        save("Sangrur");

        QProcess cp;
        cp.start(QStringLiteral("cp"), {AppFolder::companyPath(other + QStringLiteral(".sdb")), path});
        ASSERT_TRUE(cp.waitForFinished(60000));
        ASSERT_EQ(cp.exitCode(), 0);
        QString said;
        try {
            save("Refused");
            ADD_FAILURE() << "saved into a file another program wrote over";
        } catch (const DbError& e) {
            said = e.text();
        }
        const QString first = QStringLiteral("Another program wrote over the company file \"%1\" while it was open: it "
                                             "now holds another database (another company's file, or an older copy of "
                                             "this one). Nothing more can be saved to it. ")
                                  .arg(file);
        ASSERT_TRUE(said.startsWith(first)) << said.toStdString();
        const QString wayBack = said.mid(first.size());
        EXPECT_FALSE(wayBack.contains(QStringLiteral("-wal"))) << said.toStdString(); // no log named as a place of saves
        DataEnv().closeCompany();
        // Nothing thrown away all the same: the log, aside.
        EXPECT_EQ(QDir(AppFolder::dataDir()).entryList({file + QStringLiteral("-wal.set-aside-*")}, QDir::Files).size(), 1);

        if (k.made == Made::None) {
            EXPECT_EQ(wayBack, QStringLiteral("No backup of it is known: restore over it a copy of it kept elsewhere, if "
                                              "there is one, and enter again every save that copy lacks; without one, "
                                              "every save made in it must be entered again."));
            continue;
        }
        const QRegularExpression named(QStringLiteral(
            "^Its newest backup is \"([^\"]+)\" in \"([^\"]+)\", made on (\\d\\d-[A-Z][a-z][a-z]-\\d{4}) at "
            "(\\d\\d:\\d\\d:\\d\\d): restore it over the company \\(Tools > Restore\\) and enter again every save made "
            "since then\\.$"));
        const QRegularExpressionMatch m = named.match(wayBack);
        ASSERT_TRUE(m.hasMatch()) << wayBack.toStdString();
        const QString backup = QDir(m.captured(2)).filePath(m.captured(1));
        EXPECT_EQ(backup, newest);
        const QDateTime made = QLocale::c().toDateTime(m.captured(3) + u' ' + m.captured(4), QStringLiteral("dd-MMM-yyyy hh:mm:ss"));
        EXPECT_TRUE(made >= before && made <= after)
            << made.toString(Qt::ISODate).toStdString() << " is not from " << before.toString(Qt::ISODate).toStdString()
            << " to " << after.toString(Qt::ISODateWithMs).toStdString();
        // Read by another program: whole, this company's, its books as of then.
        EXPECT_EQ(sqliteSays(backup, QStringLiteral("PRAGMA quick_check;")), QStringList{"ok"});
        EXPECT_EQ(sqliteSays(backup, QStringLiteral(R"(SELECT Name FROM "Company";)")), QStringList{name});
        const QStringList towns = sqliteSays(backup, QStringLiteral("SELECT Name FROM Area ORDER BY ID;"));
        EXPECT_TRUE(towns.contains(QStringLiteral("Ludhiana")) && towns.contains(QStringLiteral("Patiala")))
            << towns.join(u',').toStdString();
        EXPECT_FALSE(towns.contains(QStringLiteral("Sangrur"))) << towns.join(u',').toStdString();
        // Restored, it is the company as it was then.
        RestoreCompanyFile(backup, file);
        OpenCompany(file);
        EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT Name FROM Area ORDER BY ID")), towns);
        EXPECT_EQ(App().CompanyName, name);
        DataEnv().closeCompany();
    }
}

// ---------------------------------------------------------------- crashes and damage

namespace {

// The documents of a company file: transactions, voucher rows, ledger lines.
QStringList documentsOf(const QString& path)
{
    QStringList out;
    for (const char* table : {"\"Transaction\"", "Voucher", "Ledger_detail"})
        out << rowsOf(path, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    return out;
}

// A company with two whole documents, closed; returns them.
QStringList bookTwoDocuments(const QString& path)
{
    runScript(path, QStringLiteral(R"(
        INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (501, 2, '2026-05-01', 1), (502, 3, '2026-05-02', 1);
        INSERT INTO Voucher (T_ID, "Desc", Amount, VNo) VALUES (501, 'Receipt', 1000000, 1), (502, 'Payment', 250000, 1);
        INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES
            (1, 501, 1000000, 0, 'cash in'), (2, 501, 0, 1000000, 'sale'),
            (3, 502, 250000, 0, 'purchase'), (1, 502, 0, 250000, 'cash out');)"));
    return documentsOf(path);
}

} // namespace


// A save killed while it grew the file leaves a journal beside it, or its
// pages in the write-ahead log; however the file is reached first, it reads
// whole, with both committed documents and nothing of the half one.
TEST_F(CompanyFiles, AFileLeftByACrashedSaveOpensWholeWithItsCommittedDocuments)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QStringList committed = bookTwoDocuments(path);
    ASSERT_TRUE(keepsWriteAheadLog(path));
    const QString logPristine = folder->path() + QStringLiteral("/pristine-log.sdb");
    const QString oldPristine = folder->path() + QStringLiteral("/pristine-old.sdb");
    ASSERT_TRUE(QFile::copy(path, logPristine));
    keepOldJournal(path);
    ASSERT_TRUE(QFile::copy(path, oldPristine));
    const QString copy = AppFolder::backupDir() + QStringLiteral("/copy.sdb");

    struct Case {
        const char* way;
        std::function<void()> reach;
    } cases[] = {
        {"opened for work", [&] {
             OpenCompany(QStringLiteral("Demo.sdb"));
             DataEnv().Connection1().awaitIntact();
             DataEnv().closeCompany();
             // Kept in the write-ahead log's mode from now on; closed, its log is in the file.
             EXPECT_TRUE(keepsWriteAheadLog(path));
             EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
         }},
        {"listed", [] {
             const auto list = ListCompanies();
             ASSERT_EQ(list.size(), 1u);
             EXPECT_TRUE(list[0].readable) << list[0].error.toStdString();
             EXPECT_EQ(list[0].name, QStringLiteral("Demo"));
         }},
        {"copied", [&] {
             CopyCompanyDatabase(path, copy);
             EXPECT_EQ(documentsOf(copy), committed);
             QFile::remove(copy);
         }},
    };
    for (const QString& pristine : {oldPristine, logPristine}) {
        SCOPED_TRACE(pristine.toStdString());
        for (const Case& k : cases) {
            SCOPED_TRACE(k.way);
            for (const char* file : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(file));
            ASSERT_TRUE(QFile::copy(pristine, path));
            crashWhileGrowing(path);
            k.reach();
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            EXPECT_EQ(documentsOf(path), committed);
            EXPECT_EQ(rowsOf(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        }
    }
}

// Deleting a crashed company takes its journal or its log along; a new
// company of the same name starts clean, and the deleted one still opens whole.
TEST_F(CompanyFiles, ACompanyMadeWhereACrashedOneWasDeletedStartsClean)
{
    for (const bool oldJournal : {true, false}) {
        SCOPED_TRACE(oldJournal ? "the rollback journal" : "the write-ahead log");
        const QStringList left = oldJournal ? QStringList{"-journal"} : QStringList{"-shm", "-wal"};
        CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
        const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
        if (oldJournal)
            keepOldJournal(path);
        const QStringList committed = bookTwoDocuments(path);
        crashWhileGrowing(path);

        DeleteCompanyFile(QStringLiteral("Demo.sdb"));
        QStringList expected{"Demo.sdb.del"};
        for (const QString& f : left)
            expected << QStringLiteral("Demo.sdb.del") + f;
        expected << QStringLiteral("comp.akr");
        EXPECT_EQ(dataFiles(), expected);
        const QString strayLog = folder->path() + QStringLiteral("/stray") + left.last();
        ASSERT_TRUE(QFile::copy(path + QStringLiteral(".del") + left.last(), strayLog));
        CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
        OpenCompany(QStringLiteral("Demo.sdb"));
        DataEnv().Connection1().awaitIntact();
        DataEnv().closeCompany();
        const QString fresh = folder->newCompanyFile(QStringLiteral("Fresh.sdb"));
        EXPECT_EQ(rowsOf(path, QStringLiteral(R"(SELECT count(*) FROM "Transaction")")),
                  rowsOf(fresh, QStringLiteral(R"(SELECT count(*) FROM "Transaction")")));
        EXPECT_EQ(rowsOf(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        EXPECT_EQ(documentsOf(path + QStringLiteral(".del")), committed);

        // A journal or log whose file is gone altogether belongs to no company.
        QFile::remove(fresh);
        const QString other = AppFolder::companyPath(QStringLiteral("Other.sdb"));
        ASSERT_TRUE(QFile::copy(strayLog, other + left.last()));
        CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
        EXPECT_FALSE(QFile::exists(other + left.last()));
        EXPECT_EQ(rowsOf(other, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});

        for (const QString& f : QDir(AppFolder::dataDir()).entryList({QStringLiteral("*.sdb*")}, QDir::Files))
            QFile::remove(AppFolder::dataDir() + u'/' + f);
        QFile::remove(strayLog);
    }
}

// A file with a damaged page is neither copied nor restored, nor converted to
// the write-ahead log at its first opening; nothing is written.
TEST_F(CompanyFiles, ADamagedFileIsRefusedByBackupAndRestore)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    bookTwoDocuments(path);
    const QString oldPath = AppFolder::companyPath(QStringLiteral("Old.sdb"));
    ASSERT_TRUE(QFile::copy(path, oldPath));
    keepOldJournal(oldPath);
    const QString target = AppFolder::backupDir() + QStringLiteral("/Demo backup.sdb");

    struct Case {
        const char* what;
        std::function<void(const QString&)> act;
        bool oldJournalOnly;
    } cases[] = {
        {"copy of the file", [&](const QString& p) { CopyCompanyDatabase(p, target); }, false},
        {"restore from it", [&](const QString& p) { CheckRestoreSource(p); }, false},
        // Its first opening checks a file of the rollback journal's mode
        // whole before converting it: it is refused, in the backup's words.
        {"first opening", [&](const QString& p) { OpenCompany(QFileInfo(p).fileName()); }, true},
    };
    for (const QString& p : {oldPath, path}) {
        SCOPED_TRACE(p.toStdString());
        // The page of the documents' vouchers: what opening the company reads
        // (settings, kept totals) stays whole, so only the check finds it.
        const int page = rowsOf(p, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Voucher'"))[0].toInt();
        damagePage(p, page);
        const QByteArray damaged = fileBytes(p);
        for (const Case& k : cases) {
            if (k.oldJournalOnly && p != oldPath)
                continue;
            SCOPED_TRACE(k.what);
            try {
                k.act(p);
                ADD_FAILURE() << "not refused";
            } catch (const CompanyFileError& e) {
                EXPECT_TRUE(e.text().contains(kDamagedFileText)) << e.text().toStdString();
            } catch (const CompanyOpenError& e) {
                EXPECT_TRUE(e.text().contains(kDamagedFileText)) << e.text().toStdString();
            }
            DataEnv().closeCompany();
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_EQ(fileBytes(p), damaged);
            EXPECT_TRUE(QDir(AppFolder::backupDir()).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
    EXPECT_FALSE(DataEnv().Connection1().isOpen());

    // A file damaged while it is open: its backup is refused, and a save that
    // meets the damage says so.
    CreateCompany(details(QStringLiteral("Whole"), QStringLiteral("Whole")));
    const QString whole = AppFolder::companyPath(QStringLiteral("Whole.sdb"));
    OpenCompany(QStringLiteral("Whole.sdb"));
    const int areaPage = rowsOf(whole, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Area'"))[0].toInt();
    damagePage(whole, areaPage);
    try {
        BackupCompanyTo(target);
        ADD_FAILURE() << "backed up";
    } catch (const CompanyFileError& e) {
        EXPECT_TRUE(e.text().contains(kDamagedFileText)) << e.text().toStdString();
    }
    Connection& c = DataEnv().Connection1();
    try {
        SaveGuard g(c);
        c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
        g.commit();
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(kDamagedFileText + QStringLiteral(" ("))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
}

// A damaged file opens at once all the same: the check going on beside the
// work finds the page, the user is told once, in the words the backup uses,
// every save is refused, and nothing reaches the file, not even at closing.
TEST_F(CompanyFiles, DamageTheCheckFindsIsToldOnceRefusesSavesAndLeavesTheFileAsItWas)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const int areaPage = rowsOf(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Area'"))[0].toInt();
    damagePage(path, areaPage);
    const QByteArray damaged = fileBytes(path);
    const QString target = AppFolder::backupDir() + QStringLiteral("/Demo backup.sdb");
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        try {
            OpenCompany(QStringLiteral("Demo.sdb"));
        } catch (const CompanyOpenError& e) {
            FAIL() << e.text().toStdString();
        }
        Connection& c = DataEnv().Connection1();
        EXPECT_THROW(c.awaitIntact(), DbError);
        const QString told = c.takeDamageNotice();
        EXPECT_TRUE(told.startsWith(kDamagedFileText + QStringLiteral(" ("))) << told.toStdString();
        EXPECT_EQ(c.takeDamageNotice(), QString()); // once
        // The backup's own refusal says the same.
        try {
            BackupCompanyTo(target);
            ADD_FAILURE() << "backed up";
        } catch (const CompanyFileError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("No copy was made: ") + told);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            try {
                SaveGuard g(c);
                c.execute(QStringLiteral("INSERT INTO \"User\" (ID, UserID) VALUES (90, 'x')"));
                g.commit();
                ADD_FAILURE() << "saved";
            } catch (const DbError& e) {
                EXPECT_EQ(e.text(), told);
            }
        }
        EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT count(*) FROM \"User\" WHERE ID = 90")), QStringList{"0"});
        EXPECT_EQ(fileBytes(path), damaged);
        DataEnv().closeCompany();
        EXPECT_EQ(fileBytes(path), damaged);
    }
    EXPECT_FALSE(QFile::exists(target));

    // A sound file's check lets its saves reach the file.
    CreateCompany(details(QStringLiteral("Sound"), QStringLiteral("Sound")));
    OpenCompany(QStringLiteral("Sound.sdb"));
    Connection& c = DataEnv().Connection1();
    {
        SaveGuard g(c);
        c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
        g.commit();
    }
    EXPECT_NO_THROW(c.awaitIntact());
    EXPECT_EQ(c.takeDamageNotice(), QString());
    DataEnv().closeCompany();
    EXPECT_FALSE(QFile::exists(AppFolder::companyPath(QStringLiteral("Sound.sdb-wal"))));
    EXPECT_EQ(rowsOf(AppFolder::companyPath(QStringLiteral("Sound.sdb")), QStringLiteral("SELECT Name FROM Area")),
              QStringList{"Ludhiana"});
}

// Listing the companies reads every file and leaves the Data folder as it
// was: no log made by the reading stays behind, and a log that a crash left
// holding saves stays as it is.
TEST_F(CompanyFiles, ListingTheCompaniesLeavesTheDataFolderAsItWas)
{
    CreateCompany(details(QStringLiteral("Alpha"), QStringLiteral("Alpha")));
    CreateCompany(details(QStringLiteral("Beta"), QStringLiteral("Beta")));
    const QString beta = AppFolder::companyPath(QStringLiteral("Beta.sdb"));
    crashAfterSaving(beta, QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    ASSERT_GT(QFileInfo(beta + QStringLiteral("-wal")).size(), 32);
    const QMap<QString, QByteArray> before = folderContents(AppFolder::dataDir());
    QStringList names;
    for (const CompanyListEntry& e : ListCompanies())
        names << e.displayText();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(folderContents(AppFolder::dataDir()), before);
    // What the log holds is read with the file, and the log stays.
    EXPECT_EQ(rowsOf(beta, QStringLiteral("SELECT Name FROM Area")), QStringList{"Ludhiana"});
    EXPECT_EQ(folderContents(AppFolder::dataDir()), before);
}

// A log left beside a company file belongs to it: a restore over the company
// leaves none of the old file's log beside the new file (played onto it, it
// would corrupt it), and a delete takes it along.
TEST_F(CompanyFiles, ALogLeftBesideACompanyFileGoesWithThatFile)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo backup.sdb");
    auto leaveALog = [&](const char* area) {
        crashAfterSaving(path, QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), '%1')")
                                   .arg(QLatin1String(area)));
        ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 32);
    };
    leaveALog("Ludhiana");
    CopyCompanyDatabase(path, backup);
    leaveALog("Moga");

    RestoreCompanyFile(backup, QStringLiteral("Demo.sdb"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
    EXPECT_TRUE(keepsWriteAheadLog(path));
    EXPECT_EQ(rowsOf(path, QStringLiteral("SELECT Name FROM Area")), QStringList{"Ludhiana"});
    EXPECT_EQ(rowsOf(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});

    leaveALog("Moga");
    DeleteCompanyFile(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(dataFiles(), (QStringList{"Demo.sdb.del", "Demo.sdb.del-shm", "Demo.sdb.del-wal", "comp.akr"}));
    EXPECT_EQ(rowsOf(path + QStringLiteral(".del"), QStringLiteral("SELECT Name FROM Area ORDER BY ID")),
              (QStringList{"Ludhiana", "Moga"}));
}

// Temporary copies never hold a company's own long name, and a crash's
// leftovers go at the next start.
TEST_F(CompanyFiles, TemporaryCopiesAreShortNamedAndClearedAtStart)
{
    const QString longName = QString(240, u'k'); // with ".sdb", near the longest a file name may be
    CreateCompany(details(QStringLiteral("Long"), longName));
    OpenCompany(longName + QStringLiteral(".sdb"));
    const QString backup = AppFolder::backupDir() + u'/' + longName + QStringLiteral(".sdb");
    EXPECT_NO_THROW(BackupCompanyTo(backup));
    EXPECT_TRUE(QFile::exists(backup));
    DataEnv().closeCompany();
    EXPECT_NO_THROW(RestoreCompanyFile(backup, longName + QStringLiteral(".sdb")));

    for (const QString& left : {AppFolder::dataDir() + QStringLiteral("/.korvana-0123456789ab.part"),
                                AppFolder::dataDir() + QStringLiteral("/.korvana-0123456789ab.part-journal"),
                                AppFolder::backupDir() + QStringLiteral("/.korvana-ba9876543210.part")}) {
        QFile f(left);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(RemoveTemporaryCopies(), 3);
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("comp.akr"), longName + QStringLiteral(".sdb")}));
    EXPECT_EQ(QDir(AppFolder::backupDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(backup).fileName()});
}

// ---------------------------------------------------------------- the log beside the file

namespace {

// The Area names of a company file, in order.
QStringList areasOf(const QString& path)
{
    return rowsOf(path, QStringLiteral("SELECT Name FROM Area ORDER BY ID"));
}

void addArea(Connection& c, const QString& name)
{
    SaveGuard g(c);
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"), {name});
    g.commit();
}

// The logs set aside beside `path`.
QStringList setAsideLogs(const QString& path)
{
    const QFileInfo fi(path);
    return QDir(fi.absolutePath()).entryList({fi.fileName() + QStringLiteral("-wal.set-aside-*")}, QDir::Files);
}

// Opens the company `file` of the Data folder in another copy of the
// program, saves `sql` there and kills that copy as a power cut would: the
// save stays in the log, and the copy's lock file says how it left the file.
void crashWhileOpen(const QString& sql, const QString& file = QStringLiteral("Demo.sdb"))
{
    QProcess child;
    QProcessEnvironment home = QProcessEnvironment::systemEnvironment();
    home.insert(QStringLiteral("KORVANA_HOME"), AppFolder::dataHome());
    child.setProcessEnvironment(home);
    child.start(QStringLiteral(KORVANA_OPENING_CHILD), {file, sql});
    ASSERT_TRUE(child.waitForStarted(kWaitLimitMs));
    bool saved = false;
    while (!saved && child.waitForReadyRead(30000))
        while (!saved && child.canReadLine())
            saved = child.readLine().trimmed() == "saved";
    ASSERT_TRUE(saved) << child.readAllStandardError().constData();
    child.kill();
    child.waitForFinished(10000);
}

// The titles of the long work run while it lives (a wait the user is shown).
struct LongWorkTitles {
    LongWorkTitles()
    {
        SetLongWorkRunner([this](const QString& title, const LongWork& work, Leaving) {
            titles << title;
            struct Quiet : WorkProgress {
                void step(const QString&, int, int) override {}
            } quiet;
            work(quiet);
        });
    }
    ~LongWorkTitles() { SetLongWorkRunner(nullptr); }
    QStringList titles;
};

} // namespace

namespace {

// Another running copy of the program with the company `d` open (made in
// the Data folder) and two towns saved there, whose company file is then
// taken away (deleted): its books are written again as it closes, and it
// stops at the stage `stage` of the temporary file they are written into.
class BooksWrittenAgain {
public:
    BooksWrittenAgain(const CompanyDetails& d, const char* stage)
        : file_(AppFolder::companyPath(d.fileName + QStringLiteral(".sdb"))), stage_(stage)
    {
        CreateCompany(d);
        QProcessEnvironment home = QProcessEnvironment::systemEnvironment();
        home.insert(QStringLiteral("KORVANA_HOME"), AppFolder::dataHome());
        child_.setProcessEnvironment(home);
        child_.start(QStringLiteral(KORVANA_OPENING_CHILD),
                     {QFileInfo(file_).fileName(),
                      QStringLiteral("INSERT INTO Area (ID, Name) VALUES (501, 'Ludhiana'); "
                                     "INSERT INTO Area (ID, Name) VALUES (502, 'Moga');"),
                      QString::fromLatin1(stage)});
        EXPECT_TRUE(child_.waitForStarted(kWaitLimitMs));
        EXPECT_FALSE(awaitLine("saved").isNull()) << child_.readAllStandardError().constData();
        EXPECT_TRUE(QFile::remove(file_));
        child_.write("\n");
        const QByteArray said = awaitLine(stage_);
        if (!said.isNull())
            part_ = QFile::decodeName(said.mid(qsizetype(std::strlen(stage_)) + 1));
        EXPECT_TRUE(QFileInfo::exists(part_)) << part_.toStdString();
    }
    ~BooksWrittenAgain() { kill(); }
    const QString& file() const { return file_; }
    // The temporary file the books go into, at the stage.
    const QString& part() const { return part_; }
    // Lets it go on to its end; whether it ended well.
    bool goOn()
    {
        child_.write("\n");
        return !awaitLine("closed").isNull() && child_.waitForFinished(30000) && child_.exitCode() == 0;
    }
    // Ends it as a crash would.
    void kill()
    {
        child_.kill();
        child_.waitForFinished(10000);
    }

private:
    // The first line it says that starts with `word` (null when it ends first).
    QByteArray awaitLine(const char* word)
    {
        for (;;) {
            while (child_.canReadLine()) {
                const QByteArray line = child_.readLine().trimmed();
                if (line.startsWith(word))
                    return line;
            }
            if (!child_.waitForReadyRead(60000))
                return {};
        }
    }

    const QString file_;
    const char* stage_;
    QString part_;
    QProcess child_;
};

QStringList areasSavedThere(const QString& path)
{
    return rowsOf(path, QStringLiteral("SELECT Name FROM Area WHERE ID > 500 ORDER BY ID"));
}

} // namespace

// The complete books of a company taken away while it was open, written
// again into a temporary file and left there whole by a kill before they
// were named, are kept by the next start under a name of their own that says
// when they were written; they show in the company list, and the user is
// told, naming the company file they were written for, or (killed once
// their whole mark was made, before it said anything) the company the books
// themselves name. A temporary file a kill left unfinished is removed.
TEST_F(CompanyFiles, BooksWrittenAgainAndLeftWholeByAKillAreKeptAtTheNextStart)
{
    struct Case {
        const char* stage;
        QString company, file;
        QString keptAs; // the kept books' name before "-saved-" ("": none kept)
        QString told;   // what the message names them by
    } cases[] = {
        {"made", QStringLiteral("Gone made"), QStringLiteral("Gone made"), {}, {}},
        {"whole", QStringLiteral("Gone whole"), QStringLiteral("Gone whole"), QStringLiteral("Gone whole"),
         QStringLiteral("company file \"Gone whole.sdb\"")},
        // Killed with the mark made and nothing written in it: the books say
        // whose they are.
        {"marked", QStringLiteral("Marked Traders"), QStringLiteral("Gone marked"), QStringLiteral("Marked Traders"),
         QStringLiteral("company \"Marked Traders\"")},
    };
    for (const Case& k : cases) {
        const char* const stage = k.stage;
        SCOPED_TRACE(stage);
        const bool whole = !k.keptAs.isEmpty();
        const QString name = k.company;
        BooksWrittenAgain there(details(k.company, k.file), stage);
        const QString part = there.part();
        ASSERT_TRUE(QFileInfo::exists(part));
        there.kill();
        Messages::clearLog();
        RemoveTemporaryCopies();
        EXPECT_FALSE(QFileInfo::exists(part));
        EXPECT_EQ(QDir(AppFolder::dataDir()).entryList({kCopyPartPrefix + u'*'}, QDir::Files | QDir::Hidden), QStringList());
        const QStringList kept = QDir(AppFolder::dataDir()).entryList({QStringLiteral("*-saved-*")}, QDir::Files);
        if (!whole) {
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(messages->texts(), QStringList());
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(QRegularExpression(u'^' + k.keptAs + QStringLiteral("-saved-\\d{8}-\\d{6}\\.sdb$")).match(kept[0]).hasMatch())
            << kept[0].toStdString();
        const QString books = AppFolder::companyPath(kept[0]);
        EXPECT_EQ(areasSavedThere(books), (QStringList{"Ludhiana", "Moga"}));
        EXPECT_EQ(rowsOf(books, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(k.told)) << messages->texts()[0].toStdString();
        EXPECT_FALSE(messages->texts()[0].contains(QStringLiteral("Company.sdb"))) << messages->texts()[0].toStdString();
        EXPECT_TRUE(messages->texts()[0].contains(u'"' + kept[0] + u'"')) << messages->texts()[0].toStdString();
        const std::vector<CompanyListEntry> list = ListCompanies();
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const CompanyListEntry& e) {
            return e.fileName == kept[0] && e.readable && e.name == name;
        }));
        OpenCompany(kept[0]);
        addArea(DataEnv().Connection1(), QStringLiteral("Sangrur"));
        DataEnv().closeCompany();
        EXPECT_EQ(areasSavedThere(books), (QStringList{"Ludhiana", "Moga", "Sangrur"}));
        QFile::remove(books);
    }
}

// The start of a copy of the program leaves alone the temporary file another
// running copy writes the books into, whether it has only just made it or
// filled it whole: that copy then names its books as it would have.
TEST_F(CompanyFiles, AStartLeavesTheTemporaryFileAnotherRunningCopyWritesAlone)
{
    for (const char* stage : {"made", "whole"}) {
        SCOPED_TRACE(stage);
        const QString name = QStringLiteral("Written %1").arg(QLatin1String(stage));
        BooksWrittenAgain there(details(name, name), stage);
        const QString part = there.part();
        ASSERT_TRUE(QFileInfo::exists(part));
        const QByteArray before = fileBytes(part);
        Messages::clearLog();
        EXPECT_EQ(RemoveTemporaryCopies(), 0);
        EXPECT_TRUE(QFileInfo::exists(part));
        EXPECT_EQ(fileBytes(part), before);
        EXPECT_EQ(messages->texts(), QStringList());
        ASSERT_TRUE(there.goOn());
        EXPECT_FALSE(QFileInfo::exists(part));
        EXPECT_EQ(areasSavedThere(there.file()), (QStringList{"Ludhiana", "Moga"}));
        EXPECT_EQ(QDir(AppFolder::dataDir()).entryList({kCopyPartPrefix + u'*'}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// Every normal close leaves the company file alone holding every save, even
// when the whole file's check had not answered yet: the close finishes the
// check, moves the log into the file and empties it. A wait for the check
// says that it is finishing. The .sdb copied by itself (as books travel on a
// pen drive) then holds every save.
TEST_F(CompanyFiles, ANormalCloseLeavesNoLogAndTheFileAloneHoldsEverySave)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    struct Way {
        const char* name;
        int checkAnswersAfterMs; // the check is held back so long after the close began
        std::function<void()> close;
    } ways[] = {
        {"closing the company", 1500, [] { DataEnv().closeCompany(); }},
        {"switching company", 100, [] { OpenCompany(QStringLiteral("Other.sdb")); }},
        {"exit with its backup", 100, [] {
             App().AutoBackup = 1;
             App().BackUpPrefix = QStringLiteral("Exit ");
             ProgramEndRecorder end;
             ExitApplication();
             EXPECT_EQ(end.codes, QList<int>{0});
         }},
    };
    QStringList saved = areasOf(path);
    const QString alone = folder->path() + QStringLiteral("/alone.sdb");
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const LongWorkTitles waits;
        {
            const ChecksHeldBack held;
            OpenCompany(QStringLiteral("Demo.sdb"));
            Connection& c = DataEnv().Connection1();
            for (int i = 0; i < 3; ++i) {
                saved << QStringLiteral("%1 %2").arg(QLatin1String(w.name)).arg(i);
                addArea(c, saved.last());
            }
            ASSERT_EQ(c.checkAnswer(), Connection::CheckAnswer::Running);
            ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 32);
            std::thread answer([ms = w.checkAnswersAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                Connection::holdBackgroundChecksForTests(false);
            });
            w.close();
            answer.join();
        }
        DataEnv().closeCompany();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
        QFile::remove(alone);
        ASSERT_TRUE(QFile::copy(path, alone));
        EXPECT_EQ(areasOf(alone), saved);
        EXPECT_EQ(rowsOf(alone, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        // (switching also waits for the other company's own check at the close below)
        EXPECT_GE(waits.titles.count(kFinishingCheckText), 1);
    }
    const QStringList exitBackups = QDir(AppFolder::backupDir()).entryList({QStringLiteral("Exit *.sdb")}, QDir::Files);
    ASSERT_EQ(exitBackups.size(), 1);
    EXPECT_EQ(areasOf(AppFolder::backupDir() + u'/' + exitBackups[0]), saved);
}

// While a company is open, the program keeps other programs off its log by
// locks of its own (a program opening and closing the file then leaves the
// log alone); and whatever the program itself must do to the file alone
// still works meanwhile: converting a file of the rollback journal's mode to
// the log's at its opening, upgrading a file of an earlier version, a backup,
// and the close's move of the log into the file, after which the file alone
// holds every save and nothing is left beside it.
TEST_F(CompanyFiles, TheOpenCompanysLogIsKeptFromOtherProgramsAndItsOwnWorkOnItStillWorks)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make; // the company file as it is before its opening
    } cases[] = {
        {"kept in the log's mode", [](const QString&) {}},
        {"kept in the rollback journal's mode", [](const QString& path) { keepOldJournal(path); }},
        {"made by an earlier version", [](const QString& path) {
             runScript(path, QStringLiteral("DELETE FROM GenVar WHERE Name = 'CompanyDBVersion'"));
             ASSERT_TRUE(keepsWriteAheadLog(path));
         }},
    };
    const QString alone = folder->path() + QStringLiteral("/alone.sdb");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString file = QString::fromLatin1(k.what).replace(u' ', u'_').remove(u'\'');
        CreateCompany(details(file, file));
        DataEnv().closeCompany();
        const QString path = AppFolder::companyPath(file + QStringLiteral(".sdb"));
        k.make(path);
        OpenCompany(file + QStringLiteral(".sdb"));
        EXPECT_EQ(App().CompanyDBVersion, kCurrentCompanyDBVersion);
        EXPECT_TRUE(keepsWriteAheadLog(path));
        EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), path));
        QStringList saved = areasOf(path);
        for (const char* town : {"Ludhiana", "Patiala"}) {
            saved << QString::fromLatin1(town);
            addArea(DataEnv().Connection1(), saved.last());
        }
        ASSERT_TRUE(openAndCloseInAnotherProgram(path));
        EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 32) << "another program took the log";
        const QString backup = AppFolder::backupDir() + u'/' + file + QStringLiteral(" backup.sdb");
        BackupCompanyTo(backup);
        EXPECT_EQ(areasOf(backup), saved);
        EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), path));
        DataEnv().closeCompany();
        for (const char* beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(beside))) << beside;
        QFile::remove(alone);
        ASSERT_TRUE(QFile::copy(path, alone));
        EXPECT_EQ(areasOf(alone), saved);
    }
}

// Another program connected to the company file when it is opened (a script
// or a database browser, outside any transaction; one that has read it, and
// one that has saved a row of its own as well) is no other Korvana window: a
// reading of the file reads that program's saves, the company opens, takes
// its saves and closes as it does alone, nothing is told, and that program
// sees the saves. Every save is in the file after that program is killed.
TEST_F(CompanyFiles, AProgramConnectedToTheOpenedCompanyLetsItOpenSaveAndClose)
{
    for (const bool savedOutside : {false, true}) {
        SCOPED_TRACE(savedOutside ? "after a save of its own" : "after a read");
        const QString file = savedOutside ? QStringLiteral("Saved") : QStringLiteral("Read");
        CreateCompany(details(file, file));
        DataEnv().closeCompany();
        const QString path = AppFolder::companyPath(file + QStringLiteral(".sdb"));
        QStringList saved = areasOf(path);
        OutsideClient client(path);
        ASSERT_TRUE(client.connected());
        if (savedOutside) {
            ASSERT_TRUE(client.save(QStringLiteral("Saved outside")));
            saved << QStringLiteral("Saved outside");
        }
        // Read as that program keeps it (the company list reads so), its
        // saves with it: not as another window's.
        EXPECT_EQ(areasOf(path), saved);
        Messages::clearLog();
        OpenCompany(file + QStringLiteral(".sdb"));
        EXPECT_EQ(App().CompanyFileName, file + QStringLiteral(".sdb"));
        EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), path));
        for (const char* town : {"Ludhiana", "Patiala"}) {
            saved << QString::fromLatin1(town);
            addArea(DataEnv().Connection1(), saved.last());
        }
        DataEnv().closeCompany();
        EXPECT_EQ(messages->texts(), QStringList());
        EXPECT_EQ(client.areas(), saved);
        client.kill();
        EXPECT_EQ(areasOf(path), saved);
        OpenCompany(file + QStringLiteral(".sdb"));
        DataEnv().closeCompany();
        for (const char* beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(beside))) << beside;
    }
}

// A close after a save waits for the whole file's check the opening began
// and for nothing more: that check is finished where it stands, the pages it
// has read are not read again, and no second check begins, whether the
// company is closed, another one opened in its place, or the program ends
// (with its backup, the check standing for the backup's own, and without).
// The check is held where it stands when the save is made and the close
// begins: at its start, in the middle of its pages, or with every page read
// and its answer not given; it goes on once the close waits for it (the
// wait's long work begins).
TEST_F(CompanyFiles, ACloseAfterASaveFinishesTheRunningCheckReadingItsPagesOnce)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    for (int i = 0; i < 300; ++i)
        addArea(DataEnv().Connection1(), QStringLiteral("Town %1 of the district beyond the river").arg(i));
    DataEnv().closeCompany();
    // What one whole check reads.
    const auto start = Connection::checkReadsForTests();
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().Connection1().awaitIntact();
    DataEnv().closeCompany();
    const qint64 oneCheck = Connection::checkReadsForTests().second - start.second;
    ASSERT_GT(oneCheck, 20);

    // The check goes on once the close waits for it, and not before; the
    // check of a company opened in its place waits at its start until that
    // company closes.
    QStringList waits;
    SetLongWorkRunner([&waits](const QString& title, const LongWork& work, Leaving) {
        waits << title;
        Connection::holdBackgroundChecksForTests(false);
        struct Quiet : WorkProgress {
            void step(const QString&, int, int) override {}
        } quiet;
        work(quiet);
        Connection::holdBackgroundChecksForTests(true);
    });
    struct Restored {
        ~Restored()
        {
            SetLongWorkRunner(nullptr);
            Connection::holdBackgroundChecksForTests(false);
        }
    } restored;
    QString town; // saved while the check runs
    auto exitWithBackup = [&town](int backup) {
        QDir(AppFolder::backupDir()).removeRecursively();
        QDir().mkpath(AppFolder::backupDir());
        App().AutoBackup = backup;
        App().BackupPath.clear();
        App().BackUpPrefix = QStringLiteral("Exit ");
        ProgramEndRecorder end;
        ExitApplication();
        EXPECT_EQ(end.codes, QList<int>{0});
        const QStringList made = QDir(AppFolder::backupDir()).entryList({QStringLiteral("Exit *.sdb")}, QDir::Files);
        ASSERT_EQ(made.size(), backup);
        if (backup) {
            EXPECT_TRUE(areasOf(AppFolder::backupDir() + u'/' + made[0]).contains(town));
        }
    };
    struct Way {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"closing the company", [] { DataEnv().closeCompany(); }},
        {"opening another company", [] { OpenCompany(QStringLiteral("Other.sdb")); }},
        {"exit with its backup", [&] { exitWithBackup(1); }},
        {"exit without a backup", [&] { exitWithBackup(0); }},
    };
    struct Hold {
        const char* name;
        Connection::CheckHold at;
        qint64 pages;
    } holds[] = {
        {"held at its start", Connection::CheckHold::Start, 0},
        {"held in the middle of its pages", Connection::CheckHold::Middle, oneCheck / 2},
        {"held with every page read", Connection::CheckHold::End, 0},
    };
    int saved = 0;
    for (const Hold& h : holds) {
        for (const Way& w : ways) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(h.name), QLatin1String(w.name)).toStdString());
            DataEnv().closeCompany();
            waits.clear();
            Connection::holdBackgroundChecksForTests(true, h.at, h.pages);
            const auto before = Connection::checkReadsForTests();
            OpenCompany(QStringLiteral("Demo.sdb"));
            ASSERT_TRUE(waitFor([] { return Connection::backgroundCheckHeldForTests(); }));
            town = QStringLiteral("Saved while the check was %1, %2 %3").arg(QLatin1String(h.name), QLatin1String(w.name)).arg(++saved);
            addArea(DataEnv().Connection1(), town);
            ASSERT_EQ(DataEnv().Connection1().checkAnswer(), Connection::CheckAnswer::Running);
            w.close();
            const auto after = Connection::checkReadsForTests();
            EXPECT_EQ(waits.count(kFinishingCheckText), 1) << waits.join(u'|').toStdString();
            // One check, finished: the file's pages read once, whatever the
            // save added to the file after the check had begun to read it.
            EXPECT_EQ(after.first - before.first, 1);
            EXPECT_GE(after.second - before.second, oneCheck);
            EXPECT_LE(after.second - before.second, oneCheck + 4);
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
            EXPECT_TRUE(areasOf(path).contains(town));
        }
    }
}

// A close right after the opening, nothing saved since, has nothing to move
// into the file: it does not wait for the whole file's check (held here
// unanswered all along), stops it, and takes the empty log away; the file
// stays byte for byte as the check was reading it. Should a close wait, the
// check is let go after a while so that the wait shows as a failure.
TEST_F(CompanyFiles, ACloseWithNothingSavedNeitherWaitsForTheCheckNorLeavesALog)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString other = AppFolder::companyPath(QStringLiteral("Other.sdb"));
    struct Way {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"closing the company", [] { DataEnv().closeCompany(); }},
        {"switching company", [] {
             OpenCompany(QStringLiteral("Other.sdb"));
             DataEnv().closeCompany();
         }},
        {"exit", [] {
             ProgramEndRecorder end;
             ExitApplication();
             EXPECT_EQ(end.codes, QList<int>{0});
         }},
    };
    // A first opening writes the settings a new file lacks; the openings
    // below find them.
    for (const char* file : {"Demo.sdb", "Other.sdb"}) {
        OpenCompany(QString::fromLatin1(file));
        DataEnv().closeCompany();
    }
    const QByteArray before = fileBytes(path);
    const QByteArray otherBefore = fileBytes(other);
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const LongWorkTitles waits;
        std::mutex m;
        std::condition_variable closed;
        bool done = false;
        std::thread letGo;
        {
            const ChecksHeldBack held;
            OpenCompany(QStringLiteral("Demo.sdb"));
            ASSERT_EQ(DataEnv().Connection1().checkAnswer(), Connection::CheckAnswer::Running);
            ASSERT_LE(QFileInfo(path + QStringLiteral("-wal")).size(), 32) << "the opening wrote";
            letGo = std::thread([&] {
                std::unique_lock<std::mutex> lock(m);
                if (!closed.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
                    Connection::holdBackgroundChecksForTests(false);
            });
            w.close();
            {
                std::lock_guard<std::mutex> lock(m);
                done = true;
            }
            closed.notify_all();
            letGo.join();
        }
        EXPECT_FALSE(DataEnv().Connection1().isOpen());
        EXPECT_FALSE(waits.titles.contains(kFinishingCheckText)) << waits.titles.join(u'|').toStdString();
        for (const QString& p : {path, other})
            for (const char* suffix : {"-wal", "-journal"})
                EXPECT_FALSE(QFileInfo::exists(p + QLatin1String(suffix))) << suffix;
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(fileBytes(other), otherBefore);
    }
}

// A log that cannot belong to its file is never played into it: a backup
// copied back by hand over a company file whose log a crash left beside it,
// a log written for another page size, or a crash's log beside its file
// after another program removed the file's save mark (the file then reads
// well with the log, and breaks at the next save). However the file is reached first,
// the log is set aside under a name that says so, the user is told once, and
// the file reads as it is: sound, and saves go on.
TEST_F(CompanyFiles, ALogThatIsNotTheFilesOwnIsSetAsideAndNeverPlayedIn)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString log = path + QStringLiteral("-wal");
    OpenCompany(QStringLiteral("Demo.sdb"));
    addArea(DataEnv().Connection1(), QStringLiteral("Ludhiana"));
    DataEnv().closeCompany();
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo backup.sdb");
    CopyCompanyDatabase(path, backup);
    ASSERT_FALSE(keepsWriteAheadLog(backup));

    // Another file's log, written for pages twice the size.
    const QString wide = folder->path() + QStringLiteral("/wide.sdb");
    Connection(QStringLiteral("wide")).create(wide);
    runScript(wide, QStringLiteral("PRAGMA page_size = 8192; VACUUM; CREATE TABLE Area (ID INTEGER, Name TEXT); PRAGMA journal_mode = WAL"));
    ASSERT_EQ(rowsOf(wide, QStringLiteral("PRAGMA page_size")), QStringList{"8192"});
    crashAfterSaving(wide, QStringLiteral("INSERT INTO Area VALUES (1, 'Wide')"));

    struct Leftover {
        const char* what;
        std::function<void()> leave; // leaves the file and a log beside it that is not its own
    } leftovers[] = {
        {"a backup copied back by hand over the file and its log", [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(backup, path));
             runScript(path, QStringLiteral("PRAGMA journal_mode = WAL"));
             crashAfterSaving(path, QStringLiteral("INSERT INTO Area (ID, Name) VALUES (7, 'Moga'); DELETE FROM Area WHERE ID = 1"));
             ASSERT_GT(QFileInfo(log).size(), 32);
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(backup, path));
         }},
        {"a log of another page size", [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(backup, path));
             runScript(path, QStringLiteral("PRAGMA journal_mode = WAL"));
             ASSERT_TRUE(QFile::copy(wide + QStringLiteral("-wal"), log));
         }},
        {"a crash's log beside the file whose save mark another program removed since", [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(backup, path));
             runScript(path, QStringLiteral("PRAGMA journal_mode = WAL"));
             crashWhileOpen(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (7, 'Moga')"));
             ASSERT_GT(QFileInfo(log).size(), 32);
             // The file alone copied out, its mark's table dropped there by
             // the engine's own shell, and the copy put back over it.
             const QString byHand = folder->path() + QStringLiteral("/by hand.sdb");
             QFile::remove(byHand);
             ASSERT_TRUE(QFile::copy(path, byHand));
             QProcess sqlite;
             sqlite.start(QStringLiteral("sqlite3"), {byHand, QStringLiteral("DROP TABLE SaveMark;")});
             ASSERT_TRUE(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0) << sqlite.readAllStandardError().constData();
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(byHand, path));
         }},
    };
    // Only an opening for work sets a log aside; a look at the file (the
    // list, a copy) leaves the folder as it found it and reads the file as
    // it is, without the log.
    struct Reach {
        const char* way;
        bool setsAside;
        std::function<void()> reach;
    } reaches[] = {
        {"opened for work", true, [] {
             OpenCompany(QStringLiteral("Demo.sdb"));
             Connection& c = DataEnv().Connection1();
             EXPECT_NO_THROW(c.awaitIntact());
             addArea(c, QStringLiteral("Jalandhar"));
             DataEnv().closeCompany();
         }},
        {"listed", false, [] { EXPECT_EQ(ListCompanies().at(0).displayText(), QStringLiteral("Demo")); }},
        {"copied", false, [&] {
             const QString copy = folder->path() + QStringLiteral("/copy.sdb");
             QFile::remove(copy);
             CopyCompanyDatabase(path, copy);
             EXPECT_EQ(areasOf(copy), QStringList{"Ludhiana"});
         }},
    };
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.what);
        for (const Reach& r : reaches) {
            SCOPED_TRACE(r.way);
            for (const QString& f : setAsideLogs(path))
                QFile::remove(AppFolder::dataDir() + u'/' + f);
            QFile::remove(log); // a look before left it in place
            QFile::remove(path + QStringLiteral("-shm"));
            l.leave();
            const QByteArray stale = fileBytes(log);
            const QMap<QString, QByteArray> before = folderContents(AppFolder::dataDir());
            Messages::clearLog();
            r.reach();
            QStringList expected{"Ludhiana"};
            if (!r.setsAside) {
                EXPECT_EQ(folderContents(AppFolder::dataDir()), before);
                EXPECT_TRUE(messages->texts().isEmpty());
                EXPECT_EQ(areasOf(path), expected);
                continue;
            }
            const QStringList aside = setAsideLogs(path);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(fileBytes(AppFolder::dataDir() + u'/' + aside[0]), stale);
            ASSERT_EQ(messages->texts().size(), 1);
            EXPECT_TRUE(messages->texts()[0].contains(aside[0])) << messages->texts()[0].toStdString();
            EXPECT_TRUE(messages->texts()[0].startsWith(QStringLiteral("Beside the company file \"Demo.sdb\" lay a log of saves that does not belong to it")));
            EXPECT_FALSE(QFileInfo(log).size() > 0);
            expected << QStringLiteral("Jalandhar");
            EXPECT_EQ(areasOf(path), expected);
            EXPECT_EQ(rowsOf(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
            // Told once: the next reading finds nothing to set aside.
            Messages::clearLog();
            EXPECT_EQ(ListCompanies().size(), 1u);
            OpenCompany(QStringLiteral("Demo.sdb"));
            DataEnv().closeCompany();
            EXPECT_TRUE(messages->texts().isEmpty());
            EXPECT_EQ(setAsideLogs(path).size(), 1);
        }
    }
    // The file's own log, left by a crash, is no stranger: its saves are read.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(backup, path));
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    crashAfterSaving(path, QStringLiteral("INSERT INTO Area (ID, Name) VALUES (9, 'Patiala')"));
    Messages::clearLog();
    EXPECT_EQ(areasOf(path), (QStringList{"Ludhiana", "Patiala"}));
    const int setAside = int(setAsideLogs(path).size());
    {
        // Its save mark says so at once: no check of the whole file first.
        const LongWorkTitles waits;
        OpenCompany(QStringLiteral("Demo.sdb"));
        EXPECT_EQ(waits.titles.count(kCheckingLogTitle), 0);
        EXPECT_NO_THROW(DataEnv().Connection1().awaitIntact());
        addArea(DataEnv().Connection1(), QStringLiteral("Sangrur"));
        DataEnv().closeCompany();
    }
    EXPECT_EQ(areasOf(path), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(int(setAsideLogs(path).size()), setAside);
}

// A copy of a company file made by hand while it was closed (the file then
// keeps the write-ahead log's mode), put back after a crash beside the
// crash's log, as a user restores yesterday's copy after a power cut: the
// log was written on a later state of the file, and laid over the copy it
// would make a file whose indexes miss rows, or a sound file that silently
// lacks saves. Nor is another company's log of the same page size the
// file's own. The save mark tells each at once, whatever changed the file
// since (its size, its header, or neither): each is set aside, the user told
// once, and the file opens as the copy, sound, and saves go on. A killed
// copy's own log is read in at once, also beside the same bytes copied back.
TEST_F(CompanyFiles, AHandCopyPutBackBesideACrashsLogOpensAsTheCopy)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString path = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString log = path + QStringLiteral("-wal");
    const QString handCopy = folder->path() + QStringLiteral("/hand copy.sdb");
    const QString otherPath = AppFolder::companyPath(QStringLiteral("Other.sdb"));
    // A day's work each: the file grows by pages.
    auto addTowns = [](const QString& name) {
        for (int i = 0; i < 200; ++i)
            addArea(DataEnv().Connection1(), QStringLiteral("%1 %2 of the district beyond the river").arg(name).arg(i));
    };
    OpenCompany(QStringLiteral("Demo.sdb"));
    addArea(DataEnv().Connection1(), QStringLiteral("Ludhiana"));
    addArea(DataEnv().Connection1(), QStringLiteral("Moga"));
    addTowns(QStringLiteral("Town"));
    DataEnv().closeCompany();
    ASSERT_TRUE(keepsWriteAheadLog(path));
    ASSERT_FALSE(QFileInfo::exists(log));
    ASSERT_TRUE(QFile::copy(path, handCopy));
    const QStringList copied = areasOf(handCopy);

    struct Leftover {
        const char* what;
        std::function<void()> leave;
    } leftovers[] = {
        {"the log of a copy killed after the file grew", [&] {
             OpenCompany(QStringLiteral("Demo.sdb"));
             addTowns(QStringLiteral("Village"));
             DataEnv().closeCompany();
             crashWhileOpen(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (9000, 'Patiala')"));
         }},
        {"the log of a copy killed after the file changed within its size", [&] {
             OpenCompany(QStringLiteral("Demo.sdb"));
             SaveGuard g(DataEnv().Connection1());
             DataEnv().Connection1().execute(QStringLiteral("DELETE FROM Area WHERE Name LIKE 'Town %'"));
             g.commit();
             DataEnv().closeCompany();
             crashWhileOpen(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (9000, 'Patiala')"));
         }},
        {"the log of a state its header does not show", [&] {
             runScript(path, QStringLiteral("UPDATE Area SET Name = 'Bathinda' WHERE Name = 'Moga'"));
             crashAfterSaving(path, QStringLiteral("UPDATE Area SET Pin = '151001' WHERE Name = 'Bathinda'"));
         }},
        {"another company's log of the same page size", [&] {
             crashAfterSaving(otherPath, QStringLiteral("CREATE TABLE Extra (x); INSERT INTO Area (ID, Name) VALUES (5, 'Other town')"));
             ASSERT_TRUE(QFile::rename(otherPath + QStringLiteral("-wal"), log));
             QFile::remove(otherPath + QStringLiteral("-shm"));
         }},
    };
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.what);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(handCopy, path));
        l.leave();
        ASSERT_GT(QFileInfo(log).size(), 32);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-shm"));
        ASSERT_TRUE(QFile::copy(handCopy, path));
        const QByteArray stale = fileBytes(log);
        EXPECT_EQ(surveyCompanyFile(placeOf(path)).owner, LogOwner::Foreign);
        for (const QString& f : setAsideLogs(path))
            QFile::remove(AppFolder::dataDir() + u'/' + f);
        Messages::clearLog();
        {
            const LongWorkTitles waits;
            OpenCompany(QStringLiteral("Demo.sdb"));
            EXPECT_EQ(waits.titles.count(kCheckingLogTitle), 0);
        }
        Connection& c = DataEnv().Connection1();
        EXPECT_NO_THROW(c.awaitIntact());
        EXPECT_EQ(rowsOf(c, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        addArea(c, QStringLiteral("Jalandhar"));
        DataEnv().closeCompany();
        const QStringList aside = setAsideLogs(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileBytes(AppFolder::dataDir() + u'/' + aside[0]), stale);
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(aside[0]));
        EXPECT_EQ(areasOf(path), copied + QStringList{"Jalandhar"});
        EXPECT_EQ(rowsOf(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        EXPECT_FALSE(QFileInfo::exists(log));
    }

    // A killed copy's own log, beside the file as that copy left it or beside
    // the same bytes copied back by hand, is read in at once.
    QStringList saved = areasOf(path);
    for (const bool copiedBack : {false, true}) {
        SCOPED_TRACE(copiedBack ? "the file copied back by hand" : "the file as the copy left it");
        saved << (copiedBack ? QStringLiteral("Sangrur") : QStringLiteral("Faridkot"));
        crashWhileOpen(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (%1, '%2')").arg(9100 + saved.size()).arg(saved.last()));
        ASSERT_GT(QFileInfo(log).size(), 32);
        if (copiedBack) {
            const QString away = folder->path() + QStringLiteral("/away.sdb");
            QFile::remove(away);
            ASSERT_TRUE(QFile::copy(path, away));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(away, path));
        }
        const int setAside = int(setAsideLogs(path).size());
        Messages::clearLog();
        {
            const LongWorkTitles waits;
            OpenCompany(QStringLiteral("Demo.sdb"));
            EXPECT_EQ(waits.titles.count(kCheckingLogTitle), 0);
        }
        DataEnv().closeCompany();
        EXPECT_EQ(areasOf(path), saved);
        EXPECT_TRUE(messages->texts().isEmpty());
        EXPECT_EQ(int(setAsideLogs(path).size()), setAside);
    }
}

// A company file that may not be written (marked read-only, or on read-only
// media without the index of its log, or in a folder made unchangeable) is
// listed, read and copied, and the folder is left byte for byte as it was:
// nothing is made beside the file, not even when a crash left saves in its
// log (they are read with it). Opened for work, it is refused, saying why.
TEST_F(CompanyFiles, AReadOnlyFileOrFolderIsListedAndLeftAsItWas)
{
    CreateCompany(details(QStringLiteral("Alpha"), QStringLiteral("Alpha")));
    CreateCompany(details(QStringLiteral("Beta"), QStringLiteral("Beta")));
    const QString alpha = AppFolder::companyPath(QStringLiteral("Alpha.sdb"));
    const QString data = AppFolder::dataDir();
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "a crash's log holding saves beside the file" : "no log");
        const QStringList areas = withLog ? QStringList{"Ludhiana"} : QStringList{};
        if (withLog) {
            crashAfterSaving(alpha, QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
            ASSERT_GT(QFileInfo(alpha + QStringLiteral("-wal")).size(), 32);
            QFile::remove(alpha + QStringLiteral("-shm"));
        }
        auto readEverything = [&] {
            const QMap<QString, QByteArray> before = folderContents(data);
            const QStringList listed = QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System);
            QStringList names;
            for (const CompanyListEntry& e : ListCompanies())
                names << e.displayText();
            EXPECT_EQ(names, (QStringList{"Alpha", "Beta"}));
            EXPECT_EQ(ReadCompanyDetails(alpha).name, QStringLiteral("Alpha"));
            const QString copy = AppFolder::backupDir() + QStringLiteral("/Alpha copy.sdb");
            CopyCompanyDatabase(alpha, copy);
            EXPECT_EQ(rowsOf(copy, QStringLiteral(R"(SELECT Name FROM "Company")")), QStringList{"Alpha"});
            EXPECT_EQ(areasOf(copy), areas);
            QFile::remove(copy);
            EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System), listed);
            EXPECT_EQ(folderContents(data), before);
        };
        {
            SCOPED_TRACE("files marked read-only");
            for (const QString& f : {alpha, AppFolder::companyPath(QStringLiteral("Beta.sdb"))})
                ASSERT_TRUE(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            readEverything();
            EXPECT_THROW(OpenCompany(QStringLiteral("Alpha.sdb")), CompanyOpenError);
            for (const QString& f : {alpha, AppFolder::companyPath(QStringLiteral("Beta.sdb"))})
                ASSERT_TRUE(QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner));
        }
        // The refusal names the folder, also where a killed copy left its
        // lock file before the folder became so.
        auto refusedForTheFolder = [](const char* why) {
            try {
                OpenCompany(QStringLiteral("Alpha.sdb"));
                ADD_FAILURE() << "opened for work";
            } catch (const CompanyOpenError& e) {
                EXPECT_TRUE(e.text().contains(QString::fromLatin1(why))) << e.text().toStdString();
                EXPECT_FALSE(e.text().contains(QStringLiteral("another Korvana window"))) << e.text().toStdString();
            }
        };
        {
            SCOPED_TRACE("an unchangeable folder");
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), data}) == 0) {
                readEverything();
                refusedForTheFolder("it was made unchangeable");
                EXPECT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), data}), 0);
            }
        }
        OtherCopy(alpha).kill(); // its lock file stays behind, stale
        ASSERT_TRUE(QFileInfo::exists(placeOf(alpha).lockFile()));
        {
            SCOPED_TRACE("a read-only folder");
            const ReadOnlyFolder readOnly(data);
            if (!readOnly.made())
                GTEST_SKIP() << "a read-only folder cannot be made here: " << readOnly.why().toStdString();
            readEverything();
            refusedForTheFolder(geteuid() == 0 ? "on read-only media" : "it is read-only");
            QStringList files{".Alpha.sdb.lock", "Alpha.sdb", "Beta.sdb", "comp.akr"};
            if (withLog)
                files.insert(2, QStringLiteral("Alpha.sdb-wal"));
            EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
        }
        QFile::remove(placeOf(alpha).lockFile());
    }
}

// A company file the Data folder names by a link (books kept on another
// disk) is listed, opens, and its saves reach the file the link names,
// which alone holds them after the close.
TEST_F(CompanyFiles, ACompanyNamedByALinkOpensAndItsSavesReachItsFile)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    const QString kept = folder->path() + QStringLiteral("/elsewhere.sdb");
    ASSERT_TRUE(QFile::rename(AppFolder::companyPath(QStringLiteral("Demo.sdb")), kept));
    ASSERT_TRUE(QFile::link(kept, AppFolder::companyPath(QStringLiteral("Demo.sdb"))));
    ASSERT_EQ(ListCompanies().size(), 1u);
    EXPECT_EQ(ListCompanies().at(0).displayText(), QStringLiteral("Demo"));
    QStringList saved = areasOf(kept);
    ASSERT_NO_THROW(OpenCompany(QStringLiteral("Demo.sdb")));
    saved << QStringLiteral("Through the link");
    addArea(DataEnv().Connection1(), saved.last());
    DataEnv().closeCompany();
    EXPECT_FALSE(QFileInfo::exists(kept + QStringLiteral("-wal")));
    EXPECT_TRUE(QFileInfo(AppFolder::companyPath(QStringLiteral("Demo.sdb"))).isSymLink());
    EXPECT_EQ(areasOf(kept), saved);
}

// A backup is never put in place of a company that is open: the open
// company's own file reached through a linked folder, or a company another
// copy of the program has open. Either would lose the log that holds its
// saves, and the file the copy goes on writing.
TEST_F(CompanyFiles, ABackupIsNeverWrittenOverAnOpenCompany)
{
    CreateCompany(details(QStringLiteral("Demo"), QStringLiteral("Demo")));
    CreateCompany(details(QStringLiteral("Other"), QStringLiteral("Other")));
    const QString demo = AppFolder::companyPath(QStringLiteral("Demo.sdb"));
    const QString other = AppFolder::companyPath(QStringLiteral("Other.sdb"));
    const QString linkedFolder = AppFolder::backupDir() + QStringLiteral("/Data link");
    ASSERT_TRUE(QFile::link(AppFolder::dataDir(), linkedFolder));
    const QString link = linkedFolder + QStringLiteral("/Demo.sdb");
    const QByteArray otherBytes = fileBytes(other);
    OtherCopy holder(other);
    OpenCompany(QStringLiteral("Demo.sdb"));
    addArea(DataEnv().Connection1(), QStringLiteral("Ludhiana"));
    for (const QString& target : {link, other}) {
        SCOPED_TRACE(target.toStdString());
        try {
            BackupCompanyTo(target);
            ADD_FAILURE() << "written";
        } catch (const CompanyFileError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("No copy was made: "))) << e.text().toStdString();
        }
    }
    EXPECT_GT(QFileInfo(demo + QStringLiteral("-wal")).size(), 32);
    DataEnv().closeCompany();
    EXPECT_EQ(areasOf(demo), QStringList{"Ludhiana"});
    EXPECT_EQ(fileBytes(other), otherBytes);
}

TEST_F(CompanyFiles, TheItemTotalsAreMadeAsLongWorkAndEqualTheStockLines)
{
    olderCompany(QStringLiteral("Older"), 4000);
    QStringList work;
    SetLongWorkRunner([&work](const QString& title, const LongWork& run, Leaving) {
        work << title;
        struct Steps : WorkProgress {
            QStringList seen;
            void step(const QString& text, int done, int steps) override
            {
                seen << QStringLiteral("%1 %2/%3").arg(text).arg(done).arg(steps);
            }
        } steps;
        run(steps);
        work << steps.seen;
    });
    OpenCompany(QStringLiteral("Older.sdb"));
    SetLongWorkRunner(nullptr);
    // The whole file is read before anything is written to it, then the
    // item totals are made, step by step, in the order the window tells.
    ASSERT_GE(work.size(), 4);
    EXPECT_EQ(work[0], QStringLiteral("Checking the company file"));
    EXPECT_EQ(work[2], QStringLiteral("Preparing the company file for this version (done once)"));
    EXPECT_EQ(work.mid(3), (QStringList{
                               "Taking away the kept totals as they were (step 1 of 6) 0/6",
                               "Making the tables of the kept totals (step 2 of 6) 1/6",
                               "Adding up the item totals by day from the stored rows (step 3 of 6) 2/6",
                               "Adding up the item totals by month from the stored rows (step 4 of 6) 3/6",
                               "Adding up the item totals by year from the stored rows (step 5 of 6) 4/6",
                               "Indexing the kept totals (step 6 of 6) 5/6",
                           }));

    // Every line is counted once, on its day, month and year; the stale rows
    // of the earlier shape are gone.
    Connection& c = DataEnv().Connection1();
    for (const char* t : {"ItemDayTotal", "ItemMonthTotal", "ItemYearTotal"})
        EXPECT_EQ(rowsOf(c, QStringLiteral(R"(SELECT total(InQty), total(OutQty), sum(InLines), sum(OutLines), sum(InAmt),
                                                     sum(OutAmt) FROM "%1")")
                                .arg(QLatin1String(t))),
                  rowsOf(c, QStringLiteral(R"(SELECT (SELECT total(PQuantity) FROM Production), (SELECT total(PQuantity) FROM Consumption),
                                                     (SELECT count(*) FROM Production), (SELECT count(*) FROM Consumption),
                                                     (SELECT sum(Amount) FROM Production), (SELECT sum(Amount) FROM Consumption))")))
            << t;
    // Made as the triggers keep them: the same rows come from every line
    // written again, one at a time, through the triggers.
    const QStringList refilled = itemTotals();
    c.executeScript(QStringLiteral(R"(
        DELETE FROM ItemDayTotal; DELETE FROM ItemMonthTotal; DELETE FROM ItemYearTotal;
        CREATE TEMP TABLE P AS SELECT rowid AS r, * FROM Production; CREATE TEMP TABLE C AS SELECT rowid AS r, * FROM Consumption;
        DELETE FROM Production; DELETE FROM Consumption;
        INSERT INTO Production (rowid, Item_No, T_ID, Quantity, PQuantity, Rate, PRate, Amount)
            SELECT r, Item_No, T_ID, Quantity, PQuantity, Rate, PRate, Amount FROM temp.P ORDER BY r;
        INSERT INTO Consumption (rowid, Item_No, T_ID, Quantity, PQuantity, Rate, PRate, Amount)
            SELECT r, Item_No, T_ID, Quantity, PQuantity, Rate, PRate, Amount FROM temp.C ORDER BY r;
    )"));
    EXPECT_EQ(itemTotals(), refilled);
    EXPECT_FALSE(EnsureDerivedTables(c));
}

TEST_F(CompanyFiles, AKillAtAnyMomentOfTheWorkLeavesAFileThatOpensAndFinishesIt)
{
    const QString path = olderCompany(QStringLiteral("Older"), 24000);
    const QString pristine = path + QStringLiteral(".pristine");
    ASSERT_TRUE(QFile::copy(path, pristine));
    // What the work gives when it runs through.
    OpenCompany(QStringLiteral("Older.sdb"));
    const QStringList whole = itemTotals();
    ASSERT_GT(whole.size(), 1000);
    DataEnv().closeCompany();

    int moments = 0, journalsLeft = 0;
    for (int stop = 1;; ++stop) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        ASSERT_TRUE(QFile::copy(pristine, path));
        QProcess child;
        QProcessEnvironment home = QProcessEnvironment::systemEnvironment();
        home.insert(QStringLiteral("KORVANA_HOME"), folder->path());
        child.setProcessEnvironment(home);
        child.start(QStringLiteral(KORVANA_OPENING_CHILD), {QStringLiteral("Older.sdb")});
        ASSERT_TRUE(child.waitForStarted(kWaitLimitMs));
        // The child is killed as it begins its stop-th moment of work (a
        // step, or the end of a piece of work, before the commit).
        int seen = 0;
        bool opened = false, killed = false;
        while (!killed && !opened && child.waitForReadyRead(30000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "opened") {
                    opened = true;
                    break;
                }
                ASSERT_TRUE(line == "step" || line == "worked") << line.constData();
                if (++seen == stop) {
                    child.kill();
                    killed = true;
                    break;
                }
            }
        }
        child.waitForFinished(10000);
        if (opened)
            break;
        ASSERT_TRUE(killed) << "the child stopped at moment " << stop << ": " << child.readAllStandardError().constData();
        ++moments;
        if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
            ++journalsLeft;

        // Opened again, the file is whole and its work is done.
        ASSERT_NO_THROW(OpenCompany(QStringLiteral("Older.sdb"))) << "after a kill at moment " << stop;
        EXPECT_EQ(itemTotals(), whole) << "after a kill at moment " << stop;
        EXPECT_FALSE(EnsureDerivedTables(DataEnv().Connection1()));
        EXPECT_NO_THROW(DataEnv().Connection1().checkIntact());
        DataEnv().closeCompany();
    }
    // The check, the six steps of the totals and the ends of both pieces of work.
    EXPECT_EQ(moments, 9);
    // The kills met work written into the file with its journal beside it.
    EXPECT_GT(journalsLeft, 0);
}
