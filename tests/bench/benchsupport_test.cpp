// The checks a benchmark makes before it times anything: a floor that gives
// other rows than ours must not pass for the same answer.
#include "benchsupport.h"

#include <gtest/gtest.h>

using namespace korvana;

namespace {

// An in-memory database holding one table T(a, b) with the given rows.
class Rows {
public:
    Rows()
    {
        sqlite3_open(":memory:", &db_);
        // The columns have no declared type, so SQLite keeps each value as it was written: 1 stays
        // an integer, 2.5 a real and 'ab' a text.
        sqlite3_exec(db_, "CREATE TABLE T (a, b)", nullptr, nullptr, nullptr);
    }
    ~Rows() { sqlite3_close(db_); }
    // Empties the table first, so one Rows can serve several sets of rows in turn and no call sees
    // the rows of the one before.
    bench::Fingerprint of(const char* inserts)
    {
        sqlite3_exec(db_, "DELETE FROM T", nullptr, nullptr, nullptr);
        // EXPECT and not ASSERT, which can't be used in a function that returns a value; a failed
        // insert is reported and the fingerprint is still taken.
        EXPECT_EQ(sqlite3_exec(db_, inserts, nullptr, nullptr, nullptr), SQLITE_OK) << inserts;
        return bench::fingerprint(db_, "SELECT a, b FROM T ORDER BY rowid");
    }
    sqlite3* db_ = nullptr;
};

TEST(BenchFingerprint, TellsRowsApartThatDifferInAnyWay)
{
    // 'ab', 'c' and 'a', 'bc' both join to "abc", so a fingerprint of the joined text alone would
    // miss the moved letter.
    const char* base = "INSERT INTO T VALUES ('ab', 'c'), (1, 2.5)";
    const struct {
        const char* name;
        const char* rows;
    } others[] = {
        {"a cell's text moved to the next cell", "INSERT INTO T VALUES ('a', 'bc'), (1, 2.5)"},
        {"the rows in another order", "INSERT INTO T VALUES (1, 2.5), ('ab', 'c')"},
        {"a number changed", "INSERT INTO T VALUES ('ab', 'c'), (1, 2.25)"},
        {"a row missing", "INSERT INTO T VALUES ('ab', 'c')"},
        {"a row more", "INSERT INTO T VALUES ('ab', 'c'), (1, 2.5), (NULL, NULL)"},
    };
    Rows t;
    const bench::Fingerprint mine = t.of(base);
    EXPECT_EQ(mine.rows, 2);
    EXPECT_EQ(t.of(base), mine) << "the same rows give the same fingerprint";
    for (const auto& o : others)
        EXPECT_FALSE(t.of(o.rows) == mine) << o.name;
}

TEST(BenchFingerprint, TellsNullFromAnEmptyText)
{
    Rows t;
    // The two calls may run in either order; each refills the table and returns its result by
    // value, so the order doesn't matter.
    EXPECT_FALSE(t.of("INSERT INTO T VALUES (NULL, 'x')") == t.of("INSERT INTO T VALUES ('', 'x')"));
    EXPECT_FALSE(t.of("INSERT INTO T VALUES (NULL, NULL)") == t.of("INSERT INTO T VALUES ('', '')"));
}

TEST(BenchSupport, ColumnTextKeepsUtf8AndNull)
{
    Rows t;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(t.db_, "SELECT 'Agrawal ₹ Traders', NULL, ''", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(bench::columnText(st, 0), QStringLiteral("Agrawal ₹ Traders"));
    EXPECT_TRUE(bench::columnText(st, 1).isNull());
    // A null QString is empty too, so only the isNull check after this one tells '' from NULL.
    EXPECT_TRUE(bench::columnText(st, 2).isEmpty());
    EXPECT_FALSE(bench::columnText(st, 2).isNull());
    // Must come before t closes the database: sqlite3_close refuses while a statement is still
    // open.
    sqlite3_finalize(st);
}

TEST(BenchSupport, YearStartIsTheAprilBeforeTheDay)
{
    // Both sides of the April boundary, then both sides of New Year, where the calendar year
    // changes but the start stays 1 April 2025.
    const struct {
        QDate day, start;
    } cases[] = {
        {QDate(2026, 3, 31), QDate(2025, 4, 1)},
        {QDate(2026, 4, 1), QDate(2026, 4, 1)},
        {QDate(2025, 12, 31), QDate(2025, 4, 1)},
        {QDate(2026, 1, 1), QDate(2025, 4, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bench::yearStart(c.day), c.start) << c.day.toString(Qt::ISODate).toStdString();
}

} // namespace
