// The company file's rules: whose a log left beside a file is (told by the
// save mark the file and the log carry), every way the program writes a file
// changing that mark, and the session that holds the file, judges its log and
// owns its connection, ending them in the reverse order. A crash is what a
// copy of the files taken while a connection still holds them leaves: the
// log holds every committed save, the file what the last checkpoint put in.
#include "platform/db/companyfile.h"
#include "platform/db/databasecopy.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvana;
using korvana::testing::breakIndexEntry;
using korvana::testing::fileBytes;
using korvana::testing::folderOnAnotherDisk;
using korvana::testing::holdsPosixLock;
using korvana::testing::OutsideClient;
using korvana::testing::ScriptedMessages;
using korvana::testing::TempAppFolder;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void addArea(Connection& c, const QString& name)
{
    SaveGuard g(c);
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"), {name});
    g.commit();
}

QStringList areasOf(const QString& path)
{
    Connection c(QStringLiteral("areas"));
    c.open(path, Connection::Mode::ReadOnly);
    return c.texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID"));
}

// What a crash of the copy holding `from` would leave at `to`: the file and
// its log as they are this moment (nothing is moved between them meanwhile).
void crashCopy(const QString& from, const QString& to)
{
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(s));
    ASSERT_TRUE(QFile::copy(from, to));
    if (QFileInfo::exists(from + QStringLiteral("-wal")))
        ASSERT_TRUE(QFile::copy(from + QStringLiteral("-wal"), to + QStringLiteral("-wal")));
}

// Runs `sql` on `path` through the engine alone, as another program would
// (no save mark is changed), and leaves at `to` what a crash of it leaves.
// Without `to`, the engine closes the file.
void rawScript(const QString& path, const char* sql, const QString& to = {})
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (!to.isEmpty())
        crashCopy(path, to);
    sqlite3_close(db);
}

// A copy of `from` at `to`, in place of whatever was there.
void copyOver(const QString& from, const QString& to)
{
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(s));
    ASSERT_TRUE(QFile::copy(from, to));
}

class CompanyLogs : public ::testing::Test {
protected:
    // A company file of the Data folder, kept in the write-ahead log's mode
    // as the program keeps them, with saves of its own, closed: its save
    // mark is its own.
    QString company(const QString& file, const QString& first)
    {
        const QString path = folder.newCompanyFile(file);
        Connection c(QStringLiteral("company"));
        c.open(path);
        c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        addArea(c, first);
        return path;
    }
    LogOwner ownerOf(const QString& path) { return surveyCompanyFile(placeOf(path)).owner; }

    TempAppFolder folder;
    ScriptedMessages messages;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("Data/Target.sdb"));
};

} // namespace

