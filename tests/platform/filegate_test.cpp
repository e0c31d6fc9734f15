// The file gate: what a user names to be written or read is never one of
// the books (a held company file by any name, the names beside a company
// file, the company register), nothing is written into the Data folder, and
// the gate's look at all of them leaves the engine's locks on the held file.
#include "platform/appfolder.h"
#include "platform/db/companyfile.h"
#include "platform/db/filegate.h"
#include "platform/db/saveguard.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace korvana;
using korvana::testing::holdsPosixLock;
using korvana::testing::keepsOthersOffTheLog;
using korvana::testing::ScriptedMessages;
using korvana::testing::TempAppFolder;

namespace {

void addArea(Connection& c, const QString& name)
{
    SaveGuard g(c);
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"), {name});
    g.commit();
}

// A company file kept as the program keeps them, closed.
void makeCompany(const QString& path)
{
    ASSERT_TRUE(QFile::copy(AppFolder::templatePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Connection c(QStringLiteral("company"));
    c.open(path);
    c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    addArea(c, QStringLiteral("Ludhiana"));
}

// Another running copy of the program holding the company file `path`.
class OtherCopy {
public:
    explicit OtherCopy(const QString& path)
    {
        p.start(QStringLiteral(KORVANA_LOCK_HOLDER), {path});
        EXPECT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(p.waitForReadyRead(10000));
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("held"));
    }
    ~OtherCopy()
    {
        p.kill();
        p.waitForFinished(10000);
    }
    QProcess p;
};

struct Case {
    const char* what;
    QString path;
    FileUse use;
    QString told; // a part of the refusal; "" when the file may be used
};

} // namespace

TEST(FileGate, NoneOfTheBooksIsEverWrittenOrReadAtAUsersWord)
{
    const TempAppFolder folder;
    ScriptedMessages messages;
    const QString data = AppFolder::dataDir(), backup = AppFolder::backupDir();
    const QString held = data + QStringLiteral("/Alpha.sdb");
    const QString closed = data + QStringLiteral("/Beta.sdb");
    const QString elsewhere = folder.path() + QStringLiteral("/Elsewhere");
    const QString others = elsewhere + QStringLiteral("/Gamma.sdb");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    makeCompany(held);
    makeCompany(closed);
    makeCompany(others);
    const OtherCopy other(others);
    CompanyFileSession session;
    session.open(held);
    addArea(session.connection(), QStringLiteral("Patiala"));
    ASSERT_TRUE(holdsPosixLock(::getpid(), held));
    ASSERT_TRUE(holdsPosixLock(::getpid(), held + QStringLiteral("-shm")));

    // Names outside the Data folder that lead into it.
    const QString link = backup + QStringLiteral("/link.pdf");
    const QString dangling = backup + QStringLiteral("/dangling.pdf");
    const QString registerTwin = backup + QStringLiteral("/register copy.akr");
    const QString closedTwin = backup + QStringLiteral("/Beta twin.sdb");
    const QString dataLink = backup + QStringLiteral("/Data link");
    ASSERT_TRUE(QFile::link(held, link));
    ASSERT_TRUE(QFile::link(held + QStringLiteral("-journal"), dangling));
    ASSERT_EQ(::link(QFile::encodeName(AppFolder::masterPath()).constData(), QFile::encodeName(registerTwin).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(closed).constData(), QFile::encodeName(closedTwin).constData()), 0);
    ASSERT_TRUE(QFile::link(data, dataLink));
    // Files of the user's own, and one that only looks like a log.
    const QString report = backup + QStringLiteral("/report.pdf");
    const QString notes = backup + QStringLiteral("/notes-wal");
    QFile(report).open(QIODevice::WriteOnly);

    const QString open = QStringLiteral("the company file open in this Korvana window");
    const QString ofHeld = QStringLiteral("of the company file \"Alpha.sdb\", open in this Korvana window");
    const QString inData = QStringLiteral("would be written into the Data folder");
    const QString registerIs = QStringLiteral("the company register");
    const std::vector<Case> cases = {
        {"the held file", held, FileUse::Write, open},
        {"the held file, to read", held, FileUse::Read, open},
        {"its log", held + QStringLiteral("-wal"), FileUse::Write, QStringLiteral("is the log of saves ") + ofHeld},
        {"its log, to read", held + QStringLiteral("-wal"), FileUse::Read, QStringLiteral("is the log of saves ") + ofHeld},
        {"its log's index", held + QStringLiteral("-shm"), FileUse::Read, QStringLiteral("is the index of the log of saves ") + ofHeld},
        {"its journal, not there", held + QStringLiteral("-journal"), FileUse::Write, QStringLiteral("is the journal ") + ofHeld},
        {"its lock file", data + QStringLiteral("/.Alpha.sdb.lock"), FileUse::Read, QStringLiteral("is the lock file ") + ofHeld},
        {"a link to it", link, FileUse::Write, QStringLiteral("\"link.pdf\" (a link to ")},
        {"a link to it, to read", link, FileUse::Read, open},
        {"a link to its journal, leading nowhere yet", dangling, FileUse::Write, QStringLiteral("is the journal ") + ofHeld},
        {"it through a linked folder", dataLink + QStringLiteral("/Alpha.sdb"), FileUse::Write, open},
        {"the register", AppFolder::masterPath(), FileUse::Read, registerIs},
        {"the register's journal", AppFolder::masterPath() + QStringLiteral("-journal"), FileUse::Write,
         QStringLiteral("is the journal of the company register \"comp.akr\"")},
        {"another name of the register", registerTwin, FileUse::Read, registerIs},
        {"a company another copy holds", others, FileUse::Write, QStringLiteral("open in another Korvana window")},
        {"a company another copy holds, to read", others, FileUse::Read, QStringLiteral("open in another Korvana window")},
        {"its log", others + QStringLiteral("-wal"), FileUse::Write,
         QStringLiteral("the log of saves of the company file \"Gamma.sdb\", open in another Korvana window")},
        {"a new file in the Data folder", data + QStringLiteral("/report.pdf"), FileUse::Write, inData},
        {"a new file in a folder of it", data + QStringLiteral("/more/report.pdf"), FileUse::Write, inData},
        {"a new file there through a linked folder", dataLink + QStringLiteral("/report.pdf"), FileUse::Write, inData},
        {"a closed company", closed, FileUse::Write, QStringLiteral("is a company file in the Data folder")},
        {"another name of a closed company", closedTwin, FileUse::Write,
         QStringLiteral("is another name of \"Beta.sdb\", a company file in the Data folder")},
        {"a closed company, to read", closed, FileUse::Read, {}},
        {"another name of it, to read", closedTwin, FileUse::Read, {}},
        {"a pattern typed as a name", backup + QStringLiteral("/*.sdb"), FileUse::Write,
         QStringLiteral("\"*.sdb\" is a pattern of names, not the name of a file")},
        {"a file of the user's", report, FileUse::Write, {}},
        {"a file of the user's, to read", report, FileUse::Read, {}},
        {"a new file", backup + QStringLiteral("/Alpha 2026.sdb"), FileUse::Write, {}},
        {"a log beside nothing", notes, FileUse::Write, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = FileGateRefusal(c.path, c.use);
        if (c.told.isEmpty()) {
            EXPECT_EQ(told, QString());
            continue;
        }
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("Choose another file.")) ||
                    told.endsWith(QStringLiteral("Choose a file in another folder.")) ||
                    told.endsWith(QStringLiteral("Type the name of the file itself.")))
            << told.toStdString();
        EXPECT_THROW(PassFileGate(c.path, c.use), FileRefused);
    }
    // The gate opened none of them: the engine's locks on the held file and
    // its log's index stand, and nothing was made where a link led.
    EXPECT_TRUE(holdsPosixLock(::getpid(), held));
    EXPECT_TRUE(holdsPosixLock(::getpid(), held + QStringLiteral("-shm")));
    EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), held));
    EXPECT_FALSE(QFileInfo::exists(held + QStringLiteral("-journal")));
    addArea(session.connection(), QStringLiteral("Amritsar"));
    session.close();
    Connection c(QStringLiteral("areas"));
    c.open(held, Connection::Mode::ReadOnly);
    EXPECT_EQ(c.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), (QStringList{"Ludhiana", "Patiala", "Amritsar"}));
}

// Once the company is closed, its file is a closed company's: read as any
// other, written only elsewhere than the Data folder; the names beside it
// stay refused while a file is there.
TEST(FileGate, ACompanyClosedIsNoLongerTheOpenOne)
{
    const TempAppFolder folder;
    ScriptedMessages messages;
    const QString path = AppFolder::dataDir() + QStringLiteral("/Alpha.sdb");
    makeCompany(path);
    {
        CompanyFileSession session;
        session.open(path);
        EXPECT_TRUE(FileGateRefusal(path, FileUse::Read).contains(QStringLiteral("open in this Korvana window")));
    }
    EXPECT_EQ(FileGateRefusal(path, FileUse::Read), QString());
    EXPECT_TRUE(FileGateRefusal(path, FileUse::Write).contains(QStringLiteral("is a company file in the Data folder")));
    EXPECT_TRUE(FileGateRefusal(path + QStringLiteral("-wal"), FileUse::Read)
                    .startsWith(QStringLiteral("\"Alpha.sdb-wal\" is the log of saves of the company file \"Alpha.sdb\",")));
}
