/*
 * Tests the data layer on company files made by the fixture. Most tests write through a record set
 * or plain SQL on the environment's shared connection, then count the stored rows with SQL to see
 * what really reached the database. Record sets hold their own copy of the rows, so several tests
 * close one and open it again before reading back. Save guards decide whether writes stay, and
 * that choice in turn drives which cached tables are closed and which change notices are sent. The
 * last tests follow those notices from the connection to the environment's signal.
 */
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

using namespace korvana;
using korvana::testing::CompanyTest;
using korvana::testing::TempAppFolder;

namespace {
// Hashes every byte, so two equal results show that nothing in the file changed between the calls.
// A file that cannot be opened reads as no bytes, which is why the bad-file test asks for
// existence first.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs on the environment's own connection, so it sees TEMP tables and the uncommitted rows of an
// open save, which a second connection would not.
qint64 count(const QString& sql, const QVariantList& p = {}) { return DataEnv().Connection1().scalar(sql, p).toLongLong(); }

// A transaction with one row in every table that hangs off it.
int addDocumentWithChildren(Connection& c)
{
    // The next free number: a highest T_ID of 41 gives 42, and ifnull turns the NULL of an empty
    // table into 0, so the first document gets 1.
    const int tid = int(c.scalar(QStringLiteral(R"(SELECT ifnull(max(T_ID),0)+1 FROM "Transaction")")).toLongLong());
    c.execute(QStringLiteral(R"(INSERT INTO "Transaction"(T_ID, Trans_Type, Date1, UserID) VALUES (?, 1, ?, 1))"),
              {tid, QDate(2026, 5, 1)});
    // The child tables are read from the schema: each table whose foreign key points to
    // Transaction is listed. A child table added to the schema later is thus filled without a
    // change here.
    const auto children = c.prepare(QStringLiteral(
        "SELECT m.name FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
        "WHERE m.type='table' AND f.\"table\"='Transaction'"));
    QStringList tables;
    children->bindAll({});
    while (children->step())
        tables << children->value(0).toString();
    // The names are gathered first and the statement is reset, so that this read is finished
    // before the inserts start.
    children->reset();
    for (const QString& t : tables) {
        // Fill every NOT NULL column without a default with something of its type.
        QStringList cols, marks;
        QVariantList vals;
        // Reads one row per column of the table; the five values are used by position below.
        auto info = c.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
        info->bindAll({t});
        while (info->step()) {
            const QString name = info->value(0).toString();
            // A column needs a value when it is NOT NULL, has no default and is not part of the
            // primary key. Key columns are left out because SQLite numbers an INTEGER PRIMARY KEY
            // by itself.
            const bool needed = info->value(2).toInt() == 1 && info->value(3).isNull() && info->value(4).toInt() == 0;
            // T_ID is tested before the rest because it has to be filled even where it may be NULL
            // or is part of the key: it ties the row to the new transaction.
            if (name.compare(u"T_ID", Qt::CaseInsensitive) == 0) {
                cols << name;
                vals << tid;
            } else if (needed) {
                cols << QStringLiteral("\"%1\"").arg(name);
                // Only the declared type TEXT, in any case, gets 'x'; every other type gets the
                // number 1.
                vals << (info->value(1).toString().toUpper() == u"TEXT" ? QVariant(QStringLiteral("x")) : QVariant(1));
            }
        }
        info->reset();
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // Names cannot be bound, so they go into the text, while the values are bound. With the
        // columns T_ID and "Kind" the statement ends in (T_ID,"Kind") VALUES (?,?), and the order
        // of vals must match cols.
        c.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(t, cols.join(u','), marks.join(u',')), vals);
    }
    return tid;
}
} // namespace

// Adds nothing of its own: the tests take folder, companyPath and an open company from
// CompanyTest.
class DataLayer : public CompanyTest {};

TEST_F(DataLayer, MaxTidIsNullOnEmptyTable)
{
    Connection& c = DataEnv().Connection1();
    c.execute(QStringLiteral(R"(DELETE FROM "Transaction")"));
    Recordset& rs = DataEnv().run(QStringLiteral("GetMaxTID"));
    // An aggregate over no rows still gives one row, so the set is not at EOF, but its value is
    // NULL. Code that numbers the next document from it has to allow for that.
    ASSERT_FALSE(rs.isEOF());
    EXPECT_TRUE(rs.value(0).isNull());
}

TEST_F(DataLayer, QueryRunsOnlyWhenClosedAndShowsNewRowsAfterwards)
{
    Recordset& rs = DataEnv().Execute(QStringLiteral("GetMaxTID"));
    // A NULL from an empty table becomes 0 here, so the arithmetic below holds with or without
    // existing transactions.
    const qint64 before = rs.value(0).toLongLong();
    // Execute refuses a query that is still open instead of quietly running it again. The refusal
    // leaves the open rows as they were, as the read after the insert shows.
    EXPECT_THROW(DataEnv().Execute(QStringLiteral("GetMaxTID")), DbError);
    DataEnv().Connection1().execute(QStringLiteral(R"(INSERT INTO "Transaction"(T_ID, Trans_Type, Date1) VALUES (?, 2, '2026-04-02'))"),
                                    {before + 10});
    EXPECT_EQ(rs.value(0).toLongLong(), before); // a snapshot until run again
    rs.Close();
    EXPECT_EQ(DataEnv().Execute(QStringLiteral("GetMaxTID")).value(0).toLongLong(), before + 10);
}