// Whose a log beside a file is, told by the save marks of the file as it
// lies and of the log's pages alone: whatever else the folder holds.
TEST_F(CompanyLogs, TheSaveMarkTellsWhoseALogIs)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    const QString b = company(QStringLiteral("B.sdb"), QStringLiteral("Moga"));
    const QString copyOfA = folder.path() + QStringLiteral("/copy of A.sdb");
    ASSERT_TRUE(QFile::copy(a, copyOfA));

    struct Case {
        const char* what;
        LogOwner expected;
        std::function<void()> leave; // leaves `target` and a log beside it
    } cases[] = {
        {"the file with the log of its own crash", LogOwner::Own, [&] {
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Patiala"));
             addArea(c, QStringLiteral("Sangrur"));
             crashCopy(a, target);
         }},
        {"the file that already holds the log: a checkpoint that did not empty it", LogOwner::Own, [&] {
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Bathinda"));
             c.execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
             crashCopy(a, target);
         }},
        {"the file that holds part of the log: a checkpoint kept short by a reader", LogOwner::Own, [&] {
             Connection c, reader;
             c.open(a);
             addArea(c, QStringLiteral("Faridkot"));
             addArea(c, QStringLiteral("Mansa"));
             reader.open(a, Connection::Mode::ReadOnly);
             reader.execute(QStringLiteral("BEGIN"));
             reader.scalar(QStringLiteral("SELECT count(*) FROM Area"));
             addArea(c, QStringLiteral("Barnala"));
             c.execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
             crashCopy(a, target);
             reader.execute(QStringLiteral("COMMIT"));
         }},
        {"a hand copy of the file from before the log", LogOwner::Foreign, [&] {
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Moga"));
             crashCopy(a, target);
             QFile::remove(target);
             ASSERT_TRUE(QFile::copy(copyOfA, target));
         }},
        {"another company's log", LogOwner::Foreign, [&] {
             Connection c;
             c.open(b);
             addArea(c, QStringLiteral("Kota"));
             crashCopy(b, target);
             QFile::remove(target);
             ASSERT_TRUE(QFile::copy(a, target));
         }},
        {"the log of another copy of the same company, saved to since", LogOwner::Foreign, [&] {
             const QString other = folder.path() + QStringLiteral("/other copy.sdb");
             QFile::remove(other);
             ASSERT_TRUE(QFile::copy(a, other));
             {
                 Connection c;
                 c.open(a);
                 addArea(c, QStringLiteral("Rupnagar"));
             }
             Connection c;
             c.open(other);
             addArea(c, QStringLiteral("Other copy's town"));
             crashCopy(other, target);
             QFile::remove(target);
             ASSERT_TRUE(QFile::copy(a, target));
         }},
        {"the file damaged elsewhere, with its own log", LogOwner::Own, [&] {
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Hoshiarpur"));
             crashCopy(a, target);
             breakIndexEntry(target);
         }},
        {"a log another program wrote, without the mark", LogOwner::Unproven, [&] {
             rawScript(a, "INSERT INTO Area (ID, Name) VALUES (900, 'Raw')", target);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.leave();
        ASSERT_GT(QFileInfo(target + QStringLiteral("-wal")).size(), 32);
        EXPECT_EQ(ownerOf(target), k.expected);
    }
}

// At an opening for work: the file's own log is read in at once, nothing
// checked first and nothing set aside, also beside a file damaged elsewhere
// (the damage is the check's to tell); any other is set aside, never
// deleted, the user told once. A log without the mark is checked with the
// whole file: read in when they agree, or when the file is damaged by itself.
TEST_F(CompanyLogs, AnOpeningForWorkReadsInOnlyTheFilesOwnLog)
{
    const QString base = company(QStringLiteral("Base.sdb"), QStringLiteral("Ludhiana"));
    const QString b = company(QStringLiteral("B.sdb"), QStringLiteral("Moga"));
    const QString a = folder.path() + QStringLiteral("/A.sdb"); // a fresh copy of the base for each case
    QStringList checks;
    SetLongWorkRunner([&checks](const QString& title, const LongWork& work, Leaving) {
        checks << title;
        struct Quiet : WorkProgress {
            void step(const QString&, int, int) override {}
        } quiet;
        work(quiet);
    });
    struct Case {
        const char* what;
        QStringList areas; // what the file then holds
        bool setAside;
        bool checked;
        std::function<void()> leave;
    } cases[] = {
        {"its own log", {"Ludhiana", "Patiala"}, false, false, [&] {
             copyOver(base, a);
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Patiala"));
             crashCopy(a, target);
         }},
        {"its own log, the file damaged elsewhere", {"Ludhiana", "Sangrur"}, false, false, [&] {
             copyOver(base, a);
             Connection c;
             c.open(a);
             addArea(c, QStringLiteral("Sangrur"));
             crashCopy(a, target);
             breakIndexEntry(target);
         }},
        {"another company's log", {"Ludhiana"}, true, false, [&] {
             Connection c;
             c.open(b);
             addArea(c, QStringLiteral("Kota"));
             crashCopy(b, target);
             QFile::remove(target);
             ASSERT_TRUE(QFile::copy(base, target));
         }},
        {"a log without the mark that agrees with the file", {"Ludhiana", "Raw"}, false, true, [&] {
             copyOver(base, a);
             rawScript(a, "INSERT INTO Area (ID, Name) VALUES (900, 'Raw')", target);
         }},
        {"a log without the mark, written on a later state of the file", {"Ludhiana"}, true, true, [&] {
             // The later state renamed a town (its row and its index entry);
             // the log changes the row's pin only: laid over the file as it
             // was, the row says the new name and the index the old one.
             copyOver(base, a);
             rawScript(a, "UPDATE Area SET Name = 'Bathinda' WHERE ID = 1");
             rawScript(a, "UPDATE Area SET Pin = '151001' WHERE ID = 1", target);
             QFile::remove(target);
             ASSERT_TRUE(QFile::copy(base, target));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.leave();
        const QByteArray log = fileBytes(target + QStringLiteral("-wal"));
        checks.clear();
        const int told = int(messages.texts().size());
        {
            CompanyFileSession session;
            session.open(target);
            EXPECT_EQ(session.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), k.areas);
        }
        EXPECT_EQ(checks.count(kCheckingLogTitle), k.checked ? 1 : 0);
        const QStringList aside = QDir(QFileInfo(target).absolutePath())
                                      .entryList({QStringLiteral("Target.sdb-wal.set-aside-*")}, QDir::Files);
        EXPECT_EQ(aside.size(), k.setAside ? 1 : 0);
        EXPECT_EQ(int(messages.texts().size()) - told, k.setAside ? 1 : 0);
        if (k.setAside)
            EXPECT_EQ(fileBytes(QFileInfo(target).absolutePath() + u'/' + aside.value(0)), log);
        for (const QString& f : aside)
            QFile::remove(QFileInfo(target).absolutePath() + u'/' + f);
    }
    SetLongWorkRunner(nullptr);
}

// Every way the program writes a file that carries the save mark changes it
// in that same transaction: a save, an inner save rolled back before the
// outer one writes, a statement outside any save, a script in a save, long
// work. A script run outside any save (tools and tests run them: it may hold
// what no transaction can) changes it in a save of its own just before.
TEST_F(CompanyLogs, EveryWriteChangesTheSaveMark)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    Connection c;
    c.open(a);
    auto mark = [&c] { return c.scalar(QStringLiteral("SELECT Leaves FROM SaveMark")).toLongLong(); };
    int unmarkedBefore = Connection::unmarkedSavesForTests();
    struct Way {
        const char* what;
        std::function<void()> write;
        bool inItsTransaction = true;
    } ways[] = {
        {"a save", [&] { addArea(c, QStringLiteral("Moga")); }},
        {"an inner save undone, then the outer one writes", [&] {
             SaveGuard outer(c);
             {
                 SaveGuard inner(c);
                 c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (800, 'Undone')"));
             }
             c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (801, 'Kept')"));
             outer.commit();
         }},
        {"a statement outside any save", [&] { c.execute(QStringLiteral("UPDATE Area SET Pin = '141001' WHERE ID = 1")); }},
        {"a script outside any save", [&] { c.executeScript(QStringLiteral("UPDATE Area SET Pin = '141002' WHERE ID = 1")); },
         false},
        {"a script inside a save", [&] {
             SaveGuard g(c);
             c.executeScript(QStringLiteral("UPDATE Area SET Pin = '141003' WHERE ID = 1"));
             g.commit();
         }},
        {"long work writing the file", [&] {
             c.executeAsLongWork(QStringLiteral("Writing"), QStringLiteral("UPDATE Area SET Pin = '141004' WHERE ID = 1"));
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const qint64 before = mark();
        w.write();
        EXPECT_NE(mark(), before);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT WrittenOn FROM SaveMark")).toLongLong(), before);
        EXPECT_EQ(Connection::unmarkedSavesForTests(), unmarkedBefore + (w.inItsTransaction ? 0 : 1));
        unmarkedBefore = Connection::unmarkedSavesForTests();
    }
    // A read changes nothing, and neither does a save that wrote nothing.
    const qint64 before = mark();
    c.scalar(QStringLiteral("SELECT count(*) FROM Area"));
    {
        SaveGuard g(c);
        c.scalar(QStringLiteral("SELECT count(*) FROM Area"));
        g.commit();
    }
    EXPECT_EQ(mark(), before);
}

// The file's own save mark is read from its pages as the engine reads it,
// whatever the page size, the bytes kept free at each page's end, how many
// pages the schema spans or how the file keeps its text; a schema page that
// is not as the format has it is left to the engine, and a mark page that
// counts more cells than it can hold holds no mark.
TEST_F(CompanyLogs, TheFilesMarkIsReadAsTheEngineReadsIt)
{
    struct Case {
        const char* what;
        int pageSize, reserved, tablesBefore;
        bool mark = true, breakSchema = false, breakMarkPage = false;
        const char* encoding = "UTF-8";
    } cases[] = {
        {"a small schema", 4096, 0, 0},
        {"a schema over many pages", 4096, 0, 400},
        {"small pages", 512, 0, 40},
        {"large pages", 65536, 0, 400},
        {"bytes kept free at each page's end", 4096, 40, 400},
        {"no mark", 4096, 0, 400, false},
        {"a damaged schema page", 4096, 0, 400, true, true},
        {"text kept as UTF-16, little end first", 4096, 0, 40, true, false, false, "UTF-16le"},
        {"text kept as UTF-16, big end first", 4096, 0, 40, true, false, false, "UTF-16be"},
        {"no mark, text kept as UTF-16", 4096, 0, 40, false, false, false, "UTF-16le"},
        {"a mark page counting cells past its end", 4096, 0, 40, true, false, true},
    };
    const QString made = QDir(folder.path()).filePath(QStringLiteral("made.sdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(made + QLatin1String(suffix));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
        int reserved = c.reserved;
        sqlite3_exec(db, qPrintable(QStringLiteral("PRAGMA page_size=%1").arg(c.pageSize)), nullptr, nullptr, nullptr);
        if (reserved)
            ASSERT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved), SQLITE_OK);
        sqlite3_exec(db, qPrintable(QStringLiteral("PRAGMA encoding='%1'").arg(QLatin1String(c.encoding))), nullptr,
                     nullptr, nullptr);
        QString schema = QStringLiteral("PRAGMA journal_mode=WAL; BEGIN;");
        for (int i = 0; i < c.tablesBefore; ++i)
            schema += QStringLiteral("CREATE TABLE \"Table of the books number %1\" (ID INTEGER PRIMARY KEY, Name TEXT, "
                                     "Amount NUMERIC, Remarks TEXT DEFAULT 'none given');")
                          .arg(i);
        if (c.mark)
            schema += QStringLiteral("CREATE TABLE \"SaveMark\" (id INTEGER PRIMARY KEY CHECK (id = 1), WrittenOn INTEGER "
                                     "NOT NULL, Leaves INTEGER NOT NULL); INSERT INTO SaveMark VALUES (1, 7, -4242424242424242);");
        schema += QStringLiteral("CREATE TABLE Area (ID INTEGER PRIMARY KEY, Name TEXT); COMMIT; PRAGMA wal_checkpoint;"
                                 "INSERT INTO Area VALUES (1, 'Ludhiana');");
        ASSERT_EQ(sqlite3_exec(db, qPrintable(schema), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        crashCopy(made, target);
        sqlite3_close(db);
        if (c.breakSchema) {
            // The first page's tree: its first cell pointer sent off the page.
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray first = f.read(c.pageSize);
            const int header = 100, pointers = header + (quint8(first[header]) == 0x05 ? 12 : 8);
            first[pointers] = char(0xff);
            first[pointers + 1] = char(0xff);
            ASSERT_TRUE(f.seek(0));
            f.write(first);
        }
        if (c.breakMarkPage) {
            qint64 root = 0;
            sqlite3* alone = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(fileAsItIsUri(target)).constData(), &alone,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                      SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(alone, "SELECT rootpage FROM sqlite_master WHERE name = 'SaveMark'", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                root = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(alone);
            ASSERT_GT(root, 1);
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek((root - 1) * c.pageSize + 3));
            f.write(QByteArray("\xff\xff", 2));
        }
        // What the engine reads of the file alone.
        std::optional<qint64> engine;
        sqlite3* alone = nullptr;
        const QByteArray uri = QFile::encodeName(fileAsItIsUri(target));
        if (sqlite3_open_v2(uri.constData(), &alone, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(alone, "SELECT Leaves FROM SaveMark WHERE id = 1", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                engine = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(alone);
        EXPECT_EQ(engine.has_value(), c.mark && !c.breakSchema && !c.breakMarkPage);
        const CompanyFileSurvey survey = surveyCompanyFile(placeOf(target));
        EXPECT_GT(survey.logSize, 32);
        EXPECT_EQ(survey.marked, engine.has_value());
        if (engine && survey.marked)
            EXPECT_EQ(survey.mark.leaves, *engine);
    }
}

// A file made before the save mark gets it with its first save, in that
// save's transaction: an opening that fails, or a save rolled back, leaves
// the file without it.
TEST_F(CompanyLogs, AFileWithoutTheMarkGetsItWithItsFirstSave)
{
    const QString path = folder.newCompanyFile(QStringLiteral("Old.sdb"));
    rawScript(path, "DROP TABLE SaveMark; PRAGMA journal_mode=WAL");
    const QByteArray before = fileBytes(path);
    auto hasMark = [&path] {
        Connection r;
        r.open(path, Connection::Mode::ReadOnly);
        return r.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'SaveMark'")).toInt() == 1;
    };
    {
        CompanyFileSession session;
        session.open(path);
        SaveGuard g(session.connection());
        session.connection().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Undone')"));
    }
    EXPECT_FALSE(hasMark());
    EXPECT_EQ(fileBytes(path), before);
    {
        CompanyFileSession session;
        session.open(path);
        addArea(session.connection(), QStringLiteral("Ludhiana"));
        session.close();
    }
    EXPECT_TRUE(hasMark());
    EXPECT_EQ(areasOf(path), QStringList{"Ludhiana"});
}

// The session ends its connection before it lets the file go, however it
// ends (its close, its end with the program, an exception unwinding past
// it): a connection to the file never stays open while the hold is gone.
TEST_F(CompanyLogs, TheSessionLetsTheFileGoOnlyAfterItsConnection)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    struct End {
        const char* how;
        std::function<void(std::unique_ptr<CompanyFileSession>&)> end;
    } ends[] = {
        {"closed", [](std::unique_ptr<CompanyFileSession>& s) { s->close(); }},
        {"destroyed", [](std::unique_ptr<CompanyFileSession>& s) { s.reset(); }},
        {"unwound by an exception", [](std::unique_ptr<CompanyFileSession>& s) {
             try {
                 const std::unique_ptr<CompanyFileSession> gone = std::move(s);
                 throw std::runtime_error("a failure");
             } catch (const std::runtime_error&) {
             }
         }},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.how);
        auto session = std::make_unique<CompanyFileSession>();
        session->open(a);
        addArea(session->connection(), QStringLiteral("Saved"));
        bool heldAtClose = false;
        session->connection().addCloseListener([&] { heldAtClose = CompanyFileLock::isHeldHere(a); });
        e.end(session);
        EXPECT_TRUE(heldAtClose);
        EXPECT_FALSE(CompanyFileLock::isHeldHere(a));
        EXPECT_FALSE(QFileInfo::exists(placeOf(a).lockFile()));
    }
}

// A file moved or renamed while its session holds it: the next save is
// refused, saying where the file now is; every save made before is moved
// into the file where it now lies (as soon as the refused save is undone),
// and the lock file follows it. Its former name is refused for a new file
// while the session still works with the log beside it.
TEST_F(CompanyLogs, AFileMovedWhileHeldKeepsEverySaveAndTakesNoMore)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    const QString moved = QFileInfo(a).absolutePath() + QStringLiteral("/Moved.sdb");
    CompanyFileSession session;
    session.open(a);
    Connection& c = session.connection();
    addArea(c, QStringLiteral("Patiala"));
    addArea(c, QStringLiteral("Sangrur"));
    ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 32);
    ASSERT_TRUE(QFile::rename(a, moved));
    try {
        addArea(c, QStringLiteral("Refused"));
        ADD_FAILURE() << "saved into a moved file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(moved)) << e.text().toStdString();
    }
    EXPECT_TRUE(session.fileMoved());
    EXPECT_THROW(CompanyFileSession::clearBesideNewFile(a), DbError);
    QCoreApplication::processEvents(); // the saves go into the file once the refused one is undone
    EXPECT_EQ(QFileInfo(a + QStringLiteral("-wal")).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(placeOf(moved).lockFile()));
    EXPECT_FALSE(QFileInfo::exists(placeOf(a).lockFile()));
    // What a crash now would leave at the new name holds every save.
    const QString crashed = folder.path() + QStringLiteral("/crashed.sdb");
    crashCopy(moved, crashed);
    EXPECT_EQ(areasOf(crashed), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
    session.close();
    EXPECT_FALSE(QFileInfo::exists(placeOf(moved).lockFile()));
    EXPECT_NO_THROW(CompanyFileSession::clearBesideNewFile(a));
    EXPECT_EQ(areasOf(moved), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
}

// A copy of the program ending with a company open, by std::exit or by a
// failure unwinding out of its work, after reading the other companies or
// not: it ends at once, without a crash and without using a freed object
// (built with the address sanitizer), its connection closing while it still
// holds the file; no other copy takes the file before that; the save it
// made is in the file afterwards.
TEST_F(CompanyLogs, AProgramEndingWithACompanyOpenClosesItBeforeLettingItGo)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    company(QStringLiteral("B.sdb"), QStringLiteral("Moga"));
    struct Way {
        const char* end;
        bool list;
        int exitCode;
    } ways[] = {{"exit", false, 0}, {"exit", true, 0}, {"throw", false, 3}, {"throw", true, 3}};
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.end) + (w.list ? ", after the list" : ""));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
        child.setProcessEnvironment(env);
        QStringList args{a, QString::fromLatin1(w.end)};
        if (w.list)
            args << QStringLiteral("list");
        child.start(QStringLiteral(KORVANA_EXIT_CHILD), args);
        ASSERT_TRUE(child.waitForStarted(korvana::testing::kWaitLimitMs));
        QByteArray out;
        while (!out.contains("open\n") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("open\n")) << child.readAllStandardError().constData();
        {
            CompanyFileSession other;
            EXPECT_THROW(other.open(a), CompanyInUseError);
        }
        child.write("end\n");
        ASSERT_TRUE(child.waitForFinished(15000)) << "still running after it was told to end";
        out += child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_EQ(child.exitCode(), w.exitCode) << err.constData();
        EXPECT_FALSE(err.contains("AddressSanitizer")) << err.constData();
        EXPECT_TRUE(out.contains("closing held=1\n")) << out.constData();
        EXPECT_FALSE(out.contains("closing held=0")) << out.constData();
        CompanyFileSession after;
        after.open(a);
        EXPECT_EQ(after.connection().scalar(QStringLiteral("SELECT count(*) FROM Area WHERE ID = 9001")).toInt(), 1);
        after.connection().execute(QStringLiteral("DELETE FROM Area WHERE ID = 9001"));
    }
}

namespace {

// Lets the session see to its events until `done` or a few seconds pass.
// While it lives, the whole file's checks wait at their start (let go
// earlier by holdBackgroundChecksForTests(false)).
struct ChecksHeldAtStart {
    ChecksHeldAtStart() { Connection::holdBackgroundChecksForTests(true, Connection::CheckHold::Start); }
    ~ChecksHeldAtStart() { Connection::holdBackgroundChecksForTests(false); }
    ChecksHeldAtStart(const ChecksHeldAtStart&) = delete;
    ChecksHeldAtStart& operator=(const ChecksHeldAtStart&) = delete;
};

bool waitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return done();
}

} // namespace

