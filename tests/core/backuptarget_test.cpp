// Backups named at a user's word while other names of the open company's
// file, log or index come where the backup goes: put there while the copy is
// made, or reached through a link another process switches round after
// round. Each is told in true words, and nothing of the program opens one of
// those files (the engine's locks on the file and its index stand, read from
// /proc/locks by their inodes, before and after every step).
#include "core/companyfiles.h"
#include "platform/appfolder.h"
#include "platform/db/databasecopy.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/filegate.h"
#include "support/fixture.h"
#include "support/linkswitcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

quint64 inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

bool makeHardLink(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

class BackupTarget : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        save(QStringLiteral("Ludhiana"));
        fileInode = inodeOf(companyPath);
        indexInode = inodeOf(companyPath + QStringLiteral("-shm"));
        ASSERT_NE(indexInode, 0u);
    }
    void TearDown() override
    {
        CopyPart::setStageHookForTests(nullptr);
        CompanyTest::TearDown();
    }
    void save(const QString& town)
    {
        saved << town;
        DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (?, ?)"), {saved.size(), town});
    }
    // The engine's locks on the company file and its log's index, by the
    // inodes they had when the company was opened.
    bool engineLocksStand() const
    {
        return holdsPosixLock(::getpid(), fileInode) && holdsPosixLock(::getpid(), indexInode);
    }
    // One more save, the close, and every save found in the file.
    void expectEverySaveKept()
    {
        save(QStringLiteral("Amritsar"));
        DataEnv().closeCompany();
        Connection c(QStringLiteral("areas"));
        c.open(companyPath, Connection::Mode::ReadOnly);
        EXPECT_EQ(c.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), saved);
    }

    quint64 fileInode = 0, indexInode = 0;
    QStringList saved;
};

} // namespace

// While the copy is made, another name of the open company's log index or
// log comes under the backup's name, or beside it where the backup would
// have its journal, log and index: the backup is refused in words naming
// what that name is, nothing there is removed, moved aside or opened, and
// the engine's locks stand.
TEST_F(BackupTarget, AnotherNameOfTheBooksPutThereDuringTheCopyIsToldTrulyAndNeverOpened)
{
    const QString index = companyPath + QStringLiteral("-shm"), log = companyPath + QStringLiteral("-wal");
    const QString target = AppFolder::backupDir() + QStringLiteral("/Year end.sdb");
    const QString ofTest = QStringLiteral("of the company file \"Test.sdb\", open in this Korvana window");
    const QString beside = QStringLiteral("No copy was made: \"Year end.sdb\" would be written beside ");
    const struct {
        const char* what;
        const char* suffix; // where the other name comes: the backup's name, or one beside it
        QString to;
        bool older;         // an older backup lies under the name before
        QString told;
    } cases[] = {
        {"its index as the backup", "", index, false,
         QStringLiteral("No copy was made: \"Year end.sdb\" is the index of the log of saves ") + ofTest +
             QStringLiteral(": nothing is written over it.")},
        {"its log over an older backup", "", log, true,
         QStringLiteral("No copy was made: \"Year end.sdb\" is the log of saves ") + ofTest},
        {"its index beside the backup", "-shm", index, false,
         beside + QStringLiteral("\"Year end.sdb-shm\", which is the index of the log of saves ") + ofTest +
             QStringLiteral(": nothing is written there.")},
        {"its log beside an older backup", "-wal", log, true,
         beside + QStringLiteral("\"Year end.sdb-wal\", which is the log of saves ") + ofTest},
        {"the company file as the backup's journal", "-journal", companyPath, false,
         beside + QStringLiteral("\"Year end.sdb-journal\", which is the company file \"Test.sdb\", open in this Korvana window")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        if (c.older)
            BackupCompanyTo(target);
        const QByteArray older = fileBytes(target);
        const QString linked = target + QLatin1String(c.suffix);
        bool made = false;
        int lostDuring = 0;
        CopyPart::setStageHookForTests([&](const char* stage, const QString&) {
            // The engine's locks at every stage of the copy, once the name is there too.
            lostDuring += engineLocksStand() ? 0 : 1;
            if (std::strcmp(stage, "made") != 0 || made)
                return;
            // (Put under the name in one step, over an older backup too.)
            made = makeHardLink(c.to, linked + QStringLiteral(".coming")) &&
                   std::rename(QFile::encodeName(linked + QStringLiteral(".coming")).constData(), QFile::encodeName(linked).constData()) == 0;
            lostDuring += engineLocksStand() ? 0 : 1;
        });
        ASSERT_TRUE(engineLocksStand());
        try {
            BackupCompanyTo(target);
            ADD_FAILURE() << "backed up there";
        } catch (const CompanyFileError& e) {
            EXPECT_TRUE(e.text().startsWith(c.told)) << e.text().toStdString();
        }
        CopyPart::setStageHookForTests(nullptr);
        ASSERT_TRUE(made);
        EXPECT_EQ(lostDuring, 0);
        EXPECT_TRUE(engineLocksStand());
        EXPECT_TRUE(isSameFile(linked, c.to));
        if (c.older && *c.suffix)
            EXPECT_EQ(fileBytes(target), older);
        EXPECT_EQ(QDir(AppFolder::backupDir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("korvana")), QStringList());
        EXPECT_EQ(messages->texts(), QStringList());
        ASSERT_TRUE(QFile::remove(linked));
        save(QString::fromLatin1(c.what).left(20));
        EXPECT_TRUE(engineLocksStand());
    }
    // With the names gone, the backup is made and holds every save.
    QFile::remove(target);
    BackupCompanyTo(target);
    Connection copy(QStringLiteral("backup"));
    copy.open(target, Connection::Mode::ReadOnly);
    EXPECT_EQ(copy.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), saved);
    copy.close();
    expectEverySaveKept();
}

