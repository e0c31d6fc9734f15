// A company file held by a running copy of the program, as users and file
// managers treat it meanwhile: read again through the company list and Modify
// Company, opened and closed by another SQLite program, renamed, moved to
// another folder or disk, deleted, replaced by a copy put over it, and the
// copy killed at any moment of it, even at any single write while its saves
// move. Every confirmed save is in a whole file afterwards.
#include "crash_writer_client.h"
#include "posting_fixture.h"

#include "core/companyfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Opens the file at `path` with SQLite alone, reads it and closes it, as any
// other program (a database browser, a script) does.
void readAsAnotherProgram(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, R"(SELECT count(*) FROM "Transaction")", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

class HeldFiles : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        party = ledger(QStringLiteral("Party"));
        rice = item(QStringLiteral("Rice"));
        DataEnv().closeCompany();
        data = QFileInfo(companyPath).absolutePath();
        pristine = folder->path() + QStringLiteral("/pristine.sdb");
        ASSERT_TRUE(QFile::copy(companyPath, pristine));
    }

    // The company as the masters left it, nothing beside it, and a copy of
    // the program holding it with `saves` confirmed saves made.
    std::unique_ptr<Writer> holdingWriter(int saves)
    {
        for (const QString& f : QDir(data).entryList(QDir::Files | QDir::Hidden))
            if (!f.startsWith(QStringLiteral("comp.")))
                QFile::remove(data + u'/' + f);
        QDir(data + QStringLiteral("/Sub")).removeRecursively();
        EXPECT_TRUE(QFile::copy(pristine, companyPath));
        auto w = std::make_unique<Writer>(
            QStringList{companyPath, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
        EXPECT_GE(w->waitFor("open"), 1) << w->p.readAllStandardError().constData();
        w->p.write(QByteArray::number(saves) + '\n');
        EXPECT_EQ(w->waitFor("saved " + QByteArray::number(saves)), saves);
        return w;
    }

    // Opens the books at `path` and checks them whole (wholeCrashSales), the
    // kept totals equal to the lines; the sales there.
    qint64 wholeBooksAt(const QString& path)
    {
        SCOPED_TRACE(path.toStdString());
        DataEnv().openCompany(path);
        const qint64 sales = wholeCrashSales();
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT * FROM LedgerDayTotal ORDER BY Ledger_ID, Date1")),
                  rowsOf(db(), QStringLiteral(R"(SELECT LD.Ledger_ID, ifnull(T.Date1, '9999-12-31') AS D, sum(ifnull(LD.Debit, 0)),
                                                 sum(ifnull(LD.Credit, 0)), count(*)
                                                 FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                                 GROUP BY LD.Ledger_ID, D ORDER BY LD.Ledger_ID, D)")));
        DataEnv().closeCompany();
        return sales;
    }

    int party = 0, rice = 0;
    QString data, pristine;
};

// Modify Company and the company list read the held company again after
// saves: the engine keeps its lock on the file throughout, so another program
// opening and closing the file neither moves its log in nor deletes it under
// the copy; that copy's later saves, then killed, are all in the file.
TEST_F(HeldFiles, ReadingTheHeldCompanyAgainKeepsTheEnginesLock)
{
    auto w = holdingWriter(10);
    const qint64 pid = w->p.processId();
    ASSERT_TRUE(holdsPosixLock(pid, companyPath));
    for (const char* read : {"details", "list", "details"}) {
        w->p.write(QByteArray(read) + '\n');
        ASSERT_GE(w->waitFor(read == QByteArray("list") ? "listed" : "details"), 0);
        EXPECT_TRUE(holdsPosixLock(pid, companyPath)) << "after " << read;
    }
    readAsAnotherProgram(companyPath);
    EXPECT_TRUE(holdsPosixLock(pid, companyPath));
    EXPECT_GT(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);
    w->p.write("10\n");
    ASSERT_EQ(w->waitFor("saved 20"), 20);
    readAsAnotherProgram(companyPath);
    EXPECT_TRUE(holdsPosixLock(pid, companyPath));
    EXPECT_TRUE(w->kill());
    EXPECT_EQ(wholeBooksAt(companyPath), 20);
}

// A held file that leaves its name, each way a user or a file manager makes
// it, then the company closed as the user closes it, or the copy killed at
// once, or killed once it has told the user where the books are: every
// confirmed save is in one whole file, the one the user is told of.
TEST_F(HeldFiles, AHeldFileThatLeavesItsNameKeepsEveryConfirmedSave)
{
    const QString otherDisk = folderOnAnotherDisk(companyPath);
    QTemporaryDir pen(otherDisk + QStringLiteral("/korvana-pen-XXXXXX"));
    const QString renamed = data + QStringLiteral("/Renamed.sdb"), moved = data + QStringLiteral("/Sub/Test.sdb");
    const QString onPen = pen.path() + QStringLiteral("/Test.sdb");
    struct Way {
        const char* what;
        std::function<void()> act;
        // Where the books are, once the copy closed or was told; `told`: what it said.
        std::function<QString(const QByteArray& told)> books;
    };
    const auto again = [&](const QByteArray&) {
        const QStringList found = QDir(data).entryList({QStringLiteral("Test-saved-*.sdb")});
        return found.size() == 1 ? data + u'/' + found.front() : QString();
    };
    const std::vector<Way> ways{
        {"renamed", [&] { ASSERT_EQ(std::rename(QFile::encodeName(companyPath), QFile::encodeName(renamed)), 0); },
         [&](const QByteArray&) { return renamed; }},
        {"moved to another folder",
         [&] {
             ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("Sub")));
             ASSERT_EQ(std::rename(QFile::encodeName(companyPath), QFile::encodeName(moved)), 0);
         },
         [&](const QByteArray&) { return moved; }},
        {"moved to another disk",
         [&] {
             QFile::remove(onPen);
             QProcess mv;
             mv.start(QStringLiteral("mv"), {companyPath, onPen});
             ASSERT_TRUE(mv.waitForFinished(10000));
             ASSERT_EQ(mv.exitCode(), 0) << mv.readAllStandardError().constData();
         },
         [&](const QByteArray&) { return companyPath; }},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(companyPath)); }, [&](const QByteArray&) { return companyPath; }},
        {"replaced by a copy of it put over it",
         [&] {
             const QString copy = data + QStringLiteral("/Test copy.sdb");
             ASSERT_TRUE(QFile::copy(companyPath, copy));
             ASSERT_EQ(std::rename(QFile::encodeName(copy), QFile::encodeName(companyPath)), 0);
         },
         again},
    };
    enum class End { Closed, KilledOnceTold, KilledAtOnce };
    int tried = 0;
    for (const Way& way : ways) {
        if (QString(way.what).contains(u"disk") && otherDisk.isEmpty()) {
            std::printf("no other file system to move a file to: \"%s\" not tried\n", way.what);
            continue;
        }
        for (End end : {End::Closed, End::KilledOnceTold, End::KilledAtOnce}) {
            // A file deleted outright lives on only in the open copy until
            // the books are written again: killed before that, nothing of
            // it is left to keep.
            if (end == End::KilledAtOnce && QString(way.what) == u"deleted")
                continue;
            SCOPED_TRACE(std::string(way.what) + (end == End::Closed ? ", then closed"
                                                  : end == End::KilledOnceTold ? ", then killed once told"
                                                                               : ", then killed at once"));
            auto w = holdingWriter(20);
            way.act();
            if (end == End::KilledAtOnce) {
                EXPECT_TRUE(w->kill());
            } else {
                EXPECT_GE(w->waitFor("told"), 0) << "nothing was told";
                if (end == End::Closed) {
                    w->p.write("close\n");
                    EXPECT_GE(w->waitFor("closed"), 0) << w->p.readAllStandardError().constData();
                }
                EXPECT_TRUE(w->kill());
            }
            EXPECT_EQ(w->confirmed, 20);
            QString books = way.books(w->told);
            if (end == End::KilledAtOnce && (books.isEmpty() || !QFileInfo::exists(books))) {
                // Killed before the books were written again: the saves are in
                // the log beside the former name, which the file put back there
                // (a copy from the other disk, or the copy put over it) reads in.
                if (QString(way.what).contains(u"disk"))
                    ASSERT_TRUE(QFile::rename(onPen, companyPath));
                books = companyPath;
            }
            ASSERT_FALSE(books.isEmpty()) << w->told.constData();
            if (end != End::KilledAtOnce)
                EXPECT_TRUE(w->told.contains(QFile::encodeName(QFileInfo(books).fileName()))) << w->told.constData();
            EXPECT_EQ(wholeBooksAt(books), 20);
            ++tried;
        }
    }
    EXPECT_GE(tried, 11);
}