// A held file that leaves its name (renamed, moved to another folder or to
// another disk, deleted, replaced by a copy put over it by hand), then closed
// as the user closes it: every save is in a whole file afterwards, and the
// user is told once where it is. The log never goes into a file it does not
// lie beside.
TEST_F(CompanyLogs, AHeldFileThatLeavesItsNameKeepsEverySaveInAWholeFile)
{
    const QString data = QFileInfo(folder.newCompanyFile(QStringLiteral("Made.sdb"))).absolutePath();
    const QString otherDisk = folderOnAnotherDisk(data + QStringLiteral("/Made.sdb"));
    QTemporaryDir elsewhere(otherDisk.isEmpty() ? QDir::tempPath() + QStringLiteral("/x") : otherDisk + QStringLiteral("/korvana-XXXXXX"));
    ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("Sub")));
    const QStringList saved{"Ludhiana", "Patiala", "Sangrur", "Moga"};
    struct Way {
        const char* what;
        QString name;
        // Does to `file` what the user did; returns where the books should be
        // found afterwards (empty: the told message names it).
        std::function<QString(const QString& file)> act;
        const char* told; // a word of what the user is told
    };
    const std::vector<Way> ways{
        {"renamed", QStringLiteral("Renamed.sdb"),
         [&](const QString& f) {
             const QString to = data + QStringLiteral("/Renamed again.sdb");
             EXPECT_EQ(std::rename(QFile::encodeName(f).constData(), QFile::encodeName(to).constData()), 0);
             return to;
         },
         "moved or renamed"},
        {"moved to another folder", QStringLiteral("Moved.sdb"),
         [&](const QString& f) {
             const QString to = data + QStringLiteral("/Sub/Moved.sdb");
             EXPECT_EQ(std::rename(QFile::encodeName(f).constData(), QFile::encodeName(to).constData()), 0);
             return to;
         },
         "moved or renamed"},
        {"moved to another disk", QStringLiteral("Pen.sdb"),
         [&](const QString& f) {
             // As a move between disks is made: a copy there, then the file deleted.
             EXPECT_TRUE(QFile::copy(f, elsewhere.path() + QStringLiteral("/Pen.sdb")));
             EXPECT_TRUE(QFile::remove(f));
             return f;
         },
         "written again"},
        {"deleted", QStringLiteral("Deleted.sdb"),
         [&](const QString& f) {
             EXPECT_TRUE(QFile::remove(f));
             return f;
         },
         "written again"},
        {"replaced by a copy put over it", QStringLiteral("Replaced.sdb"),
         [&](const QString& f) {
             const QString copy = data + QStringLiteral("/copy.sdb");
             EXPECT_TRUE(QFile::copy(f, copy));
             EXPECT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(f).constData()), 0);
             return QString();
         },
         "replaced"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        if (QString(w.what).contains(u"disk") && otherDisk.isEmpty()) {
            std::printf("no other file system to move a file to: \"%s\" not tried\n", w.what);
            continue;
        }
        const QString file = company(w.name, saved[0]);
        CompanyFileSession session;
        session.open(file);
        for (int i = 1; i < saved.size(); ++i)
            addArea(session.connection(), saved[i]);
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 32);
        const int told = int(messages.texts().size());
        QString books = w.act(file);
        ASSERT_TRUE(waitUntil([&] { return messages.texts().size() > told; })) << "nothing was told";
        EXPECT_TRUE(session.fileMoved());
        // Every save from then on is refused, saying what the user was told.
        try {
            addArea(session.connection(), QStringLiteral("Refused"));
            ADD_FAILURE() << "saved after the file left its name";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), messages.texts().back());
        }
        session.close();
        ASSERT_EQ(messages.texts().size(), told + 1) << messages.texts().join(u'\n').toStdString();
        const QString text = messages.texts().back();
        EXPECT_TRUE(text.contains(QLatin1String(w.told))) << text.toStdString();
        if (books.isEmpty()) { // the books written again beside the copy, under a name the user is told
            const QStringList again = QDir(data).entryList({QStringLiteral("Replaced-saved-*.sdb")});
            ASSERT_EQ(again.size(), 1);
            books = data + u'/' + again.front();
            // The copy put over it is left as it was.
            EXPECT_EQ(areasOf(file), QStringList{saved[0]});
        }
        EXPECT_TRUE(text.contains(QFileInfo(books).fileName())) << text.toStdString();
        EXPECT_EQ(areasOf(books), saved);
        EXPECT_FALSE(QFileInfo::exists(books + QStringLiteral("-wal")) && QFileInfo(books + QStringLiteral("-wal")).size() > 0);
        Connection check(QStringLiteral("check"));
        check.open(books, Connection::Mode::ReadOnly);
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Nothing was left beside the former name to be read into another file.
        EXPECT_LE(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    }
}

// Complete books written again take the first name nothing has as they are
// named: a name another program takes while they are written (the file's
// former name, the name that says when they were written) moves them on to
// the next, never throws them away, and never replaces what took it.
TEST_F(CompanyLogs, BooksWrittenAgainMoveOnFromANameTakenMeanwhile)
{
    const QString data = QFileInfo(folder.newCompanyFile(QStringLiteral("Made.sdb"))).absolutePath();
    const QStringList saved{"Ludhiana", "Patiala", "Sangrur"};
    struct Way {
        const char* what;
        QString name;
        std::function<void(const QString& file)> act;
    } ways[] = {
        {"deleted", QStringLiteral("Deleted.sdb"), [](const QString& f) { EXPECT_TRUE(QFile::remove(f)); }},
        {"replaced by a copy put over it", QStringLiteral("Replaced.sdb"),
         [&](const QString& f) {
             const QString copy = data + QStringLiteral("/copy.sdb");
             EXPECT_TRUE(QFile::copy(f, copy));
             EXPECT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(f).constData()), 0);
         }},
    };
    struct Unhooked {
        ~Unhooked() { CopyPart::setStageHookForTests(nullptr); }
    } unhooked;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const QString file = company(w.name, saved[0]);
        QStringList taken;
        // Once the books are whole, another program takes the former name
        // and the first dated one.
        CopyPart::setStageHookForTests([&](const char* stage, const QString& part) {
            if (std::strcmp(stage, "whole") != 0)
                return;
            const QDateTime written = QFileInfo(part).lastModified();
            for (const QString& name : {file, savedBooksName(file, written, 1)}) {
                if (QFileInfo::exists(name))
                    continue;
                writeBytes(name, "taken meanwhile");
                taken << name;
            }
        });
        CompanyFileSession session;
        session.open(file);
        for (int i = 1; i < saved.size(); ++i)
            addArea(session.connection(), saved[i]);
        const int told = int(messages.texts().size());
        w.act(file);
        ASSERT_TRUE(waitUntil([&] { return messages.texts().size() > told; })) << "nothing was told";
        session.close();
        CopyPart::setStageHookForTests(nullptr);
        ASSERT_FALSE(taken.isEmpty());
        const QString text = messages.texts().back();
        const QStringList again = QDir(data).entryList({QFileInfo(w.name).completeBaseName() + QStringLiteral("-saved-*-2.sdb")});
        ASSERT_EQ(again.size(), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(again[0])) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("replaced by another file"))) << text.toStdString();
        EXPECT_EQ(areasOf(data + u'/' + again[0]), saved);
        for (const QString& name : taken)
            EXPECT_EQ(fileBytes(name), QByteArray("taken meanwhile")) << name.toStdString();
        EXPECT_EQ(QDir(data).entryList({kCopyPartPrefix + u'*'}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// The whole file's check reads the file the session holds: its reading is
// bound to that file before the opening returns, so a check held back at its
// start past a rename or a deletion of the file reads the held file all the
// same and finds it sound. No damage is told; the save after the move is
// refused with the move's own words, and every save is in a whole file.
TEST_F(CompanyLogs, TheChecksReadingIsBoundToTheHeldFileWhateverItsNameBecomes)
{
    const QString data = QFileInfo(folder.newCompanyFile(QStringLiteral("Made.sdb"))).absolutePath();
    const QStringList saved{"Ludhiana", "Patiala", "Sangrur"};
    struct Way {
        const char* what;
        QString name;
        std::function<QString(const QString& file)> act; // returns where the books are afterwards
    } ways[] = {
        {"renamed", QStringLiteral("Renamed.sdb"),
         [&](const QString& f) {
             const QString to = data + QStringLiteral("/Renamed again.sdb");
             EXPECT_EQ(std::rename(QFile::encodeName(f).constData(), QFile::encodeName(to).constData()), 0);
             return to;
         }},
        {"deleted", QStringLiteral("Deleted.sdb"),
         [](const QString& f) {
             EXPECT_TRUE(QFile::remove(f));
             return f; // written again under the name it had
         }},
    };
    // However long the machine takes: the test's own time limit stands.
    const auto waitFor = [](const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const QString file = company(w.name, saved[0]);
        const ChecksHeldAtStart held;
        CompanyFileSession session;
        session.open(file);
        Connection& c = session.connection();
        waitFor([] { return Connection::backgroundCheckHeldForTests(); });
        for (int i = 1; i < saved.size(); ++i)
            addArea(c, saved[i]);
        const int told = int(messages.texts().size());
        const QString books = w.act(file);
        Connection::holdBackgroundChecksForTests(false);
        waitFor([&] { return messages.texts().size() > told && c.checkAnswer() != Connection::CheckAnswer::Running; });
        EXPECT_EQ(c.checkAnswer(), Connection::CheckAnswer::Sound);
        EXPECT_EQ(c.takeDamageNotice(), QString());
        try {
            addArea(c, QStringLiteral("Refused"));
            ADD_FAILURE() << "saved after the file left its name";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), messages.texts().back());
        }
        session.close();
        for (const QString& text : messages.texts())
            EXPECT_FALSE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
        EXPECT_EQ(areasOf(books), saved);
    }
}

// The saves of a copy that ended just after its file was renamed lie in a log
// beside the former name, where no file is: the renamed file reads them in
// at its opening, and the user is told. A log beside no file that the file
// already holds whole, or that was written on another file, is left alone.
TEST_F(CompanyLogs, ALogLeftBesideTheFormerNameIsReadIntoTheRenamedFile)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    const QString data = QFileInfo(a).absolutePath();
    const QString renamed = data + QStringLiteral("/Renamed.sdb");
    // What a crash just after the rename leaves: the file under its new
    // name, its log under the old one.
    {
        Connection c;
        c.open(a);
        addArea(c, QStringLiteral("Patiala"));
        addArea(c, QStringLiteral("Sangrur"));
        crashCopy(a, renamed);
    }
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::rename(renamed + QStringLiteral("-wal"), a + QStringLiteral("-wal")));
    // Another company's log left beside no file, and one of the same file's
    // whose every save the file already holds: neither is read in.
    const QString b = company(QStringLiteral("B.sdb"), QStringLiteral("Moga"));
    {
        Connection c;
        c.open(b);
        addArea(c, QStringLiteral("Kota"));
        crashCopy(b, data + QStringLiteral("/Gone B.sdb"));
    }
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/Gone B.sdb")));
    const int told = int(messages.texts().size());
    {
        CompanyFileSession session;
        session.open(renamed);
        EXPECT_EQ(session.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")),
                  (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
    }
    ASSERT_EQ(messages.texts().size(), told + 1);
    EXPECT_TRUE(messages.texts().back().contains(QStringLiteral("\"A.sdb\""))) << messages.texts().back().toStdString();
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("-wal")));
    EXPECT_GT(QFileInfo(data + QStringLiteral("/Gone B.sdb-wal")).size(), 32);
    EXPECT_EQ(areasOf(renamed), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
    // Left again beside no file once the file holds it whole: not read in
    // a second time over what was saved since.
    {
        Connection c;
        c.open(renamed);
        addArea(c, QStringLiteral("Bathinda"));
        crashCopy(renamed, a);
    }
    ASSERT_TRUE(QFile::remove(a));
    {
        CompanyFileSession session;
        session.open(renamed);
        addArea(session.connection(), QStringLiteral("Mansa"));
    }
    {
        CompanyFileSession session;
        session.open(renamed);
    }
    EXPECT_EQ(areasOf(renamed), (QStringList{"Ludhiana", "Patiala", "Sangrur", "Bathinda", "Mansa"}));
    EXPECT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 32);
}