// While the copy is being made, another program puts the open company's log
// index under the name of the file the copy is written into, or beside it
// where the engine writing the copy keeps its journal and log: the copy is
// not begun, nothing is put at the backup's name, and the engine's locks on
// the file and its index stand.
TEST_F(BackupTarget, TheOpenCompanysIndexPutUnderOrBesideTheCopysOwnFileIsNeverOpened)
{
    const QString index = companyPath + QStringLiteral("-shm"), log = companyPath + QStringLiteral("-wal");
    const QString target = AppFolder::backupDir() + QStringLiteral("/Year end.sdb");
    const struct {
        const char* what;
        const char* suffix; // where it is put: the copy's own name, or beside it
        QString to;
        QString told;
    } cases[] = {
        {"its index as the copy's file", "", index, QStringLiteral("the file made for the copy was replaced by another meanwhile")},
        {"its index as the copy's journal", "-journal", index, QStringLiteral("-journal\", put beside the file made for the copy meanwhile, is a file this Korvana window has open")},
        {"its log as the copy's log", "-wal", log, QStringLiteral("-wal\", put beside the file made for the copy meanwhile, is a file this Korvana window has open")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool made = false;
        CopyPart::setStageHookForTests([&](const char* stage, const QString& part) {
            if (std::strcmp(stage, "made") != 0 || made)
                return;
            const QString there = part + QLatin1String(c.suffix);
            made = makeHardLink(c.to, there + QStringLiteral(".coming")) &&
                   std::rename(QFile::encodeName(there + QStringLiteral(".coming")).constData(), QFile::encodeName(there).constData()) == 0;
        });
        try {
            BackupCompanyTo(target);
            ADD_FAILURE() << "backed up";
        } catch (const CompanyFileError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot copy the database to '"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().endsWith(c.told)) << e.text().toStdString();
        }
        CopyPart::setStageHookForTests(nullptr);
        ASSERT_TRUE(made);
        EXPECT_TRUE(engineLocksStand());
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(QDir(AppFolder::backupDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
        save(QString::fromLatin1(c.what).left(20));
        EXPECT_TRUE(engineLocksStand());
    }
    expectEverySaveKept();
}

// 600 rounds, each a file written through a link (as Export PDF and Print
// to File write) and a backup through it, while other processes switch two
// links, one between a file of the user's and the open company's file, the
// other between it and the file's log index; the rounds take the links in
// turn. Each goes to the file the link led to when it began, or is refused;
// the engine's locks stand before, during (while the file is written, at
// each stage of the copy) and after every step, and the books are never
// written.
TEST_F(BackupTarget, SixHundredRoundsThroughASwitchedLinkLeaveTheEngineLocksAtEveryStep)
{
    const QByteArray bookBytes = hashByAnotherProgram(companyPath);
    const QString harmless = AppFolder::backupDir() + QStringLiteral("/report.pdf");
    const QString toFile = AppFolder::backupDir() + QStringLiteral("/switched.pdf");
    const QString toIndex = AppFolder::backupDir() + QStringLiteral("/switched index.pdf");
    QFile(harmless).open(QIODevice::WriteOnly);
    struct Tally {
        int written = 0, refused = 0;
    } exported, backedUp;
    int lost = 0;
    CopyPart::setStageHookForTests([&](const char*, const QString&) { lost += engineLocksStand() ? 0 : 1; });
    {
        LinkSwitcher fileSwitcher(toFile, harmless, companyPath, 1000000, 200);
        LinkSwitcher indexSwitcher(toIndex, harmless, companyPath + QStringLiteral("-shm"), 1000000, 200);
        for (int round = 0; round < 600; ++round) {
            const QString& link = round % 2 ? toIndex : toFile;
            lost += engineLocksStand() ? 0 : 1;
            try {
                UsersFileWrite out(link);
                QFile f(out.writerPath());
                if (f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 round") > 0) {
                    f.close();
                    lost += engineLocksStand() ? 0 : 1;
                    out.putInPlace();
                    ++exported.written;
                }
            } catch (const FileRefused&) {
                ++exported.refused;
            }
            lost += engineLocksStand() ? 0 : 1;
            try {
                BackupCompanyTo(link);
                ++backedUp.written;
            } catch (const CompanyFileError&) {
                ++backedUp.refused;
            }
            lost += engineLocksStand() ? 0 : 1;
        }
        EXPECT_TRUE(fileSwitcher.running());
        EXPECT_TRUE(indexSwitcher.running());
    }
    CopyPart::setStageHookForTests(nullptr);
    SCOPED_TRACE("exports written " + std::to_string(exported.written) + ", refused " + std::to_string(exported.refused) +
                 "; backups written " + std::to_string(backedUp.written) + ", refused " + std::to_string(backedUp.refused));
    EXPECT_EQ(lost, 0);
    EXPECT_GT(exported.written + backedUp.written, 0);
    EXPECT_GT(exported.refused + backedUp.refused, 0);
    EXPECT_EQ(hashByAnotherProgram(companyPath), bookBytes);
    EXPECT_TRUE(QFileInfo(toFile).isSymLink());
    EXPECT_TRUE(QFileInfo(toIndex).isSymLink());
    expectEverySaveKept();
}

// A company restored from a name linked to the open company's file or its
// log index, or from a file with that index beside it (where the engine
// reading it would take it for its own): refused in the gate's words, before
// and at the restore itself; nothing is restored, and the engine's locks stand.
TEST_F(BackupTarget, ARestoreFromANameLinkedToTheBooksIsRefusedInTheGatesWords)
{
    const QString index = companyPath + QStringLiteral("-shm");
    const QString folder = AppFolder::backupDir();
    const QString ofTest = QStringLiteral("of the company file \"Test.sdb\", open in this Korvana window");
    // A sound backup, with the open company's index put beside it afterwards.
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('Sharma Traders')"));
    const QString backup = folder + QStringLiteral("/Year end.sdb");
    BackupCompanyTo(backup);
    ASSERT_TRUE(makeHardLink(index, backup + QStringLiteral("-shm")));
    const struct {
        const char* what;
        QString chosen;
        QString to; // "" : nothing is linked under the name
        bool hard;
        QString told;
    } cases[] = {
        {"a hard link to the file", folder + QStringLiteral("/copy.sdb"), companyPath, true,
         QStringLiteral("\"copy.sdb\" is the company file open in this Korvana window")},
        {"a link to the file", folder + QStringLiteral("/link.sdb"), companyPath, false, QStringLiteral("\"link.sdb\" (a link to ")},
        {"a hard link to its index", folder + QStringLiteral("/index.sdb"), index, true,
         QStringLiteral("\"index.sdb\" is the index of the log of saves ") + ofTest},
        {"a link to its index", folder + QStringLiteral("/index link.sdb"), index, false,
         QStringLiteral("\"index link.sdb\" (a link to ")},
        {"a file with its index beside", backup, {}, false,
         QStringLiteral("\"Year end.sdb\" would be read with \"Year end.sdb-shm\" beside it, which is the index of the "
                        "log of saves ") + ofTest},
    };
    const QStringList companies = QDir(AppFolder::dataDir()).entryList(QDir::Files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.to.isEmpty()) {
            ASSERT_TRUE(c.hard ? makeHardLink(c.to, c.chosen) : QFile::link(c.to, c.chosen));
        }
        for (const bool restoring : {false, true}) {
            try {
                if (restoring)
                    RestoreCompanyFile(c.chosen, QStringLiteral("Restored.sdb"));
                else
                    CheckRestoreSource(c.chosen);
                ADD_FAILURE() << "read";
            } catch (const CompanyFileError& e) {
                EXPECT_TRUE(e.text().startsWith(c.told)) << e.text().toStdString();
                EXPECT_TRUE(e.text().endsWith(QStringLiteral("it is not read here. Choose another file. Nothing was restored.")))
                    << e.text().toStdString();
            }
            EXPECT_TRUE(engineLocksStand());
        }
    }
    EXPECT_EQ(QDir(AppFolder::dataDir()).entryList(QDir::Files), companies);
    // Without the index beside it, the backup is restored as any other.
    ASSERT_TRUE(QFile::remove(backup + QStringLiteral("-shm")));
    EXPECT_EQ(CheckRestoreSource(backup).companyName, QStringLiteral("Sharma Traders"));
    EXPECT_TRUE(engineLocksStand());
    expectEverySaveKept();
}

// A backup named over a file another program keeps locked (a report kept
// open in an office suite), whatever lock it keeps: refused in words saying
// so, never as a company file; the file is left as it was, and the engine's
// locks stand.
TEST_F(BackupTarget, ABackupOverAFileAnotherProgramKeepsIsToldAsThatProgramsWhateverItsLock)
{
    const QString target = AppFolder::backupDir() + QStringLiteral("/locked.pdf");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 a report kept open");
    }
    for (const char* how : {"flock", "shared", "alone", "ofd"}) {
        SCOPED_TRACE(how);
        const LockingProgram suite(target, how);
        try {
            BackupCompanyTo(target);
            ADD_FAILURE() << "backed up over it";
        } catch (const CompanyFileError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("No copy was made: \"locked.pdf\" is not written over while another program "
                                               "keeps \"locked.pdf\" in use. Close it in that program first, or choose "
                                               "another file."));
        }
        EXPECT_EQ(fileBytes(target), QByteArray("%PDF-1.4 a report kept open"));
        EXPECT_TRUE(engineLocksStand());
    }
    expectEverySaveKept();
}
