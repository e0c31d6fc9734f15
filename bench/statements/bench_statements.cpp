// Times the stock valuation through the program's own code path
// (ComputeStockValuation: every item's figures from the kept item totals in
// one query, the stock summary's rows valued in memory, the total) against
// the cheapest way SQLite gives the same total on the same file, by turns:
//   korvana_bench_statements <company.sdb>
//   BENCH stock_valuation_<method>_<day>   every item of the books valued on
//       the books' last day ("last") or half-way through them ("mid"), by
//       the mean sale rate ("avgsale"), the last purchase rate ("lastbuy"),
//       the mean rate in ("gp") and the master price ("master")
// The floor reads the same kept totals (months before the day's month, then
// its days) with the sqlite3 library in one statement per run and values the
// rows itself; its total must be ours to the paisa.
// On stderr: the items valued, how many run negative and the total.
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/currency.h"
#include "platform/db/connection.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>

using namespace korvana;

namespace {

struct Method {
    int code;
    const char* name;
    const char* columns; // what the method reads beyond the quantities and the fallback's means
    const char* master;  // the item's master price column, or ""
};

const Method kMethods[] = {
    {3, "avgsale", ", sum(SaleRates), sum(SaleRateSum), NULL", ""},
    {8, "lastbuy", ", NULL, NULL, max(LastInT_ID), LastInRate", ""},
    {11, "gp", "", ""},
    {12, "master", "", ", I.ClosStockPrice"},
};

// The floor's one statement: the kept rows of the span combined per item,
// joined to the item and its group (an item whose group is gone is left
// out). ?1 the first of the day's month, ?2 the day.
std::string floorSql(const Method& m)
{
    const std::string cols = std::string("Item_No, InQty, OutQty, InRates, InRateSum, OutRates, OutRateSum") +
                             (m.code == 3 ? ", SaleRates, SaleRateSum" : "") +
                             (m.code == 8 ? ", LastInT_ID, LastInRate" : "");
    return "SELECT I.Name, S.* " + std::string(m.master) + R"( FROM (
                SELECT Item_No, sum(InQty), sum(OutQty), sum(InRates), sum(InRateSum), sum(OutRates), sum(OutRateSum))" +
           (m.code == 3 || m.code == 8 ? std::string(m.columns) : std::string()) + R"( FROM (
                    SELECT )" + cols + R"( FROM ItemMonthTotal WHERE Date1 < ?1
                    UNION ALL
                    SELECT )" + cols + R"( FROM ItemDayTotal WHERE Date1 >= ?1 AND Date1 <= ?2)
                GROUP BY Item_No) S
            JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID)";
}

std::optional<Currency> meanOf(long long sum, long long count)
{
    if (count <= 0)
        return std::nullopt;
    return Currency::fromRaw(divideRounded(sum, count, Rounding::HalfEven));
}

// The fallback: the outward mean c and the inward mean p of the lines with
// an entered quantity; (c + p) / 2 rounded once.
Currency fallback(long long inN, long long inSum, long long outN, long long outSum)
{
    const Currency p = meanOf(inSum, inN).value_or(Currency());
    if (outN <= 0 || outSum == 0)
        return p;
    if (p.isZero())
        return *meanOf(outSum, outN);
    const __int128 num = __int128(outSum) + __int128(p.raw()) * outN, den = __int128(2) * outN;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    return Currency::fromRaw(std::int64_t(q));
}

struct Run {
    Currency total;
    long long items = 0, negative = 0;
};

Run floorRun(bench::RawQuery& q, const Method& m, const std::string& month, const std::string& day)
{
    Run run;
    q.run({month, day}, [&](sqlite3_stmt* st) {
        // Name, Item_No, QIn, QOut, InRates, InRateSum, OutRates, OutRateSum, then the method's.
        const double qty = sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3);
        const long long inN = sqlite3_column_int64(st, 4), inSum = sqlite3_column_int64(st, 5);
        const long long outN = sqlite3_column_int64(st, 6), outSum = sqlite3_column_int64(st, 7);
        Currency rate;
        switch (m.code) {
        case 3: {
            const auto mean = meanOf(sqlite3_column_int64(st, 9), sqlite3_column_int64(st, 8));
            rate = mean ? *mean : fallback(inN, inSum, outN, outSum);
            break;
        }
        case 8:
            rate = sqlite3_column_type(st, 10) == SQLITE_NULL || sqlite3_column_type(st, 11) == SQLITE_NULL
                       ? fallback(inN, inSum, outN, outSum)
                                                               : Currency::fromRaw(sqlite3_column_int64(st, 11));
            break;
        case 11: rate = meanOf(inSum, inN).value_or(fallback(inN, inSum, outN, outSum)); break;
        case 12: {
            const long long master = sqlite3_column_int64(st, 8);
            rate = master == 0 ? fallback(inN, inSum, outN, outSum) : Currency::fromRaw(master);
            break;
        }
        }
        run.total += rate.times(qty, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
        ++run.items;
        run.negative += qty < 0;
    });
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {&RegisterStatementCommands});
    sqlite3* raw = bench::openRaw(path);

    const QDate last = bench::lastDay(c);
    const QDate first = c.scalar(QStringLiteral(R"(SELECT min(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')")).toDate();
    const QDate mid = first.addDays(first.daysTo(last) / 2);

    for (const auto& [dayName, day] : {std::pair{"last", last}, std::pair{"mid", mid}}) {
        const std::string month = bench::isoText(QDate(day.year(), day.month(), 1)), dayText = bench::isoText(day);
        for (const Method& m : kMethods) {
            const std::string name = std::string("stock_valuation_") + m.name + "_" + dayName;
            App().ClosingStockEvaluation = std::int16_t(m.code);
            auto ours = [&] {
                const StockValuationStatus s = ComputeStockValuation(day, false);
                if (!s.ok)
                    bench::fail(name.c_str(), s.error);
            };
            bench::RawQuery q(raw, floorSql(m).c_str());
            Run floor;
            auto floorOnce = [&] { floor = floorRun(q, m, month, dayText); };
            ours();
            floorOnce();
            if (App().ClosingStockValue != floor.total)
                bench::mismatch(name.c_str(), QStringLiteral("total %1 against our %2")
                                                  .arg(floor.total.toString2(), App().ClosingStockValue.toString2()));
            bench::report(name.c_str(), bench::interleaved(7, ours, {floorOnce}), {"kept totals"});
            std::fprintf(stderr, "  %s: %lld items on %s, %lld negative, total %s\n", name.c_str(), floor.items,
                         dayText.c_str(), floor.negative, qPrintable(floor.total.toString2()));
        }
    }
    bench::closeBooks(raw);
    return 0;
}