// The save mark removed by another program while the company is open (its
// table dropped, or its row deleted): the saves after it go on, each making
// the mark anew, and a crash's log of them is read in as the file's own at
// the next opening, never set aside as another file's.
TEST_F(CompanyLogs, AMarkRemovedByHandNeitherStopsSavesNorSetsTheirLogAside)
{
    for (const char* removal : {"DROP TABLE SaveMark", "DELETE FROM SaveMark"}) {
        SCOPED_TRACE(removal);
        const QString a = company(QStringLiteral("Marked %1.sdb").arg(QLatin1String(removal).left(4)), QStringLiteral("Ludhiana"));
        CompanyFileSession session;
        session.open(a);
        addArea(session.connection(), QStringLiteral("Patiala"));
        sqlite3* outside = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(a).constData(), &outside), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(outside, removal, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(outside);
        sqlite3_close(outside);
        EXPECT_NO_THROW(addArea(session.connection(), QStringLiteral("Sangrur")));
        EXPECT_NO_THROW(addArea(session.connection(), QStringLiteral("Moga")));
        crashCopy(a, target);
        session.close();
        const int told = int(messages.texts().size());
        CompanyFileSession after;
        after.open(target);
        EXPECT_EQ(after.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")),
                  (QStringList{"Ludhiana", "Patiala", "Sangrur", "Moga"}));
        EXPECT_EQ(messages.texts().size(), told) << messages.texts().join(u'\n').toStdString();
        EXPECT_NO_THROW(addArea(after.connection(), QStringLiteral("Bathinda")));
    }
}

// Reading a held file again in the program that holds it, after saves (the
// survey an opening makes, a read-only connection, the file's mark read from
// its pages), drops none of the engine's locks on it: another program's
// close could otherwise move the log in and delete it under the holder. A
// second connection of the program is never opened on it for changes: its
// connection for work is its session's.
TEST_F(CompanyLogs, ReadingAHeldFileAgainKeepsTheEnginesLock)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    CompanyFileSession session;
    session.open(a);
    addArea(session.connection(), QStringLiteral("Patiala"));
    ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 32);
    ASSERT_TRUE(holdsPosixLock(::getpid(), a));
    EXPECT_TRUE(surveyCompanyFile(placeOf(a)).marked);
    EXPECT_TRUE(holdsPosixLock(::getpid(), a));
    EXPECT_EQ(areasOf(a), (QStringList{"Ludhiana", "Patiala"}));
    EXPECT_TRUE(holdsPosixLock(::getpid(), a));
    EXPECT_EQ(readFileStart(a, 16).bytes, QByteArray("SQLite format 3\0", 16));
    EXPECT_TRUE(holdsPosixLock(::getpid(), a));
    Connection second(QStringLiteral("second"));
    try {
        second.open(a);
        ADD_FAILURE() << "a second connection for changes on a held file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("is open for work in this Korvana window"))) << e.text().toStdString();
    }
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(holdsPosixLock(::getpid(), a));
    addArea(session.connection(), QStringLiteral("Sangrur"));
    session.close();
    EXPECT_EQ(areasOf(a), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
}

// A lock file another machine left beside a company file names that machine
// and the hidden file to remove once it no longer has the company open.
TEST_F(CompanyLogs, ALockFileOfAnotherMachineNamesItAndTheFileToRemove)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    LockOwner other = LockOwner::thisProcess();
    other.host = QStringLiteral("accounts-desk-2");
    other.machineId = "0123456789abcdef0123456789abcdef";
    QFile lock(placeOf(a).lockFile());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(other.text());
    lock.close();
    CompanyFileSession session;
    try {
        session.open(a);
        ADD_FAILURE() << "opened a company another machine holds";
    } catch (const CompanyInUseError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"accounts-desk-2\""))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral(".A.sdb.lock"))) << e.text().toStdString();
    }
    QFile::remove(placeOf(a).lockFile());
    EXPECT_NO_THROW(session.open(a));
}

// What the user is told of a held file that left its name names where the
// file lies now and what happened to it: renamed where nothing more can be
// written (a full disk: no file may grow), where its saves stay beside the
// former name; renamed and then given its name back; renamed a second time
// while the saves were being moved into it, whose opening then finds nothing
// left behind to tell of; kept in the older journal mode (its conversion at
// the opening failed) and renamed, where no log is and every save is in the
// file, which is said, and no books are written again.
TEST_F(CompanyLogs, WhatIsToldOfAMovedFileNamesWhereItLiesNow)
{
    const QString data = QFileInfo(folder.newCompanyFile(QStringLiteral("Made.sdb"))).absolutePath();
    const QStringList saved{"Ludhiana", "Patiala", "Sangrur"};
    const auto renameFile = [](const QString& from, const QString& to) {
        EXPECT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    };
    struct Way {
        const char* what;
        QString name;
        // Does to `file` what was done to it, once the user was told if
        // `told` says so; returns where the books are opened afterwards.
        std::function<QString(const QString& file, const std::function<void()>& told)> act;
        QStringList says, saysNot; // in every refusal, and in what was told when the file has not moved since
        bool movedSinceTold = false;
        bool nameGivenBack = false; // as the user is told, before the books are opened
        bool checkHeld = false;     // the file's check held back at the opening
        bool olderJournal = false;  // kept in the rollback journal's mode
    };
    const std::vector<Way> ways{
        {"renamed where no file may grow", QStringLiteral("Full.sdb"),
         [&](const QString& f, const std::function<void()>& told) {
             struct rlimit was {};
             ::getrlimit(RLIMIT_FSIZE, &was);
             const auto signal = std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit full = was;
             full.rlim_cur = 1;
             ::setrlimit(RLIMIT_FSIZE, &full);
             renameFile(f, data + QStringLiteral("/Full now.sdb"));
             told();
             ::setrlimit(RLIMIT_FSIZE, &was);
             std::signal(SIGXFSZ, signal);
             return data + QStringLiteral("/Full now.sdb");
         },
         {QStringLiteral("it is now \"%1\"").arg(QDir::toNativeSeparators(data + QStringLiteral("/Full now.sdb"))),
          QStringLiteral("Full.sdb-wal")},
         {QStringLiteral("deleted")},
         false,
         true},
        {"renamed, then given its name back", QStringLiteral("Back.sdb"),
         [&](const QString& f, const std::function<void()>& told) {
             renameFile(f, data + QStringLiteral("/Elsewhere.sdb"));
             told();
             renameFile(data + QStringLiteral("/Elsewhere.sdb"), f);
             return f;
         },
         {QStringLiteral("\"Back.sdb\""), QStringLiteral("its own name again")},
         {QStringLiteral("Elsewhere")},
         true},
        {"renamed twice while its saves moved", QStringLiteral("Twice.sdb"),
         [&](const QString& f, const std::function<void()>& told) {
             // The second rename comes once the log's copy lies beside the
             // first new name, as the saves are being moved in (the move
             // waits for the file's check, held back meanwhile).
             bool renamedAgain = false;
             SetLongWorkRunner([&](const QString& title, const LongWork& work, Leaving) {
                 if (title.startsWith(QStringLiteral("Moving the saves")) && !std::exchange(renamedAgain, true)) {
                     EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/First.sdb-wal")));
                     renameFile(data + QStringLiteral("/First.sdb"), data + QStringLiteral("/Second.sdb"));
                     Connection::holdBackgroundChecksForTests(false);
                 }
                 struct Quiet : WorkProgress {
                     void step(const QString&, int, int) override {}
                 } quiet;
                 work(quiet);
             });
             renameFile(f, data + QStringLiteral("/First.sdb"));
             told();
             EXPECT_TRUE(renamedAgain);
             // The copy beside the first new name goes once the saves are in.
             EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(data + QStringLiteral("/First.sdb-wal")); }));
             SetLongWorkRunner(nullptr);
             return data + QStringLiteral("/Second.sdb");
         },
         {QStringLiteral("it is now \"%1\"").arg(QDir::toNativeSeparators(data + QStringLiteral("/Second.sdb")))},
         {QStringLiteral("First.sdb")},
         false,
         false,
         true},
        {"kept in the older journal mode, renamed", QStringLiteral("Older.sdb"),
         [&](const QString& f, const std::function<void()>& told) {
             renameFile(f, data + QStringLiteral("/Older now.sdb"));
             told();
             return data + QStringLiteral("/Older now.sdb");
         },
         {QStringLiteral("it is now \"%1\"").arg(QDir::toNativeSeparators(data + QStringLiteral("/Older now.sdb"))),
          QStringLiteral("Every save made before is in it")},
         {QStringLiteral("written again"), QStringLiteral("lacks"), QStringLiteral("could not")},
         false,
         false,
         false,
         true},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const QString file = company(w.name, saved[0]);
        if (w.olderJournal)
            rawScript(file, "PRAGMA journal_mode=DELETE");
        QString books;
        {
            struct Released {
                ~Released() { Connection::holdBackgroundChecksForTests(false); }
            } released;
            if (w.checkHeld)
                Connection::holdBackgroundChecksForTests(true, Connection::CheckHold::Start);
            CompanyFileSession session;
            session.open(file);
            for (int i = 1; i < saved.size(); ++i)
                addArea(session.connection(), saved[i]);
            const int told = int(messages.texts().size());
            books = w.act(file, [&] { ASSERT_TRUE(waitUntil([&] { return messages.texts().size() > told; })) << "nothing was told"; });
            ASSERT_EQ(messages.texts().size(), told + 1) << messages.texts().join(u'\n').toStdString();
            QStringList texts;
            if (!w.movedSinceTold)
                texts << messages.texts().back();
            try {
                addArea(session.connection(), QStringLiteral("Refused"));
                ADD_FAILURE() << "saved after the file left its name";
            } catch (const DbError& e) {
                texts << e.text();
            }
            for (const QString& text : texts) {
                for (const QString& word : w.says)
                    EXPECT_TRUE(text.contains(word)) << text.toStdString();
                for (const QString& word : w.saysNot)
                    EXPECT_FALSE(text.contains(word)) << text.toStdString();
            }
        }
        // The opening finds every save, with nothing more to tell.
        if (w.nameGivenBack) {
            renameFile(books, file);
            books = file;
        }
        const int told = int(messages.texts().size());
        CompanyFileSession after;
        after.open(books);
        EXPECT_EQ(after.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), saved);
        EXPECT_EQ(messages.texts().mid(told), QStringList());
        EXPECT_EQ(QDir(data).entryList({QFileInfo(w.name).completeBaseName() + QStringLiteral("-saved-*")}), QStringList());
    }
}

