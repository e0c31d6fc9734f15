// Times the trading account (by sale and purchase accounts, and item by
// item) as its window waits for it, and the capital account, through the
// program's own builders against the cheapest way SQLite gives the same
// figures on the same file (the floor), by turns:
//   korvana_bench_trading <company.sdb>
//   BENCH trading_groups  ComputeTradingAccount of the books' last whole
//                         financial year, its two stock valuations included
//   BENCH trading_items   ComputeItemTradingAccount of that year, every
//                         item's two valuations included
// Both stocks are valued by the mean rate of the goods in (GP).
//   BENCH capital         ComputeCapitalAccount
// The trading floors, written out here in plain SQL over the kept ledger and
// item totals, fill a TEMP table with the whole statement's rows, checked
// equal to ours to the paisa and to the unit:
//   groups: the accounts' movements of the year from their month totals, the
//           two sides side by side, the stock values and the net row;
//   items:  every item's sums through the day before the year and through
//           its last day, both values, its block and the closing rows;
// the stocks valued in SQL, or worked out as their figures are read.
// The capital floors: our statement on the bare handle, or per ledger from
// its lines.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/derivedtables.h"
#include "platform/db/dataenvironment.h"
#include "reports/capital/capitalaccount.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "reports/trading/tradingaccount.h"
#include "statementfloor.h"

#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <string>

using namespace korvana;

