// Times the stock reports' reads through the program's own code path against
// the cheapest way SQLite gives the same answer on the same file (the
// floor), by turns:
//   korvana_bench_stock <company.sdb>
//   BENCH stock_summary_asof    every item's stock ten days before the books' last day, valued by the
//                               master price (falling back on the mean rates), as the stock summary window
//                               runs it: the valuation, its rows kept, the first screen listed
//   BENCH stock_summary_period  the movement and value of the books' last quarter, the same way
//   BENCH net_stock             the net stock of the item with the most lines on its last day
#include "benchsupport.h"
#include "statementfloor.h"
#include "core/appstate.h"
#include "platform/db/connection.h"
#include "platform/db/pagedmodel.h"
#include "reports/statements/stockvaluation.h"
#include "reports/stock/stockqueries.h"
#include "reports/stock/stocksummary.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace korvana;

namespace {

using bench::columnText;
using bench::showRows;

// The list's first screen as it shows it: ID|Name|QtyIn|QtyOut|NetQty|Unit|Amount.
QStringList oursRows(PagedTableModel& m)
{
    QStringList out;
    for (int r = 0; r < bench::kScreenRows && r < m.rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < m.columnCount(); ++col)
            cells << m.data(m.index(r, col)).toString();
        out << cells.join(u'|');
    }
    return out;
}

QString listedRow(long long id, const QString& name, double in, double out, const QString& unit, const Currency& amount)
{
    return QStringList{QString::number(id), name, QuantityText(in), QuantityText(out), QuantityText(in - out), unit,
                       amount.toPlainString()}
        .join(u'|');
}

bool nil(double quantity) { return std::round((quantity)*1e9) == 0; }

// ------------------------------------------------------------------ as on a date

// Every item's quantities and the figures of its rate, from the kept totals
// through the day (years, months of its year, days of its month), joined to
// the item and its group, in name order.
std::string asOnFloorSql(const QDate& day)
{
    return "SELECT I.Item_No, I.Name, I.Unit, S.InQty, S.OutQty, I.ClosStockPrice, S.InRates, S.InRateSum, S.OutRates, S.OutRateSum "
           "FROM (" +
           bench::ItemSumsThrough({"InQty", "OutQty", "InRates", "InRateSum", "OutRates", "OutRateSum"}, bench::ReadThrough(day)) +
           ") S JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID "
           "ORDER BY I.Name COLLATE NOCASE, I.Unit COLLATE NOCASE, I.Item_No";
}

// The fallback rate from the means of the lines with an entered quantity.
Currency fallback(long long inRates, long long inSum, long long outRates, long long outSum)
{
    const Currency p = inRates > 0 ? Currency::fromRaw(divideRounded(inSum, inRates, Rounding::HalfEven)) : Currency();
    if (outRates <= 0 || outSum == 0)
        return p;
    if (p.isZero())
        return Currency::fromRaw(divideRounded(outSum, outRates, Rounding::HalfEven));
    const __int128 num = __int128(outSum) + __int128(p.raw()) * outRates;
    const __int128 den = __int128(2) * outRates;
    __int128 q = num / den, r = num % den;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    return Currency::fromRaw(std::int64_t(q));
}

struct Screen {
    QStringList rows;
    Currency total;
    bool operator==(const Screen&) const = default;
};

Screen asOnFloor(bench::RawQuery& q)
{
    Screen s;
    q.run({}, [&](sqlite3_stmt* st) {
        const double in = sqlite3_column_double(st, 3), out = sqlite3_column_double(st, 4);
        const std::int64_t master = sqlite3_column_int64(st, 5);
        const Currency rate = master != 0 ? Currency::fromRaw(master)
                                          : fallback(sqlite3_column_int64(st, 6), sqlite3_column_int64(st, 7),
                                                     sqlite3_column_int64(st, 8), sqlite3_column_int64(st, 9));
        const Currency amount = StockAmount(rate, in - out);
        s.total += amount;
        if (!nil(in - out) && s.rows.size() < bench::kScreenRows)
            s.rows << listedRow(sqlite3_column_int64(st, 0), columnText(st, 1), in, out, columnText(st, 2), amount);
    });
    return s;
}

// ------------------------------------------------------------------ over a period

