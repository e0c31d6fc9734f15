// Times the trading account (by sale and purchase accounts, and item by
// item) and the capital account of the books' last whole financial year
// through the program's own builders against the cheapest way SQLite gives
// the same figures on the same file (the floor), by turns:
//   korvana_bench_trading <company.sdb>
//   BENCH trading_groups  ComputeTradingAccount given the two stock values
//                         (its valuations, timed once by themselves, left out)
//   BENCH trading_items   ComputeItemTradingAccount given every item's two
//                         values (likewise)
// Both stocks are valued by the mean rate of the goods in (GP).
//   BENCH capital         ComputeCapitalAccount
// Each floor gives the same figures on its own handle, checked equal to ours:
//   groups:  the whole statement's rows (both sides paired in C++, the net
//            row after them), or only each listed account's amount by our
//            side statements on the bare handle or per account from its own
//            month and day totals;
//   items:   our figures and rows statements on the bare handle (the same
//            stock values), or the figures summed from the stock lines;
//   capital: our statement on the bare handle, or per ledger from its lines.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "posting/stocktotals.h"
#include "reports/capital/capitalaccount.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "reports/trading/tradingaccount.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace korvana;

namespace {

using Values = std::vector<bench::RawQuery::Value>;

std::string tableOf(StatementTable t) { return "temp.\"" + StatementTableName(t).toStdString() + "\""; }

// ------------------------------------------------------------------ by groups

// The listed accounts with their amounts as a side shows them, in name order.
const char* const kGroupsCompared = "SELECT Name, Amount FROM temp.F ORDER BY Name, Amount";

void tradingGroups(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "trading_groups";
    const QDate before = from.addDays(-1);
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS F (Name TEXT, Amount INTEGER)").run();
    bench::RawQuery clear(raw, "DELETE FROM temp.F");
    const std::string sides = "INSERT INTO temp.F SELECT Name, Amount FROM (" + TradingSideSql(false).toStdString() +
                              ") WHERE Name IS NOT NULL";
    const std::string saleSide = "INSERT INTO temp.F SELECT Name, Amount FROM (" + TradingSideSql(true).toStdString() +
                                 ") WHERE Name IS NOT NULL";
    bench::RawQuery purchases(raw, sides.c_str()), sales(raw, saleSide.c_str());
    // Per account: its own month and day totals up to To less those before From.
    auto span = [](const std::string& d, const char* cmp) {
        return "(SELECT ifnull(sum(M.Debit - M.Credit), 0) FROM LedgerMonthTotal M WHERE M.Ledger_ID = X.Ledger_ID AND M.Date1 < substr(" + d +
               ", 1, 7) || '-01') + (SELECT ifnull(sum(D.Debit - D.Credit), 0) FROM LedgerDayTotal D WHERE D.Ledger_ID = X.Ledger_ID AND D.Date1 >= substr(" +
               d + ", 1, 7) || '-01' AND D.Date1 " + cmp + " " + d + ")";
    };
    auto lines = [](const std::string& d, const char* cmp) {
        return "(SELECT ifnull(sum(M.Lines), 0) FROM LedgerMonthTotal M WHERE M.Ledger_ID = X.Ledger_ID AND M.Date1 < substr(" + d +
               ", 1, 7) || '-01') + (SELECT ifnull(sum(D.Lines), 0) FROM LedgerDayTotal D WHERE D.Ledger_ID = X.Ledger_ID AND D.Date1 >= substr(" +
               d + ", 1, 7) || '-01' AND D.Date1 " + cmp + " " + d + ")";
    };
    const std::string perAccount = "INSERT INTO temp.F SELECT Name, CASE WHEN Group_ID = 15 THEN -Net ELSE Net END FROM (SELECT X.Name, X.Group_ID, " +
                                   span("?2", "<=") + " - (" + span("?1", "<") + ") AS Net, " + lines("?2", "<=") + " - (" +
                                   lines("?1", "<") + ") AS Lines FROM Ledger X WHERE X.Group_ID IN (15, 16)) WHERE Lines > 0";
    bench::RawQuery byAccount(raw, perAccount.c_str());
    const Values p{bench::isoText(from), bench::isoText(to), 0LL, 0LL};

    // The two valuations once, by themselves; ours is the build given them.
    Currency opening, closing;
    const double valuedMs = bench::timeMs([&] {
        ComputeStockValuation(before, true);
        opening = App().ClosingStockValue;
        ComputeStockValuation(to, false);
        closing = App().ClosingStockValue;
    });
    TradingStockValues given;
    given.whole = [&](const QDate&, bool isOpening) { return isOpening ? opening : closing; };
    TradingAccount t;
    auto build = [&] {
        t = ComputeTradingAccount(from, to, given);
        if (!t.ok)
            bench::fail(name, t.error);
    };
    build();
    const std::string work = tableOf(StatementTable::TradingAccount);
    const bench::Fingerprint mine = bench::fingerprint(
        c.handle(), "SELECT Name, Amount FROM (SELECT CName AS Name, CAmount AS Amount FROM " + work +
                        " WHERE CName IS NOT NULL UNION ALL SELECT DName, DAmount FROM " + work +
                        " WHERE DName IS NOT NULL) ORDER BY Name, Amount");
    auto same = [&] {
        clear.run();
        purchases.run(p);
        sales.run(p);
    };
    auto perLedger = [&] {
        clear.run();
        byAccount.run({bench::isoText(from), bench::isoText(to)});
    };
    // The whole statement as the window lists it: both sides' rows by our
    // side statements, paired row by row in C++, the side totals summed as
    // they are read and the net row after them.
    bench::RawQuery(raw, R"(CREATE TEMP TABLE IF NOT EXISTS FT (CGroup TEXT, CGAmount INTEGER, CName TEXT, CAmount INTEGER,
                                                              DGroup TEXT, DGAmount INTEGER, DName TEXT, DAmount INTEGER))")
        .run();
    bench::RawQuery clearWhole(raw, "DELETE FROM temp.FT");
    const std::string debitRows = "SELECT \"Group\", GAmount, Name, Amount FROM (" + TradingSideSql(true).toStdString() + ") ORDER BY Seq";
    const std::string creditRows = "SELECT \"Group\", GAmount, Name, Amount FROM (" + TradingSideSql(false).toStdString() + ") ORDER BY Seq";
    bench::RawQuery debitSide(raw, debitRows.c_str()), creditSide(raw, creditRows.c_str());
    bench::RawQuery insertRow(raw, "INSERT INTO temp.FT VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const Values wholeParams{bench::isoText(from), bench::isoText(to), opening.raw(), closing.raw()};
    auto wholeStatement = [&] {
        bench::exec(raw, "BEGIN");
        clearWhole.run();
        std::vector<sqlite3_value*> d, cr;
        long long debitTotal = 0, creditTotal = 0;
        auto read = [](std::vector<sqlite3_value*>& into, long long& total) {
            return [&into, &total](sqlite3_stmt* st) {
                for (int i = 0; i < 4; ++i)
                    into.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
                total += sqlite3_column_int64(st, 1);
            };
        };
        debitSide.run(wholeParams, read(d, debitTotal));
        creditSide.run(wholeParams, read(cr, creditTotal));
        sqlite3_stmt* ins = insertRow.bind({});
        for (size_t row = 0; row * 4 < std::max(d.size(), cr.size()); ++row) {
            for (int i = 0; i < 4; ++i) {
                const size_t k = row * 4 + size_t(i);
                if (k < cr.size())
                    sqlite3_bind_value(ins, i + 1, cr[k]);
                else
                    sqlite3_bind_null(ins, i + 1);
                if (k < d.size())
                    sqlite3_bind_value(ins, i + 5, d[k]);
                else
                    sqlite3_bind_null(ins, i + 5);
            }
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        const long long result = debitTotal - creditTotal;
        for (int i = 1; i <= 8; ++i)
            sqlite3_bind_null(ins, i);
        if (result > 0) {
            sqlite3_bind_text(ins, 1, "Net Profit", -1, SQLITE_STATIC);
            sqlite3_bind_int64(ins, 2, result);
        } else {
            sqlite3_bind_text(ins, 5, "Net Loss", -1, SQLITE_STATIC);
            sqlite3_bind_int64(ins, 6, -result);
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
        for (sqlite3_value* v : d)
            sqlite3_value_free(v);
        for (sqlite3_value* v : cr)
            sqlite3_value_free(v);
        bench::exec(raw, "COMMIT");
    };
    wholeStatement();
    const std::string listed = "SELECT CGroup, CGAmount, CName, CAmount, DGroup, DGAmount, DName, DAmount FROM ";
    if (bench::fingerprint(raw, listed + "temp.FT ORDER BY rowid") != bench::fingerprint(c.handle(), listed + work + " ORDER BY rowid"))
        bench::mismatch(name, QStringLiteral("the whole statement: not our rows"));

    const char* labels[] = {"the whole statement, paired in C++", "our side statements on the bare handle (accounts only)",
                            "per account from its own totals (accounts only)"};
    const std::function<void()> floors[] = {same, perLedger};
    for (int i = 0; i < 2; ++i) {
        floors[i]();
        if (bench::fingerprint(raw, kGroupsCompared) != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 accounts").arg(QLatin1String(labels[i + 1])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {wholeStatement, same, perLedger}), {labels[0], labels[1], labels[2]});
    std::fprintf(stderr, "  %s: %lld accounts, %s to %s, stock %s / %s valued in %.3f ms (left out of ours), result %s\n", name,
                 mine.rows, bench::isoText(from).c_str(), bench::isoText(to).c_str(), qPrintable(t.openingStock.toString2()),
                 qPrintable(t.closingStock.toString2()), valuedMs, qPrintable(t.result.toString2()));
}

// ------------------------------------------------------------------ by item

void tradingItems(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "trading_items";
    const QDate before = from.addDays(-1);
    const Values figureParams{bench::isoText(QDate(before.year(), before.month(), 1)), bench::isoText(before),
                              bench::isoText(QDate(to.year(), to.month(), 1)), bench::isoText(to), bench::isoText(from)};
    // The floor's rows: our figures and rows statements into its own tables.
    bench::RawQuery(raw, TradingItemFiguresTableSql().toStdString().c_str()).run();
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS R (CGroup TEXT, CName TEXT, CAmount INTEGER, CQuantity REAL, "
                         "DName TEXT, DAmount INTEGER, DQuantity REAL)")
        .run();
    bench::RawQuery clearFigures(raw, "DELETE FROM temp.\"TradingItemFigures\""), clearRows(raw, "DELETE FROM temp.R");
    bench::RawQuery figures(raw, TradingItemFiguresSql().toStdString().c_str());
    // The figures from the stock lines themselves: every line up to To once.
    const std::string fromLines = R"(INSERT INTO temp."TradingItemFigures" (RowNo, Item_No, Name, InQ0, OutQ0, InQ1, OutQ1, InAmt, OutAmt, ProdQ, ProdAmt, ConsQ, ConsAmt)
        SELECT row_number() OVER (ORDER BY I.Name COLLATE NOCASE, I.Name, I.Item_No), I.Item_No, I.Name,
               round(ifnull(S.InQ0, 0), 4), round(ifnull(S.OutQ0, 0), 4), round(ifnull(S.InQ1, 0), 4), round(ifnull(S.OutQ1, 0), 4),
               ifnull(S.InAmt, 0), ifnull(S.OutAmt, 0), round(ifnull(S.ProdQ, 0), 4), ifnull(S.ProdAmt, 0), round(ifnull(S.ConsQ, 0), 4), ifnull(S.ConsAmt, 0)
        FROM Item I LEFT JOIN (
            SELECT Item_No, total(CASE WHEN Inward AND Date1 <= ?2 THEN Q END) AS InQ0, total(CASE WHEN NOT Inward AND Date1 <= ?2 THEN Q END) AS OutQ0,
                   total(CASE WHEN Inward THEN Q END) AS InQ1, total(CASE WHEN NOT Inward THEN Q END) AS OutQ1,
                   sum(CASE WHEN Inward AND Date1 >= ?5 THEN A END) AS InAmt, sum(CASE WHEN NOT Inward AND Date1 >= ?5 THEN A END) AS OutAmt,
                   total(CASE WHEN Inward AND Date1 >= ?5 AND Trans_Type = 6 THEN Q END) AS ProdQ,
                   sum(CASE WHEN Inward AND Date1 >= ?5 AND Trans_Type = 6 THEN A END) AS ProdAmt,
                   total(CASE WHEN NOT Inward AND Date1 >= ?5 AND Trans_Type = 7 THEN Q END) AS ConsQ,
                   sum(CASE WHEN NOT Inward AND Date1 >= ?5 AND Trans_Type = 7 THEN A END) AS ConsAmt
            FROM (SELECT P.Item_No, 1 AS Inward, P.PQuantity AS Q, P.Amount AS A, T.Trans_Type, T.Date1
                  FROM "Transaction" T JOIN Production P ON P.T_ID = T.T_ID WHERE T.Date1 <= ?4 AND ?1 IS NOT NULL AND ?3 IS NOT NULL
                  UNION ALL
                  SELECT C.Item_No, 0, C.PQuantity, C.Amount, T.Trans_Type, T.Date1
                  FROM "Transaction" T JOIN Consumption C ON C.T_ID = T.T_ID WHERE T.Date1 <= ?4)
            GROUP BY Item_No) S ON S.Item_No = I.Item_No)";
    bench::RawQuery linesFigures(raw, fromLines.c_str());
    const std::string rowsInsert = "INSERT INTO temp.R SELECT CGroup, CName, CAmount, CQuantity, DName, DAmount, DQuantity FROM (" +
                                   TradingItemRowsSql().toStdString() + ") ORDER BY Seq";
    bench::RawQuery rows(raw, rowsInsert.c_str());

    // The quantities each valuation values, and their values as the rows take them.
    std::vector<ItemQuantity> opening, closing;
    figures.run(figureParams);
    {
        bench::RawQuery q(raw, "SELECT Item_No, round(InQ0 - OutQ0, 4), round(InQ1 - OutQ1, 4) FROM temp.\"TradingItemFigures\" ORDER BY RowNo");
        q.run({}, [&](sqlite3_stmt* st) {
            opening.push_back({std::int32_t(sqlite3_column_int64(st, 0)), sqlite3_column_double(st, 1)});
            closing.push_back({std::int32_t(sqlite3_column_int64(st, 0)), sqlite3_column_double(st, 2)});
        });
    }
    std::string json;
    std::vector<Currency> o, cl;
    const double valuedMs = bench::timeMs([&] {
        o = ValueStocks(StockSide::Opening, before, opening);
        cl = ValueStocks(StockSide::Closing, to, closing);
    });
    {
        json = "[";
        for (size_t i = 0; i < o.size(); ++i)
            json += (i ? "," : "") + std::string("[") + std::to_string(o[i].raw()) + "," + std::to_string(cl[i].raw()) + "]";
        json += "]";
    }
    const Values rowParams{json, App().ProductionLabelInTradingAccount.toStdString(),
                           App().ConsumptionLabelInTradingAccount.toStdString()};

    // Ours is the build given the values the valuations gave.
    TradingStockValues given;
    given.items = [&](StockSide side, const QDate&, const std::vector<ItemQuantity>&) {
        return side == StockSide::Opening ? o : cl;
    };
    TradingAccount t;
    auto build = [&] {
        t = ComputeItemTradingAccount(from, to, given);
        if (!t.ok)
            bench::fail(name, t.error);
    };
    build();
    const bench::Fingerprint mine = bench::fingerprint(
        c.handle(), "SELECT CGroup, CName, CAmount, CQuantity, DName, DAmount, DQuantity FROM " +
                        tableOf(StatementTable::TradingAccount) + " ORDER BY rowid");
    auto floorWith = [&](bench::RawQuery& fill) {
        return [&] {
            clearFigures.run();
            clearRows.run();
            fill.run(figureParams);
            rows.run(rowParams);
        };
    };
    const std::function<void()> same = floorWith(figures), byLines = floorWith(linesFigures);
    const char* labels[] = {"our statements on the bare handle", "the figures from the stock lines"};
    const std::function<void()> floors[] = {same, byLines};
    for (int i = 0; i < 2; ++i) {
        floors[i]();
        if (bench::fingerprint(raw, "SELECT * FROM temp.R ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {same, byLines}), {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %zu items, %lld rows, valued in %.3f ms (left out of ours), grand result %s\n", name,
                 opening.size(), mine.rows, valuedMs, qPrintable(t.result.toString2()));
}

// ------------------------------------------------------------------ capital

void capital(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "capital";
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS K (Name TEXT, OpenBal INTEGER, Addition INTEGER, Withdraw INTEGER, Balance INTEGER)")
        .run();
    bench::RawQuery clear(raw, "DELETE FROM temp.K");
    const std::string ours = "INSERT INTO temp.K SELECT Name, OpenBal, Addition, Withdraw, Balance FROM (" +
                             CapitalAccountRowsSql().toStdString() + ") ORDER BY Seq";
    bench::RawQuery same(raw, ours.c_str());
    bench::RawQuery byLines(raw, R"(INSERT INTO temp.K
        SELECT L.Name, ifnull(sum(CASE WHEN T.Date1 < ?1 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 >= ?1 AND T.Date1 <= ?2 THEN ifnull(D.Credit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 >= ?1 AND T.Date1 <= ?2 THEN ifnull(D.Debit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 <= ?2 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END), 0)
        FROM Ledger L LEFT JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID LEFT JOIN "Transaction" T ON T.T_ID = D.T_ID
        WHERE L.Group_ID = ?3 GROUP BY L.Ledger_ID ORDER BY L.Ledger_ID)");
    const Values p{bench::isoText(from), bench::isoText(to), 3LL};
    CapitalAccount k;
    auto build = [&] {
        k = ComputeCapitalAccount(from, to);
        if (!k.ok)
            bench::fail(name, k.error);
    };
    build();
    const bench::Fingerprint mine = bench::fingerprint(
        c.handle(), "SELECT Name, OpenBal, Addition, Withdraw, Balance FROM " + tableOf(StatementTable::CapitalAccount) + " ORDER BY rowid");
    auto sameRun = [&] {
        clear.run();
        same.run(p);
    };
    auto linesRun = [&] {
        clear.run();
        byLines.run(p);
    };
    const char* labels[] = {"our statement on the bare handle", "per ledger from its lines"};
    const std::function<void()> floors[] = {sameRun, linesRun};
    for (int i = 0; i < 2; ++i) {
        floors[i]();
        if (bench::fingerprint(raw, "SELECT * FROM temp.K ORDER BY rowid") != mine)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {sameRun, linesRun}), {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %lld capital ledgers, balance %s\n", name, mine.rows, qPrintable(CapitalAccountTotals(k).balance.toString2()));
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStatementCommands});
    EnsureDerivedTables(c);
    // The mean rate of each item's goods in values both stocks.
    App().ClosingStockEvaluation = std::int16_t(StockValuationMethod::GP);
    App().OpeningStockEvaluation = std::int16_t(StockValuationMethod::GP);
    sqlite3* raw = bench::openRaw(path);
    // The last whole financial year of the books (the one before the year of
    // their last day when that one is not whole).
    const QDate last = bench::lastDay(c);
    QDate from = bench::yearStart(last);
    if (last < from.addYears(1).addDays(-1))
        from = from.addYears(-1);
    const QDate to = from.addYears(1).addDays(-1);
    tradingGroups(c, raw, from, to);
    tradingItems(c, raw, from, to);
    capital(c, raw, from, to);
    bench::closeBooks(raw);
    return 0;
}