namespace {

using Values = std::vector<bench::RawQuery::Value>;

// Gives the quoted, temp-qualified name of a statement's table. SQLite keeps TEMP tables private
// to the connection that made them, so the name is of use only on the handle the builders write
// through, not on the raw one.
std::string tableOf(StatementTable t) { return "temp.\"" + StatementTableName(t).toStdString() + "\""; }

// ------------------------------------------------------------------ by groups

void tradingGroups(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "trading_groups";
    // SQLite resolves table names when it compiles a statement, so FT has to exist before the
    // statements below that name it. The C columns are the left side of the account and the D
    // columns the right.
    bench::RawQuery(raw, R"(CREATE TEMP TABLE IF NOT EXISTS FT (CGroup TEXT, CGAmount INTEGER, CName TEXT, CAmount INTEGER,
                                                              DGroup TEXT, DGAmount INTEGER, DName TEXT, DAmount INTEGER))")
        .run();
    bench::RawQuery clear(raw, "DELETE FROM temp.FT");
    // The opening stock is valued through the day before the year and the closing stock through
    // its last day. A year from 1 April 2023 thus takes its opening value on 31 March 2023.
    bench::RawQuery opening(raw, bench::WholeStockValueSql(App().OpeningStockEvaluation, true, bench::ReadThrough(from.addDays(-1))).c_str());
    bench::RawQuery closing(raw, bench::WholeStockValueSql(App().ClosingStockEvaluation, false, bench::ReadThrough(to)).c_str());
    // The same two values by the second way, with the same methods and days as the SQL above, so
    // that both floors have to reach the same rows.
    bench::StockValueAsRead openingAsRead(raw, App().OpeningStockEvaluation, true, bench::ReadThrough(from.addDays(-1)));
    bench::StockValueAsRead closingAsRead(raw, App().ClosingStockEvaluation, false, bench::ReadThrough(to));
    // The purchase (C) and sale (D) accounts with a line in the year, each
    // side numbered: its heading, its accounts by name, its total; the
    // sale side then the closing stock. ?1 the opening, ?2 the closing stock.
    const std::string accounts = "WITH S AS (" + bench::LedgerSumsOver(from, to) + R"(),
        A AS (SELECT X.Group_ID, X.Name, S.Net, row_number() OVER (PARTITION BY X.Group_ID ORDER BY X.Name COLLATE NOCASE, X.Name, X.Ledger_ID) AS n
              FROM S JOIN Ledger X ON X.Ledger_ID = S.Ledger_ID WHERE X.Group_ID IN (15, 16) AND S.Lines > 0),
        T AS (SELECT ifnull(sum(CASE WHEN Group_ID = 16 THEN Net END), 0) AS P, ifnull(-sum(CASE WHEN Group_ID = 15 THEN Net END), 0) AS Sl FROM A),
        C AS (SELECT 1 AS k, 'To Opening Stock' AS G, ?1 AS GA, NULL AS N, NULL AS A
              UNION ALL SELECT 2, 'To Purchase', NULL, NULL, NULL
              UNION ALL SELECT 2 + n, NULL, NULL, Name, Net FROM A WHERE Group_ID = 16
              UNION ALL SELECT 3 + (SELECT count(*) FROM A WHERE Group_ID = 16), NULL, P, NULL, NULL FROM T),
        D AS (SELECT 1 AS k, 'To Sale' AS G, NULL AS GA, NULL AS N, NULL AS A
              UNION ALL SELECT 1 + n, NULL, NULL, Name, -Net FROM A WHERE Group_ID = 15
              UNION ALL SELECT 2 + (SELECT count(*) FROM A WHERE Group_ID = 15), NULL, Sl, NULL, NULL FROM T
              UNION ALL SELECT 3 + (SELECT count(*) FROM A WHERE Group_ID = 15), 'To Closing Stock', ?2, NULL, NULL)
        INSERT INTO temp.FT SELECT C.G, C.GA, C.N, C.A, D.G, D.GA, D.N, D.A FROM C FULL JOIN D ON D.k = C.k ORDER BY coalesce(C.k, D.k))";
    // Both sides are numbered by k and paired by it. With two purchase accounts and one sale
    // account, C has 1 opening stock, 2 heading, 3 and 4 accounts, 5 total; D has 1 heading, 2
    // account, 3 total, 4 closing stock. Row 5 then has no D partner, and the FULL JOIN keeps it
    // with nulls, whichever side is the longer. T aggregates without a GROUP BY, so it gives one
    // row of zeros even when no account moved, and the totals are still written.
    bench::RawQuery sides(raw, accounts.c_str());
    // Only stock values and side totals stand in CGAmount and DGAmount; single accounts go to
    // CAmount and DAmount and so are not counted twice. This has to run before the net row goes
    // in, because that row writes to the same two columns.
    bench::RawQuery sums(raw, "SELECT ifnull(sum(CGAmount), 0), ifnull(sum(DGAmount), 0) FROM temp.FT");
    bench::RawQuery net(raw, "INSERT INTO temp.FT (CGroup, CGAmount, DGroup, DGAmount) VALUES (?1, ?2, ?3, ?4)");
    // One full run of a floor. The stock values are worked out anew on each call, so their cost is
    // part of what is timed, and FT is emptied first so that rows of an earlier run are not summed
    // or compared.
    auto floorWith = [&](bool asRead) {
        clear.run();
        const long long o = asRead ? openingAsRead.value() : opening.scalar();
        const long long cl = asRead ? closingAsRead.value() : closing.scalar();
        sides.run({o, cl});
        long long credit = 0, debit = 0;
        sums.run({}, [&](sqlite3_stmt* st) {
            credit = sqlite3_column_int64(st, 0);
            debit = sqlite3_column_int64(st, 1);
        });
        // R = C + S - P - O: the D side's headings less the C side's.
        const long long r = debit - credit;
        // Only one pair of parameters is bound below; the other stays NULL and leaves its side of
        // the row blank. With opening 100, purchases 500, sales 700 and closing 150, debit is 850,
        // credit 600 and r 250, a profit that lifts the C side to 850 as well.
        sqlite3_stmt* st = net.bind({});
        if (r > 0) {
            sqlite3_bind_text(st, 1, "Net Profit", -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, r);
        } else {
            // A result of exactly zero comes here too and is written as a Net Loss of 0. The sign
            // is turned so that the amount shown is not negative.
            sqlite3_bind_text(st, 3, "Net Loss", -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 4, -r);
        }
        sqlite3_step(st);
        // SQLite keeps bound values through a reset. Without this, a later run taking the other
        // branch would fill both sides of the net row.
        sqlite3_clear_bindings(st);
        net.reset();
    };
    const std::function<void()> floors[] = {[&] { floorWith(false); }, [&] { floorWith(true); }};
    const char* labels[] = {"the stocks valued in SQL", "the stocks valued as read"};

    TradingAccount t;
    // Leaves its rows in the statement's TEMP table and its totals in t, and stops the bench on
    // failure so that a failed build is not timed as a fast one.
    auto build = [&] {
        t = ComputeTradingAccount(from, to);
        if (!t.ok)
            bench::fail(name, t.error);
    };
    // One build ahead of the timing, so that there are rows to take the fingerprint of.
    build();
    const std::string listed = "SELECT CGroup, CGAmount, CName, CAmount, DGroup, DGAmount, DName, DAmount FROM ";
    // Rows are read in rowid order, the order they were inserted in, so a floor has to match the
    // sequence of rows as well as their contents.
    const bench::Fingerprint mine = bench::fingerprint(c.handle(), listed + tableOf(StatementTable::TradingAccount) + " ORDER BY rowid");
    for (int i = 0; i < 2; ++i) {
        floors[i]();
        // No rows at all counts as a mismatch, since two empty results would agree without proving
        // anything.
        if (bench::fingerprint(raw, listed + "temp.FT ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {floors[0], floors[1]}), {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %lld rows, %s to %s, stock %s / %s, result %s\n", name, mine.rows, bench::isoText(from).c_str(),
                 bench::isoText(to).c_str(), qPrintable(t.openingStock.toString2()), qPrintable(t.closingStock.toString2()),
                 qPrintable(t.result.toString2()));
}

// ------------------------------------------------------------------ by item

void tradingItems(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "trading_items";
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS R (CGroup TEXT, CName TEXT, CAmount INTEGER, CQuantity REAL, "
                         "DName TEXT, DAmount INTEGER, DQuantity REAL)")
        .run();
    bench::RawQuery clear(raw, "DELETE FROM temp.R");
    // Both methods are read once here, because the SQL text, the column positions and the
    // valuation as read must all go by the same method.
    const int openingMethod = App().OpeningStockEvaluation, closingMethod = App().ClosingStockEvaluation;
    // Both lists begin with the same eight sums; the loop below then adds to each the further sums
    // its own valuation method needs, so the two may end up different.
    std::vector<std::string> before{"InQty", "OutQty", "InAmt", "OutAmt", "ProdQty", "ProdAmt", "ConsQty", "ConsAmt"}, upTo = before;
    std::string rateColumns, openingFigures, closingFigures;
    // Each further sum goes into three texts in the same order: the list its subquery computes,
    // the select list of the figures, and the columns of FIG. A sum S is read as B.S AS O_S for
    // the opening and U.S AS C_S for the closing. The prefixes keep the two apart when both
    // methods need the same sum, and the common order is what lets columns be found by position
    // further down.
    for (const auto& [method, prefix, sums, alias, names] :
         {std::tuple{openingMethod, "O_", &before, "B", &openingFigures}, std::tuple{closingMethod, "C_", &upTo, "U", &closingFigures}})
        for (const std::string& s : bench::StockRateSums(method)) {
            sums->push_back(s);
            rateColumns += std::string(", ") + alias + "." + s + " AS " + prefix + s;
            *names += std::string(", ") + prefix + s;
        }
    // Every item with its sums through each end, valued at both, then its
    // block of rows; ?1 and ?2 the production and consumption labels.
    const std::string figures = R"(SELECT row_number() OVER (ORDER BY I.Name COLLATE NOCASE, I.Name, I.Item_No) AS k, I.Name AS Name,
               round(ifnull(B.InQty, 0), 4) AS InQ0, round(ifnull(B.OutQty, 0), 4) AS OutQ0,
               round(ifnull(U.InQty, 0), 4) AS InQ1, round(ifnull(U.OutQty, 0), 4) AS OutQ1,
               ifnull(U.InAmt, 0) - ifnull(B.InAmt, 0) AS InAmt, ifnull(U.OutAmt, 0) - ifnull(B.OutAmt, 0) AS OutAmt,
               round(ifnull(U.ProdQty, 0) - ifnull(B.ProdQty, 0), 4) AS ProdQ, ifnull(U.ProdAmt, 0) - ifnull(B.ProdAmt, 0) AS ProdAmt,
               round(ifnull(U.ConsQty, 0) - ifnull(B.ConsQty, 0), 4) AS ConsQ, ifnull(U.ConsAmt, 0) - ifnull(B.ConsAmt, 0) AS ConsAmt,
               I.OpenStockPrice AS O_Master, I.ClosStockPrice AS C_Master)" +
                                rateColumns + R"(
        FROM Item I LEFT JOIN ()" + bench::ItemSumsThrough(before, bench::ReadThrough(from.addDays(-1))) +
                                R"() B ON B.Item_No = I.Item_No LEFT JOIN ()" + bench::ItemSumsThrough(upTo, bench::ReadThrough(to)) +
                                R"() U ON U.Item_No = I.Item_No)";
    // The figures into a table keyed by the item's place, then both values
    // over the few columns they read, then the rows.
    bench::RawQuery(raw, ("CREATE TEMP TABLE IF NOT EXISTS FIG (k INTEGER PRIMARY KEY, Name, InQ0, OutQ0, InQ1, OutQ1, InAmt, OutAmt, ProdQ, "
                          "ProdAmt, ConsQ, ConsAmt, O_Master, C_Master" + openingFigures + closingFigures + ", O_Quantity, C_Quantity)")
                             .c_str())
        .run();
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS VAL (k INTEGER PRIMARY KEY, O_Value, C_Value)").run();
    bench::RawQuery clearFigures(raw, "DELETE FROM temp.FIG"), clearValues(raw, "DELETE FROM temp.VAL");
    // SELECT * fills FIG by position, so the columns of the figures must stay in the order FIG
    // declares them, with the two quantities last. Quantities are floating point and are rounded
    // to four places, so that 10.3 - 10.1 is kept as 0.2 and not as a value a hair away from it.
    bench::RawQuery fillFigures(
        raw, ("INSERT INTO temp.FIG SELECT *, round(InQ0 - OutQ0, 4), round(InQ1 - OutQ1, 4) FROM (" + figures + ")").c_str());
    // The inner wrapping yields O_Value and the outer one C_Value, each reading the columns with
    // its own prefix. The outer query has to pass O_Value through, since both are selected at the
    // end.
    bench::RawQuery fillValues(
        raw, ("INSERT INTO temp.VAL SELECT k, O_Value, C_Value FROM (" +
              bench::WithStockValue(bench::WithStockValue("SELECT k, O_Quantity, O_Master" + openingFigures + ", C_Quantity, C_Master" +
                                                              closingFigures + " FROM temp.FIG",
                                                          openingMethod, "O_"),
                                    closingMethod, "C_") +
              ")")
                 .c_str());
    // Seq leaves eight places per item: item 1 takes 9 to 14 and item 2 17 to 22, and with two
    // items the closing rows get 25 and 26. An item with 900 out, 600 in, opening 100 and closing
    // 200 has Gross 400; its total is 900 + 200 = 1100 on the right and 100 + 600 + 400 on the
    // left. With only 300 out, Gross is -200, and the loss joins the right side: 300 + 200 + 200 =
    // 700, against 100 + 600.
    const std::string rows = R"(WITH X AS (SELECT F.k AS k, Name, O_Quantity AS OpenQ, C_Quantity AS CloseQ, round(InQ1 - InQ0, 4) AS InQ,
                     round(OutQ1 - OutQ0, 4) AS OutQ, InAmt, OutAmt, ProdQ, ProdAmt, ConsQ, ConsAmt, O_Value AS OpenV, C_Value AS CloseV,
                     OutAmt - InAmt + C_Value - O_Value AS Gross FROM temp.FIG F JOIN temp.VAL V ON V.k = F.k),
        Z AS MATERIALIZED (SELECT *, OutAmt - ConsAmt AS SaleAmt, InAmt - ProdAmt AS BuyAmt, round(OutQ - ConsQ, 4) AS SaleQ,
                                  round(InQ - ProdQ, 4) AS BuyQ,
                                  OutAmt - ConsAmt + CloseV + CASE WHEN ConsQ > 0 THEN ConsAmt ELSE 0 END
                                  + CASE WHEN Gross <= 0 THEN -Gross ELSE 0 END AS ItemTotal FROM X),
        T AS (SELECT sum(Gross) AS Grand, sum(OpenV) AS Opening, sum(CloseV) AS Closing, max(k) AS Last FROM Z)
        INSERT INTO temp.R SELECT CGroup, CName, CAmount, CQuantity, DName, DAmount, DQuantity FROM (
            SELECT k * 8 + 1 AS Seq, Name AS CGroup, NULL AS CName, NULL AS CAmount, NULL AS CQuantity, NULL AS DName, NULL AS DAmount,
                   NULL AS DQuantity FROM Z
            UNION ALL SELECT k * 8 + 2, NULL, 'To Opening Stock', OpenV, OpenQ, 'Sale', SaleAmt, SaleQ FROM Z
            UNION ALL SELECT k * 8 + 3, NULL, 'Purchase', BuyAmt, BuyQ, 'To Closing Stock', CloseV, CloseQ FROM Z
            UNION ALL SELECT k * 8 + 4, NULL, CASE WHEN ProdQ > 0 THEN ?1 END, CASE WHEN ProdQ > 0 THEN ProdAmt END,
                             CASE WHEN ProdQ > 0 THEN ProdQ END, CASE WHEN ConsQ > 0 THEN ?2 END, CASE WHEN ConsQ > 0 THEN ConsAmt END,
                             CASE WHEN ConsQ > 0 THEN ConsQ END FROM Z WHERE ProdQ > 0 OR ConsQ > 0
            UNION ALL SELECT k * 8 + 5, NULL, CASE WHEN Gross > 0 THEN 'Gross Profit' END, CASE WHEN Gross > 0 THEN Gross END, NULL,
                             CASE WHEN Gross <= 0 THEN 'Gross Loss' END, CASE WHEN Gross <= 0 THEN -Gross END, NULL FROM Z
            UNION ALL SELECT k * 8 + 6, NULL, 'Total', ItemTotal, round(OpenQ + InQ, 4), 'Total', ItemTotal, round(OutQ + CloseQ, 4) FROM Z
            UNION ALL SELECT Last * 8 + 9, NULL, CASE WHEN Grand > 0 THEN 'Grand Profit' END, CASE WHEN Grand > 0 THEN Grand END, NULL,
                             CASE WHEN Grand <= 0 THEN 'Grand Loss' END, CASE WHEN Grand <= 0 THEN -Grand END, NULL FROM T WHERE Last IS NOT NULL
            UNION ALL SELECT Last * 8 + 10, NULL, 'Total Opening Stock', Opening, NULL, 'Total Closing Stock', Closing, NULL
                      FROM T WHERE Last IS NOT NULL)
        ORDER BY Seq)";
    // Z is materialized because six branches and T all read it, so the figures are joined once for
    // all of them. With no items, T is still one row, but of nulls, and the test on Last keeps the
    // closing rows out.
    bench::RawQuery fill(raw, rows.c_str());
    // Or both values worked out here as the figures are read.
    bench::RawQuery readFigures(raw, ("SELECT k, O_Quantity, O_Master" + openingFigures + ", C_Quantity, C_Master" + closingFigures +
                                      " FROM temp.FIG")
                                         .c_str());
    bench::RawQuery insertValue(raw, "INSERT INTO temp.VAL VALUES (?, ?, ?)");
    // Columns 0 to 2 are k, the opening quantity and the opening master price, and the opening
    // sums start at 3. With two opening sums the closing quantity is column 5, its master price 6
    // and its sums start at 7.
    const int closingAt = 3 + int(bench::StockRateSums(openingMethod).size());
    auto valueAsRead = [&] {
        // The savepoint makes one transaction of all the inserts; outside one, each row would be a
        // transaction of its own and the floor would be slower than it need be.
        bench::exec(raw, "SAVEPOINT V");
        // The loop reads FIG while it inserts into VAL. As these are separate tables, the rows
        // added do not disturb the read in progress.
        readFigures.run({}, [&](sqlite3_stmt* st) {
            const long long o = bench::ItemValue(openingMethod, st, 3, sqlite3_column_double(st, 1), sqlite3_column_int64(st, 2));
            const long long cl = bench::ItemValue(closingMethod, st, closingAt + 2, sqlite3_column_double(st, closingAt),
                                                  sqlite3_column_int64(st, closingAt + 1));
            insertValue.run({sqlite3_column_int64(st, 0), o, cl});
        });
        bench::exec(raw, "RELEASE V");
    };
    // Bound as ?1 and ?2 of the rows statement, production first. The production label heads the
    // left side and the consumption label the right.
    const Values labels{App().ProductionLabelInTradingAccount.toStdString(), App().ConsumptionLabelInTradingAccount.toStdString()};
    auto floorWith = [&](bool asRead) {
        // All three tables are emptied first: k is the primary key of FIG and VAL, so leftover
        // rows would clash with the new ones. The order after that is fixed, as the values are
        // computed from FIG and the rows from FIG joined to VAL.
        clearFigures.run();
        clearValues.run();
        clear.run();
        fillFigures.run();
        if (asRead)
            valueAsRead();
        else
            fillValues.run();
        fill.run(labels);
    };
    const std::function<void()> floors[] = {[&] { floorWith(false); }, [&] { floorWith(true); }};
    const char* floorLabels[] = {"the values in SQL", "the values worked out as read"};

    TradingAccount t;
    auto build = [&] {
        t = ComputeItemTradingAccount(from, to);
        if (!t.ok)
            bench::fail(name, t.error);
    };
    build();
    // The columns are named in the order R declares them, because the floor's side of the
    // comparison is read with SELECT *.
    const bench::Fingerprint mine = bench::fingerprint(
        c.handle(), "SELECT CGroup, CName, CAmount, CQuantity, DName, DAmount, DQuantity FROM " +
                        tableOf(StatementTable::TradingAccount) + " ORDER BY rowid");
    // Both floors are checked before the timing starts, so no time is reported for a statement
    // that gives other rows than ours.
    for (int i = 0; i < 2; ++i) {
        floors[i]();
        if (bench::fingerprint(raw, "SELECT * FROM temp.R ORDER BY rowid") != mine || mine.rows == 0)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(floorLabels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {floors[0], floors[1]}), {floorLabels[0], floorLabels[1]});
    std::fprintf(stderr, "  %s: %lld rows, stock %s / %s, grand result %s\n", name, mine.rows, qPrintable(t.openingStock.toString2()),
                 qPrintable(t.closingStock.toString2()), qPrintable(t.result.toString2()));
}

