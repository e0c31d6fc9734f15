// Times the trial balance through the program's own builder against the
// cheapest way SQLite gives the same rows on the same file (the floor), by
// turns:
//   korvana_bench_trialbalance <company.sdb>
//   BENCH tb_closing   closing balances, ledgers detail, every ledger (nil
//                      ones too), on the day mid-way through the books
//   BENCH tb_interval  the date-interval mode over the financial year up to
//                      that day: the balances and each ledger's movement
// Ours is BuildTrialBalance, less the opening-stock valuation it runs (timed
// in the same round, on the same day, by itself): the builder's own work,
// the group and ledger rows filled into the work table with their totals.
// Each floor fills a TEMP table of the same columns on its own connection
// with the same rows, checked equal to ours:
//   - our statement on the bare handle;
//   - each ledger's balance (and movement) by indexed sums over its own
//     month and day totals;
//   - the balances and movements summed from the ledger lines.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "reports/trialbalance/trialbalance.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace korvana;

namespace {

// A ledger's balance on a day by two indexed sums over its own month and day totals.
std::string balanceOf(const std::string& d)
{
    return "(SELECT ifnull(sum(M.Debit - M.Credit), 0) FROM LedgerMonthTotal M WHERE M.Ledger_ID = X.Ledger_ID AND M.Date1 < substr(" + d + ", 1, 7) || '-01') + "
           "(SELECT ifnull(sum(D.Debit - D.Credit), 0) FROM LedgerDayTotal D WHERE D.Ledger_ID = X.Ledger_ID AND D.Date1 >= substr(" + d + ", 1, 7) || '-01' AND D.Date1 <= " + d + ")";
}

// Each ledger's balance and lines on ?1 from its own totals.
std::string perLedger()
{
    return "SELECT X.Ledger_ID, " + balanceOf("?1") + " AS Net, "
           "(SELECT count(*) FROM LedgerMonthTotal M WHERE M.Ledger_ID = X.Ledger_ID AND M.Date1 < substr(?1, 1, 7) || '-01') + "
           "(SELECT count(*) FROM LedgerDayTotal D WHERE D.Ledger_ID = X.Ledger_ID AND D.Date1 >= substr(?1, 1, 7) || '-01' AND D.Date1 <= ?1) AS Lines "
           "FROM Ledger X";
}

// Each ledger's movement after ?10 up to ?1: its balance on ?1 less its balance on ?10.
std::string perLedgerMovement()
{
    return "SELECT X.Ledger_ID, " + balanceOf("?1") + " - (" + balanceOf("?10") + ") AS Net FROM Ledger X";
}

// The same from every ledger line.
std::string fromLines()
{
    return R"(SELECT D.Ledger_ID, sum(ifnull(D.Debit, 0)) - sum(ifnull(D.Credit, 0)) AS Net, count(*) AS Lines
        FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID WHERE T.Date1 <= ?1 GROUP BY D.Ledger_ID)";
}
std::string movementFromLines()
{
    return R"(SELECT D.Ledger_ID, sum(ifnull(D.Debit, 0)) - sum(ifnull(D.Credit, 0)) AS Net
        FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID WHERE T.Date1 > ?10 AND T.Date1 <= ?1 GROUP BY D.Ledger_ID)";
}

// Our statement with its balances (B, and P for the movement) read another way.
std::string withBalances(const std::string& ours, const std::string& b, const std::string& p, bool interval)
{
    const size_t rest = ours.find("L AS (SELECT X.Ledger_ID");
    if (rest == std::string::npos)
        bench::mismatch("trial balance", QStringLiteral("the statement's shape changed"));
    return "WITH B AS (" + b + ")" + (interval ? ", P AS (" + p + ")" : std::string()) + ",\n" + ours.substr(rest);
}

struct Floor {
    Floor(sqlite3* db, const std::string& select)
        : clear(db, "DELETE FROM temp.F"),
          fill(db, ("INSERT INTO temp.F SELECT \"Group\", Name, Debit, Credit, DebitInt, CreditInt FROM (" + select + ") ORDER BY Seq")
                       .c_str())
    {
    }
    void run(const std::vector<bench::RawQuery::Value>& params)
    {
        clear.run();
        fill.run(params);
    }
    bench::RawQuery clear, fill;
};

// Our build's group and ledger rows (the stock and difference pairs after them left out).
bench::Fingerprint ourRows(sqlite3* db, long long rows)
{
    return bench::fingerprint(db, "SELECT \"Group\", Name, Debit, Credit, DebitInt, CreditInt FROM temp.\"" +
                                      StatementTableName(StatementTable::TrialBalance).toStdString() +
                                      "\" WHERE rowid <= " + std::to_string(rows) + " ORDER BY rowid");
}