namespace {

// Another copy of the program working on company files through their
// session (company_session_child), told what to do a line at a time; with
// `env`, in that environment.
class SessionChild {
public:
    explicit SessionChild(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        child_.setProcessEnvironment(env);
        child_.start(QStringLiteral(KORVANA_SESSION_CHILD), QStringList());
        EXPECT_TRUE(child_.waitForStarted(korvana::testing::kWaitLimitMs));
    }
    ~SessionChild() { kill(); }
    // Does `line` ("open <path>", "save <town>", "close"); what it answered
    // ("opened", "saved", "closed", "refused: <why>"; empty when it ended).
    QString run(const QString& line)
    {
        child_.write(line.toUtf8() + '\n');
        for (QString said = next();; said = next())
            if (!said.startsWith(QStringLiteral("told: ")))
                return said;
    }
    // Waits until its user has been told more than `count` things; whether
    // they were.
    bool awaitTold(qsizetype count)
    {
        while (told.size() <= count)
            if (next().isEmpty())
                return false;
        return true;
    }
    qint64 pid() const { return child_.processId(); }
    void kill()
    {
        child_.kill();
        child_.waitForFinished(10000);
    }
    QStringList told; // what its user was told

private:
    // The next line it says (empty when it ended, or said nothing in a
    // minute); what it tells its user is noted.
    QString next()
    {
        while (!child_.canReadLine())
            if (!child_.waitForReadyRead(60000))
                return {};
        const QString said = QString::fromUtf8(child_.readLine()).trimmed();
        if (said.startsWith(QStringLiteral("told: ")))
            told << said.mid(6);
        return said;
    }
    QProcess child_;
};

} // namespace

// Another program connected to the company file when it is opened (a
// database browser, a script; no transaction open) is no Korvana window: the
// engine shares the file with it, the opening goes on, the saves are made and
// the close ends well, that program seeing them; nothing is told. Only a log
// beside the name that is another file's is refused, and in true words: one
// another program keeps for its file moved away from this name, and one a
// Korvana window still works with for its file moved away; nothing is set
// aside under them, and once they let go the file opens.
TEST_F(CompanyLogs, AProgramConnectedToTheFileIsNoKorvanaWindow)
{
    const QString other = company(QStringLiteral("Other.sdb"), QStringLiteral("Bathinda"));
    struct Case {
        const char* what;
        // Makes `file` as the opening finds it; returns what keeps the log
        // beside its name, ended to let go of it.
        std::function<std::function<void()>(const QString& file)> make;
        const char* refused; // what the refusal says; nullptr: the opening goes on
        QStringList movedHolds; // the file moved away, once let go
    };
    std::unique_ptr<OutsideClient> client;
    std::unique_ptr<SessionChild> window;
    const auto movedAway = [&](const QString& file) {
        ASSERT_EQ(std::rename(QFile::encodeName(file).constData(),
                              QFile::encodeName(file + QStringLiteral(".moved")).constData()),
                  0);
        ASSERT_TRUE(QFile::copy(other, file));
    };
    const Case cases[] = {
        {"another program connected to this very file",
         [&](const QString& file) {
             client = std::make_unique<OutsideClient>(file);
             EXPECT_TRUE(client->connected());
             return std::function<void()>([&] { client.reset(); });
         },
         nullptr},
        {"another program connected to a file moved away from this name",
         [&](const QString& file) {
             client = std::make_unique<OutsideClient>(file);
             EXPECT_TRUE(client->connected());
             movedAway(file);
             return std::function<void()>([&] { client.reset(); });
         },
         "another program",
         {"Ludhiana"}},
        {"a Korvana window working on a file moved away from this name",
         [&](const QString& file) {
             window = std::make_unique<SessionChild>();
             EXPECT_EQ(window->run(QStringLiteral("open ") + file), QStringLiteral("opened"));
             EXPECT_EQ(window->run(QStringLiteral("save Saved there")), QStringLiteral("saved"));
             movedAway(file);
             // It has seen its file go (its lock file went with it).
             EXPECT_TRUE(window->awaitTold(0));
             return std::function<void()>([&] {
                 EXPECT_EQ(window->run(QStringLiteral("close")), QStringLiteral("closed"));
                 window.reset();
             });
         },
         "a Korvana window still works with the log",
         {"Ludhiana", "Saved there"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString file = company(QString::fromLatin1(k.what).replace(u' ', u'_') + QStringLiteral(".sdb"),
                                     QStringLiteral("Ludhiana"));
        const std::function<void()> letGo = k.make(file);
        const qint64 log = QFileInfo(file + QStringLiteral("-wal")).size();
        const int told = int(messages.texts().size());
        CompanyFileSession session;
        if (k.refused) {
            try {
                session.open(file);
                ADD_FAILURE() << "opened beside another file's log";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().contains(QLatin1String(k.refused))) << e.text().toStdString();
                if (std::strcmp(k.refused, "another program") == 0)
                    EXPECT_FALSE(e.text().contains(QStringLiteral("Korvana window"))) << e.text().toStdString();
            }
            EXPECT_FALSE(CompanyFileLock::isHeldHere(file));
            EXPECT_EQ(QFileInfo(file + QStringLiteral("-wal")).size(), log);
            EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({QFileInfo(file).fileName() + QStringLiteral("-wal.set-aside-*")}),
                      QStringList());
            letGo();
            session.open(file);
            EXPECT_EQ(session.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), QStringList{"Bathinda"});
            session.close();
            EXPECT_EQ(areasOf(file + QStringLiteral(".moved")), k.movedHolds);
        } else {
            session.open(file);
            EXPECT_TRUE(korvana::testing::keepsOthersOffTheLog(::getpid(), file));
            addArea(session.connection(), QStringLiteral("Patiala"));
            addArea(session.connection(), QStringLiteral("Sangrur"));
            session.close();
            EXPECT_EQ(client->areas(), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
            EXPECT_TRUE(client->save(QStringLiteral("Saved outside after")));
            letGo();
            EXPECT_EQ(areasOf(file), (QStringList{"Ludhiana", "Patiala", "Sangrur", "Saved outside after"}));
        }
        EXPECT_EQ(messages.texts().mid(told), QStringList());
    }
}

// The spent log goes at the close by the engine's own rule, never under
// another program: the hold locks the file and the log's index alone first,
// so another program that comes in that moment (held there) waits until the
// log is gone and keeps its saves in a log of its own; it is never left
// writing into a log no name reaches. Its saves are there after it is
// killed.
TEST_F(CompanyLogs, ASpentLogGoesOnlyWhileNoOtherProgramCanWriteIntoIt)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    struct Unhooked {
        ~Unhooked() { CompanyFileLock::setSpentLogHookForTests(nullptr); }
    } unhooked;
    std::unique_ptr<OutsideClient> client;
    QByteArray firstAnswer;
    CompanyFileLock::setSpentLogHookForTests([&] {
        client = std::make_unique<OutsideClient>(a, false);
        ASSERT_TRUE(client->connected());
        // "busy": kept off; "connected": it got in, and saves there and then.
        firstAnswer = client->nextLine();
        if (firstAnswer == "connected")
            EXPECT_TRUE(client->save(QStringLiteral("Outside 1")));
    });
    CompanyFileSession session;
    session.open(a);
    addArea(session.connection(), QStringLiteral("Patiala"));
    session.close();
    CompanyFileLock::setSpentLogHookForTests(nullptr);
    ASSERT_TRUE(client);
    EXPECT_EQ(firstAnswer, "busy");
    if (firstAnswer == "busy") {
        EXPECT_EQ(client->nextLine(), "connected");
        EXPECT_TRUE(client->save(QStringLiteral("Outside 1")));
    }
    EXPECT_TRUE(client->save(QStringLiteral("Outside 2")));
    client->kill();
    EXPECT_EQ(areasOf(a), (QStringList{"Ludhiana", "Patiala", "Outside 1", "Outside 2"}));
}

// Another program that writes over the open company file (a PDF, a backup
// image of another kind): the next save is refused, saying so, and so is
// every one after it; the log is never moved into what lies there now. No
// backup being known here, the words say every save must be entered again,
// and name no log as keeping them; the log is still kept aside, whole.
TEST_F(CompanyLogs, AFileWrittenOverByAnotherProgramTakesNoMoreSaves)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    CompanyFileSession session;
    session.open(a);
    addArea(session.connection(), QStringLiteral("Patiala"));
    QProcess writer;
    writer.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys; f = open(sys.argv[1], 'r+b'); f.write(b'%PDF-1.4\\n%%\\n'); f.close()"), a});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0);
    QString refusal;
    for (const char* town : {"Refused", "Refused again"}) {
        try {
            addArea(session.connection(), QString::fromLatin1(town));
            ADD_FAILURE() << "saved into a file another program wrote over";
        } catch (const DbError& e) {
            refusal = e.text();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Another program wrote over the company file \"A.sdb\" while it "
                                                         "was open: it is no longer a database")))
                << e.text().toStdString();
        }
    }
    EXPECT_TRUE(holdsPosixLock(::getpid(), a));
    const QByteArray log = fileBytes(a + QStringLiteral("-wal"));
    EXPECT_GT(log.size(), 32);
    session.close();
    EXPECT_TRUE(fileBytes(a).startsWith("%PDF-1.4\n%%\n"));
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("Nothing more can be saved to it. No backup of it is known: restore "
                                                "over it a copy of it kept elsewhere, if there is one, and enter again "
                                                "every save that copy lacks; without one, every save made in it must "
                                                "be entered again.")))
        << refusal.toStdString();
    // Nothing thrown away: the log, whole, aside.
    const QStringList aside = QDir(QFileInfo(a).absolutePath()).entryList({QStringLiteral("A.sdb-wal.set-aside-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(QDir(QFileInfo(a).absolutePath()).filePath(aside[0])), log);
    EXPECT_TRUE(log.contains("Patiala"));
}

// Where the file system refuses the hold's own locks (a library loaded
// before the C library makes every lock of an open file refused), the user
// is told once in the program's life, at the first opening of a company in
// that folder, that other programs cannot be kept off the log there; the
// work goes on, and every save is in the file after a kill.
TEST_F(CompanyLogs, WhereTheHoldsOwnLocksAreRefusedTheUserIsToldOnce)
{
    const QString a = company(QStringLiteral("A.sdb"), QStringLiteral("Ludhiana"));
    const QString b = company(QStringLiteral("B.sdb"), QStringLiteral("Moga"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KORVANA_OFD_REFUSED));
    SessionChild child(env);
    ASSERT_EQ(child.run(QStringLiteral("open ") + a), QStringLiteral("opened"));
    ASSERT_EQ(child.told.size(), 1);
    EXPECT_TRUE(child.told[0].contains(QStringLiteral("Other programs cannot be kept off the log of saves of the "
                                                      "company file \"A.sdb\"")))
        << child.told[0].toStdString();
    EXPECT_TRUE(child.told[0].contains(QDir::toNativeSeparators(QFileInfo(a).absolutePath()))) << child.told[0].toStdString();
    EXPECT_FALSE(korvana::testing::keepsOthersOffTheLog(child.pid(), a)); // the library took effect
    EXPECT_TRUE(holdsPosixLock(child.pid(), a));
    EXPECT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
    EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
    EXPECT_EQ(areasOf(a), (QStringList{"Ludhiana", "Patiala"}));
    for (const QString& file : {a, b}) {
        ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
        EXPECT_EQ(child.run(QStringLiteral("save Sangrur")), QStringLiteral("saved"));
        EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
    }
    ASSERT_EQ(child.run(QStringLiteral("open ") + a), QStringLiteral("opened"));
    EXPECT_EQ(child.run(QStringLiteral("save Moga")), QStringLiteral("saved"));
    EXPECT_EQ(child.told.size(), 1) << child.told.join(u'\n').toStdString();
    child.kill();
    EXPECT_EQ(areasOf(a), (QStringList{"Ludhiana", "Patiala", "Sangrur", "Moga"}));
    EXPECT_EQ(areasOf(b), (QStringList{"Moga", "Sangrur"}));
}

namespace {

// Runs `program` to its end as another program would; its exit code, -1
// when it did not end by itself. What it wrote goes to `said`.
int runOutside(const QString& program, const QStringList& args, QByteArray* said = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (said)
        *said = p.readAll();
    return p.exitCode();
}

// Moves the whole log into `file` as another program would (the sqlite3
// shell, PRAGMA wal_checkpoint(`mode`)): a checkpoint that finds the log in
// use a moment moves less or nothing and says so, so it is asked again until
// it says every save of the log was moved. Whether it ever did.
bool checkpointOutside(const QString& file, const QString& mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray said;
        if (runOutside(QStringLiteral("sqlite3"),
                       {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file,
                        QStringLiteral("PRAGMA wal_checkpoint(%1);").arg(mode)},
                       &said) != 0)
            return false;
        // busy|frames in the log|frames moved
        const QList<QByteArray> f = said.trimmed().split('|');
        if (f.size() == 3 && f[0] == "0" && f[1] == f[2])
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Another program holding a transaction open on a file (Python), until
// told to end it: "BEGIN" a read, "BEGIN IMMEDIATE" a write (saving `town`
// in it); it commits when let go.
class HeldTransaction {
public:
    HeldTransaction(const QString& file, const char* begin, const QString& town = {})
    {
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sqlite3, sys\n"
                                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                       "c.execute(sys.argv[2])\n"
                                       "c.execute('SELECT count(*) FROM Area').fetchall()\n"
                                       "if sys.argv[3]:\n"
                                       "    c.execute('INSERT INTO Area (ID, Name) VALUES ((SELECT max(ID) + 1 FROM Area), ?)', (sys.argv[3],))\n"
                                       "print('held', flush=True)\n"
                                       "sys.stdin.readline()\n"
                                       "c.execute('COMMIT')\n"
                                       "print('ended', flush=True)\n"),
                        file, QString::fromLatin1(begin), town});
        held_ = process_.waitForReadyRead(30000) && process_.readLine().trimmed() == "held";
    }
    ~HeldTransaction() { process_.kill(); process_.waitForFinished(10000); }
    bool held() const { return held_; }
    // Commits it; whether it did.
    bool end()
    {
        process_.write("\n");
        return process_.waitForFinished(30000) && process_.readAll().trimmed() == "ended";
    }

private:
    QProcess process_;
    bool held_ = false;
};

} // namespace