TEST_F(DataLayer, ParameterBoundTwiceByPosition)
{
    Connection& c = DataEnv().Connection1();
    const int tid = addDocumentWithChildren(c);
    // The two tables get different item numbers so that the result tells them apart: 7 can only
    // come from Production and 9 only from Consumption. If one of the two T_ID parameters were not
    // bound, its number would be absent.
    c.execute(QStringLiteral("UPDATE Production SET Item_No = 7 WHERE T_ID = ?"), {tid});
    c.execute(QStringLiteral("UPDATE Consumption SET Item_No = 9 WHERE T_ID = ?"), {tid});
    Recordset& rs = DataEnv().run(QStringLiteral("GetItemListInTransaction"), {tid, tid});
    QList<qint64> items;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        items << rs.value(0).toLongLong();
    // The order of the query's rows is not part of what is tested, so they are sorted before
    // comparing.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (QList<qint64>{7, 9}));
    // One value for two parameters is an error; the second is not left to count as NULL.
    EXPECT_THROW(DataEnv().run(QStringLiteral("GetItemListInTransaction"), {tid}), DbError);
}

TEST_F(DataLayer, CompanySwitchClosesEveryRecordSet)
{
    Recordset& led = DataEnv().table(QStringLiteral("tblLedger"));
    // Puts a name into the first company that the second cannot have. A cached copy that outlived
    // the switch would give itself away by still finding it.
    led.AddNew();
    led.setValue(u"Ledger_ID", 500);
    led.setValue(u"Name", QStringLiteral("Only In First"));
    led.setValue(u"Name1", QStringLiteral("Only In First"));
    led.Update();
    DataEnv().run(QStringLiteral("GetMaxTID"));

    const QString second = folder->newCompanyFile(QStringLiteral("Second.sdb"));
    // The switch is made without closing the first company, so openCompany itself has to close the
    // record sets.
    DataEnv().openCompany(second);
    EXPECT_FALSE(DataEnv().rs(QStringLiteral("tblLedger")).isOpen());
    EXPECT_FALSE(DataEnv().rs(QStringLiteral("GetMaxTID")).isOpen());
    Recordset& again = DataEnv().table(QStringLiteral("tblLedger"));
    EXPECT_FALSE(again.Find(u"Name1", QStringLiteral("Only In First")));
}

TEST_F(DataLayer, BadFilesAreRefusedUntouched)
{
    const QString dir = folder->path() + QStringLiteral("/Data/");
    // Each case makes one bad file at the given path; the loop then runs the same checks on all of
    // them.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"missing.sdb", [](const QString&) {}},
        {"text.sdb", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("not a database at all\n"); }},
        {"empty.sdb", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); }},
        {"truncated.sdb", [&](const QString& p) {
             // Cutting a good file in half keeps its header, so it still looks like a database at
             // the start and has to be refused for the pages that are gone.
             QFile::copy(folder->path() + QStringLiteral("/Default.sdb"), p);
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             f.resize(f.size() / 2);
         }},
        {"truncated-log.sdb", [&](const QString& p) { // kept in the write-ahead log's mode, its log empty
             QFile::copy(folder->path() + QStringLiteral("/Default.sdb"), p);
             {
                 // The inner scope closes the connection before the file is cut. SQLite then
                 // copies its log into the file and removes the log, while the file itself stays
                 // marked for write-ahead logging.
                 Connection c(QStringLiteral("to-log"));
                 c.open(p);
                 c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
             }
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             f.resize(f.size() / 2);
         }},
        {"readonly.sdb", [&](const QString& p) {
             QFile::copy(folder->path() + QStringLiteral("/Default.sdb"), p);
             // A company has to be writable, so a sound file that can only be read is refused as
             // well.
             QFile::setPermissions(p, QFile::ReadOwner);
         }},
    };
    for (const auto& c : cases) {
        const QString p = dir + QLatin1String(c.name);
        c.make(p);
        // Taken after make, so that it is false for missing.sdb alone. That file must still not
        // exist afterwards, although SQLite by default creates a file it is asked to open.
        const bool existed = QFile::exists(p);
        const QByteArray before = existed ? fileHash(p) : QByteArray();
        EXPECT_THROW(DataEnv().openCompany(p), DbError) << c.name;
        // After a refusal no company is open at all, neither the bad file nor the one that was
        // open before.
        EXPECT_FALSE(DataEnv().Connection1().isOpen()) << c.name;
        EXPECT_EQ(QFile::exists(p), existed) << c.name;
        if (existed) {
            EXPECT_EQ(fileHash(p), before) << c.name;
        }
        // Opening a file in write-ahead mode normally makes a "-wal" file beside it, so a refusal
        // must leave no such trace either.
        EXPECT_FALSE(QFile::exists(p + QStringLiteral("-wal"))) << c.name;
        EXPECT_FALSE(QFile::exists(p + QStringLiteral("-journal"))) << c.name;
    }
}

