/*
 * Builds, reads and breaks company files for the tests. Some helpers create or fill a file; others
 * turn its schema or contents into a list in a fixed order, so that two states compare with a
 * plain equality. The crash helpers fork a child that leaves through _exit, and the parent waits
 * for it before it looks at the outcome. A failed ASSERT returns from the helper alone, so the
 * calling test goes on unless it checks for that.
 */
#include "core_fixture.h"

#include "platform/db/saveguard.h"

#include "core/derivedtables.h"
#include "core/startup.h"
#include "platform/db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvana::testing {

// Registered as the main window while it lives. The destructor sets null and not an earlier
// window, so the lifetimes of two of these must not overlap.
RecordingMainWindow::RecordingMainWindow() { SetMainWindow(this); }
RecordingMainWindow::~RecordingMainWindow() { SetMainWindow(nullptr); }

ProgramEndRecorder::ProgramEndRecorder()
{
    SetProgramEnderForTests([this](int code) { codes << code; });
}
ProgramEndRecorder::~ProgramEndRecorder() { SetProgramEnderForTests(nullptr); }

void runScript(const QString& path, const QString& sql)
{
    Connection c(QStringLiteral("test-script"));
    c.open(path);
    c.executeScript(sql);
}

QString makeOldestCompany(const TempAppFolder& folder, const QString& fileName)
{
    const QString path = folder.newCompanyFile(fileName);
    QFile f(QStringLiteral(KORVANA_CORE_FIXTURES) + QStringLiteral("/oldest_company.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the oldest-company script is missing");
    runScript(path, QString::fromUtf8(f.readAll()));
    return path;
}

// Expects a file whose tables already exist. Half of lines goes to Production and half to
// Consumption, over a quarter as many documents: 1000 gives 500 rows each and 250 documents. The
// recursion yields its first row whatever the limit, so even 0 leaves one row per table.
void makeOlderCompany(const QString& path, int lines, bool writeAheadLog)
{
    Connection c(QStringLiteral("test-older"));
    c.open(path);
    // Dropped from the end of the list, so that a later object goes before an earlier one it may
    // use. Indexes are passed over because SQLite drops them with their table.
    const auto& objects = DerivedObjects();
    for (auto o = objects.rbegin(); o != objects.rend(); ++o)
        if (o->family == DerivedFamily::ItemTotals && o->type != QLatin1String("index"))
            c.execute(QStringLiteral(R"(DROP %1 IF EXISTS "%2")").arg(o->type.toUpper(), o->name));
    // At least one, because the line inserts take a remainder by it, and in SQLite a remainder by
    // zero is null.
    const int documents = std::max(1, lines / 4);
    c.execute(QStringLiteral(R"(
        WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?)
        INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID)
            SELECT 100 + k, CASE k % 4 WHEN 0 THEN 1 WHEN 1 THEN 5 WHEN 2 THEN 6 ELSE 7 END,
                   date('2026-04-01', '+' || (k % 360) || ' days'), 1
            FROM n)"),
              {documents});
    // A blank follows each remainder sign, or arg() would take the sign and its number for a place
    // marker. T_ID falls on a document made above: 101 plus a remainder below their count. In row
    // 13 Quantity is 0 but PQuantity is 5, and Amount is 5 * 113 * 10000, so Amount follows
    // PQuantity.
    for (const char* table : {"Production", "Consumption"})
        c.execute(QStringLiteral(R"(
            WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?)
            INSERT INTO "%1" (Item_No, T_ID, Quantity, PQuantity, Rate, PRate, Amount)
                SELECT 1 + k % 37, 101 + (k * 7) % ?, CASE WHEN k % 13 = 0 THEN 0 ELSE 1 + k % 9 END, 1 + k % 9,
                       (100 + k % 50) * 10000, CASE WHEN k % 11 = 0 THEN NULL ELSE (100 + k % 50) * 10000 END,
                       (1 + k % 9) * (100 + k % 50) * 10000
                FROM n)")
                      .arg(QLatin1String(table)),
                  {lines / 2, documents});
    // Created without IF NOT EXISTS, so no table of the same name may be left after the drops
    // above. The 999 is not worked out from the inserted lines.
    c.executeScript(QStringLiteral(R"(
        CREATE TABLE "ItemDayTotal" (Item_No INTEGER NOT NULL, Date1 DATE NOT NULL, InQty REAL, OutQty REAL,
                                     PRIMARY KEY (Item_No, Date1));
        INSERT INTO "ItemDayTotal" VALUES (1, '2026-04-01', 999, 0);
        CREATE TABLE "ItemMonthTotal" (Item_No INTEGER NOT NULL, Date1 DATE NOT NULL, InQty REAL, OutQty REAL,
                                       PRIMARY KEY (Item_No, Date1));
        INSERT INTO "ItemMonthTotal" VALUES (1, '2026-04-01', 999, 0);
    )"));
    c.scalar(writeAheadLog ? QStringLiteral("PRAGMA journal_mode=WAL") : QStringLiteral("PRAGMA journal_mode=DELETE"));
}