// ------------------------------------------------------------------ capital

void capital(Connection& c, sqlite3* raw, const QDate& from, const QDate& to)
{
    const char* name = "capital";
    bench::RawQuery(raw, "CREATE TEMP TABLE IF NOT EXISTS K (Name TEXT, OpenBal INTEGER, Addition INTEGER, Withdraw INTEGER, Balance INTEGER)")
        .run();
    bench::RawQuery clear(raw, "DELETE FROM temp.K");
    // Seq orders the rows but is not stored in K. The order survives as the rowid order of the
    // insert, which the comparison reads back.
    const std::string ours = "INSERT INTO temp.K SELECT Name, OpenBal, Addition, Withdraw, Balance FROM (" +
                             CapitalAccountRowsSql().toStdString() + ") ORDER BY Seq";
    bench::RawQuery same(raw, ours.c_str());
    // One pass over the lines gives all four figures. With 1000 credited before the period, then
    // 300 credited and 200 debited within it, the row is 1000, 300, 200 and 1100. The left joins
    // keep a ledger that has no lines, and ifnull turns its empty sums into zeros. Dates are
    // compared as ISO text, which sorts in date order.
    bench::RawQuery byLines(raw, R"(INSERT INTO temp.K
        SELECT L.Name, ifnull(sum(CASE WHEN T.Date1 < ?1 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 >= ?1 AND T.Date1 <= ?2 THEN ifnull(D.Credit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 >= ?1 AND T.Date1 <= ?2 THEN ifnull(D.Debit, 0) END), 0),
               ifnull(sum(CASE WHEN T.Date1 <= ?2 THEN ifnull(D.Credit, 0) - ifnull(D.Debit, 0) END), 0)
        FROM Ledger L LEFT JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID LEFT JOIN "Transaction" T ON T.T_ID = D.T_ID
        WHERE L.Group_ID = ?3 GROUP BY L.Ledger_ID ORDER BY L.Ledger_ID)");
    // Both statements take this same list: the first and last day of the period, then the ledger
    // group to list. A change to the parameters of either statement has to keep this order.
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
    // Clearing is part of each timed run; without it the rows of successive runs would pile up in
    // K.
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
        // Unlike the trading checks, this one accepts an empty result, as long as the floor is
        // empty too, so books without a ledger in the group still pass.
        if (bench::fingerprint(raw, "SELECT * FROM temp.K ORDER BY rowid") != mine)
            bench::mismatch(name, QStringLiteral("%1: not our %2 rows").arg(QLatin1String(labels[i])).arg(mine.rows));
    }
    bench::report(name, bench::interleaved(7, build, {sameRun, linesRun}), {labels[0], labels[1]});
    std::fprintf(stderr, "  %s: %lld capital ledgers, balance %s\n", name, mine.rows, qPrintable(CapitalAccountTotals(k).balance.toString2()));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt settles on its platform plugin while the application object is constructed, so this has
    // to come before it.
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStatementCommands});
    // The floors read the kept totals straight from the file, so these must be in place before any
    // of them runs.
    EnsureDerivedTables(c);
    // The mean rate of each item's goods in values both stocks.
    App().ClosingStockEvaluation = std::int16_t(StockValuationMethod::GP);
    // Both methods have to be set before the calls below, because the trading functions read them
    // on entry to compose their SQL.
    App().OpeningStockEvaluation = std::int16_t(StockValuationMethod::GP);
    // A second connection to the same file, with TEMP tables of its own, so the floors' tables
    // stay apart from those of the builders.
    sqlite3* raw = bench::openRaw(path);
    // The last whole financial year of the books (the one before the year of
    // their last day when that one is not whole).
    const QDate last = bench::lastDay(c);
    // With years from 1 April, books ending on 31 March 2024 have a whole last year and keep 1
    // April 2023. Books ending a day earlier do not, and the start moves back to 1 April 2022.
    QDate from = bench::yearStart(last);
    if (last < from.addYears(1).addDays(-1))
        from = from.addYears(-1);
    // Worked out again from the start just chosen, which may have moved. Going a year on and a day
    // back gives the right last day in leap years too.
    const QDate to = from.addYears(1).addDays(-1);
    tradingGroups(c, raw, from, to);
    tradingItems(c, raw, from, to);
    capital(c, raw, from, to);
    // The floors' statements are locals of the three functions above, so none of them is still in
    // scope when the handle is closed.
    bench::closeBooks(raw);
    return 0;
}