// A kill at each single write to the file while a renamed file gets its
// saves (k = 1, 2, ... until the work ends without one):
// - renamed while held: the saves move into it;
// - renamed at the very first write of the close's move of the log into the
//   file, or of the move the engine makes as the log grows past a thousand
//   pages: the move goes on into the renamed file, torn by the kill; the log
//   beside the former name repairs it, and is read in at its opening.
// The file opens afterwards with every confirmed save (and the one whose
// commit began the move, not yet confirmed), whole, its kept totals equal to
// its lines, and no damage told.
TEST_F(HeldFiles, AKillAtAnyWriteOfTheSavesMoveLeavesAWholeFile)
{
    const QString renamed = data + QStringLiteral("/Renamed.sdb");
    // The copy renames its file at its next write to it, then is told `then`.
    const auto renamedAtFirstWrite = [&](const QByteArray& then) {
        return [&, then](Writer& w) {
            w.p.write("renameat 1 " + QFile::encodeName(renamed) + '\n');
            ASSERT_EQ(w.waitFor("armed"), 1);
            w.p.write(then);
        };
    };
    struct Moment {
        const char* what;
        std::function<void(Writer&)> start; // once the kill is armed
        QByteArray ended;                   // what the copy says when the work ended without a kill
        int unconfirmed = 0;                // saves in the file the copy may not have confirmed
    } moments[] = {
        {"renamed while held",
         [&](Writer&) { ASSERT_EQ(std::rename(QFile::encodeName(companyPath), QFile::encodeName(renamed)), 0); },
         "told"},
        {"renamed at the first write of the close's move", renamedAtFirstWrite("close\n"), "closed"},
        // Past a thousand pages of log; the saves after the move are refused,
        // and the close puts them into the renamed file.
        {"renamed at the first write of the move as the log grows", renamedAtFirstWrite("40\nclose\n"), "closed", 1},
    };
    for (const Moment& m : moments) {
        int kills = 0;
        for (int k = 1; k < 500; ++k) {
            SCOPED_TRACE(std::string(m.what) + ", killed at write " + std::to_string(k));
            auto w = holdingWriter(20);
            w->p.write(QByteArray("killat ") + QByteArray::number(k) + '\n');
            ASSERT_EQ(w->waitFor("armed"), k);
            m.start(*w);
            // Killed by the armed write, or the work ended.
            const bool ended = w->waitFor(m.ended) >= 0;
            if (!ended) {
                EXPECT_EQ(w->p.state(), QProcess::NotRunning);
            }
            w->kill();
            ASSERT_FALSE(QFileInfo::exists(companyPath));
            const int told = int(messages->texts().size());
            const qint64 sales = wholeBooksAt(renamed);
            EXPECT_GE(w->confirmed, 20);
            EXPECT_GE(sales, w->confirmed);
            EXPECT_LE(sales, w->confirmed + m.unconfirmed);
            for (const QString& text : messages->texts().mid(told))
                EXPECT_FALSE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
            if (ended)
                break;
            ++kills;
        }
        std::printf("%s: kills while the saves moved: %d\n", m.what, kills);
        EXPECT_GE(kills, 3) << m.what;
    }
}

