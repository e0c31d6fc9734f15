// Times the trial balance as its window waits for it, against the cheapest
// way SQLite gives the same rows on the same file (the floor), by turns:
//   korvana_bench_trialbalance <company.sdb>
//   BENCH tb_closing   closing balances, ledgers detail, every ledger (nil
//                      ones too), on the day mid-way through the books
//   BENCH tb_interval  the date-interval mode over the financial year up to
//                      that day: the balances and each ledger's movement
// Ours is BuildTrialBalance, its opening-stock valuation included (the
// company's default method, the lowest sale rate). Each floor fills a TEMP
// table with the same rows (the group and ledger rows, the "Opening Stock"
// and "Opening Balance Difference" pairs) and sums the same totals, written
// out here in plain SQL over the kept ledger and item totals, checked equal
// to ours to the paisa:
//   - the balances set-based, through the day (and over the period), the
//     stock valued in the same SQL or as its figures are read;
//   - each ledger's balance (and movement) by indexed sums over its own
//     month and day totals, the stock valued as read.
// Before timing, the floor's stock value is checked against the program's
// valuation for every method that asks nothing, on both days.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "reports/trialbalance/trialbalance.h"
#include "statementfloor.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace korvana;

namespace {

using Values = std::vector<bench::RawQuery::Value>;

std::string day(const QDate& d) { return bench::isoText(d); }

// A ledger's sums on a day by indexed sums over its own month and day totals.
std::string perLedgerThrough(const QDate& d, const char* what)
{
    const bench::ThroughDay t = bench::ReadThrough(d);
    return "(SELECT ifnull(sum(" + std::string(what) + "), 0) FROM LedgerMonthTotal M WHERE M.Ledger_ID = X.Ledger_ID AND M.Date1 < '" +
           t.monthStart + "') + (SELECT ifnull(sum(" + what + "), 0) FROM LedgerDayTotal D WHERE D.Ledger_ID = X.Ledger_ID AND D.Date1 >= '" +
           t.monthStart + "' AND D.Date1 <= '" + t.day + "')";
}

// The group and ledger rows over B (Ledger_ID, Net, Lines) and, in the
// interval mode, P (Ledger_ID, Net): every group listed with its ledgers,
// nil ones too, by group name and id, then ledger name and id.
std::string rowsFrom(const std::string& b, const std::string& p, bool interval)
{
    const std::string mv = interval ? "ifnull(P.Net, 0)" : "NULL";
    return "INSERT INTO temp.F (\"Group\", Name, Debit, Credit, DebitInt, CreditInt) WITH B AS (" + b + ")" +
           (interval ? ", P AS (" + p + ")" : std::string()) + R"(,
        L AS (SELECT X.Ledger_ID, X.Name, X.Group_ID, B.Net, )" + mv + R"( AS Mv FROM B JOIN Ledger X ON X.Ledger_ID = B.Ledger_ID
              )" + (interval ? "LEFT JOIN P ON P.Ledger_ID = B.Ledger_ID " : "") + R"(WHERE B.Lines > 0),
        G AS (SELECT G.Group_ID, G.Name, sum(L.Net) AS Net FROM L JOIN Group1 G ON G.Group_ID = L.Group_ID
              GROUP BY G.Group_ID HAVING sum(L.Net) <> 0 OR max(L.Net <> 0))
        SELECT K, Name, Debit, Credit, DebitInt, CreditInt FROM (
            SELECT 1 AS K, Name, max(Net, 0) AS Debit, max(-Net, 0) AS Credit, NULL AS DebitInt, NULL AS CreditInt,
                   Name AS GName, Group_ID, NULL AS LName, NULL AS Ledger_ID FROM G
            UNION ALL
            SELECT 0, L.Name, max(L.Net, 0), max(-L.Net, 0), CASE WHEN L.Mv > 0 THEN L.Mv END, CASE WHEN L.Mv <= 0 THEN -L.Mv END,
                   G.Name, G.Group_ID, L.Name, L.Ledger_ID FROM G JOIN L ON L.Group_ID = G.Group_ID)
        ORDER BY GName COLLATE NOCASE, GName, Group_ID, K DESC, LName COLLATE NOCASE, LName, Ledger_ID)";
}