TEST_F(DataLayer, WorkTableRowsNeverReachTheFile)
{
    // Opened again so that nothing but the work tables is written from here on.
    DataEnv().closeCompany();
    // The hash is taken while the file is closed. The same value is expected at the end, so
    // opening the company must not write to it either.
    const QByteArray before = fileHash(companyPath);
    DataEnv().openCompany(companyPath);
    Connection& c = DataEnv().Connection1();

    // Rows added through the record set go to the connection's TEMP table.
    Recordset& rs = DataEnv().table(QStringLiteral("ReportTemplate"));
    EXPECT_EQ(rs.RecordCount(), 0);
    for (int i = 0; i < 3; ++i) {
        rs.AddNew();
        rs.setValue(u"NField1", i);
        rs.setValue(u"SField1", QStringLiteral("Row %1").arg(i));
        rs.Update();
    }
    EXPECT_EQ(rs.RecordCount(), 3);
    // SQLite looks for a plain table name in temp before main. The prefixes here name each table
    // outright, to show where the rows went.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM temp.ReportTemplate")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM main.ReportTemplate")), 0);
    // Opening the record set again starts it empty, as every builder expects.
    rs.Close();
    EXPECT_EQ(DataEnv().table(QStringLiteral("ReportTemplate")).RecordCount(), 0);

    // A builder fills a work table set-based, by its plain name; it keeps the
    // stored table's columns and kinds (money stays exact).
    const QString sale = DataEnv().workTable(QStringLiteral("tblReportSale"));
    // Makes 500 rows in one statement. Money is stored as whole ten-thousandths, so row 7 gets 7 *
    // 10000 + 1 = 70001, which is 7.0001. That last digit would be lost if the amount were rounded
    // to two places.
    c.execute(QStringLiteral("INSERT INTO ReportSale (T_ID, \"Date\", Amount, Name) "
                             "WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 500) "
                             "SELECT value, '2026-04-01', value * 10000 + 1, 'Party ' || value FROM n"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(sale)), 500);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM main.ReportSale")), 0);
    Recordset sums;
    sums.openQuery(c, QStringLiteral("SELECT Amount, \"Date\" FROM ReportSale WHERE T_ID = 7"));
    // The values come back as Currency and as a date only because the TEMP table kept the declared
    // types of the stored columns.
    EXPECT_EQ(sums.value(u"Amount").value<Currency>(), Currency::fromRaw(70001));
    EXPECT_EQ(sums.value(u"Date").toDate(), QDate(2026, 4, 1));
    sums.Close();
    DataEnv().clearWorkTable(QStringLiteral("tblReportSale"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ReportSale")), 0);

    // A row written to a stored work table is refused, whether or not its TEMP table was made yet.
    for (const char* insert : {"INSERT INTO main.ReportSale (Name) VALUES ('x')", "INSERT INTO main.ReportTemplate (SField1) VALUES ('x')",
                               "INSERT INTO ReportPurchase (Name) VALUES ('x')"}) {
        try {
            c.execute(QString::fromLatin1(insert));
            // Only the inserts with "main." have to fail. The plain one may succeed if a TEMP
            // table takes it; what must hold for it is the count of main.ReportPurchase after the
            // loop.
            if (QByteArray(insert).contains("main."))
                ADD_FAILURE() << insert << " wrote to the file";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("never written to the company file"))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM main.ReportPurchase")), 0);

    // The rows go with the connection; the file is as it was.
    rs.AddNew();
    rs.setValue(u"SField1", QStringLiteral("left behind"));
    rs.Update();
    DataEnv().closeCompany();
    // Compared only after closing, when nothing of the connection can still be waiting to be
    // written.
    EXPECT_EQ(fileHash(companyPath), before);
    DataEnv().openCompany(companyPath);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ReportTemplate")), 0);
}

TEST_F(DataLayer, AStampNamesOneFillOfAWorkTable)
{
    DataEnvironment& env = DataEnv();
    const QString t = QStringLiteral("ReportTemplate");
    const QDate from(2026, 4, 1), to(2026, 4, 30);
    EXPECT_FALSE(env.workTableBuild(t).has_value()); // nothing built on this opening
    // Unstamped values, even of a report that was built, hold nothing.
    EXPECT_FALSE(env.holds(WorkTableBuild{QStringLiteral("StockRegister"), from, to, {7}}));

    env.clearWorkTable(t);
    // stampWorkTable gives the build back with its table and fill number set. The order is to
    // empty the table, fill it and then stamp it, because emptying ends the stamp.
    const WorkTableBuild rice = env.stampWorkTable(t, {QStringLiteral("StockRegister"), from, to, {7}});
    EXPECT_EQ(rice.table, QStringLiteral("ReportTemplate"));
    EXPECT_NE(rice.fill, 0u);
    EXPECT_TRUE(env.holds(rice));
    EXPECT_EQ(env.workTableBuild(QStringLiteral("reporttemplate")), rice); // the command's name in any case
    WorkTableBuild forged = rice;
    // The fill number alone is not enough: holds compares the options too, so a build for item 8
    // is not taken for the one made for item 7.
    forged.options = {8}; // another item under the same fill
    EXPECT_FALSE(env.holds(forged));

    // Each way of emptying the table for new rows ends the stamp; the same
    // report built again is another fill, which an older stamp never matches.
    struct Case {
        const char* what;
        std::function<void()> empty;
    } cases[] = {
        {"emptied for a set-based fill", [&] { env.clearWorkTable(t); }},
        {"opened for a fill row by row", [&] { env.table(t); }},
        {"the company opened again", [&] { env.openCompany(companyPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own fresh stamp, so none depends on how the case before it
        // left the table.
        env.clearWorkTable(t);
        const WorkTableBuild built = env.stampWorkTable(t, {QStringLiteral("StockRegister"), from, to, {7}});
        ASSERT_TRUE(env.holds(built));
        c.empty();
        EXPECT_FALSE(env.holds(built));
        EXPECT_FALSE(env.workTableBuild(t).has_value());
        env.clearWorkTable(t);
        const WorkTableBuild again = env.stampWorkTable(t, {QStringLiteral("StockRegister"), from, to, {7}});
        EXPECT_TRUE(env.holds(again));
        // Report, dates and options are the same in both builds, so only the fill number can tell
        // the older from the newer.
        EXPECT_FALSE(env.holds(built));
    }
    // A stamp of one table says nothing of another.
    env.clearWorkTable(QStringLiteral("tblReportSale"));
    const WorkTableBuild sale = env.stampWorkTable(QStringLiteral("tblReportSale"), {QStringLiteral("ReportSale"), from, to, {}});
    env.clearWorkTable(t);
    EXPECT_TRUE(env.holds(sale));
    // Without a company nothing holds, and nothing can be stamped.
    env.closeCompany();
    EXPECT_FALSE(env.holds(sale));
    EXPECT_THROW(env.stampWorkTable(t, {QStringLiteral("StockRegister"), from, to, {}}), DbError);
    // Leaves the company open again, as the test found it.
    env.openCompany(companyPath);
}

TEST_F(DataLayer, FindStopsAtEofWithoutWrapping)
{
    Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
    // With a single ledger the last row would also be the first, and the search from the last row
    // would find the name it must not find.
    ASSERT_GE(rs.RecordCount(), 2);
    rs.MoveFirst();
    const QVariant firstName = rs.value(u"Name1");
    EXPECT_FALSE(rs.Find(u"Name1", QStringLiteral("No Such Ledger")));
    EXPECT_TRUE(rs.isEOF());
    rs.MoveLast();
    // The first row does hold this name, so a search that went round to the start would succeed.
    EXPECT_FALSE(rs.Find(u"Name1", firstName)); // searching forward from the last row
    EXPECT_TRUE(rs.isEOF());
    // A failed search leaves the cursor at EOF, so it has to be moved back before the next one can
    // find anything.
    rs.MoveFirst();
    EXPECT_TRUE(rs.Find(u"Name1", firstName.toString().toUpper())); // text ignores case
}

TEST_F(DataLayer, AwkwardNamesAreStoredAndFoundExactly)
{
    // Each name would break a different shortcut: a quote ends an SQL literal, '%' and '_' are
    // LIKE wildcards, '#' is a plain sign some filters treat specially, and the rest try another
    // script, great length and SQL within the text.
    const QString names[] = {QStringLiteral("D'Souza & Sons"), QStringLiteral("100% Pure"), QStringLiteral("a_b"),
                             QStringLiteral("#1 Traders"),     QStringLiteral("गुप्ता ट्रेडर्स"), QString(250, u'x'),
                             QStringLiteral("'; DROP TABLE Ledger; --")};
    Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
    int id = 1000;
    for (const QString& n : names) {
        rs.AddNew();
        rs.setValue(u"Ledger_ID", id++);
        rs.setValue(u"Name", n);
        rs.setValue(u"Name1", n);
        rs.Update();
    }
    // Closing drops the copy held in memory, so the names below are read back from the database.
    rs.Close();
    Recordset& fresh = DataEnv().table(QStringLiteral("tblLedger"));
    for (const QString& n : names) {
        // Find only goes forward, so each search has to start from the top and not from where the
        // last one ended.
        fresh.MoveFirst();
        ASSERT_TRUE(fresh.Find(u"Name1", n)) << n.toStdString();
        EXPECT_EQ(fresh.value(u"Name").toString(), n);
        // Only the exact text matches: '%' and '_' are no wildcards here.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Name1 = ?"), {n}), 1);
    }
    fresh.MoveFirst();
    // This would match if the stored "100% Pure" were taken as a pattern; "axb" is the same test
    // for the '_' in "a_b".
    EXPECT_FALSE(fresh.Find(u"Name1", QStringLiteral("100X Pure")));
    fresh.MoveFirst();
    EXPECT_FALSE(fresh.Find(u"Name1", QStringLiteral("axb")));
    fresh.Filter(u"Name1", QStringLiteral("a_b"));
    EXPECT_EQ(fresh.RecordCount(), 1);
    fresh.clearFilter();
    // The seven names added here plus at least one ledger that was there before, so clearing the
    // filter brought back all rows and not just the new ones.
    EXPECT_GT(fresh.RecordCount(), 7);
}

TEST_F(DataLayer, MoneyColumnsRoundTripExactly)
{
    Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
    rs.AddNew();
    rs.setValue(u"Ledger_ID", 2000);
    rs.setValue(u"Name", QStringLiteral("Money"));
    rs.setValue(u"Name1", QStringLiteral("Money"));
    // Debit goes in as a Currency and Credit as text, so both ways of giving an amount are
    // covered.
    rs.setValue(u"Debit", QVariant::fromValue(*Currency::parse(u"12345678.9012")));
    rs.setValue(u"Credit", QStringLiteral("0.01"));
    rs.Update();
    // Adding 0 turns the column into an expression without a declared type, so the stored integer
    // comes back as it is: 12345678.9012 * 10000 = 123456789012.
    EXPECT_EQ(count(QStringLiteral("SELECT Debit + 0 FROM Ledger WHERE Ledger_ID = 2000")), 123456789012LL);
    rs.Close();
    Recordset& again = DataEnv().table(QStringLiteral("tblLedger"));
    ASSERT_TRUE(again.Find(u"Ledger_ID", 2000));
    EXPECT_EQ(again.value(u"Debit").value<Currency>(), *Currency::parse(u"12345678.9012"));
    // One paisa is 0.01, which is stored as 100 ten-thousandths.
    EXPECT_EQ(again.value(u"Credit").value<Currency>(), Currency::fromPaise(1));
    // Text that is no amount is refused when it is set, before an Update could write it.
    EXPECT_THROW(again.setValue(u"Debit", QStringLiteral("twelve")), DbError);
}

TEST_F(DataLayer, RecordSetChangesWriteThroughAndDeleteKeepsCursor)
{
    Recordset& rs = DataEnv().table(QStringLiteral("tblNarration"));
    const int before = rs.RecordCount();
    for (int i = 0; i < 3; ++i) {
        rs.AddNew();
        // Where a key column comes first, the name is field 1; with a single column it is field 0.
        rs.setValue(rs.fieldCount() > 1 ? 1 : 0, QStringLiteral("N%1").arg(i));
        rs.Update();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Narration")), before + 3);
    rs.MoveFirst();
    // After a Delete the cursor stays in the gap. With rows A, B and C, deleting A and moving on
    // lands on B, now at position 1, and not on C. Loops that delete while walking rely on this.
    rs.Delete();
    rs.MoveNext(); // the row after the deleted one, not the one after that
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Narration")), before + 2);
    EXPECT_THROW(DataEnv().run(QStringLiteral("GetMaxTID")).setValue(0, 1), DbError); // queries are read-only
}

TEST_F(DataLayer, DeletingATransactionRemovesEveryChildRow)
{
    Connection& c = DataEnv().Connection1();
    const int tid = addDocumentWithChildren(c);
    const auto tables = c.prepare(QStringLiteral(
        "SELECT m.name FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
        "WHERE m.type='table' AND f.\"table\"='Transaction'"));
    QStringList names;
    tables->bindAll({});
    while (tables->step())
        names << tables->value(0).toString();
    tables->reset();
    // Guards the loops below: with an empty list they would pass without checking anything.
    ASSERT_GE(names.size(), 10);
    for (const QString& t : names)
        ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE T_ID = ?").arg(t), {tid}), 1) << t.toStdString();
    // Only the parent row is deleted here; the child rows have to go through the cascades of their
    // foreign keys.
    c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?)"), {tid});
    for (const QString& t : names)
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE T_ID = ?").arg(t), {tid}), 0) << t.toStdString();
}

TEST_F(DataLayer, SaveGuardRollsBackUnlessCommitted)
{
    Connection& c = DataEnv().Connection1();
    const qint64 before = count(QStringLiteral(R"(SELECT count(*) FROM "Transaction")"));
    {
        // The guard is never committed, so its destructor undoes everything written in this scope,
        // the child rows included.
        SaveGuard g(c);
        addDocumentWithChildren(c);
    } // dropped without commit
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction")")), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher")), 0);

    {
        // Of the three documents added in this scope two stay: the outer one and that of the
        // second inner guard. The helper takes the highest T_ID plus one, so the third document
        // reuses the number the rollback freed.
        SaveGuard outer(c);
        addDocumentWithChildren(c);
        {
            SaveGuard inner(c);
            addDocumentWithChildren(c);
        } // the inner part alone is undone
        {
            SaveGuard inner(c);
            addDocumentWithChildren(c);
            // An inner commit keeps the rows only as part of the outer save; nothing is final
            // until the outer guard commits.
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction")")), before + 2);

    {
        SaveGuard outer(c);
        {
            SaveGuard inner(c);
            addDocumentWithChildren(c);
            inner.commit();
        }
    } // an outer rollback takes the committed inner part with it
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction")")), before + 2);
}

