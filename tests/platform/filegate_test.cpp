// The file gate: what a user names to be written or read is never one of
// the books (a held company file by any name, the names beside a company
// file, the company register), nothing is written into the Data folder, and
// the gate's look at all of them leaves the engine's locks on the held file.
#include "platform/appfolder.h"
#include "platform/db/companyfile.h"
#include "platform/db/filegate.h"
#include "platform/db/saveguard.h"
#include "support/fixture.h"
#include "support/linkswitcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace korvana;
using korvana::testing::holdsPosixLock;
using korvana::testing::keepsOthersOffTheLog;
using korvana::testing::LinkSwitcher;
using korvana::testing::hashByAnotherProgram;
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
        EXPECT_TRUE(p.waitForStarted(korvana::testing::kWaitLimitMs));
        EXPECT_TRUE(p.waitForReadyRead(korvana::testing::kWaitLimitMs));
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("held"));
    }
    ~OtherCopy()
    {
        p.kill();
        p.waitForFinished(10000);
    }
    QProcess p;
};

// One more save, the close, and every save of the company `held` (made
// Ludhiana, saved Patiala while open) found in its file.
void expectEverySaveKept(CompanyFileSession& session, const QString& held)
{
    addArea(session.connection(), QStringLiteral("Amritsar"));
    session.close();
    Connection c(QStringLiteral("areas"));
    c.open(held, Connection::Mode::ReadOnly);
    EXPECT_EQ(c.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), (QStringList{"Ludhiana", "Patiala", "Amritsar"}));
}

// Alpha.sdb in the Data folder, open, with a save made while open.
struct OpenAlpha {
    OpenAlpha()
    {
        makeCompany(held);
        session.open(held);
        addArea(session.connection(), QStringLiteral("Patiala"));
    }
    const TempAppFolder folder;
    ScriptedMessages messages;
    const QString held = AppFolder::dataDir() + QStringLiteral("/Alpha.sdb");
    CompanyFileSession session;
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
    expectEverySaveKept(session, held);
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

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool makeHardLink(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Writes `bytes` as a writer that takes a name does, and puts the file in place.
void writeAtUsersWord(const QString& target, const QByteArray& bytes)
{
    UsersFileWrite out(target);
    QFile f(out.writerPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    out.putInPlace();
}

} // namespace

// A hard link to the open company's log or its index, under a name of a
// company's own or a plain one, is what it is: refused in words naming the
// company file it belongs to, never opened (the engine's locks on the file
// and its index stand at every step), whether named before writing or put
// under the name while the new file was being written.
TEST(FileGate, AHardLinkToTheOpenCompanysLogOrIndexIsNamedTrulyAndNeverOpened)
{
    OpenAlpha alpha;
    const QString& held = alpha.held;
    const QString other = alpha.folder.path() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(other));
    const QString index = held + QStringLiteral("-shm"), log = held + QStringLiteral("-wal");
    const auto locksStand = [&] {
        EXPECT_TRUE(holdsPosixLock(::getpid(), held));
        EXPECT_TRUE(holdsPosixLock(::getpid(), index));
        EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), held));
    };
    locksStand();
    const QByteArray bookBytes = hashByAnotherProgram(held);

    const QString ofHeld = QStringLiteral("of the company file \"Alpha.sdb\", open in this Korvana window");
    struct Link {
        const char* name;
        QString to;
        QString told;
    };
    const Link links[] = {
        {"Z.sdb-shm", index, QStringLiteral("\"Z.sdb-shm\" is the index of the log of saves ") + ofHeld},
        {"x.pdf", index, QStringLiteral("\"x.pdf\" is the index of the log of saves ") + ofHeld},
        {"Y.sdb-wal", log, QStringLiteral("\"Y.sdb-wal\" is the log of saves ") + ofHeld},
    };
    for (const Link& l : links) {
        const QString path = other + u'/' + QLatin1String(l.name);
        ASSERT_TRUE(makeHardLink(l.to, path));
        for (const FileUse use : {FileUse::Write, FileUse::Read}) {
            SCOPED_TRACE(std::string(l.name) + (use == FileUse::Write ? " to be written" : " to be read"));
            const QString told = FileGateRefusal(path, use);
            EXPECT_TRUE(told.startsWith(l.told)) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("another Korvana window"))) << told.toStdString();
            locksStand();
        }
        EXPECT_THROW(UsersFileWrite{path}, FileRefused);
        locksStand();
    }
    // A database written under a name whose log index is the open company's
    // would have the engine take that index for its own.
    EXPECT_TRUE(FileGateRefusal(other + QStringLiteral("/Z.sdb"), FileUse::Write)
                    .startsWith(QStringLiteral("\"Z.sdb\" would be written beside \"Z.sdb-shm\", which is the index of the log of saves ") + ofHeld));
    locksStand();

    // The name taken while the new file was written: judged again at the
    // moment it is put in place, by what lies there, never opened.
    const QString late = other + QStringLiteral("/late.pdf");
    {
        UsersFileWrite out(late);
        ASSERT_TRUE(makeHardLink(index, late));
        try {
            out.putInPlace();
            ADD_FAILURE() << "put over the open company's log index";
        } catch (const FileRefused& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("\"late.pdf\" is the index of the log of saves ") + ofHeld))
                << e.text().toStdString();
        }
        locksStand();
    }
    EXPECT_TRUE(isSameFile(late, index));
    // A link put there is replaced itself: nothing is written through it.
    ASSERT_TRUE(QFile::remove(late));
    {
        UsersFileWrite out(late);
        QFile f(out.writerPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 late");
        f.close();
        ASSERT_TRUE(QFile::link(held, late));
        out.putInPlace();
    }
    EXPECT_FALSE(QFileInfo(late).isSymLink());
    EXPECT_EQ(bytesOf(late), QByteArray("%PDF-1.4 late"));
    EXPECT_EQ(hashByAnotherProgram(held), bookBytes);
    locksStand();
    // Nothing of the writes is left beside them.
    EXPECT_TRUE(QDir(other).entryList({QStringLiteral(".korvana-*")}, QDir::Files | QDir::Hidden).isEmpty());

    expectEverySaveKept(alpha.session, held);
}