// One way of the floor: the rows, then the stock and difference pairs and
// the totals from values read on the same handle.
struct Floor {
    Floor(sqlite3* db, const std::string& rows, std::function<long long()> stock)
        : clear(db, "DELETE FROM temp.F"), fill(db, rows.c_str()), stockValue(std::move(stock)),
          difference(db, "SELECT sum(Debit) - sum(Credit) FROM LedgerDayTotal WHERE Date1 = '1901-01-01'"),
          pair(db, R"(INSERT INTO temp.F ("Group", Name, Debit, Credit) VALUES (1, ?1, ?2, ?3), (0, ?1, ?2, ?3))"),
          totals(db, R"(SELECT ifnull(sum(Debit), 0), ifnull(sum(Credit), 0) FROM temp.F WHERE "Group" = 1)")
    {
    }
    void run()
    {
        clear.run();
        fill.run();
        const long long s = stockValue();
        long long diff = 0;
        difference.run({}, [&](sqlite3_stmt* st) { diff = sqlite3_column_int64(st, 0); });
        if (s != 0)
            pair.run({std::string("Opening Stock"), std::max(s, 0LL), std::max(-s, 0LL)});
        const long long d = s + diff;
        if (d != 0)
            pair.run({std::string("Opening Balance Difference"), std::max(-d, 0LL), std::max(d, 0LL)});
        totals.run({}, [&](sqlite3_stmt* st) {
            debit = sqlite3_column_int64(st, 0);
            credit = sqlite3_column_int64(st, 1);
        });
    }
    bench::RawQuery clear, fill;
    std::function<long long()> stockValue;
    bench::RawQuery difference, pair, totals;
    long long debit = 0, credit = 0;
};

