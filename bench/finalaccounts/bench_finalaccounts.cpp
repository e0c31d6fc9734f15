// Times the final accounts as their windows wait for them, against the
// cheapest way SQLite gives the same rows on the same file (the floor), by
// turns:
//   korvana_bench_finalaccounts <company.sdb>
//   BENCH pl_year        the profit and loss account of the financial year
//                        up to the day mid-way through the books, ledgers listed
//   BENCH bs_horizontal  the balance sheet on that day, ledgers listed
//   BENCH bs_vertical    the same in the vertical layout
// Stock enters them, both stocks valued by the company's default method (the
// lowest sale rate). Ours is ComputeProfitAndLoss / ComputeBalanceSheet,
// their two stock valuations included. The floor, written out here in plain
// SQL over the kept ledger and item totals, fills a TEMP table with the same
// rows (the group and ledger entries side by side or one after the other,
// the stock, result, breakdown, difference and total rows), checked equal to
// ours to the paisa: the profit and loss account reads the period's months
// alone, the balance sheet the balances through its day and the period's
// movement of income and expenses; the stocks are valued in SQL, or read and
// valued as they come.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "statementfloor.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using namespace korvana;

namespace {

using Values = std::vector<bench::RawQuery::Value>;

enum class Kind { ProfitAndLoss, Horizontal, Vertical };

const char* const kColumns = "DGroup, DGAmount, DName, DAmount, CGroup, CGAmount, CName, CAmount";

// Each listed group (of `types`, netting to other than 0) and its ledgers not
// at 0, over the sums S (Ledger_ID, Net, Lines): Side 1 for a net debit, -1
// for a net credit, the amounts as that side shows them, numbered k within
// the side in the listed order.
std::string entries(const std::string& sums, const char* types)
{
    return "WITH S AS (" + sums + R"(),
        L AS (SELECT X.Ledger_ID, X.Name, X.Group_ID, G.Name AS GName, G.Priority, S.Net
              FROM S JOIN Ledger X ON X.Ledger_ID = S.Ledger_ID JOIN Group1 G ON G.Group_ID = X.Group_ID
              WHERE S.Lines > 0 AND G.GroupType IN ()" + types + R"()),
        Gr AS (SELECT Group_ID, GName, Priority, sum(Net) AS Net, CASE WHEN sum(Net) > 0 THEN 1 ELSE -1 END AS Side
               FROM L GROUP BY Group_ID HAVING sum(Net) <> 0),
        E AS (SELECT Side, GName AS GroupText, Side * Net AS GAmount, NULL AS NameText, NULL AS Amount,
                     Priority, GName, Group_ID, 0 AS Kind, NULL AS LName, NULL AS Ledger_ID FROM Gr
              UNION ALL
              SELECT Gr.Side, NULL, NULL, L.Name, Gr.Side * L.Net, Gr.Priority, Gr.GName, Gr.Group_ID, 1, L.Name, L.Ledger_ID
              FROM Gr JOIN L ON L.Group_ID = Gr.Group_ID WHERE L.Net <> 0),
        N AS (SELECT *, row_number() OVER (PARTITION BY Side ORDER BY Priority, GName COLLATE NOCASE, GName, Group_ID, Kind,
                                                                      LName COLLATE NOCASE, LName, Ledger_ID) AS k FROM E))";
}

// The entries of both sides side by side, row k holding the k-th of each.
std::string sideBySide(const std::string& sums, const char* types)
{
    return "INSERT INTO temp.F (" + std::string(kColumns) + ") " + entries(sums, types) + R"(
        SELECT D.GroupText, D.GAmount, D.NameText, D.Amount, C.GroupText, C.GAmount, C.NameText, C.Amount
        FROM (SELECT * FROM N WHERE Side = 1) D FULL JOIN (SELECT * FROM N WHERE Side = -1) C ON C.k = D.k
        ORDER BY coalesce(D.k, C.k))";
}