void run(const char* name, Connection& c, sqlite3* raw, const TrialBalanceOptions& o)
{
    const bool interval = o.mode == TrialBalanceMode::Interval;
    const QDate before = o.from.addDays(-1);
    const std::vector<bench::RawQuery::Value> params = [&] {
        std::vector<bench::RawQuery::Value> p{bench::isoText(TrialBalanceDate(o)), 0LL, 0LL, 0LL, 0LL, 0LL, 1LL, 0LL, 1LL};
        if (interval) {
            p.push_back(bench::isoText(before));
            p.push_back(o.from <= o.to ? 1LL : 0LL);
        }
        return p;
    }();
    // Every group and no limits: ?2 to ?6 are Null (no other parameter
    // number starts with those digits).
    std::string ours = TrialBalanceRowsSql(interval).toStdString();
    for (const char* k : {"?2", "?3", "?4", "?5", "?6"})
        for (size_t at = 0; (at = ours.find(k, at)) != std::string::npos;)
            ours.replace(at, 2, "NULL");
    Floor same(raw, ours), byLedger(raw, withBalances(ours, perLedger(), perLedgerMovement(), interval)),
        byLines(raw, withBalances(ours, fromLines(), movementFromLines(), interval));
    const std::vector<bench::RawQuery::Value>& p = params;

    TrialBalance tb;
    std::vector<double> oursMs;
    std::vector<double> stockMs;
    auto valuation = [&] { return bench::timeMs([&] { ComputeStockValuation(before, true); }); };
    auto build = [&] {
        // The valuation by itself just before and just after the build.
        const double v1 = valuation();
        const double all = bench::timeMs([&] { tb = BuildTrialBalance(o); });
        const double v2 = valuation();
        oursMs.push_back(all - (v1 + v2) / 2);
        stockMs.push_back((v1 + v2) / 2);
        if (!tb.ok)
            bench::fail(name, tb.error);
    };
    build();
    const long long listed = c.scalar(QStringLiteral(R"(SELECT count(*) FROM temp."%1" WHERE Name NOT IN ('Opening Stock', 'Opening Balance Difference'))")
                                          .arg(StatementTableName(StatementTable::TrialBalance)))
                                 .toLongLong();
    const bench::Fingerprint mine = ourRows(c.handle(), listed);
    const char* labels[] = {"our statement on the bare handle", "per ledger from its totals", "from the lines"};
    Floor* floors[] = {&same, &byLedger, &byLines};
    for (int i = 0; i < 3; ++i) {
        floors[i]->run(p);
        if (bench::fingerprint(raw, "SELECT * FROM temp.F ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    oursMs.clear();
    bench::Medians m = bench::interleaved(
        7, build, {[&] { same.run(p); }, [&] { byLedger.run(p); }, [&] { byLines.run(p); }});
    // The median of ours without the valuation (the first call was the warm-up).
    oursMs.erase(oursMs.begin());
    std::sort(oursMs.begin(), oursMs.end());
    m.ours = oursMs[oursMs.size() / 2];
    std::sort(stockMs.begin(), stockMs.end());
    bench::report(name, m, {labels[0], labels[1], labels[2]});
    std::fprintf(stderr, "  %s: %lld rows on %s (from %s), opening stock %s valued in %.3f ms (left out of ours)\n", name,
                 mine.rows, bench::isoText(o.to).c_str(), bench::isoText(o.from).c_str(),
                 qPrintable(tb.openingStock.toString2()), stockMs[stockMs.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStatementCommands});
    // Books made before the company file kept item totals get them, as the
    // program's opening of a company makes them (nothing to do otherwise).
    EnsureDerivedTables(c);
    sqlite3* raw = bench::openRaw(path);
    bench::RawQuery(raw, R"(CREATE TEMP TABLE F ("Group" INTEGER, Name TEXT, Debit INTEGER, Credit INTEGER,
                                                  DebitInt INTEGER, CreditInt INTEGER))")
        .run();

    const QDate first = c.scalar(QStringLiteral(R"(SELECT min(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')")).toDate();
    const QDate last = bench::lastDay(c);
    const QDate mid = first.addDays(first.daysTo(last) / 2);

    TrialBalanceOptions o;
    o.mode = TrialBalanceMode::Closing;
    o.from = bench::yearStart(mid);
    o.to = mid;
    run("tb_closing", c, raw, o);
    o.mode = TrialBalanceMode::Interval;
    run("tb_interval", c, raw, o);

    bench::closeBooks(raw);
    return 0;
}