void run(const char* name, Connection& c, sqlite3* raw, const TrialBalanceOptions& o)
{
    const bool interval = o.mode == TrialBalanceMode::Interval;
    const QDate on = TrialBalanceDate(o), before = o.from.addDays(-1);
    // The opening stock in the statement, or read and valued here.
    bench::RawQuery stockInSql(raw, bench::WholeStockValueSql(App().OpeningStockEvaluation, true, bench::ReadThrough(before)).c_str());
    bench::StockValueAsRead stockAsRead(raw, App().OpeningStockEvaluation, true, bench::ReadThrough(before));
    const auto inSql = [&] { return stockInSql.scalar(); };
    const auto asRead = [&] { return stockAsRead.value(); };
    const std::string perLedger = "SELECT X.Ledger_ID, " + perLedgerThrough(on, "Debit - Credit") + " AS Net, " +
                                  perLedgerThrough(on, "Lines") + " AS Lines FROM Ledger X";
    const std::string perLedgerMove = "SELECT X.Ledger_ID, " + perLedgerThrough(on, "Debit - Credit") + " - (" +
                                      perLedgerThrough(before, "Debit - Credit") + ") AS Net FROM Ledger X";
    const std::string setBasedRows = rowsFrom(bench::LedgerSumsThrough(on), bench::LedgerSumsOver(o.from, on), interval);
    Floor setBased(raw, setBasedRows, inSql), setBasedAsRead(raw, setBasedRows, asRead),
        byLedger(raw, rowsFrom(perLedger, perLedgerMove, interval), asRead);

    TrialBalance tb;
    auto build = [&] {
        tb = BuildTrialBalance(o);
        if (!tb.ok)
            bench::fail(name, tb.error);
    };
    build();
    const bench::Fingerprint mine = bench::fingerprint(c.handle(), "SELECT \"Group\", Name, Debit, Credit, DebitInt, CreditInt FROM temp.\"" +
                                                                       StatementTableName(StatementTable::TrialBalance).toStdString() +
                                                                       "\" ORDER BY rowid");
    const char* labels[] = {"set-based over the kept totals, stock valued in SQL", "set-based, stock valued as read",
                            "per ledger from its own totals, stock valued as read"};
    Floor* floors[] = {&setBased, &setBasedAsRead, &byLedger};
    for (int i = 0; i < 3; ++i) {
        floors[i]->run();
        if (bench::fingerprint(raw, "SELECT * FROM temp.F ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
        if (floors[i]->debit != tb.debitTotal.raw() || floors[i]->credit != tb.creditTotal.raw())
            bench::mismatch(name, QStringLiteral("%1: not our totals").arg(QLatin1String(labels[i])));
    }
    bench::report(name, bench::interleaved(7, build, {[&] { setBased.run(); }, [&] { setBasedAsRead.run(); }, [&] { byLedger.run(); }}),
                  {labels[0], labels[1], labels[2]});
    std::fprintf(stderr, "  %s: %lld rows on %s (from %s), opening stock %s, totals %s / %s\n", name, mine.rows, day(on).c_str(),
                 day(o.from).c_str(), qPrintable(tb.openingStock.toString2()), qPrintable(tb.debitTotal.toString2()),
                 qPrintable(tb.creditTotal.toString2()));
}

// The floor's valuation gives the program's, by every method that asks
// nothing, opening and closing, on each day.
void checkStockFloor(sqlite3* raw, const std::vector<QDate>& days)
{
    const std::int16_t keepOpening = App().OpeningStockEvaluation, keepClosing = App().ClosingStockEvaluation;
    for (int method : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 0})
        for (const QDate& d : days)
            for (bool opening : {true, false}) {
                (opening ? App().OpeningStockEvaluation : App().ClosingStockEvaluation) = std::int16_t(method);
                const StockValuationStatus s = ValueWholeStock(d, opening);
                if (!s.ok)
                    bench::fail("the stock valuation", s.error);
                const long long floor =
                    bench::RawQuery(raw, bench::WholeStockValueSql(method, opening, bench::ReadThrough(d)).c_str()).scalar();
                if (floor != App().ClosingStockValue.raw())
                    bench::mismatch("the stock valuation", QStringLiteral("method %1 on %2: %3 against our %4")
                                                               .arg(method)
                                                               .arg(d.toString(Qt::ISODate))
                                                               .arg(floor)
                                                               .arg(App().ClosingStockValue.raw()));
            }
    App().OpeningStockEvaluation = keepOpening;
    App().ClosingStockEvaluation = keepClosing;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStatementCommands});
    // Books made before the company file kept its totals get them, as the
    // program's opening of a company makes them (nothing to do otherwise).
    EnsureDerivedTables(c);
    sqlite3* raw = bench::openRaw(path);
    bench::RawQuery(raw, R"(CREATE TEMP TABLE F ("Group" INTEGER, Name TEXT, Debit INTEGER, Credit INTEGER,
                                                  DebitInt INTEGER, CreditInt INTEGER))")
        .run();
    // The company's default methods.
    App().OpeningStockEvaluation = std::int16_t(StockValuationMethod::MinSalePrice);
    App().ClosingStockEvaluation = std::int16_t(StockValuationMethod::MinSalePrice);

    const QDate first = c.scalar(QStringLiteral(R"(SELECT min(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')")).toDate();
    const QDate last = bench::lastDay(c);
    const QDate mid = first.addDays(first.daysTo(last) / 2);

    TrialBalanceOptions o;
    o.mode = TrialBalanceMode::Closing;
    o.from = bench::yearStart(mid);
    o.to = mid;
    checkStockFloor(raw, {o.from.addDays(-1), mid, mid.addDays(-17), QDate(mid.year() - 1, 12, 31), last});
    run("tb_closing", c, raw, o);
    o.mode = TrialBalanceMode::Interval;
    run("tb_interval", c, raw, o);

    bench::closeBooks(raw);
    return 0;
}
