// Times the final accounts through the program's own builders against the
// cheapest way SQLite gives the same entries on the same file (the floor),
// by turns:
//   korvana_bench_finalaccounts <company.sdb>
//   BENCH pl_year        the profit and loss account of the financial year
//                        up to the day mid-way through the books, ledgers listed
//   BENCH bs_horizontal  the balance sheet on that day, ledgers listed
//   BENCH bs_vertical    the same in the vertical layout
// Ours is ComputeProfitAndLoss / ComputeBalanceSheet, less the two stock
// valuations they run (timed in the same round by themselves): each
// ledger's sums from the kept totals, the side entries, the stock, net and
// difference rows, all into the work table. Each floor fills TEMP tables on
// its own connection with the same group and ledger entries, checked equal
// to ours:
//   - our statements on the bare handle;
//   - each ledger's sums from the ledger lines, then the same entries.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace korvana;

namespace {

// Each ledger's sums up to ?1 and after ?2, from the ledger lines.
const char* const kFromLines = R"(
    SELECT X.Ledger_ID, X.Name, X.Group_ID, G.GroupType, G.Priority, G.Name,
           sum(ifnull(D.Debit, 0) - ifnull(D.Credit, 0)), count(*),
           sum(CASE WHEN T.Date1 > ?2 THEN ifnull(D.Debit, 0) - ifnull(D.Credit, 0) ELSE 0 END),
           sum(T.Date1 > ?2)
    FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID JOIN Ledger X ON X.Ledger_ID = D.Ledger_ID
         LEFT JOIN Group1 G ON G.Group_ID = X.Group_ID
    WHERE T.Date1 <= ?1 GROUP BY X.Ledger_ID)";

// The two sides side by side (the horizontal layouts), or one after the other
// in the debit columns (the vertical one), into temp.F.
std::string pairedSides(const std::string& debit, const std::string& credit)
{
    return "INSERT INTO temp.F SELECT D.\"Group\", D.GAmount, D.Name, D.Amount, C.\"Group\", C.GAmount, C.Name, C.Amount "
           "FROM (SELECT row_number() OVER (ORDER BY Seq) AS k, * FROM (" + debit + ")) D "
           "FULL JOIN (SELECT row_number() OVER (ORDER BY Seq) AS k, * FROM (" + credit + ")) C ON C.k = D.k "
           "ORDER BY coalesce(D.k, C.k)";
}
std::string oneSide(const std::string& side)
{
    return "INSERT INTO temp.F SELECT \"Group\", GAmount, Name, Amount, NULL, NULL, NULL, NULL FROM (" + side + ") ORDER BY Seq";
}

struct Floor {
    Floor(sqlite3* db, const std::string& sums, const std::vector<std::string>& fills)
        : clearSums(db, "DELETE FROM temp.FinalLedgerSums"), clear(db, "DELETE FROM temp.F"),
          fillSums(db, ("INSERT INTO temp.FinalLedgerSums " + sums).c_str())
    {
        for (const std::string& f : fills)
            this->fills.push_back(std::make_unique<bench::RawQuery>(db, f.c_str()));
    }
    void run(const std::vector<bench::RawQuery::Value>& sumParams)
    {
        clearSums.run();
        clear.run();
        fillSums.run(sumParams);
        for (auto& f : fills)
            f->run({1LL, 0LL, std::string()});
    }
    bench::RawQuery clearSums, clear, fillSums;
    std::vector<std::unique_ptr<bench::RawQuery>> fills;
};

enum class Kind { ProfitAndLoss, Horizontal, Vertical };

// Our build's group and ledger entries, in the floor's shape.
bench::Fingerprint ourEntries(Connection& c, Kind kind, long long entries, long long sources)
{
    const std::string table = "temp.\"" + StatementTableName(kind == Kind::ProfitAndLoss ? StatementTable::ProfitLoss
                                                                                         : StatementTable::BalanceSheet)
                                              .toStdString() + "\"";
    const std::string cols = "DGroup, DGAmount, DName, DAmount, CGroup, CGAmount, CName, CAmount";
    if (kind != Kind::Vertical)
        return bench::fingerprint(c.handle(), "SELECT " + cols + " FROM " + table + " WHERE rowid <= " + std::to_string(entries) +
                                                  " ORDER BY rowid");
    // The sources after their heading, the applications after theirs.
    const long long apps =
        c.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE DGroup = 'Applications of Funds'").arg(QString::fromStdString(table)))
            .toLongLong();
    return bench::fingerprint(c.handle(), "SELECT " + cols + " FROM " + table + " WHERE rowid BETWEEN 2 AND " +
                                              std::to_string(1 + sources) + " OR rowid BETWEEN " + std::to_string(apps + 1) +
                                              " AND " + std::to_string(apps + entries - sources) + " ORDER BY rowid");
}