TEST_F(DataLayer, RolledBackRowsDoNotStayInTableRecordSets)
{
    Connection& c = DataEnv().Connection1();
    {
        SaveGuard outer(c);
        {
            SaveGuard inner(c);
            // The table is opened and changed inside the inner save, so its cached rows hold a
            // ledger that the rollback will remove from the database.
            Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
            rs.AddNew();
            rs.setValue(u"Ledger_ID", 3000);
            rs.setValue(u"Name", QStringLiteral("Undone"));
            rs.setValue(u"Name1", QStringLiteral("Undone"));
            rs.Update();
            // Shows that the row really is in the cached copy; without this the check after the
            // rollback could pass for the wrong reason.
            ASSERT_TRUE(rs.Find(u"Name1", QStringLiteral("Undone")));
        } // the inner part is undone: the cached copy must go with it
        EXPECT_FALSE(DataEnv().rs(QStringLiteral("tblLedger")).isOpen());
        Recordset& again = DataEnv().table(QStringLiteral("tblLedger"));
        EXPECT_FALSE(again.Find(u"Name1", QStringLiteral("Undone")));
        outer.commit();
    }
    // A query's rows are a snapshot the caller may still be walking: left open.
    Recordset& q = DataEnv().run(QStringLiteral("GetMaxTID"));
    {
        // Undoes a write to the very table the query read, which would be the likeliest reason to
        // close it.
        SaveGuard g(c);
        c.execute(QStringLiteral(R"(INSERT INTO "Transaction"(T_ID, Trans_Type, Date1) VALUES (9999, 2, '2026-04-02'))"));
    }
    EXPECT_TRUE(q.isOpen());
}