// One side's entries in the debit columns.
std::string oneSide(const std::string& sums, int side)
{
    return "INSERT INTO temp.F (DGroup, DGAmount, DName, DAmount) " + entries(sums, "1, 2") +
           " SELECT GroupText, GAmount, NameText, Amount FROM N WHERE Side = " + std::to_string(side) + " ORDER BY k";
}

// The stock's value through a day, valued in the statement or as read.
struct StockFloor {
    StockFloor(sqlite3* db, int method, bool opening, const QDate& day, bool asRead)
        : inSql(db, bench::WholeStockValueSql(method, opening, bench::ReadThrough(day)).c_str()),
          read(db, method, opening, bench::ReadThrough(day)), asRead(asRead)
    {
    }
    long long value() { return asRead ? read.value() : inSql.scalar(); }
    bench::RawQuery inSql;
    bench::StockValueAsRead read;
    bool asRead;
};

struct Floor {
    Floor(Kind kind, sqlite3* db, const QDate& from, const QDate& to, bool stockAsRead)
        : kind(kind), db(db), clear(db, "DELETE FROM temp.F"), row(db, "INSERT INTO temp.F (DGroup, DGAmount, DName, DAmount, CGroup, "
                                                                       "CGAmount, CName, CAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          opening(db, App().OpeningStockEvaluation, true, from.addDays(-1), stockAsRead),
          closing(db, App().ClosingStockEvaluation, false, to, stockAsRead)
    {
        // The balance sheet reads every ledger's sums through its day once,
        // into a table of its own.
        const std::string period = bench::LedgerSumsOver(from, to), through = "SELECT Ledger_ID, Net, Lines FROM temp.B";
        clearBalances = std::make_unique<bench::RawQuery>(db, "DELETE FROM temp.B");
        fillBalances = std::make_unique<bench::RawQuery>(db, ("INSERT INTO temp.B " + bench::LedgerSumsThrough(to)).c_str());
        // The income and expenses' movement of the period: N, and whether they have a line in it.
        const std::string movement =
            "SELECT ifnull(sum(S.Net), 0), ifnull(sum(S.Lines), 0) FROM (" + period +
            ") S JOIN Ledger X ON X.Ledger_ID = S.Ledger_ID JOIN Group1 G ON G.Group_ID = X.Group_ID WHERE G.GroupType IN (3, 4)";
        if (kind == Kind::ProfitAndLoss) {
            fills.push_back(std::make_unique<bench::RawQuery>(db, sideBySide(period, "3, 4").c_str()));
            // N from the entries just written: every group's net, on its side.
            sums = std::make_unique<bench::RawQuery>(
                db, "SELECT ifnull(sum(DGAmount), 0) - ifnull(sum(CGAmount), 0), 0, 0, 0, count(*) FROM temp.F");
            return;
        }
        if (kind == Kind::Horizontal) {
            fills.push_back(std::make_unique<bench::RawQuery>(db, sideBySide(through, "1, 2").c_str()));
        } else {
            sources = std::make_unique<bench::RawQuery>(db, oneSide(through, -1).c_str());
            applications = std::make_unique<bench::RawQuery>(db, oneSide(through, 1).c_str());
            halves = std::make_unique<bench::RawQuery>(db, ("SELECT ifnull(sum(CASE WHEN Net < 0 THEN -Net END), 0), "
                                                            "ifnull(sum(CASE WHEN Net > 0 THEN Net END), 0) FROM (SELECT sum(S.Net) AS Net FROM (" +
                                                            through + ") S JOIN Ledger X ON X.Ledger_ID = S.Ledger_ID JOIN Group1 G ON "
                                                                      "G.Group_ID = X.Group_ID WHERE S.Lines > 0 AND G.GroupType IN (1, 2) GROUP BY G.Group_ID)")
                                                               .c_str());
        }
        // G, W, N and whether N has lines, the opening entries' difference.
        sums = std::make_unique<bench::RawQuery>(
            db, ("SELECT (SELECT ifnull(sum(S.Net), 0) FROM (" + through +
                 ") S JOIN Ledger X ON X.Ledger_ID = S.Ledger_ID JOIN Group1 G ON G.Group_ID = X.Group_ID WHERE G.GroupType IN (3, 4)), "
                 "(SELECT ifnull(sum(Net), 0) FROM temp.B WHERE Ledger_ID = 4), M.*, " +
                 "(SELECT ifnull(sum(Debit) - sum(Credit), 0) FROM LedgerDayTotal WHERE Date1 = '1901-01-01') FROM (" + movement + ") M")
                .c_str());
    }

    void add(const QVariant& dGroup, const QVariant& dGAmount, const QVariant& dName, const QVariant& dAmount,
             const QVariant& cGroup = {}, const QVariant& cGAmount = {}, const QVariant& cName = {}, const QVariant& cAmount = {})
    {
        sqlite3_stmt* st = row.bind({});
        const QVariant v[] = {dGroup, dGAmount, dName, dAmount, cGroup, cGAmount, cName, cAmount};
        for (int i = 0; i < 8; ++i) {
            if (v[i].isNull() || !v[i].isValid())
                sqlite3_bind_null(st, i + 1);
            else if (v[i].typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, v[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(st, i + 1, v[i].toLongLong());
        }
        sqlite3_step(st);
        row.reset();
    }

    void run()
    {
        clear.run();
        const long long s0 = opening.value(), s1 = closing.value();
        long long g = 0, w = 0, n = 0, nLines = 0, diff = 0;
        const QString profit = QStringLiteral("Net Profit"), loss = QStringLiteral("Net Loss");
        if (kind == Kind::ProfitAndLoss) {
            fills.front()->run();
            sums->run({}, [&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
            add(QStringLiteral("Opening Stock"), s0, {}, {}, QStringLiteral("Closing Stock"), s1);
            const long long r = s0 + n - s1;
            if (r <= 0)
                add(profit, -r, {}, {});
            else
                add({}, {}, {}, {}, loss, r);
            return;
        }
        clearBalances->run();
        fillBalances->run();
        sums->run({}, [&](sqlite3_stmt* st) {
            g = sqlite3_column_int64(st, 0);
            w = sqlite3_column_int64(st, 1);
            n = sqlite3_column_int64(st, 2);
            nLines = sqlite3_column_int64(st, 3);
            diff = sqlite3_column_int64(st, 4);
        });
        const long long r = g - s1 + w + s0, d = diff + s0;
        // The result's four lines: caption and amount (none: Null).
        auto breakdown = [&]() -> std::vector<std::pair<QString, QVariant>> {
            auto withN = [&](long long v) { return nLines != 0 ? QVariant(v) : QVariant(); };
            if (r <= 0)
                return {{profit, -r}, {QStringLiteral("Opening"), withN(s0 - (g - n))}, {QStringLiteral("Current"), withN(s1 - s0 - n)},
                        {QStringLiteral("Profit Transfered"), w}};
            return {{loss, r}, {QStringLiteral("Opening"), withN(g - n)}, {QStringLiteral("Current"), withN(s0 + n - s1)},
                    {QStringLiteral("Less Transfered"), -w}};
        };
        if (kind == Kind::Horizontal) {
            fills.front()->run();
            add(QStringLiteral("Closing Stock"), s1, {}, {});
            if (r <= 0) {
                add({}, {}, {}, {}, profit, -r);
                for (const auto& [caption, amount] : breakdown())
                    add({}, {}, {}, {}, {}, {}, caption, amount);
            } else {
                add(loss, r, {}, {});
                for (const auto& [caption, amount] : breakdown())
                    add({}, {}, caption, amount);
            }
            if (d > 0)
                add({}, {}, {}, {}, QStringLiteral("Opening Difference"), d);
            else if (d < 0)
                add(QStringLiteral("Opening Difference"), -d, {}, {});
            return;
        }
        long long sourcesTotal = 0, applicationsTotal = 0;
        halves->run({}, [&](sqlite3_stmt* st) {
            sourcesTotal = sqlite3_column_int64(st, 0);
            applicationsTotal = sqlite3_column_int64(st, 1);
        });
        auto result = [&](long long& total) {
            add(r < 0 ? profit : loss, r < 0 ? -r : r, {}, {});
            total += r < 0 ? -r : r;
            for (const auto& [caption, amount] : breakdown())
                add({}, {}, caption, amount);
        };
        add(QStringLiteral("Sources of Funds"), {}, {}, {});
        sources->run();
        if (r < 0)
            result(sourcesTotal);
        if (d > 0) {
            add(QStringLiteral("Opening Difference"), d, {}, {});
            sourcesTotal += d;
        }
        add(QStringLiteral("Total"), sourcesTotal, {}, {});
        for (const char* text : {"", "", "", "Applications of Funds"})
            add(QString::fromLatin1(text), {}, {}, {});
        applications->run();
        add(QStringLiteral("Closing Stock"), s1, {}, {});
        applicationsTotal += s1;
        if (r > 0)
            result(applicationsTotal);
        if (d < 0) {
            add(QStringLiteral("Opening Difference"), -d, {}, {});
            applicationsTotal -= d;
        }
        add(QStringLiteral("Total"), applicationsTotal, {}, {});
    }

    Kind kind;
    sqlite3* db;
    bench::RawQuery clear, row;
    StockFloor opening, closing;
    std::vector<std::unique_ptr<bench::RawQuery>> fills;
    std::unique_ptr<bench::RawQuery> clearBalances, fillBalances, sums, sources, applications, halves;
};

void run(const char* name, Kind kind, Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    FinalAccountSettings s;
    s.stockInProfitLoss = 1;
    s.showSalePurchase = 1;
    s.verticalBalanceSheet = kind == Kind::Vertical ? 1 : 0;
    Floor inSql(kind, raw, from, to, false), asRead(kind, raw, from, to, true);

    FinalAccount a;
    auto build = [&] {
        a = kind == Kind::ProfitAndLoss ? ComputeProfitAndLoss(from, to, true, s) : ComputeBalanceSheet(from, to, true, s);
        if (!a.ok)
            bench::fail(name, a.error);
    };
    build();
    const std::string table =
        StatementTableName(kind == Kind::ProfitAndLoss ? StatementTable::ProfitLoss : StatementTable::BalanceSheet).toStdString();
    const bench::Fingerprint mine =
        bench::fingerprint(c.handle(), "SELECT " + std::string(kColumns) + " FROM temp.\"" + table + "\" ORDER BY rowid");
    const char* labels[] = {"the stock valued in SQL", "the stock valued as read"};
    Floor* floors[] = {&inSql, &asRead};
    for (int i = 0; i < 2; ++i) {
        floors[i]->run();
        if (bench::fingerprint(raw, "SELECT " + std::string(kColumns) + " FROM temp.F ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {[&] { inSql.run(); }, [&] { asRead.run(); }}), {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %lld rows, %s to %s, stock %s / %s\n", name, mine.rows, bench::isoText(from).c_str(),
                 bench::isoText(to).c_str(), qPrintable(a.figures.S0.toString2()), qPrintable(a.figures.S1.toString2()));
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
    bench::RawQuery(raw, R"(CREATE TEMP TABLE F (DGroup TEXT, DGAmount INTEGER, DName TEXT, DAmount INTEGER,
                                                  CGroup TEXT, CGAmount INTEGER, CName TEXT, CAmount INTEGER))")
        .run();
    bench::RawQuery(raw, "CREATE TEMP TABLE B (Ledger_ID INTEGER PRIMARY KEY, Net INTEGER, Lines INTEGER)").run();
    // The company's default methods.
    App().OpeningStockEvaluation = std::int16_t(StockValuationMethod::MinSalePrice);
    App().ClosingStockEvaluation = std::int16_t(StockValuationMethod::MinSalePrice);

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