void run(const char* name, Kind kind, Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    FinalAccountSettings s;
    s.stockInProfitLoss = 1;
    s.showSalePurchase = 1;
    s.verticalBalanceSheet = kind == Kind::Vertical ? 1 : 0;
    const char* amount = kind == Kind::ProfitAndLoss ? "Move" : "Bal";
    const char* types = kind == Kind::ProfitAndLoss ? "3, 4" : "1, 2";
    const std::string debit = FinalAccountSideSql(amount, types, 1).toStdString();
    const std::string credit = FinalAccountSideSql(amount, types, -1).toStdString();
    const std::vector<std::string> fills =
        kind == Kind::Vertical ? std::vector<std::string>{oneSide(credit), oneSide(debit)} : std::vector<std::string>{pairedSides(debit, credit)};
    Floor same(raw, FinalLedgerSumsSql().toStdString(), fills), byLines(raw, kFromLines, fills);
    const std::vector<bench::RawQuery::Value> p{bench::isoText(to), bench::isoText(from.addDays(-1))};

    FinalAccount a;
    std::vector<double> oursMs, stockMs;
    auto valuation = [&] {
        return bench::timeMs([&] {
            ComputeStockValuation(from.addDays(-1), true);
            ComputeStockValuation(to, false);
        });
    };
    auto build = [&] {
        const double v1 = valuation();
        const double all = bench::timeMs([&] {
            a = kind == Kind::ProfitAndLoss ? ComputeProfitAndLoss(from, to, true, s) : ComputeBalanceSheet(from, to, true, s);
        });
        const double v2 = valuation();
        oursMs.push_back(all - (v1 + v2) / 2);
        stockMs.push_back((v1 + v2) / 2);
        if (!a.ok)
            bench::fail(name, a.error);
    };
    build();
    same.run(p);
    const long long entries = bench::RawQuery(raw, "SELECT count(*) FROM temp.F").scalar();
    const long long sources = kind == Kind::Vertical
                                  ? bench::RawQuery(raw, ("SELECT count(*) FROM (" + credit + ")").c_str()).scalar({1LL, 0LL, std::string()})
                                  : 0;
    const bench::Fingerprint mine = ourEntries(c, kind, entries, sources);
    const char* labels[] = {"our statements on the bare handle", "sums from the ledger lines"};
    Floor* floors[] = {&same, &byLines};
    for (int i = 0; i < 2; ++i) {
        floors[i]->run(p);
        if (bench::fingerprint(raw, "SELECT * FROM temp.F ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 entries").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    oursMs.clear();
    stockMs.clear();
    bench::Medians m = bench::interleaved(7, build, {[&] { same.run(p); }, [&] { byLines.run(p); }});
    oursMs.erase(oursMs.begin()); // the warm-up round
    std::sort(oursMs.begin(), oursMs.end());
    m.ours = oursMs[oursMs.size() / 2];
    std::sort(stockMs.begin(), stockMs.end());
    bench::report(name, m, {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %lld entries, %s to %s, stock valued in %.3f ms (left out of ours)\n", name, mine.rows,
                 bench::isoText(from).c_str(), bench::isoText(to).c_str(), stockMs[stockMs.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStatementCommands});
    EnsureDerivedTables(c);
    sqlite3* raw = bench::openRaw(path);
    bench::RawQuery(raw, R"(CREATE TEMP TABLE FinalLedgerSums (
        Ledger_ID INTEGER PRIMARY KEY, Name TEXT, Group_ID INTEGER, GroupType INTEGER, Priority INTEGER, GroupName TEXT,
        Bal INTEGER, BalLines INTEGER, Move INTEGER, MoveLines INTEGER))")
        .run();
    bench::RawQuery(raw, R"(CREATE TEMP TABLE F (DGroup TEXT, DGAmount INTEGER, DName TEXT, DAmount INTEGER,
                                                  CGroup TEXT, CGAmount INTEGER, CName TEXT, CAmount INTEGER))")
        .run();

    const QDate first = c.scalar(QStringLiteral(R"(SELECT min(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')")).toDate();
    const QDate last = bench::lastDay(c);
    const QDate mid = first.addDays(first.daysTo(last) / 2);
    const QDate from = bench::yearStart(mid);
    const QDate to = from.addYears(1).addDays(-1);

    run("pl_year", Kind::ProfitAndLoss, c, raw, from, to);
    run("bs_horizontal", Kind::Horizontal, c, raw, from, to);
    run("bs_vertical", Kind::Vertical, c, raw, from, to);

    bench::closeBooks(raw);
    return 0;
}
