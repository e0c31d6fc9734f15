// The file gate: what a user names to be written or read is never one of
// the books (a held company file by any name, the names beside a company
// file, the company register), nothing is written into the Data folder, and
// the gate's look at all of them leaves the engine's locks on the held file.
#include "platform/appfolder.h"
#include "platform/db/companyfile.h"
#include "platform/db/companyfilelock.h"
#include "platform/db/companylog.h"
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
using korvana::testing::LockingProgram;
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

// Alpha.sdb in the Data folder, open, with a save made while open, and a
// folder of the user's outside the Data folder.
struct OpenAlpha {
    OpenAlpha()
    {
        makeCompany(held);
        session.open(held);
        addArea(session.connection(), QStringLiteral("Patiala"));
        EXPECT_TRUE(QDir().mkpath(other));
    }
    // The engine's locks on the file and its log's index, and the hold's own.
    void expectLocksStand(const char* after = "") const
    {
        EXPECT_TRUE(holdsPosixLock(::getpid(), held)) << after;
        EXPECT_TRUE(holdsPosixLock(::getpid(), index)) << after;
        EXPECT_TRUE(keepsOthersOffTheLog(::getpid(), held)) << after;
    }
    const TempAppFolder folder;
    ScriptedMessages messages;
    const QString held = AppFolder::dataDir() + QStringLiteral("/Alpha.sdb");
    const QString index = held + QStringLiteral("-shm"), log = held + QStringLiteral("-wal");
    const QString other = folder.path() + QStringLiteral("/other");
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
    const QString &held = alpha.held, &other = alpha.other, &index = alpha.index, &log = alpha.log;
    const auto locksStand = [&] { alpha.expectLocksStand(); };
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

// A file another program keeps locked (by flock, or a lock of the whole file,
// shared or alone, of its process or of its open file) is that program's: refused to be written in words saying
// so, never called a company file nor a Korvana window's, whether named
// before the writing, through a link, or locked while the new file was
// being written; it may still be read, and a company another copy holds is
// still named as one.
TEST(FileGate, AFileAnotherProgramKeepsLockedIsSaidToBeInUseByIt)
{
    OpenAlpha alpha;
    const QString& other = alpha.other;
    const QString locked = other + QStringLiteral("/locked.pdf"), link = other + QStringLiteral("/report link.pdf");
    ASSERT_TRUE(QFile::link(locked, link));
    const QString inUse = QStringLiteral("another program keeps \"locked.pdf\" in use");
    const auto expectTold = [&](const QString& told, const QString& subject) {
        EXPECT_TRUE(told.startsWith(subject + QStringLiteral(" is not written over while ") + inUse +
                                    QStringLiteral(". Close it in that program first, or choose another file.")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("company"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Korvana"))) << told.toStdString();
    };
    for (const char* how : {"flock", "shared", "alone", "ofd"}) {
        SCOPED_TRACE(how);
        {
            QFile f(locked);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("%PDF-1.4 the other program's");
        }
        {
            const LockingProgram holder(locked, how);
            expectTold(FileGateRefusal(locked, FileUse::Write), QStringLiteral("\"locked.pdf\""));
            expectTold(FileGateRefusal(link, FileUse::Write),
                       QStringLiteral("\"report link.pdf\" (a link to \"%1\")").arg(QDir::toNativeSeparators(locked)));
            EXPECT_EQ(FileGateRefusal(locked, FileUse::Read), QString());
            try {
                UsersFileWrite out(locked);
                ADD_FAILURE() << "written over a file another program keeps";
            } catch (const FileRefused& e) {
                expectTold(e.text(), QStringLiteral("\"locked.pdf\""));
            }
        }
        // Locked while the new file was being written: judged again at the
        // moment it would take the name.
        UsersFileWrite out(locked);
        QFile f(out.writerPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 ours");
        f.close();
        const LockingProgram holder(locked, how);
        try {
            out.putInPlace();
            ADD_FAILURE() << "put over a file another program keeps";
        } catch (const FileRefused& e) {
            expectTold(e.text(), QStringLiteral("\"locked.pdf\""));
        }
        EXPECT_EQ(bytesOf(locked), QByteArray("%PDF-1.4 the other program's"));
    }
    alpha.expectLocksStand();
    expectEverySaveKept(alpha.session, alpha.held);
}

// Names beside which (or under which) another name of the open company's
// file, log or index was put: every look at them, by the gate and by what
// clears beside a name before a file is written there, tells them in true
// words and never opens one of those files (the engine's locks on the file
// and its index stand after each look), nor takes one for another copy's
// or another program's.
TEST(FileGate, EveryLookAtNamesLinkedToTheOpenCompanysFilesLeavesTheEngineLocks)
{
    OpenAlpha alpha;
    const QString &held = alpha.held, &other = alpha.other, &index = alpha.index, &log = alpha.log;
    const auto locksStand = [&](const char* after) { alpha.expectLocksStand(after); };
    const QString ofAlpha = QStringLiteral("of the company file \"Alpha.sdb\", open in this Korvana window");
    struct Beside {
        const char* name;                          // the name a file would be written under
        std::vector<std::pair<QString, QString>> links; // what is put beside it (or as it): name, file linked to
        QString gateTold;                          // the gate's words of it ("" : none)
        QString clearTold;                         // the refusal of clearing beside it
    };
    const QString dir = QDir::toNativeSeparators(held);
    const std::vector<Beside> cases = {
        {"X.sdb", {{"X.sdb-shm", index}, {"X.sdb-wal", log}},
         QStringLiteral("\"X.sdb\" would be written beside \"X.sdb-wal\", which is the log of saves ") + ofAlpha,
         QStringLiteral("'X.sdb' cannot be used now: \"X.sdb-wal\" is a file this Korvana window has open (\"%1-wal\").").arg(dir)},
        {"Y.sdb", {{"Y.sdb", index}},
         QStringLiteral("\"Y.sdb\" is the index of the log of saves ") + ofAlpha,
         QStringLiteral("'Y.sdb' cannot be used now: \"Y.sdb\" is a file this Korvana window has open (\"%1-shm\").").arg(dir)},
        {"W.sdb", {{"W.sdb-journal", held}},
         QStringLiteral("\"W.sdb\" would be written beside \"W.sdb-journal\", which is the company file \"Alpha.sdb\", open "
                        "in this Korvana window"),
         QStringLiteral("'W.sdb' cannot be used now: \"W.sdb-journal\" is a file this Korvana window has open (\"%1\").").arg(dir)},
        {"Z.sdb", {{".Z.sdb.lock", index}}, {}, {}},
    };
    for (const Beside& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, to] : c.links)
            ASSERT_TRUE(makeHardLink(to, other + u'/' + name));
        const QString path = other + u'/' + QLatin1String(c.name);
        const CompanyFilePlace place = placeOf(path);
        locksStand("linked");
        EXPECT_FALSE(CompanyFileLock::isHeldByAnotherCopy(path));
        locksStand("asked whether another copy holds it");
        EXPECT_FALSE(CompanyFileLock::logKeptByAnotherCopy(place));
        EXPECT_FALSE(CompanyFileLock::logIndexInUseElsewhere(place));
        locksStand("asked who uses the index beside it");
        CompanyFileLock::holderOf(place);
        locksStand("asked who holds it");
        logWrittenOn(place.log(), held);
        locksStand("asked whether the log beside it was written on the company file");
        const QString told = FileGateRefusal(path, FileUse::Write);
        EXPECT_TRUE(c.gateTold.isEmpty() ? told.isEmpty() : told.startsWith(c.gateTold)) << told.toStdString();
        locksStand("judged by the gate");
        for (const bool replaced : {false, true}) {
            try {
                replaced ? CompanyFileSession::clearBesideReplacedFile(path) : CompanyFileSession::clearBesideNewFile(path);
                EXPECT_TRUE(c.clearTold.isEmpty()) << "cleared";
            } catch (const DbError& e) {
                EXPECT_EQ(e.text(), c.clearTold);
            }
            locksStand("cleared beside");
        }
    }
    EXPECT_TRUE(alpha.messages.texts().isEmpty()) << alpha.messages.texts().join(u'|').toStdString();
    expectEverySaveKept(alpha.session, held);
}

namespace {

// What a read at a user's word got: the bytes of the file it opened, or the
// refusal's words.
struct ReadAtUsersWord {
    QByteArray bytes;
    QString refused;
};
ReadAtUsersWord readAtUsersWord(const QString& path)
{
    try {
        QFile f;
        const int fd = OpenToReadAtUsersWord(path);
        EXPECT_TRUE(f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        return {f.read(64), {}};
    } catch (const FileRefused& e) {
        return {{}, e.text()};
    }
}

} // namespace

// A file read at a user's word (a picture, a table, a company restored)
// through a name linked to the open company's file, log or index, or with
// one of them beside it where the engine would read its journal and log: refused in the
// gate's words; and through a link another process switches between a file
// of the user's and the open company's file or index, each read gets the
// user's file or is refused so. The engine's locks stand at every step.
TEST(FileGate, AReadNeverOpensTheBooksByAnyNameAtAnyMoment)
{
    OpenAlpha alpha;
    const QString &held = alpha.held, &other = alpha.other, &index = alpha.index, &log = alpha.log;
    const QString harmless = other + QStringLiteral("/picture.png");
    {
        QFile f(harmless);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a picture of the user's");
    }
    const QString ofAlpha = QStringLiteral("of the company file \"Alpha.sdb\", open in this Korvana window");
    const QString notRead = QStringLiteral(": it is not read here. Choose another file.");
    struct Named {
        const char* what;
        const char* name;
        QString to;
        bool hard;     // a hard link, else a symbolic one
        QString told;  // how the refusal begins
    };
    const std::vector<Named> names = {
        {"a hard link to the company file", "a.png", held, true, QStringLiteral("\"a.png\" is the company file open in this Korvana window")},
        {"a link to the company file", "b.dbf", held, false, QStringLiteral("\"b.dbf\" (a link to ")},
        {"a hard link to the index", "c.sdb", index, true, QStringLiteral("\"c.sdb\" is the index of the log of saves ") + ofAlpha + notRead},
        {"a link to the index", "d.png", index, false, QStringLiteral("\"d.png\" (a link to ")},
        {"a hard link to the log", "e.dbf", log, true, QStringLiteral("\"e.dbf\" is the log of saves ") + ofAlpha},
        {"the index beside a database", "f.sdb-shm", index, true, {}},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.what);
        const QString path = other + u'/' + QLatin1String(n.name);
        ASSERT_TRUE(n.hard ? makeHardLink(n.to, path) : QFile::link(n.to, path));
        if (n.told.isEmpty())
            continue;
        const ReadAtUsersWord got = readAtUsersWord(path);
        EXPECT_TRUE(got.refused.startsWith(n.told)) << got.refused.toStdString();
        EXPECT_TRUE(got.refused.endsWith(QStringLiteral("Choose another file."))) << got.refused.toStdString();
        EXPECT_FALSE(got.refused.contains(QStringLiteral("another Korvana window"))) << got.refused.toStdString();
        alpha.expectLocksStand(n.what);
    }
    // A database of the user's with the open company's index beside it,
    // where the engine reading it would take that index for its own.
    ASSERT_TRUE(QFile::copy(harmless, other + QStringLiteral("/f.sdb")));
    const ReadAtUsersWord beside = readAtUsersWord(other + QStringLiteral("/f.sdb"));
    EXPECT_TRUE(beside.refused.startsWith(QStringLiteral("\"f.sdb\" would be read with \"f.sdb-shm\" beside it, which is "
                                                         "the index of the log of saves ") + ofAlpha + notRead))
        << beside.refused.toStdString();
    alpha.expectLocksStand("beside");
    EXPECT_EQ(readAtUsersWord(harmless).bytes, QByteArray("a picture of the user's"));

    for (const QString& to : {held, index}) {
        SCOPED_TRACE(to.toStdString());
        const QString link = other + QStringLiteral("/switched.png");
        int read = 0, refused = 0, locksLost = 0;
        {
            LinkSwitcher switcher(link, harmless, to, 1000000, 200);
            for (int round = 0; round < 300; ++round) {
                const ReadAtUsersWord got = readAtUsersWord(link);
                if (got.refused.isEmpty()) {
                    EXPECT_EQ(got.bytes, QByteArray("a picture of the user's"));
                    ++read;
                } else {
                    EXPECT_TRUE(got.refused.startsWith(QStringLiteral("\"switched.png\""))) << got.refused.toStdString();
                    EXPECT_TRUE(got.refused.endsWith(notRead)) << got.refused.toStdString();
                    ++refused;
                }
                locksLost += holdsPosixLock(::getpid(), held) && holdsPosixLock(::getpid(), index) ? 0 : 1;
            }
            EXPECT_TRUE(switcher.running());
        }
        SCOPED_TRACE("read " + std::to_string(read) + ", refused " + std::to_string(refused));
        EXPECT_GT(read, 0);
        EXPECT_GT(refused, 0);
        EXPECT_EQ(locksLost, 0);
        QFile::remove(link);
    }
    alpha.expectLocksStand("switched");
    expectEverySaveKept(alpha.session, held);
}