TEST_F(DataLayer, ErrorsCarryTheEngineText)
{
    try {
        DataEnv().Connection1().execute(QStringLiteral("SELECT * FROM NoSuchTable"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no such table"))) << e.text().toStdString();
    }
    // An unknown command name is an error and does not give back an empty record set.
    EXPECT_THROW(DataEnv().rs(QStringLiteral("NoSuchCommand")), DbError);
    // Command names are compared without regard to case, so "tblledger" clashes with the existing
    // tblLedger.
    EXPECT_THROW(DataEnv().addCommand({QStringLiteral("tblledger"), CommandKind::Table, QStringLiteral("Ledger"), 0, {}, {}}),
                 DbError);
}

TEST_F(DataLayer, ForeignKeysAreEnforced)
{
    // SQLite keeps this setting per connection and it is normally off, so the data layer has to
    // turn it on whenever it opens one. The cascades depend on it.
    EXPECT_EQ(count(QStringLiteral("PRAGMA foreign_keys")), 1);
    EXPECT_THROW(DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Voucher(T_ID, VNo) VALUES (999999, 1)")), DbError);
}

// When the engine rolls a save back by itself (a full disk), every later
// statement of that save fails with the cause, nested guards included, and
// nothing is committed; the next save starts afresh.
TEST_F(DataLayer, ASaveTheEngineUndidFailsToItsEnd)
{
    Connection& c = DataEnv().Connection1();
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM Narration"));
    // Limits the database to the pages it has now. It cannot grow any more, and SQLite reports
    // that just as it reports a full disk.
    c.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(count(QStringLiteral("PRAGMA page_count"))));
    {
        SaveGuard outer(c);
        // One short row still fits into the space of the existing pages. It succeeds, and must be
        // gone at the end with the rest of the save.
        c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES ('kept only with the save')"));
        SaveGuard inner(c);
        QString cause;
        try {
            // A thousand rows of 3000 characters are about 3 MB, far more than the free space
            // left, so one of them is sure to fail.
            for (int i = 0; i < 1000; ++i)
                c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES (?)"), {QString(3000, u'n')});
        } catch (const DbError& e) {
            cause = e.text();
        }
        ASSERT_TRUE(cause.startsWith(kDiskFullText)) << cause.toStdString();
        EXPECT_TRUE(c.transactionLost());
        // With the transaction gone, a write would be stored by itself and a read would show data
        // from outside the save, so both have to fail with the first cause.
        for (const char* sql : {"INSERT INTO Narration (Name) VALUES ('after')", "SELECT count(*) FROM Narration"}) {
            try {
                c.execute(QString::fromLatin1(sql));
                ADD_FAILURE() << sql << " ran outside the save";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().contains(cause)) << e.text().toStdString();
            }
        }
        EXPECT_THROW(inner.commit(), DbError);
        EXPECT_THROW(outer.commit(), DbError);
    }
    // The mark is cleared when the outermost guard ends, not by the failed commits, so the
    // connection can be used again from here.
    EXPECT_FALSE(c.transactionLost());
    // Raises the limit again, or the save below could fail for want of space.
    c.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Narration")), before);
    {
        SaveGuard g(c);
        c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES ('next save')"));
        g.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Narration")), before + 1);
}

// The engine's errors a user can act on are told in words, with the engine's
// own text behind them; never an empty text.
TEST_F(DataLayer, EngineErrorsAUserCanActOnAreToldInWords)
{
    const QString damaged = folder->newCompanyFile(QStringLiteral("Damaged.sdb"));
    {
        Connection c(QStringLiteral("fill"));
        c.open(damaged);
        // 200 rows of 400 characters are some 80,000 bytes, enough to spread the table over many
        // pages.
        for (int i = 0; i < 200; ++i)
            c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES (?)"), {QString(400, u'd')});
    }
    {
        Connection c(QStringLiteral("pages"));
        c.open(damaged, Connection::Mode::ReadOnly);
        const qint64 pages = c.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = c.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        // The connection was needed only for the two numbers; it is closed before the file is
        // changed behind its back.
        c.close();
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages count from 1, so this is the start of the last page but one. With 30 pages of 4096
        // bytes the offset is 28 * 4096 = 114688, where page 29 begins. The first page with the
        // header stays whole, so the file still opens.
        f.seek((pages - 2) * pageSize);
        f.write(QByteArray(int(pageSize), '\x5a'));
    }
    struct Case {
        const char* what;
        std::function<void()> fail;
        const QString& says;
    } cases[] = {
        {"a damaged page", [&] {
             Connection c(QStringLiteral("damaged"));
             c.open(damaged, Connection::Mode::ReadOnly);
             // The condition needs the Name of every row, so the scan cannot pass by the damaged
             // page.
             c.scalar(QStringLiteral("SELECT count(*) FROM Narration WHERE Name LIKE 'x%'"));
         }, kDamagedFileText},
        {"a damaged page, checked", [&] {
             Connection c(QStringLiteral("checked"));
             c.open(damaged, Connection::Mode::ReadOnly);
             c.checkIntact();
         }, kDamagedFileText},
        {"a write on a read-only file", [&] {
             Connection c(QStringLiteral("readonly"));
             // A second, read-only connection to the company file, so the environment's own
             // connection is not touched by this case.
             c.open(companyPath, Connection::Mode::ReadOnly);
             c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES ('x')"));
         }, kReadOnlyFileText},
        {"a full disk", [&] {
             Connection& c = DataEnv().Connection1();
             // The limit stays on the shared connection after this case, so a case that writes
             // through that connection must not follow it.
             c.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(count(QStringLiteral("PRAGMA page_count"))));
             for (int i = 0; i < 1000; ++i)
                 c.execute(QStringLiteral("INSERT INTO Narration (Name) VALUES (?)"), {QString(3000, u'n')});
         }, kDiskFullText},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            k.fail();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(k.says)) << e.text().toStdString();
            // The parenthesis marks where SQLite's own message follows the plain words.
            EXPECT_TRUE(e.text().contains(u'(')) << "the engine's own text is kept: " << e.text().toStdString();
        }
    }
}