// The lines of the range through the transactions' date index, by item in
// one grouped pass, then named.
const char* kPeriodFloor = R"(
    SELECT I.Item_No, I.Name, I.Unit, S.QIn, S.QOut, S.Amount
    FROM (SELECT L.Item_No, total(L.QIn) AS QIn, total(L.QOut) AS QOut, ifnull(sum(L.A), 0) AS Amount
          FROM (SELECT P.Item_No, P.PQuantity AS QIn, 0.0 AS QOut, P.Amount AS A
                FROM "Transaction" T JOIN Production P ON P.T_ID = T.T_ID WHERE T.Date1 BETWEEN ?1 AND ?2
                UNION ALL
                SELECT C.Item_No, 0.0, C.PQuantity, -C.Amount
                FROM "Transaction" T JOIN Consumption C ON C.T_ID = T.T_ID WHERE T.Date1 BETWEEN ?1 AND ?2) L
          GROUP BY L.Item_No) S
    JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
    ORDER BY I.Name COLLATE NOCASE, I.Item_No)";

// The quantities from the kept day totals of the range, the values from the lines.
const char* kPeriodKeptQuantities = R"(
    SELECT I.Item_No, I.Name, I.Unit, Q.QIn, Q.QOut, ifnull(A.Amount, 0)
    FROM (SELECT Item_No, total(InQty) AS QIn, total(OutQty) AS QOut FROM ItemDayTotal
          WHERE Date1 BETWEEN ?1 AND ?2 GROUP BY Item_No) Q
    JOIN Item I ON I.Item_No = Q.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
    LEFT JOIN (SELECT L.Item_No, sum(L.A) AS Amount
               FROM (SELECT P.Item_No, P.Amount AS A FROM "Transaction" T JOIN Production P ON P.T_ID = T.T_ID
                     WHERE T.Date1 BETWEEN ?1 AND ?2
                     UNION ALL
                     SELECT C.Item_No, -C.Amount FROM "Transaction" T JOIN Consumption C ON C.T_ID = T.T_ID
                     WHERE T.Date1 BETWEEN ?1 AND ?2) L
               GROUP BY L.Item_No) A ON A.Item_No = Q.Item_No
    ORDER BY I.Name COLLATE NOCASE, I.Item_No)";

// Quantities and values from the kept totals: the range's whole months by
// month, the days before and after them by day, each through its date index.
const char* kPeriodKept = R"(
    WITH B AS MATERIALIZED (SELECT CASE WHEN substr(?1, 9, 2) = '01' THEN ?1 ELSE date(?1, 'start of month', '+1 month') END AS m0,
                                   date(?2, '+1 day', 'start of month') AS m1)
    SELECT I.Item_No, I.Name, I.Unit, S.QIn, S.QOut, S.Amount
    FROM (SELECT Item_No, total(QIn) AS QIn, total(QOut) AS QOut, sum(A) AS Amount FROM (
            SELECT M.Item_No, M.InQty AS QIn, M.OutQty AS QOut, M.InAmt - M.OutAmt AS A
            FROM B JOIN ItemMonthTotal M ON M.Date1 >= B.m0 AND M.Date1 < B.m1
            UNION ALL
            SELECT D.Item_No, D.InQty, D.OutQty, D.InAmt - D.OutAmt
            FROM B JOIN ItemDayTotal D ON D.Date1 >= ?1 AND D.Date1 < B.m0 AND D.Date1 <= ?2
            UNION ALL
            SELECT D.Item_No, D.InQty, D.OutQty, D.InAmt - D.OutAmt
            FROM B JOIN ItemDayTotal D ON D.Date1 >= max(B.m0, B.m1) AND D.Date1 <= ?2)
          GROUP BY Item_No) S
    JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
    ORDER BY I.Name COLLATE NOCASE, I.Item_No)";

Screen periodFloor(bench::RawQuery& q, const std::string& from, const std::string& to)
{
    Screen s;
    q.run({from, to}, [&](sqlite3_stmt* st) {
        const double in = sqlite3_column_double(st, 3), out = sqlite3_column_double(st, 4);
        const Currency amount = Currency::fromRaw(sqlite3_column_int64(st, 5));
        s.total += amount;
        if (!nil(in - out) && s.rows.size() < bench::kScreenRows)
            s.rows << listedRow(sqlite3_column_int64(st, 0), columnText(st, 1), in, out, columnText(st, 2), amount);
    });
    return s;
}