// A kill 0 to 50 ms after the held file is renamed, whatever the copy was
// doing then (noticing it, copying its log beside it, moving the saves in):
// the renamed file opens with every confirmed save.
TEST_F(HeldFiles, AKillJustAfterARenameLosesNoSave)
{
    const QString renamed = data + QStringLiteral("/Renamed.sdb");
    for (int ms : {0, 1, 2, 3, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50}) {
        SCOPED_TRACE(ms);
        auto w = holdingWriter(20);
        ASSERT_EQ(std::rename(QFile::encodeName(companyPath), QFile::encodeName(renamed)), 0);
        QThread::msleep(ulong(ms));
        w->kill();
        EXPECT_EQ(w->confirmed, 20);
        EXPECT_EQ(wholeBooksAt(renamed), 20);
        // Nothing of those saves is left beside the former name to be read
        // into a file made there later.
        EXPECT_LE(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);
    }
}

// Another copy of the company with a crash's log of its own, renamed over the
// held file together with that log (as a copy brought back from a pen drive
// is): the holder writes its complete books again under a name of their own;
// closed as the user closes it, or killed once it has told so, it leaves the
// other copy's log where it lies. Each copy then opens with every save
// confirmed on it.
TEST_F(HeldFiles, ACopyPutOverTheHeldFileWithItsOwnLogKeepsThatLog)
{
    const QString other = data + QStringLiteral("/Other.sdb");
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "then closed" : "then killed once told");
        auto w = holdingWriter(20);
        // The other copy: the same company, ten saves left in its log by a crash.
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(pristine, other));
        {
            Writer copy({other, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
            ASSERT_GE(copy.waitFor("open"), 1) << copy.p.readAllStandardError().constData();
            copy.p.write("10\n");
            ASSERT_EQ(copy.waitFor("saved 10"), 10);
            EXPECT_TRUE(copy.kill());
        }
        ASSERT_GT(QFileInfo(other + QStringLiteral("-wal")).size(), 32);
        QFile::remove(other + QStringLiteral("-shm"));
        ASSERT_EQ(std::rename(QFile::encodeName(other + QStringLiteral("-wal")), QFile::encodeName(companyPath + QStringLiteral("-wal"))), 0);
        ASSERT_EQ(std::rename(QFile::encodeName(other), QFile::encodeName(companyPath)), 0);
        const QByteArray otherLog = fileBytes(companyPath + QStringLiteral("-wal"));
        ASSERT_GE(w->waitFor("told"), 0) << "nothing was told";
        if (closed) {
            w->p.write("close\n");
            ASSERT_GE(w->waitFor("closed"), 0) << w->p.readAllStandardError().constData();
        }
        EXPECT_TRUE(w->kill());
        EXPECT_EQ(w->confirmed, 20);
        EXPECT_EQ(fileBytes(companyPath + QStringLiteral("-wal")), otherLog);
        const QStringList again = QDir(data).entryList({QStringLiteral("Test-saved-*.sdb")});
        ASSERT_EQ(again.size(), 1) << w->told.constData();
        EXPECT_TRUE(w->told.contains(again.front().toUtf8())) << w->told.constData();
        EXPECT_EQ(wholeBooksAt(data + u'/' + again.front()), 20);
        EXPECT_EQ(wholeBooksAt(companyPath), 10);
    }
}

