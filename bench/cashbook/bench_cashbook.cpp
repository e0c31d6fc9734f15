// Times the cash book of the busiest cash day and the cash in hand of the
// books' last year through the program's own code path against the cheapest
// way SQLite gives the same answer on the same file (the floor), by turns:
//   korvana_bench_cashbook <company.sdb>
//   BENCH cash_book_day      the busiest cash day: both balances and the
//                            window's first screen of rows
//   BENCH cash_in_hand_year  the books' last year (April to the last day) built
//                            into the work table and its first screen shown
// The cash book's floor is the day's rows by one statement with LIMIT and the
// two balances from the ledger totals, on a bare handle. The cash in hand's
// floors fill a table of the same rows on a bare handle: by our one
// statement, and by reading the day totals and writing a row a day from C++
// with a prepared INSERT in one transaction.
#include "benchsupport.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/cashbook/cashbook.h"
#include "reports/cashbook/cashinhand.h"
#include "reports/registers/accountbooks.h"

#include <QGuiApplication>
#include <cstdio>
#include <map>

using namespace korvana;

namespace {

using bench::exec;

void cashBookDay(Connection& c, sqlite3* raw)
{
    const QDate day = QDate::fromString(
        bench::oneValue(QStringLiteral("SELECT Date1 FROM LedgerDayTotal WHERE Ledger_ID = 1 ORDER BY Lines DESC LIMIT 1")).toString(),
        Qt::ISODate);
    const std::string dayText = bench::isoText(day), nextText = bench::isoText(day.addDays(1));

    PagedTableModel m;
    CashBookBalances balances;
    auto ours = [&] {
        balances = CashBookBalancesOf(c, day, day);
        m.setQuery(c, CashBookRows(day, day), 40);
        bench::showRows(m, 0, bench::kScreenRows - 1);
    };
    bench::RawQuery rows(raw, (CashBookDaySql() + QStringLiteral(" LIMIT 40")).toUtf8().constData());
    bench::RawQuery balance(raw, bench::kOpeningBalanceSql);
    long long opening = 0, closing = 0;
    auto floor = [&] {
        opening = balance.scalar({1LL, dayText});
        closing = balance.scalar({1LL, nextText});
        rows.run({dayText, dayText});
    };

    ours();
    floor();
    if (balances.opening.raw() != opening || balances.closing.raw() != closing)
        bench::mismatch("cash_book_day", QStringLiteral("balances"));
    // The first screen's lines, in order.
    QList<long long> floorLines;
    rows.run({dayText, dayText}, [&](sqlite3_stmt* st) { floorLines << sqlite3_column_int64(st, 12); });
    for (int r = 0; r < floorLines.size(); ++r)
        if (m.value(r, u"LineNo").toLongLong() != floorLines[r])
            bench::mismatch("cash_book_day", QStringLiteral("row %1").arg(r));
    bench::report("cash_book_day", bench::interleaved(9, ours, {floor}));
    const long long dayLines = bench::oneValue(QStringLiteral("SELECT Lines FROM LedgerDayTotal WHERE Ledger_ID = 1 AND Date1 = ?"),
                                               {day}).toLongLong();
    std::fprintf(stderr, "  cash_book_day: %s, %lld cash lines\n", dayText.c_str(), dayLines);
    m.clear();
}

void cashInHandYear(Connection& c, sqlite3* raw)
{
    const QDate last = bench::lastDay(c);
    const QDate from = bench::yearStart(last);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(last);
    const std::string monthText = bench::isoText(QDate(from.year(), from.month(), 1));

    PagedTableModel m;
    auto ours = [&] {
        const StatementResult r = BuildCashInHand(from, last);
        if (!r.ok) {
            std::fprintf(stderr, "cash_in_hand_year: %s\n", qPrintable(r.error));
            std::exit(2);
        }
        m.setQuery(c, CashInHandRows(), 100);
        bench::showRows(m, 0, bench::kScreenRows - 1);
    };

    InstallCashInHandFunctions(raw);
    exec(raw, R"(CREATE TEMP TABLE FloorCash AS SELECT * FROM main.CashInHand WHERE 0)");
    const char* firstScreenSql = R"(SELECT rowid, "Date", OpeningBal, Debit, Credit, Debit - Credit, ClosingBal, ClBal
                                    FROM temp.FloorCash ORDER BY rowid LIMIT 40)";
    bench::RawQuery firstScreen(raw, firstScreenSql);
    // Our statement, on a bare handle.
    const std::string ourFill = (QStringLiteral(R"(INSERT INTO temp.FloorCash (OpeningBal, "Date", Debit, Credit, ClosingBal, ClBal) )") +
                                 CashInHandFillSql())
                                    .toStdString();
    bench::RawQuery oneStatement(raw, ourFill.c_str());
    auto floorOne = [&] {
        exec(raw, "BEGIN");
        exec(raw, "DELETE FROM temp.FloorCash");
        oneStatement.run({fromText, toText, monthText});
        exec(raw, "COMMIT");
        firstScreen.run();
    };
    // A row a day from C++.
    bench::RawQuery opening(raw, bench::kOpeningBalanceSql);
    bench::RawQuery days(raw, "SELECT Date1, Debit, Credit FROM LedgerDayTotal WHERE Ledger_ID = 1 AND Date1 >= ? AND Date1 <= ? ORDER BY Date1");
    bench::RawQuery insert(raw, R"(INSERT INTO temp.FloorCash (rowid, OpeningBal, "Date", Debit, Credit, ClosingBal, ClBal)
                                   VALUES (?, ?, ?, ?, ?, ?, ?))");
    auto floorRows = [&] {
        exec(raw, "BEGIN");
        exec(raw, "DELETE FROM temp.FloorCash");
        long long balance = opening.scalar({1LL, fromText});
        std::map<std::string, std::pair<long long, long long>> moves;
        days.run({fromText, toText}, [&](sqlite3_stmt* st) {
            moves[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)};
        });
        long long row = 0;
        for (QDate d = from; d <= last; d = d.addDays(1)) {
            const std::string text = bench::isoText(d);
            const auto it = moves.find(text);
            const long long dr = it == moves.end() ? 0 : it->second.first, cr = it == moves.end() ? 0 : it->second.second;
            const std::string open = FormatDrCr(Currency::fromRaw(balance)).toStdString();
            balance += dr - cr;
            insert.run({++row, open, text, dr, cr, FormatDrCr(Currency::fromRaw(balance)).toStdString(), balance});
        }
        exec(raw, "COMMIT");
        firstScreen.run();
    };

    ours();
    const std::string mineSql = std::string(R"(SELECT OpeningBal, "Date", Debit, Credit, ClosingBal, ClBal FROM temp.)") +
                                StatementTableName(StatementTable::CashInHand).toStdString() + " ORDER BY rowid";
    const bench::Fingerprint mine = bench::fingerprint(c.handle(), mineSql);
    const char* floorSql = R"(SELECT OpeningBal, "Date", Debit, Credit, ClosingBal, ClBal FROM temp.FloorCash ORDER BY rowid)";
    floorOne();
    if (!(bench::fingerprint(raw, floorSql) == mine))
        bench::mismatch("cash_in_hand_year", QStringLiteral("one statement"));
    floorRows();
    if (!(bench::fingerprint(raw, floorSql) == mine))
        bench::mismatch("cash_in_hand_year", QStringLiteral("a row a day"));
    bench::report("cash_in_hand_year", bench::interleaved(7, ours, {floorOne, floorRows}), {"one statement", "a row a day"});
    std::fprintf(stderr, "  cash_in_hand_year: %lld days, %s to %s\n", mine.rows, fromText.c_str(), toText.c_str());
    m.clear();
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);
    cashBookDay(c, raw);
    cashInHandYear(c, raw);
    bench::closeBooks(raw);
    return 0;
}