// Another program copying a database over the open company file in place
// (cp, Python's shutil.copyfile: the same file, new bytes), whatever it
// copies and whenever: an older copy of the same company or another
// company's file, while the saves are in the log or once another program
// has moved them into the file. The first save after it is refused in words
// saying so, and so is every later one; nothing more goes into the file,
// which holds what that program wrote, byte for byte, after a close or a
// kill. Where that program wrote back the very state the saves of the log
// were made on, the words say they are kept in the log beside the file, and
// they are read into it at the next opening; otherwise (no backup being
// known here) that every save must be entered again, naming no log as a
// place of saves, while the log is still kept aside, whole.
TEST_F(CompanyLogs, AFileCopiedOverTheOpenCompanyFileIsFoundBeforeTheNextSave)
{
    const QString data = QFileInfo(target).absolutePath();
    enum class Copied { Older, AsOpened, Other };
    // Truncate: another program moved the log into the file and emptied it,
    // then a save was made; Passive: it moved the log in and left it.
    enum class Checkpoint { None, Truncate, Passive };
    struct Case {
        const char* what;
        Copied copied;
        Checkpoint checkpoint;
        bool python; // copied by shutil.copyfile, else by cp
        bool killed; // the program killed afterwards, else closed
    };
    const Case cases[] = {
        {"an older copy by cp, before any checkpoint, then a close", Copied::Older, Checkpoint::None, false, false},
        {"an older copy by shutil, before any checkpoint, then a kill", Copied::Older, Checkpoint::None, true, true},
        {"an older copy by cp, after a checkpoint, then a kill", Copied::Older, Checkpoint::Truncate, false, true},
        {"an older copy by shutil, after a checkpoint, then a close", Copied::Older, Checkpoint::Truncate, true, false},
        {"another company's file by shutil, before any checkpoint, then a close", Copied::Other, Checkpoint::None, true, false},
        {"another company's file by cp, before any checkpoint, then a kill", Copied::Other, Checkpoint::None, false, true},
        {"another company's file by cp, after a checkpoint, then a close", Copied::Other, Checkpoint::Truncate, false, false},
        {"another company's file by shutil, after a checkpoint, then a kill", Copied::Other, Checkpoint::Truncate, true, true},
        {"another company's file by cp, after a checkpoint that left the log, then a close", Copied::Other,
         Checkpoint::Passive, false, false},
        {"a copy of the file as it was opened, by cp, after a checkpoint that left the log, then a close",
         Copied::AsOpened, Checkpoint::Passive, false, false},
        {"a copy of the file as it was opened, by shutil, after a checkpoint that left the log, then a kill",
         Copied::AsOpened, Checkpoint::Passive, true, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString name = QStringLiteral("Over%1.sdb").arg(++n);
        const QString file = company(name, QStringLiteral("Ludhiana"));
        const QString copy = QDir(data).filePath(QStringLiteral("copy-%1.sdb").arg(n));
        QStringList copyHolds{"Ludhiana"};
        if (k.copied == Copied::Other) {
            company(QStringLiteral("Other%1.sdb").arg(n), QStringLiteral("Bathinda"));
            ASSERT_TRUE(QFile::copy(QDir(data).filePath(QStringLiteral("Other%1.sdb").arg(n)), copy));
            copyHolds = QStringList{"Bathinda"};
        } else {
            ASSERT_TRUE(QFile::copy(file, copy));
        }
        if (k.copied == Copied::Older) {
            Connection c(QStringLiteral("later"));
            c.open(file);
            addArea(c, QStringLiteral("Saved after the copy"));
        }
        const QByteArray copied = fileBytes(copy);
        const QByteArray fileId = fileIdOf(file);

        SessionChild child;
        ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
        QStringList inLog;
        for (const QString& town : {QStringLiteral("Patiala"), QStringLiteral("Sangrur")}) {
            ASSERT_EQ(child.run(QStringLiteral("save ") + town), QStringLiteral("saved"));
            inLog << town;
        }
        if (k.checkpoint == Checkpoint::Truncate) {
            ASSERT_TRUE(checkpointOutside(file, QStringLiteral("TRUNCATE")));
            EXPECT_LE(QFileInfo(file + QStringLiteral("-wal")).size(), 32);
            ASSERT_EQ(child.run(QStringLiteral("save Moga")), QStringLiteral("saved"));
            inLog = QStringList{"Moga"};
        } else if (k.checkpoint == Checkpoint::Passive) {
            ASSERT_TRUE(checkpointOutside(file, QStringLiteral("PASSIVE")));
            EXPECT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 32);
        }
        if (k.python)
            ASSERT_EQ(runOutside(QStringLiteral("python3"),
                                 {QStringLiteral("-c"), QStringLiteral("import shutil, sys; shutil.copyfile(sys.argv[1], sys.argv[2])"),
                                  copy, file}),
                      0);
        else
            ASSERT_EQ(runOutside(QStringLiteral("cp"), {copy, file}), 0);
        ASSERT_EQ(fileIdOf(file), fileId); // the same file, new bytes

        QString said;
        for (const QString& town : {QStringLiteral("Refused"), QStringLiteral("Refused again")}) {
            said = child.run(QStringLiteral("save ") + town);
            EXPECT_TRUE(said.startsWith(QStringLiteral("refused: Another program wrote over the company file \"%1\" while "
                                                       "it was open: it now holds another database")
                                            .arg(name)))
                << said.toStdString();
        }
        if (k.killed)
            child.kill();
        else
            EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
        // Nothing went into what that program wrote.
        EXPECT_EQ(fileBytes(file), copied);
        const QStringList aside = QDir(data).entryList({name + QStringLiteral("-wal.set-aside-*")}, QDir::Files);
        if (k.copied == Copied::AsOpened) {
            EXPECT_TRUE(said.contains(QStringLiteral("Not one save is lost: that program wrote back the state of the "
                                                     "books the latest saves were made on, and they are kept in the "
                                                     "log of saves \"%1-wal\" beside it")
                                          .arg(name)))
                << said.toStdString();
            EXPECT_EQ(aside, QStringList());
        } else {
            EXPECT_TRUE(said.contains(QStringLiteral("No backup of it is known"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("-wal"))) << said.toStdString();
            ASSERT_EQ(aside.size(), 1);
            EXPECT_FALSE(said.contains(aside[0]));
            const QByteArray kept = fileBytes(QDir(data).filePath(aside[0]));
            for (const QString& town : inLog)
                EXPECT_TRUE(kept.contains(town.toUtf8())) << town.toStdString();
        }
        for (const QString& told : child.told)
            EXPECT_TRUE(told.startsWith(QStringLiteral("Another program wrote over"))) << told.toStdString();

        // The company file opens again: what that program wrote, with the
        // saves it lacks only where they were made on that very state.
        CompanyFileSession again;
        again.open(file);
        const QStringList areas = again.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID"));
        again.close();
        if (k.copied == Copied::AsOpened)
            EXPECT_EQ(areas, (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
        else
            EXPECT_EQ(areas, copyHolds);
    }
}

// Other programs working on the open company file through the engine (the
// sqlite3 shell, Python; reads, saves, checkpoints, the rollback journal's
// mode asked for, VACUUM, a read-only and an immutable reading, a read and
// a write transaction held open) are no program writing over it: every save
// beside them is kept or, while another program holds the write lock,
// refused in words naming it, never as written over; nothing of theirs or
// ours is lost after the close.
TEST_F(CompanyLogs, OtherProgramsWorkingThroughTheEngineNeverTellAsWritingOver)
{
    const QString file = company(QStringLiteral("Beside.sdb"), QStringLiteral("Ludhiana"));
    const QString immutable = QStringLiteral("file:") + file + QStringLiteral("?immutable=1");
    const QString insert = QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT max(ID) + 1 FROM Area), '%1');");
    struct Client {
        const char* what;
        QString program;
        QStringList args;
        QString saves; // the town it saves, if any
    };
    const Client clients[] = {
        {"a read in the sqlite3 shell", "sqlite3", {file, "SELECT count(*) FROM Area;"}, {}},
        {"a save in the sqlite3 shell", "sqlite3", {file, insert.arg("Shell")}, "Shell"},
        {"a checkpoint", "sqlite3", {file, "PRAGMA wal_checkpoint;"}, {}},
        {"a save, then a checkpoint that empties the log", "sqlite3",
         {file, insert.arg("Shell truncated") + QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")}, "Shell truncated"},
        {"the rollback journal's mode asked for", "sqlite3", {file, "PRAGMA journal_mode=DELETE;"}, {}},
        {"VACUUM, then a checkpoint", "sqlite3", {file, "VACUUM; PRAGMA wal_checkpoint(TRUNCATE);"}, {}},
        {"a read-only shell", "sqlite3", {"-readonly", file, "SELECT count(*) FROM Area;"}, {}},
        {"an immutable reading", "sqlite3", {immutable, "SELECT count(*) FROM Area;"}, {}},
        {"a save in Python", "python3",
         {"-c", "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute(sys.argv[2]); c.commit()", file,
          insert.arg("Python")},
         "Python"},
    };
    SessionChild child;
    ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
    QStringList kept{"Ludhiana"};
    int n = 0;
    for (const Client& c : clients) {
        SCOPED_TRACE(c.what);
        const QString before = QStringLiteral("Before %1").arg(++n);
        ASSERT_EQ(child.run(QStringLiteral("save ") + before), QStringLiteral("saved"));
        kept << before;
        QByteArray said;
        const int code = runOutside(c.program, c.args, &said);
        if (!c.saves.isEmpty()) {
            EXPECT_EQ(code, 0) << said.toStdString();
            kept << c.saves;
        }
        const QString after = QStringLiteral("After %1").arg(n);
        EXPECT_EQ(child.run(QStringLiteral("save ") + after), QStringLiteral("saved"));
        kept << after;
    }
    {
        SCOPED_TRACE("a read transaction held open");
        HeldTransaction reader(file, "BEGIN");
        ASSERT_TRUE(reader.held());
        EXPECT_EQ(child.run(QStringLiteral("save Beside a reader")), QStringLiteral("saved"));
        kept << QStringLiteral("Beside a reader");
        EXPECT_TRUE(reader.end());
    }
    {
        SCOPED_TRACE("a write transaction held open, and the close meanwhile");
        HeldTransaction writer(file, "BEGIN IMMEDIATE", QStringLiteral("Held writer"));
        ASSERT_TRUE(writer.held());
        const QString said = child.run(QStringLiteral("save Beside a writer"));
        EXPECT_EQ(said, QStringLiteral("refused: Another program is writing to the company file; try again when it is "
                                       "done (database is locked)."));
        EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
        EXPECT_TRUE(writer.end());
        kept << QStringLiteral("Held writer");
    }
    EXPECT_EQ(child.told, QStringList());
    EXPECT_EQ(areasOf(file), kept);
    ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
    EXPECT_EQ(child.run(QStringLiteral("save Again")), QStringLiteral("saved"));
    EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
    EXPECT_EQ(areasOf(file), kept << QStringLiteral("Again"));
}

// A removal of the spent log cut short by a kill (its name moved aside, not
// yet removed) leaves nothing at the next opening: a log under such a name
// holding nothing the file lacks goes, as the spent log itself would; one
// holding saves the file lacks is set aside, and the user told.
TEST_F(CompanyLogs, WhatARemovalKilledMidwayLeftIsSweptAtTheNextOpening)
{
    const QString file = company(QStringLiteral("Swept.sdb"), QStringLiteral("Ludhiana"));
    const QString data = QFileInfo(file).absolutePath();
    {
        SessionChild child;
        ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
        ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
        ASSERT_EQ(child.run(QStringLiteral("die-in-removal")), QStringLiteral("armed"));
        EXPECT_EQ(child.run(QStringLiteral("close")), QString()); // killed in the middle of it
    }
    const QStringList left = CompanyFileLock::removalsLeftBeside(placeOf(file));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QFileInfo(left[0]).fileName().startsWith(QStringLiteral("Swept.sdb-wal.removing-")));
    // A log of a save the file lacks, under such a name as well.
    const QString lacking = QDir(data).filePath(QStringLiteral("Lacking.sdb"));
    ASSERT_TRUE(QFile::copy(file, lacking));
    rawScript(lacking, "INSERT INTO Area (ID, Name) VALUES (99, 'Not in the file')", QDir(data).filePath(QStringLiteral("Crashed.sdb")));
    const QString holding = file + QStringLiteral("-wal.removing-5eed");
    ASSERT_TRUE(QFile::rename(QDir(data).filePath(QStringLiteral("Crashed.sdb-wal")), holding));
    const QByteArray held = fileBytes(holding);
    ASSERT_GT(held.size(), 32);

    const int told = int(messages.texts().size());
    CompanyFileSession session;
    session.open(file);
    EXPECT_EQ(session.connection().texts(QStringLiteral("SELECT Name FROM Area ORDER BY ID")), (QStringList{"Ludhiana", "Patiala"}));
    session.close();
    EXPECT_EQ(CompanyFileLock::removalsLeftBeside(placeOf(file)), QStringList());
    const QStringList aside = QDir(data).entryList({QStringLiteral("Swept.sdb-wal.set-aside-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(QDir(data).filePath(aside[0])), held);
    ASSERT_EQ(messages.texts().size(), told + 1);
    EXPECT_TRUE(messages.texts().last().contains(aside[0])) << messages.texts().last().toStdString();
}

// A file copied over the open company file is found the moment the program
// that copied it closes it, before any save: the user is told at once, and
// the log is set aside then, whole, before anything else (a checkpoint of
// another program) can lay it over what was copied there.
TEST_F(CompanyLogs, AFileCopiedOverTheOpenCompanyFileIsFoundOnceTheCopyEnds)
{
    const QString file = company(QStringLiteral("Told.sdb"), QStringLiteral("Ludhiana"));
    const QString other = company(QStringLiteral("Another.sdb"), QStringLiteral("Bathinda"));
    SessionChild child;
    ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
    ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
    ASSERT_EQ(runOutside(QStringLiteral("cp"), {other, file}), 0);
    ASSERT_TRUE(child.awaitTold(0));
    const QString told = child.told[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("Another program wrote over the company file \"Told.sdb\" while it was open")))
        << told.toStdString();
    const QStringList aside =
        QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("Told.sdb-wal.set-aside-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    const QString kept = QDir(QFileInfo(file).absolutePath()).filePath(aside[0]);
    EXPECT_TRUE(fileBytes(kept).contains("Patiala"));
    // Another program's checkpoint lays the log over what was copied there:
    // its doing; the saves stay where the user was told, and none is taken.
    runOutside(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA wal_checkpoint;")});
    EXPECT_EQ(child.run(QStringLiteral("save Refused")), QStringLiteral("refused: ") + told);
    EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
    EXPECT_EQ(child.told.size(), 1);
    EXPECT_TRUE(fileBytes(kept).contains("Patiala"));
    EXPECT_FALSE(fileBytes(kept).contains("Refused"));
}

// A file copied over the open company file while the whole file's check the
// opening began reads it: whatever the check makes of what it read then, the
// next save is refused as written over by another program, and nothing goes
// into what was copied there.
TEST_F(CompanyLogs, AFileCopiedOverWhileItsCheckReadsItIsToldAsWrittenOver)
{
    const QString file = company(QStringLiteral("Checked.sdb"), QStringLiteral("Ludhiana"));
    // Another company's, its towns on pages of their own that the saves
    // here lay over: read with the log, the check finds pages no table uses.
    const QString other = company(QStringLiteral("Copied.sdb"), QStringLiteral("Bathinda"));
    rawScript(other, "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO Area (ID, Name) SELECT i, 'Town ' || i FROM n");
    const ChecksHeldAtStart held;
    CompanyFileSession session;
    session.open(file);
    Connection& c = session.connection();
    ASSERT_TRUE(waitUntil([] { return Connection::backgroundCheckHeldForTests(); }));
    addArea(c, QStringLiteral("Patiala"));
    ASSERT_EQ(runOutside(QStringLiteral("cp"), {other, file}), 0);
    Connection::holdBackgroundChecksForTests(false);
    ASSERT_TRUE(waitUntil([&] { return c.checkAnswer() != Connection::CheckAnswer::Running; }));
    try {
        addArea(c, QStringLiteral("Refused"));
        ADD_FAILURE() << "saved into a file another program wrote over";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Another program wrote over the company file \"Checked.sdb\"")))
            << e.text().toStdString();
    }
    session.close();
    EXPECT_EQ(fileBytes(file), fileBytes(other));
}

namespace {

// When the file's bytes last changed, as `touch -d` takes it back.
QString modifiedOf(const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return QStringLiteral("@%1.%2").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
}

// The two kinds of notices of a file's writes the open company may be given
// by the kernel: naming the process of each write, and not (a library loaded
// into the copy of the program refuses the first kind).
struct Notices {
    const char* what;
    bool namesWriter;
    QProcessEnvironment env;
};
std::vector<Notices> noticesOfWrites()
{
    QProcessEnvironment unnamed = QProcessEnvironment::systemEnvironment();
    unnamed.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KORVANA_FANOTIFY_REFUSED));
    return {{"notices naming each writer", true, QProcessEnvironment::systemEnvironment()},
            {"notices naming no writer", false, unnamed}};
}

// The saves of the open company that another program's write must stop:
// the first refused in words saying so; none acknowledged.
void expectRefusedAsWrittenOver(SessionChild& child, const QString& name)
{
    const QString said = child.run(QStringLiteral("save Refused"));
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("refused: Another program wrote over the company file \"%1\" while it was open").arg(name)))
        << said.toStdString();
    EXPECT_NE(child.run(QStringLiteral("save Refused again")), QStringLiteral("saved"));
    for (const QString& told : child.told)
        EXPECT_TRUE(told.startsWith(QStringLiteral("Another program wrote over"))) << told.toStdString();
}

} // namespace