// Dates outside the years 1 to 9999 and amounts beyond the money type are
// refused by the data layer, as DbError with a clear text.
TEST_F(DataLayer, DatesAndAmountsOutOfRangeAreRefused)
{
    // The largest raw amount is 9223372036854775807, or 922337203685477.5807 in money. The typed
    // amount is one ten-thousandth above it. The whole rupees are the 64-bit maximum divided by
    // 1000, and times 10000 that is ten times too large.
    struct Case {
        const char* what;
        // QDate has no year 0, so the year -1 is the one directly before year 1.
        QVariant value;
        // The kind chooses how the value is converted, yet a date is checked even as Plain, where
        // no date column is named.
        ColumnKind kind;
        const char* says; // "" when stored
    } cases[] = {
        {"the first day of year 1", QDate(1, 1, 1), ColumnKind::Date, ""},
        {"the last day of 9999", QDate(9999, 12, 31), ColumnKind::Date, ""},
        {"a year after 9999", QDate(10000, 1, 1), ColumnKind::Date, "outside the years 1 to 9999"},
        {"a year before 1", QDate(-1, 6, 1), ColumnKind::Date, "outside the years 1 to 9999"},
        {"a time in a year after 9999", QDateTime(QDate(12000, 1, 1), QTime(1, 0)), ColumnKind::DateTime, "outside the years 1 to 9999"},
        {"a date bound as it is", QDate(10000, 1, 1), ColumnKind::Plain, "outside the years 1 to 9999"},
        {"the largest amount", QVariant::fromValue(Currency::fromRaw(std::numeric_limits<std::int64_t>::max())), ColumnKind::Money, ""},
        {"an amount typed too large", QStringLiteral("922337203685477.5808"), ColumnKind::Money, "beyond the largest amount"},
        {"rupees too many", QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max() / 1000), ColumnKind::Money,
         "beyond the largest amount"},
        {"a floating amount too large", 1e16, ColumnKind::Money, "beyond the largest amount"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!*k.says) {
            EXPECT_NO_THROW(toStored(k.value, k.kind));
            continue;
        }
        try {
            toStored(k.value, k.kind);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(k.says))) << e.text().toStdString();
        }
    }
    // Through a record set, nothing reaches the file.
    Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
    rs.MoveFirst();
    EXPECT_THROW(rs.setValue(u"Debit", QStringLiteral("99999999999999999999")), DbError);
    // A date bound to a plain statement passes the same check, so the insert fails before a row is
    // stored.
    EXPECT_THROW(DataEnv().Connection1().execute(QStringLiteral(R"(INSERT INTO "Transaction"(T_ID, Trans_Type, Date1) VALUES (77, 2, ?))"),
                                                 {QDate(10000, 1, 1)}),
                 DbError);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE T_ID = 77)")), 0);
}