// The held file moved to another disk (copied there, then deleted, as such a
// move is made) and the copy killed while it writes the books again beside
// the former name: Restore Existing Company of the moved copy reads in the
// saves its log beside that name holds, as putting the file back by hand does.
TEST_F(HeldFiles, RestoringACopyMovedAwayWhileHeldReadsInItsSavesLeftBehind)
{
    QTemporaryDir pen(folder->path() + QStringLiteral("/pen-XXXXXX"));
    const QString onPen = pen.path() + QStringLiteral("/Test.sdb");
    for (int k : {1, 4}) {
        SCOPED_TRACE(k);
        auto w = holdingWriter(20);
        w->p.write(QByteArray("killat ") + QByteArray::number(k) + '\n');
        ASSERT_EQ(w->waitFor("armed"), k);
        QFile::remove(onPen);
        ASSERT_TRUE(QFile::copy(companyPath, onPen));
        ASSERT_TRUE(QFile::remove(companyPath));
        ASSERT_LT(w->waitFor("told"), 0) << "the books were written again before the kill";
        w->kill();
        EXPECT_EQ(w->confirmed, 20);
        ASSERT_FALSE(QFileInfo::exists(companyPath));
        RestoreCompanyFile(onPen, QFileInfo(companyPath).fileName());
        EXPECT_EQ(wholeBooksAt(companyPath), 20);
        EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.set-aside-*")}, QDir::Files), QStringList());
    }
}