// Another program's write is known from the write itself, not from the
// file's size and times: another company's file of the same size copied
// over the open one, its time put back to what it was (as a file system of
// whole seconds keeps it within the second of the last save), is found
// before the next save; so is one made from the same books, whose first page
// and save mark are the very ones the open file holds.
TEST_F(CompanyLogs, AFileCopiedOverWithItsSizeAndTimeAsBeforeIsFound)
{
    const QString data = QFileInfo(target).absolutePath();
    int run = 0;
    for (const Notices& notices : noticesOfWrites()) {
        for (int each = 1; each <= 6; ++each) {
            SCOPED_TRACE(notices.what);
            const bool sameFirstPage = each == 6;
            SCOPED_TRACE(sameFirstPage ? "a file of the same books, the same first page and mark"
                                       : "another company's file of the same size");
            ++run;
            const QString name = QStringLiteral("Timed%1.sdb").arg(run);
            const QString file = company(name, QStringLiteral("Ludhiana"));
            const QString copy = QDir(data).filePath(QStringLiteral("Copied%1.sdb").arg(run));
            if (sameFirstPage) {
                ASSERT_TRUE(QFile::copy(file, copy));
                rawScript(copy, "UPDATE Area SET Name = 'Bathinda' WHERE Name = 'Ludhiana'");
                ASSERT_EQ(fileBytes(copy).left(4096), fileBytes(file).left(4096));
            } else {
                ASSERT_TRUE(QFile::copy(company(QStringLiteral("Other%1.sdb").arg(run), QStringLiteral("Bathinda")), copy));
            }
            ASSERT_EQ(QFileInfo(copy).size(), QFileInfo(file).size());
            ASSERT_NE(fileBytes(copy), fileBytes(file));

            SessionChild child(notices.env);
            ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
            ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
            const QString modified = modifiedOf(file);
            ASSERT_EQ(runOutside(QStringLiteral("cp"), {copy, file}), 0);
            ASSERT_EQ(runOutside(QStringLiteral("touch"), {QStringLiteral("-d"), modified, file}), 0);
            ASSERT_EQ(modifiedOf(file), modified);
            expectRefusedAsWrittenOver(child, name);
            EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
            EXPECT_EQ(fileBytes(file), fileBytes(copy)); // nothing went into it
        }
    }
}