TEST_F(DataLayer, NoWriteStoresATextHoldingNulAndAReadMayLookForOne)
{
    Connection& c = DataEnv().Connection1();
    // The NUL stands in the middle of seven characters. Code that reads text up to the first NUL
    // would see only "Ram", so such a name would be stored whole but compared and shown cut short.
    const QString nul = QStringLiteral("Ram") + QChar::Null + QStringLiteral("esh");
    const qint64 ledgers = count(QStringLiteral("SELECT count(*) FROM Ledger"));
    // The three ways a text can reach a table: an insert, an update and a record set. The last may
    // refuse at setValue or at Update; either will do.
    const std::function<void()> writes[] = {
        [&] { c.execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1) VALUES (900, ?, 'x')"), {nul}); },
        [&] { c.execute(QStringLiteral("UPDATE Ledger SET Name = ? WHERE Ledger_ID = 1"), {nul}); },
        [&] {
            Recordset& rs = DataEnv().table(QStringLiteral("tblLedger"));
            rs.AddNew();
            rs.setValue(u"Ledger_ID", 901);
            rs.setValue(u"Name", nul);
            rs.setValue(u"Name1", nul);
            rs.Update();
        },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            // Compared as a whole, because the refusal comes from the data layer with one fixed
            // text and not from the engine.
            EXPECT_EQ(e.text(), kNulTextRefused);
        }
    }
    // The refused record set was left in the middle of a new row, so all record sets are closed
    // before the stored rows are counted.
    DataEnv().closeAllRecordsets();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger")), ledgers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE instr(Name, char(0)) > 0")), 0);
    // A search for it finds nothing, and fails nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Name = ?"), {nul}), 0);
}

TEST(SqlColumnNames, OnlyAColumnNameGoesIntoSqlText)
{
    // Allowed are one name or a table and a column joined by a single dot, made of letters, digits
    // and underscores.
    for (const char* name : {"T_ID", "T.T_ID", "Trans_Type", "_x1.y_2"})
        EXPECT_EQ(SqlColumn(QString::fromLatin1(name)).sql(), QString::fromLatin1(name));
    // A column name cannot be bound as a parameter and has to go into the SQL text, so quotes,
    // spaces, operators, a second dot, an empty part or a leading digit are all refused.
    for (const char* notAName : {"", "5", "T.T_ID + 1", "'x'", "T_ID; DROP TABLE Ledger", "a.b.c", "T.", "\"T_ID\"", "1T"})
        EXPECT_THROW(SqlColumn(QString::fromLatin1(notAName)), DbError) << notAName;
}

// ----------------------------------------------------------- table changes

namespace {
// What the connection tells, kept and undone changes only: "kept a,b" or
// "undone a", table names sorted.
class ChangeLog {
public:
    // The listener keeps a pointer to this object, so the log must not be copied or moved while it
    // is registered.
    explicit ChangeLog(Connection& c) : conn_(c)
    {
        id_ = c.addChangeListener([this](Connection::TableChange kind, const QSet<QString>& tables, const void*) {
            // These notices come while it is still open whether the change will be kept, so they
            // are left out.
            if (kind == Connection::TableChange::Written)
                return;
            QStringList names(tables.begin(), tables.end());
            // A QSet has no fixed order; sorting makes the text the same on every run.
            names.sort();
            told_ << QStringLiteral("%1 %2").arg(kind == Connection::TableChange::Committed ? u"kept" : u"undone",
                                                 names.join(u','));
        });
    }
    // Ends the listening before the object goes, so the connection must outlive the log.
    ~ChangeLog() { conn_.removeChangeListener(id_); }
    // Hands over what was heard and empties the list, so each check sees only the notices since
    // the one before.
    QStringList take() { return std::exchange(told_, {}); }

private:
    Connection& conn_;
    int id_ = 0;
    QStringList told_;
};

// Suits only tables where a Name alone makes a valid row, such as Narration and Vehicle.
void add(Connection& c, const char* table, const char* name = "x")
{
    c.execute(QStringLiteral(R"(INSERT INTO "%1" (Name) VALUES (?))").arg(QLatin1String(table)), {QString::fromLatin1(name)});
}
} // namespace