QStringList rowsOf(const QString& path, const QString& sql)
{
    Connection c(QStringLiteral("test-read"));
    c.open(path, Connection::Mode::ReadOnly);
    return rowsOf(c, sql);
}

QStringList schemaOf(const QString& path)
{
    Connection c(QStringLiteral("test-schema"));
    c.open(path, Connection::Mode::ReadOnly);
    QStringList out;
    for (const QString& row : rowsOf(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY lower(name)"))) {
        const QString t = row.toLower();
        for (const QString& col : rowsOf(c, QStringLiteral("SELECT lower(name), upper(type), \"notnull\", pk FROM pragma_table_info('%1')").arg(row)))
            out << t + QStringLiteral(" column ") + col;
        for (const QString& fk : rowsOf(c, QStringLiteral("SELECT lower(\"table\"), lower(\"from\"), lower(\"to\"), on_delete FROM pragma_foreign_key_list('%1')").arg(row)))
            out << t + QStringLiteral(" references ") + fk;
    }
    for (const QString& ix : rowsOf(c, QStringLiteral("SELECT lower(tbl_name) || ' index ' || lower(name) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")))
        out << ix;
    // Views and triggers with their whole text: the kept tables only stay
    // right when every trigger is there exactly as declared.
    for (const QString& v : rowsOf(c, QStringLiteral("SELECT type || ' ' || name || ' ' || sql FROM sqlite_master WHERE type IN ('view', 'trigger')")))
        out << v;
    out.sort();
    return out;
}

bool keepsWriteAheadLog(const QString& path)
{
    // Byte 18 of the header is the write version, which is 2 under write-ahead logging. A file
    // shorter than 20 bytes counts as not keeping a log.
    const QByteArray header = fileBytes(path).left(20);
    return header.size() == 20 && header[18] == 2;
}

void crashWhileGrowing(const QString& path)
{
    const bool wal = keepsWriteAheadLog(path);
    // Where the half document goes: the log, or the file itself beside its journal.
    const QString grows = wal ? path + QStringLiteral("-wal") : path;
    const qint64 before = QFileInfo(grows).size();
    const pid_t child = fork();
    if (child == 0) {
        // The child only talks to the engine and ends without any clean-up,
        // as a killed process would.
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Two pages of cache cannot hold 400 lines of over 600 characters, so SQLite writes
        // uncommitted pages to disk. No COMMIT follows. Results are ignored here; the size check
        // in the parent tells whether anything was written.
        sqlite3_exec(db,
                     "PRAGMA cache_size=2; BEGIN IMMEDIATE;"
                     "INSERT INTO \"Transaction\" (T_ID, Trans_Type, Date1, UserID) VALUES (900001, 4, '2026-06-01', 1);",
                     nullptr, nullptr, nullptr);
        const std::string line = "INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (1, 900001, "
                                 "10000, 0, '" + std::string(600, 'h') + "')";
        for (int i = 0; i < 400; ++i)
            sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr);
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    const qint64 grown = QFileInfo(grows).size();
    if (!wal)
        ASSERT_TRUE(QFileInfo(path + QStringLiteral("-journal")).size() > 0) << "no journal was left";
    ASSERT_GT(grown, before + 8192) << "nothing was spilled";
    // The last page was being written when the process died.
    QFile f(grows);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // More than 8192 bytes were added, so cutting off 2048 leaves a torn end that is still past
    // the old size.
    ASSERT_TRUE(f.resize(grown - 2048));
}

void crashAfterSaving(const QString& path, const QString& sql)
{
    const QByteArray script = sql.toUtf8();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own save: one transaction, carrying the save mark of
        // a file that has it.
        try {
            // Opened after the fork, because an SQLite connection must not be carried into a child
            // process.
            Connection c(QStringLiteral("crash"));
            c.open(path);
            SaveGuard save(c);
            c.executeScript(QString::fromUtf8(script));
            save.commit();
            _exit(0); // with the connection still open, as a kill leaves it
        } catch (...) {
            // An exception must not leave this branch, or the child would go on through the rest
            // of the tests as a second copy.
            _exit(1);
        }
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script failed";
}

// Reports trouble without throwing: why_ stays empty on success and otherwise says what failed.
ReadOnlyFolder::ReadOnlyFolder(const QString& dir) : dir_(dir)
{
    const QByteArray d = QFile::encodeName(dir);
    if (geteuid() != 0) {
        // Its mode keeps a user other than root out.
        if (::chmod(d.constData(), 0555) != 0)
            why_ = QStringLiteral("the folder's mode cannot be changed");
        return;
    }
    // Root writes whatever the mode says: the folder is mounted read-only,
    // in a mount namespace of this process's own.
    static const bool ownNamespace = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace) {
        why_ = QStringLiteral("no mount namespace of its own can be made here");
        return;
    }
    // Two steps are needed: the bind makes the folder a mount point of its own, and the remount
    // then applies the read-only flag to it.
    if (::mount(d.constData(), d.constData(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = QStringLiteral("the folder cannot be mounted over itself");
        return;
    }
    // Set before the remount, so that the destructor unmounts even if that step fails.
    mounted_ = true;
    if (::mount(nullptr, d.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        why_ = QStringLiteral("the folder cannot be mounted read-only");
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray d = QFile::encodeName(dir_);
    if (mounted_)
        ::umount(d.constData());
    else if (geteuid() != 0)
        ::chmod(d.constData(), 0755);
}

// Pages count from 1. The page size is stored high byte first: 16 and 0 make 4096, so page 3
// starts at byte 8192. A stored 1 means 65536, which two bytes cannot hold.
void damagePage(const QString& path, int page)
{
    const QByteArray header = fileBytes(path).left(100);
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
}

QStringList contentsOf(const QString& path)
{
    Connection c(QStringLiteral("test-contents"));
    c.open(path, Connection::Mode::ReadOnly);
    QStringList out;
    // The save mark changes with every save, one that changes nothing else too.
    for (const QString& t : rowsOf(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                                                     "'SaveMark' ORDER BY name"))) {
        // A table without rowid in the order of its key.
        QStringList key = rowsOf(c, QStringLiteral("SELECT '\"' || name || '\"' FROM pragma_table_info('%1') WHERE pk > 0 ORDER BY pk").arg(t));
        if (rowsOf(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = '%1' AND sql LIKE '%WITHOUT ROWID'").arg(t)).isEmpty())
            key = QStringList{QStringLiteral("rowid")};
        for (const QString& r : rowsOf(c, QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(t, key.join(u", "))))
            out << t + u':' + r;
    }
    return out;
}

// Returns once the helper process has printed its line, so the test does not race against its
// start.
OtherCopy::OtherCopy(const QString& path) : process_(std::make_unique<QProcess>())
{
    process_->start(QStringLiteral(KORVANA_LOCK_HOLDER), {path});
    EXPECT_TRUE(process_->waitForReadyRead(kWaitLimitMs));
    EXPECT_EQ(process_->readAllStandardOutput(), QByteArray("held\n"));
}

OtherCopy::~OtherCopy()
{
    if (process_->state() != QProcess::NotRunning) {
        // Closing its input asks the helper to end; one that has not done so within five seconds
        // is killed and waited for.
        process_->closeWriteChannel();
        if (!process_->waitForFinished(5000))
            process_->kill();
        process_->waitForFinished(5000);
    }
}

// Zero once the process has ended, so read it before calling kill().
qint64 OtherCopy::pid() const { return process_->processId(); }

void OtherCopy::kill()
{
    process_->kill(); // SIGKILL: nothing of it is cleaned up
    // Waits until the process is gone, since the system releases its file locks only then.
    process_->waitForFinished(5000);
}

} // namespace korvana::testing