// An older copy of the same books (its first page and save mark known here)
// copied over the open file at the very moment the engine works on it: as a
// save begins the log (the first save after the opening) or begins it afresh
// (after this program emptied it, and after another program moved it in
// whole, so that the save starts it over), and
// as the first page of a move of the log into the file is written (one
// asked for, and one the engine makes as a large save grows the log). The
// save under way may be acknowledged; none after it is. (Where the notices
// name no writer, a copy landing inside a move is judged by what the pages
// hold afterwards: one that leaves each page as the move would have is no
// harm, and is not looked for here.)
TEST_F(CompanyLogs, AFileCopiedOverWhileTheEngineWorksOnItIsFound)
{
    const QString data = QFileInfo(target).absolutePath();
    enum class Moment { BegunAtTheFirstSave, AfreshAfterEmptied, AfreshAfterMovedOutside, FirstPageOfAMove, FirstPageAsTheLogGrows };
    const std::pair<Moment, const char*> moments[] = {
        {Moment::BegunAtTheFirstSave, "the log begun by the first save after the opening"},
        {Moment::AfreshAfterEmptied, "the log begun afresh after it was emptied"},
        {Moment::AfreshAfterMovedOutside, "the log begun afresh after another program moved it in"},
        {Moment::FirstPageOfAMove, "the first page of a move of the log"},
        {Moment::FirstPageAsTheLogGrows, "the first page of a move as the log grows"},
    };
    int n = 0;
    for (const Notices& notices : noticesOfWrites()) {
        for (int round = 0; round < (notices.namesWriter ? 3 : 1); ++round)
            for (const auto& [moment, what] : moments) {
                SCOPED_TRACE(notices.what);
                SCOPED_TRACE(what);
                if (!notices.namesWriter && (moment == Moment::FirstPageOfAMove || moment == Moment::FirstPageAsTheLogGrows))
                    continue;
                const QString name = QStringLiteral("Worked%1.sdb").arg(++n);
                const QString file = company(name, QStringLiteral("Ludhiana"));
                const QString other = QDir(data).filePath(QStringLiteral("Older%1.sdb").arg(n));
                ASSERT_TRUE(QFile::copy(file, other));
                rawScript(other, "UPDATE Area SET Name = 'Bathinda' WHERE Name = 'Ludhiana'");
                SessionChild child(notices.env);
                ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
                if (moment != Moment::BegunAtTheFirstSave) {
                    ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
                    // The file's check has answered: the log may be moved in.
                    ASSERT_EQ(child.run(QStringLiteral("checkpoint")), QStringLiteral("moved"));
                    ASSERT_EQ(child.run(QStringLiteral("save Sangrur")), QStringLiteral("saved"));
                }
                switch (moment) {
                case Moment::BegunAtTheFirstSave:
                    ASSERT_EQ(child.run(QStringLiteral("copy-at log-begins ") + other), QStringLiteral("armed"));
                    EXPECT_EQ(child.run(QStringLiteral("save Under way")), QStringLiteral("saved"));
                    break;
                case Moment::AfreshAfterEmptied:
                    ASSERT_EQ(child.run(QStringLiteral("checkpoint")), QStringLiteral("moved"));
                    ASSERT_EQ(child.run(QStringLiteral("copy-at log-begins ") + other), QStringLiteral("armed"));
                    EXPECT_EQ(child.run(QStringLiteral("save Under way")), QStringLiteral("saved"));
                    break;
                case Moment::AfreshAfterMovedOutside:
                    ASSERT_TRUE(checkpointOutside(file, QStringLiteral("PASSIVE")));
                    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 32);
                    ASSERT_EQ(child.run(QStringLiteral("copy-at log-begins ") + other), QStringLiteral("armed"));
                    EXPECT_EQ(child.run(QStringLiteral("save Under way")), QStringLiteral("saved"));
                    break;
                case Moment::FirstPageOfAMove:
                    ASSERT_EQ(child.run(QStringLiteral("copy-at first-page-in ") + other), QStringLiteral("armed"));
                    child.run(QStringLiteral("checkpoint"));
                    break;
                case Moment::FirstPageAsTheLogGrows:
                    ASSERT_EQ(child.run(QStringLiteral("copy-at first-page-in ") + other), QStringLiteral("armed"));
                    EXPECT_EQ(child.run(QStringLiteral("bulk Under way 1500")), QStringLiteral("saved"));
                    break;
                }
                // Copied there, and nothing laid over it since.
                if (moment != Moment::FirstPageOfAMove && moment != Moment::FirstPageAsTheLogGrows)
                    EXPECT_EQ(fileBytes(file), fileBytes(other));
                expectRefusedAsWrittenOver(child, name);
                EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
            }
    }
}

namespace {

// The size of the pages of the database `file`, and the page at the root of
// each of `tables` (1 for the first page).
std::vector<qint64> pagesOf(const QString& file, const QStringList& tables)
{
    Connection c(QStringLiteral("pages"));
    c.open(file, Connection::Mode::ReadOnly);
    std::vector<qint64> pages{c.scalar(QStringLiteral("PRAGMA page_size")).toLongLong()};
    for (const QString& table : tables)
        pages.push_back(c.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}).toLongLong());
    return pages;
}

} // namespace

// Bytes written into the open file past the engine (4 KB of zeros put over
// a page by dd, the file's length kept), be it a page the log holds no image
// of or one it holds: the next save is refused.
TEST_F(CompanyLogs, BytesWrittenIntoAPageOfTheOpenFileAreFound)
{
    const QString file = company(QStringLiteral("Zeroed.sdb"), QStringLiteral("Ludhiana"));
    const std::vector<qint64> found = pagesOf(file, {QStringLiteral("Voucher"), QStringLiteral("Area")});
    const qint64 pageSize = found[0], voucherPage = found[1], areaPage = found[2];
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(voucherPage, 1);
    ASSERT_GT(areaPage, 1);
    const QString data = QFileInfo(file).absolutePath();
    const std::pair<qint64, const char*> pages[] = {{voucherPage, "a page of Voucher, of which the log holds no image"},
                                                    {areaPage, "a page of Area, whose image the log holds"}};
    int n = 0;
    for (const Notices& notices : noticesOfWrites()) {
        for (const auto& [page, what] : pages) {
            SCOPED_TRACE(notices.what);
            SCOPED_TRACE(what);
            const QString name = QStringLiteral("Zeroed%1.sdb").arg(++n);
            const QString each = QDir(data).filePath(name);
            ASSERT_TRUE(QFile::copy(file, each));
            SessionChild child(notices.env);
            ASSERT_EQ(child.run(QStringLiteral("open ") + each), QStringLiteral("opened"));
            ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
            const qint64 size = QFileInfo(each).size();
            ASSERT_EQ(runOutside(QStringLiteral("dd"),
                                 {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + each, QStringLiteral("bs=%1").arg(pageSize),
                                  QStringLiteral("seek=%1").arg(page - 1), QStringLiteral("count=1"), QStringLiteral("conv=notrunc")}),
                      0);
            ASSERT_EQ(QFileInfo(each).size(), size);
            expectRefusedAsWrittenOver(child, name);
            EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
        }
    }
}

// Bytes written into a page of the open file while another program moves
// the log into it through the engine (the notices of the writes cannot tell
// the two apart): the next save is refused, the pages showing a change the
// log does not hold. The same move alone refuses nothing.
TEST_F(CompanyLogs, BytesWrittenWhileAnotherProgramMovesTheLogInAreFound)
{
    const QString made = company(QStringLiteral("Moved.sdb"), QStringLiteral("Ludhiana"));
    const std::vector<qint64> found = pagesOf(made, {QStringLiteral("Voucher")});
    const qint64 pageSize = found[0], voucherPage = found[1];
    ASSERT_GT(voucherPage, 1);
    // Another program's move of the log into the file (the sqlite3 module of
    // Python), with bytes written into a page meanwhile or not: the move's
    // lock taken first, so that the open company sees a move under way
    // from before the write until the move has ended.
    const QString move = QStringLiteral(
        "import fcntl, os, sqlite3, sys\n"
        "db, page, size, zeros = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == 'zeros'\n"
        "shm = os.open(db + '-shm', os.O_RDWR)\n"
        "fcntl.lockf(shm, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 121)\n"
        "if zeros:\n"
        "    f = os.open(db, os.O_RDWR)\n"
        "    os.pwrite(f, bytes(size), (page - 1) * size)\n"
        "    os.close(f)\n"
        "busy, frames, moved = sqlite3.connect(db, isolation_level=None).execute('PRAGMA wal_checkpoint(PASSIVE)').fetchone()\n"
        "sys.exit(0 if busy == 0 and frames == moved and moved > 0 else 1)\n");
    const QString data = QFileInfo(made).absolutePath();
    int n = 0;
    for (const Notices& notices : noticesOfWrites()) {
        for (const bool zeros : {false, true}) {
            SCOPED_TRACE(notices.what);
            SCOPED_TRACE(zeros ? "zeros written into a page meanwhile" : "the move alone");
            const QString name = QStringLiteral("Moved%1.sdb").arg(++n);
            const QString file = QDir(data).filePath(name);
            ASSERT_TRUE(QFile::copy(made, file));
            SessionChild child(notices.env);
            ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
            ASSERT_EQ(child.run(QStringLiteral("save Patiala")), QStringLiteral("saved"));
            QByteArray said;
            ASSERT_EQ(runOutside(QStringLiteral("python3"),
                                 {QStringLiteral("-c"), move, file, QString::number(voucherPage), QString::number(pageSize),
                                  zeros ? QStringLiteral("zeros") : QStringLiteral("none")},
                                 &said),
                      0)
                << said.toStdString();
            if (zeros) {
                expectRefusedAsWrittenOver(child, name);
            } else {
                EXPECT_EQ(child.run(QStringLiteral("save Sangrur")), QStringLiteral("saved"));
                EXPECT_EQ(child.told, QStringList());
            }
            EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
            if (!zeros)
                EXPECT_EQ(areasOf(file), (QStringList{"Ludhiana", "Patiala", "Sangrur"}));
        }
    }
}

// What other programs do to the open file without writing into it (its
// times, its permissions, an extended attribute, a second name made and
// removed, copies and backups made from it), and other programs reading
// and writing it through the engine: nothing is refused, no save is lost.
TEST_F(CompanyLogs, WhatOtherProgramsDoBesideTheOpenFileRefusesNoSave)
{
    int n = 0;
    for (const Notices& notices : noticesOfWrites()) {
        SCOPED_TRACE(notices.what);
        const QString file = company(QStringLiteral("Left%1.sdb").arg(++n), QStringLiteral("Ludhiana"));
        const QString data = QFileInfo(file).absolutePath();
        const QString out = QDir(data).filePath(QStringLiteral("out%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(out));
        const QString link = QDir(data).filePath(QStringLiteral("Link.sdb"));
        const QString insert = QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT max(ID) + 1 FROM Area), '%1');");
        struct Act {
            const char* what;
            QString program;
            QStringList args;
            QString saves; // the town it saves through the engine, if any
        };
        std::vector<Act> acts = {
            {"touch", "touch", {file}, {}},
            {"touch with a time put back", "touch", {"-d", "@1000000000", file}, {}},
            {"chmod 600", "chmod", {"600", file}, {}},
            {"chmod 644", "chmod", {"644", file}, {}},
            {"an extended attribute set", "python3",
             {"-c", "import os, sys\ntry: os.setxattr(sys.argv[1], 'user.korvana', b'1')\nexcept OSError: pass", file}, {}},
            {"a hard link made", "ln", {file, link}, {}},
            {"the hard link removed", "rm", {link}, {}},
            {"cp -p out of it", "cp", {"-p", file, QDir(out).filePath("cp.sdb")}, {}},
            {"a backup by the sqlite3 shell", "sqlite3", {file, ".backup '" + QDir(out).filePath("backup.sdb") + "'"}, {}},
            {"a read in the sqlite3 shell", "sqlite3", {file, "SELECT count(*) FROM Area;"}, {}},
            {"a save in the sqlite3 shell", "sqlite3", {file, insert.arg("Shell")}, "Shell"},
            {"a save and a checkpoint in the sqlite3 shell", "sqlite3",
             {file, insert.arg("Shell moved") + QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")}, "Shell moved"},
        };
        if (!QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty())
            acts.push_back({"rsync -a out of it", "rsync", {"-a", file, QDir(out).filePath("rsync.sdb")}, {}});
        SessionChild child(notices.env);
        ASSERT_EQ(child.run(QStringLiteral("open ") + file), QStringLiteral("opened"));
        QStringList kept{"Ludhiana"};
        int n = 0;
        for (const Act& act : acts) {
            SCOPED_TRACE(act.what);
            const QString before = QStringLiteral("Before %1").arg(++n);
            ASSERT_EQ(child.run(QStringLiteral("save ") + before), QStringLiteral("saved"));
            kept << before;
            QByteArray said;
            EXPECT_EQ(runOutside(act.program, act.args, &said), 0) << said.toStdString();
            if (!act.saves.isEmpty())
                kept << act.saves;
            // The notices of the act reach the copy before this save does.
            const QString after = QStringLiteral("After %1").arg(n);
            EXPECT_EQ(child.run(QStringLiteral("save ") + after), QStringLiteral("saved"));
            kept << after;
        }
        EXPECT_EQ(child.run(QStringLiteral("close")), QStringLiteral("closed"));
        EXPECT_EQ(child.told, QStringList());
        EXPECT_EQ(areasOf(file), kept);
    }
}