// The connection tells which tables a change wrote once it is kept: after
// the outermost save guard commits or after a statement outside any save;
// never what a rollback undid, a failed statement or a read.
TEST_F(DataLayer, TheTablesAChangeWroteAreToldOnceItIsKept)
{
    Connection& c = DataEnv().Connection1();
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList told;
    };
    // The order of the cases matters: the row that "every row deleted at once" removes from
    // Vehicle comes from the script before it. That delete is a case of its own because SQLite may
    // empty a table without its usual hook for each row.
    const Case cases[] = {
        {"a statement outside any save", [&] { add(c, "Narration"); }, {QStringLiteral("kept narration")}},
        {"a script outside any save",
         [&] { c.executeScript(QStringLiteral("INSERT INTO Narration (Name) VALUES ('a'); INSERT INTO Vehicle (Name) VALUES ('b')")); },
         {QStringLiteral("kept narration,vehicle")}},
        {"every row deleted at once", [&] { c.execute(QStringLiteral("DELETE FROM Vehicle")); }, {QStringLiteral("kept vehicle")}},
        {"a change of no row", [&] { c.execute(QStringLiteral("UPDATE Narration SET Name = 'y' WHERE ID = -1")); }, {}},
        {"a read", [&] { c.scalar(QStringLiteral("SELECT count(*) FROM Narration")); }, {}},
        {"a failed statement outside a save",
         [&] { EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO Voucher (T_ID, VNo) VALUES (999999, 1)")), DbError); },
         {}},
        {"a work table's rows",
         [&] {
             const QString t = DataEnv().workTable(QStringLiteral("tblReportSale"));
             // Work tables live in TEMP and are not part of the company's data, so neither filling
             // nor clearing one is told.
             c.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
             DataEnv().clearWorkTable(QStringLiteral("tblReportSale"));
         },
         {}},
        {"nested guards, once when the outermost commits",
         [&] {
             SaveGuard outer(c);
             add(c, "Narration");
             {
                 SaveGuard inner(c);
                 add(c, "Vehicle");
                 inner.commit();
             }
             // The inner commit has not ended the transaction, so nothing may have been told at
             // this point.
             EXPECT_FALSE(c.autocommit());
             outer.commit();
         },
         {QStringLiteral("kept narration,vehicle")}},
        {"an inner guard rolled back: its tables are not told kept",
         [&] {
             // Narration is written both inside and outside the inner guard. It is first told as
             // undone along with Vehicle and then as kept, because the outer write of it survives.
             SaveGuard outer(c);
             add(c, "Narration");
             {
                 SaveGuard inner(c);
                 add(c, "Vehicle");
                 add(c, "Narration");
             }
             outer.commit();
         },
         {QStringLiteral("undone narration,vehicle"), QStringLiteral("kept narration")}},
        {"a save rolled back",
         [&] {
             // The committed inner part belongs to the outer save, so one notice names both tables
             // when the outer guard is dropped.
             SaveGuard outer(c);
             add(c, "Narration");
             SaveGuard inner(c);
             add(c, "Vehicle");
             inner.commit();
         },
         {QStringLiteral("undone narration,vehicle")}},
    };
    ChangeLog log(c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        EXPECT_EQ(log.take(), k.told);
    }

    // A cascade of a foreign key and a trigger's rows count as written too.
    int tid = 0;
    {
        SaveGuard g(c);
        tid = addDocumentWithChildren(c);
        g.commit();
    }
    log.take();
    // The notices carry table names in lower case, so the names from the schema are lowered to
    // match.
    QStringList tables = c.texts(QStringLiteral("SELECT lower(m.name) FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                                                "WHERE m.type = 'table' AND f.\"table\" = 'Transaction'"));
    tables << QStringLiteral("transaction");
    c.execute(QStringLiteral("CREATE TABLE Deleted (T_ID INTEGER)"));
    c.execute(QStringLiteral(R"(CREATE TRIGGER note_deleted AFTER DELETE ON "Transaction" BEGIN
                                INSERT INTO Deleted VALUES (OLD.T_ID); END)"));
    tables << QStringLiteral("deleted");
    // Clears the log once more, so that nothing told about the new table and trigger mixes with
    // the delete.
    log.take();
    c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?)"), {tid});
    const QStringList told = log.take();
    // The cascades and the trigger run within the one statement, so they all share a single
    // notice.
    ASSERT_EQ(told.size(), 1);
    ASSERT_TRUE(told[0].startsWith(u"kept ")) << told[0].toStdString();
    // Cuts off the five characters of "kept " and leaves the names: "kept a,b" becomes a and b.
    QStringList kept = told[0].mid(5).split(u',');
    for (const QString& t : tables)
        EXPECT_TRUE(kept.contains(t)) << t.toStdString();
}

// A table record set is the program's copy of a table: a write of that table
// closes it at once, so that its next user reads the stored rows, in the same
// save too; a rollback closes it again when it may hold undone rows. A
// record set writing its own rows through stays open, and so do the copies
// of tables nothing wrote.
TEST_F(DataLayer, TableRecordSetsForgetWhatWasWrittenByThemselves)
{
    Connection& c = DataEnv().Connection1();
    // Calls table() each time, which opens the set only if it is closed. An open one would give
    // its old rows, so every check below also tests whether the write closed it. Reading by row
    // number leaves the cursor alone.
    auto names = [](const char* command) {
        Recordset& rs = DataEnv().table(QString::fromLatin1(command));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.valueAt(r, rs.fieldIndex(u"Name")).toString();
        return out;
    };
    // Opened before all the writes and not written until after it is checked, to show that changes
    // to Narration leave other tables' copies open.
    Recordset& vehicles = DataEnv().table(QStringLiteral("tblVehicle"));
    EXPECT_FALSE(names("tblNarration").contains(u"outside"));
    add(c, "Narration", "outside");
    EXPECT_TRUE(names("tblNarration").contains(u"outside")) << "a write outside a save";
    {
        SaveGuard g(c);
        add(c, "Narration", "inside");
        // The cached copy has to be dropped at the write itself and not at the commit, or the save
        // would not see its own row.
        EXPECT_TRUE(names("tblNarration").contains(u"inside")) << "the save reads what it wrote";
    }
    EXPECT_FALSE(names("tblNarration").contains(u"inside")) << "the rows the rollback undid";
    EXPECT_TRUE(vehicles.isOpen()) << "nothing wrote it";

    // A record set's own write leaves it open; another write of its table closes it.
    Recordset& own = DataEnv().table(QStringLiteral("tblNarration"));
    own.AddNew();
    own.setValue(u"Name", QStringLiteral("through"));
    own.Update();
    EXPECT_TRUE(own.isOpen());
    // At least the row "outside" comes before the new one, so the row deleted here is not
    // "through", which is looked for below.
    own.MoveFirst();
    own.Delete();
    EXPECT_TRUE(own.isOpen());
    // The update goes past the record set, so its copy no longer matches the table and has to be
    // closed.
    c.execute(QStringLiteral("UPDATE Narration SET Name = upper(Name)"));
    EXPECT_FALSE(own.isOpen());
    EXPECT_TRUE(names("tblNarration").contains(u"THROUGH"));

    // Windows hear of kept changes only.
    QSignalSpy told(&DataEnv().changes(), &TableChanges::committed);
    {
        SaveGuard g(c);
        add(c, "Vehicle");
    }
    EXPECT_EQ(told.count(), 0);
    {
        SaveGuard g(c);
        add(c, "Vehicle");
        // Written after Vehicle but listed before it below: the signal carries the names sorted
        // and in lower case, once for the whole save.
        add(c, "Narration");
        g.commit();
    }
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toStringList(), (QStringList{QStringLiteral("narration"), QStringLiteral("vehicle")}));
}