// ------------------------------------------------------------------ net stock

// The item's months before the day's month and its days of that month up to
// the day, each by its key; the unit by the item's.
const char* kNetFloor = R"(
    SELECT (SELECT total(InQty) - total(OutQty) FROM ItemMonthTotal WHERE Item_No = ?1 AND Date1 < date(?2, 'start of month'))
         + (SELECT total(InQty) - total(OutQty) FROM ItemDayTotal
            WHERE Item_No = ?1 AND Date1 >= date(?2, 'start of month') AND Date1 <= ?2),
           (SELECT Unit FROM Item WHERE Item_No = ?1))";

// Every line of the item up to the day, through its index.
const char* kNetFromLines = R"(
    SELECT (SELECT total(P.PQuantity) FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
            WHERE P.Item_No = ?1 AND T.Date1 <= ?2)
         - (SELECT total(C.PQuantity) FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
            WHERE C.Item_No = ?1 AND T.Date1 <= ?2),
           (SELECT Unit FROM Item WHERE Item_No = ?1))";

Currency listedTotal(Connection& c)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT sum(Amount) FROM temp.StockSummaryShown"));
    return Currency::fromRaw(v.toLongLong());
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStockCommands});
    sqlite3* raw = bench::openRaw(path);
    App().ClosingStockEvaluation = std::int16_t(StockValuationMethod::GivenInMaster);

    const QDate last = bench::lastDay(c);

    // ---- stock_summary_asof: every item on a day near the end, by the window's path.
    const QDate asOn = last.addDays(-10);
    const std::string asOnText = bench::isoText(asOn);
    PagedTableModel model;
    StockSummaryRequest asOnRequest;
    asOnRequest.from = asOnRequest.to = asOn;
    auto oursAsOn = [&] {
        const StockSummaryResult r = BuildStockSummary(asOnRequest);
        if (!r.ok)
            bench::fail("stock_summary_asof", r.error);
        model.setQuery(c, StockSummaryListRows());
        showRows(model, 0, bench::kScreenRows - 1);
    };
    bench::RawQuery asOnQuery(raw, asOnFloorSql(asOn).c_str());
    Screen asOnFloorScreen;
    oursAsOn();
    asOnFloorScreen = asOnFloor(asOnQuery);
    const Screen asOnOurs{oursRows(model), App().ClosingStockValue};
    if (asOnOurs.rows.isEmpty() || !(asOnOurs == asOnFloorScreen) || listedTotal(c) != asOnOurs.total)
        bench::mismatch("stock_summary_asof",
                        QStringLiteral("ours %1 rows, total %2; the floor's %3 rows, total %4\n%5\n--\n%6")
                            .arg(asOnOurs.rows.size())
                            .arg(asOnOurs.total.toPlainString())
                            .arg(asOnFloorScreen.rows.size())
                            .arg(asOnFloorScreen.total.toPlainString(), asOnOurs.rows.mid(0, 3).join(u'\n'),
                                 asOnFloorScreen.rows.mid(0, 3).join(u'\n')));
    bench::report("stock_summary_asof",
                  bench::interleaved(15, oursAsOn, {[&] { asOnFloor(asOnQuery); }}),
                  {"kept totals in one grouped pass, valued as read"});
    std::fprintf(stderr, "  stock_summary_asof: %d items listed on %s, value %s\n", int(c.scalar(QStringLiteral("SELECT count(*) FROM temp.StockSummaryShown WHERE Listed = 1")).toInt()),
                 asOnText.c_str(), qPrintable(asOnOurs.total.toPlainString()));

    // ---- stock_summary_period: the last quarter.
    const QDate to = last;
    const QDate from = last.addMonths(-3).addDays(1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    StockSummaryRequest periodRequest;
    periodRequest.from = from;
    periodRequest.to = to;
    auto oursPeriod = [&] {
        const StockSummaryResult r = BuildStockSummary(periodRequest);
        if (!r.ok)
            bench::fail("stock_summary_period", r.error);
        model.setQuery(c, StockSummaryListRows());
        showRows(model, 0, bench::kScreenRows - 1);
    };
    bench::RawQuery periodQuery(raw, kPeriodFloor);
    bench::RawQuery periodKept(raw, kPeriodKeptQuantities);
    bench::RawQuery periodAllKept(raw, kPeriodKept);
    oursPeriod();
    const Screen periodOurs{oursRows(model), listedTotal(c)};
    const Screen floorOne = periodFloor(periodQuery, fromText, toText);
    const Screen floorTwo = periodFloor(periodKept, fromText, toText);
    const Screen floorThree = periodFloor(periodAllKept, fromText, toText);
    if (periodOurs.rows.isEmpty() || !(periodOurs.rows == floorOne.rows) || periodOurs.total != floorOne.total ||
        !(floorTwo.rows == floorOne.rows) || floorTwo.total != floorOne.total || !(floorThree.rows == floorOne.rows) ||
        floorThree.total != floorOne.total)
        bench::mismatch("stock_summary_period", QStringLiteral("ours %1 rows, value %2; the floors' %3 and %4 rows, value %5 and %6")
                                                    .arg(periodOurs.rows.size())
                                                    .arg(periodOurs.total.toPlainString())
                                                    .arg(floorOne.rows.size())
                                                    .arg(floorTwo.rows.size())
                                                    .arg(floorOne.total.toPlainString(), floorTwo.total.toPlainString()));
    bench::report("stock_summary_period",
                  bench::interleaved(15, oursPeriod,
                                     {[&] { periodFloor(periodQuery, fromText, toText); },
                                      [&] { periodFloor(periodKept, fromText, toText); },
                                      [&] { periodFloor(periodAllKept, fromText, toText); }}),
                  {"the range's lines in one grouped pass", "quantities kept by day, values from the lines",
                   "quantities and values kept by month and day"});
    std::fprintf(stderr, "  stock_summary_period: %s to %s, %d items moved\n", fromText.c_str(), toText.c_str(),
                 c.scalar(QStringLiteral("SELECT count(*) FROM temp.StockSummaryShown")).toInt());

    // ---- net_stock: the item with the most lines on its last day.
    const int item = c.scalar(QStringLiteral(
        "SELECT Item_No FROM ItemMonthTotal GROUP BY Item_No ORDER BY sum(InLines + OutLines) DESC, Item_No LIMIT 1")).toInt();
    const QDate itemDay = QDate::fromString(
        c.scalar(QStringLiteral("SELECT max(Date1) FROM ItemDayTotal WHERE Item_No = ? AND Date1 < '9999-12-31'"), {item}).toString(),
        Qt::ISODate);
    const std::string dayText = bench::isoText(itemDay);
    std::optional<NetStock> net;
    auto oursNet = [&] { net = GetNetStock(item, itemDay); };
    bench::RawQuery netKept(raw, kNetFloor);
    bench::RawQuery netLines(raw, kNetFromLines);
    auto netFloor = [&](bench::RawQuery& q) {
        std::pair<double, QString> out;
        q.run({(long long)item, dayText}, [&](sqlite3_stmt* st) { out = {sqlite3_column_double(st, 0), columnText(st, 1)}; });
        return out;
    };
    oursNet();
    const auto kept = netFloor(netKept), lines = netFloor(netLines);
    if (!net || std::abs(net->total - kept.first) > 1e-6 || std::abs(net->total - lines.first) > 1e-6 ||
        net->unit != kept.second)
        bench::mismatch("net_stock", QStringLiteral("ours %1 %2, the floors' %3 and %4 %5")
                                         .arg(net ? net->total : 0)
                                         .arg(net ? net->unit : QString())
                                         .arg(kept.first)
                                         .arg(lines.first)
                                         .arg(kept.second));
    bench::report("net_stock", bench::interleaved(201, oursNet, {[&] { netFloor(netKept); }, [&] { netFloor(netLines); }}),
                  {"kept totals by key", "the item's lines"});
    std::fprintf(stderr, "  net_stock: item %d on %s: %s %s\n", item, dayText.c_str(), qPrintable(QuantityText(net->total)),
                 qPrintable(net->unit));

    bench::closeBooks(raw);
    return 0;
}
