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
        CopyPart::setStageHookForTests([&](const char* stage, const QString&) {
            if (std::strcmp(stage, "made") != 0 || made)
                return;
            // (Put under the name in one step, over an older backup too.)
            made = makeHardLink(c.to, linked + QStringLiteral(".coming")) &&
                   std::rename(QFile::encodeName(linked + QStringLiteral(".coming")).constData(), QFile::encodeName(linked).constData()) == 0;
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

// 600 rounds, each a file written through a link (as Export PDF and Print
// to File write) and a backup through it, while another process switches
// the link between a file of the user's and the open company's file: each
// goes to the file the link led to when it began, or is refused; the engine's
// locks stand before and after every step, and the books are never written.
TEST_F(BackupTarget, SixHundredRoundsThroughASwitchedLinkLeaveTheEngineLocksAtEveryStep)
{
    const QByteArray bookBytes = hashByAnotherProgram(companyPath);
    const QString harmless = AppFolder::backupDir() + QStringLiteral("/report.pdf");
    const QString link = AppFolder::backupDir() + QStringLiteral("/switched.pdf");
    QFile(harmless).open(QIODevice::WriteOnly);
    struct Tally {
        int written = 0, refused = 0;
    } exported, backedUp;
    int lost = 0;
    {
        LinkSwitcher switcher(link, harmless, companyPath, 1000000, 200);
        for (int round = 0; round < 600; ++round) {
            lost += engineLocksStand() ? 0 : 1;
            try {
                UsersFileWrite out(link);
                QFile f(out.writerPath());
                if (f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 round") > 0) {
                    f.close();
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
        EXPECT_TRUE(switcher.running());
    }
    SCOPED_TRACE("exports written " + std::to_string(exported.written) + ", refused " + std::to_string(exported.refused) +
                 "; backups written " + std::to_string(backedUp.written) + ", refused " + std::to_string(backedUp.refused));
    EXPECT_EQ(lost, 0);
    EXPECT_GT(exported.written + backedUp.written, 0);
    EXPECT_GT(exported.refused + backedUp.refused, 0);
    EXPECT_EQ(hashByAnotherProgram(companyPath), bookBytes);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    expectEverySaveKept();
}