// A link switched 2,000 times by another process between a file of the
// user's and the open company's file while files are written through it:
// each write goes to the file the link led to when it began, or is refused;
// the company file is never written, its saves all kept.
TEST(FileGate, AWriteNeverGoesThroughALinkSwitchedUnderIt)
{
    OpenAlpha alpha;
    const QString& held = alpha.held;
    const QByteArray bookBytes = hashByAnotherProgram(held);
    const QString harmless = AppFolder::backupDir() + QStringLiteral("/report.pdf");
    const QString link = AppFolder::backupDir() + QStringLiteral("/switched.pdf");
    QFile(harmless).open(QIODevice::WriteOnly);

    int written = 0, refused = 0, locksLost = 0;
    {
        LinkSwitcher switcher(link, harmless, held);
        while (switcher.running()) {
            try {
                writeAtUsersWord(link, "%PDF-1.4 " + QByteArray::number(written));
                ++written;
            } catch (const FileRefused&) {
                ++refused;
            }
            locksLost += holdsPosixLock(::getpid(), held) && holdsPosixLock(::getpid(), held + QStringLiteral("-shm")) ? 0 : 1;
        }
        EXPECT_TRUE(switcher.switchedEveryTime());
    }
    SCOPED_TRACE("written " + std::to_string(written) + ", refused " + std::to_string(refused));
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(locksLost, 0);
    EXPECT_EQ(hashByAnotherProgram(held), bookBytes);
    EXPECT_TRUE(bytesOf(harmless).startsWith("%PDF-1.4 "));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(holdsPosixLock(::getpid(), held));
    EXPECT_TRUE(holdsPosixLock(::getpid(), held + QStringLiteral("-shm")));
    expectEverySaveKept(alpha.session, held);
}

// A hard link to the log index another copy of the program works with, under
// a name of a company's own: named as the index of that copy's company file,
// told from the copy's own open of it.
TEST(FileGate, AHardLinkToAnotherCopysLogIndexNamesThatCopysCompanyFile)
{
    const TempAppFolder folder;
    ScriptedMessages messages;
    const QString elsewhere = folder.path() + QStringLiteral("/Elsewhere"), other = folder.path() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString gamma = elsewhere + QStringLiteral("/Gamma.sdb");
    makeCompany(gamma);
    QProcess copy;
    copy.start(QStringLiteral(KORVANA_SESSION_CHILD), QStringList());
    ASSERT_TRUE(copy.waitForStarted(korvana::testing::kWaitLimitMs));
    const auto answer = [&](const QByteArray& line) {
        copy.write(line + '\n');
        while (copy.waitForReadyRead(10000))
            for (QByteArray said = copy.readLine().trimmed(); !said.isEmpty(); said = copy.readLine().trimmed())
                if (!said.startsWith("told: "))
                    return said;
        return QByteArray();
    };
    ASSERT_EQ(answer("open " + QFile::encodeName(gamma)), QByteArray("opened"));
    ASSERT_EQ(answer("save Moga"), QByteArray("saved"));
    const QString index = gamma + QStringLiteral("-shm"), link = other + QStringLiteral("/Q.sdb-shm");
    ASSERT_TRUE(makeHardLink(index, link));
    const QString told = FileGateRefusal(link, FileUse::Write);
    EXPECT_TRUE(told.startsWith(QStringLiteral("\"Q.sdb-shm\" is the index of the log of saves of the company file "
                                               "\"Gamma.sdb\", open in another Korvana window")))
        << told.toStdString();
    EXPECT_THROW(UsersFileWrite{link}, FileRefused);
    EXPECT_TRUE(holdsPosixLock(copy.processId(), index));
    EXPECT_EQ(answer("close"), QByteArray("closed"));
    copy.closeWriteChannel();
    copy.waitForFinished(10000);
}
