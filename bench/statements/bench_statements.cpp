// Times the stock valuation through the program's own code path
// (ComputeStockValuation: every item's figures from the kept item totals in
// one query, the stock summary's rows valued in memory, the total) against
// the cheapest way SQLite gives the same total on the same file, by turns:
//   korvana_bench_statements <company.sdb>
//   BENCH stock_valuation_<method>_<day>   every item of the books valued on
//       the books' last day ("last") or half-way through them ("mid"), by
//       the mean sale rate ("avgsale"), the last purchase rate ("lastbuy"),
//       the mean rate in ("gp") and the master price ("master")
// The floor reads the same kept totals (years before the day's year, the
// months of that year before the day's month, then its days; a month or year
// ending on the day whole) with the sqlite3 library in one statement per run
// and values the rows itself, or values them in the same statement; its total
// must be ours to the paisa.
// On stderr: the items valued, how many run negative and the total.
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/currency.h"
#include "platform/db/connection.h"
#include "reports/statements/statementcommands.h"
#include "reports/statements/stockvaluation.h"
#include "statementfloor.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

using namespace korvana;

namespace {

struct Method {
    int code;
    const char* name;
};

const Method kMethods[] = {{3, "avgsale"}, {8, "lastbuy"}, {11, "gp"}, {12, "master"}};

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
        const std::string dayText = bench::isoText(day);
        for (const Method& m : kMethods) {
            const std::string name = std::string("stock_valuation_") + m.name + "_" + dayName;
            App().ClosingStockEvaluation = std::int16_t(m.code);
            auto ours = [&] {
                const StockValuationStatus s = ComputeStockValuation(day, false);
                if (!s.ok)
                    bench::fail(name.c_str(), s.error);
            };
            bench::StockValueAsRead asRead(raw, m.code, false, bench::ReadThrough(day));
            bench::RawQuery inSql(raw, bench::WholeStockValueSql(m.code, false, bench::ReadThrough(day)).c_str());
            long long valuedAsRead = 0, valuedInSql = 0;
            auto asReadOnce = [&] { valuedAsRead = asRead.value(); };
            auto inSqlOnce = [&] { valuedInSql = inSql.scalar(); };
            ours();
            asReadOnce();
            inSqlOnce();
            if (App().ClosingStockValue.raw() != valuedAsRead || App().ClosingStockValue.raw() != valuedInSql)
                bench::mismatch(name.c_str(), QStringLiteral("totals %1 and %2 against our %3")
                                                  .arg(Currency::fromRaw(valuedAsRead).toString2(), Currency::fromRaw(valuedInSql).toString2(),
                                                       App().ClosingStockValue.toString2()));
            bench::report(name.c_str(), bench::interleaved(7, ours, {asReadOnce, inSqlOnce}),
                          {"kept totals valued as read", "kept totals valued in the statement"});
            std::fprintf(stderr, "  %s: %lld items on %s, %lld negative, total %s\n", name.c_str(), asRead.items(),
                         dayText.c_str(), asRead.negative(), qPrintable(App().ClosingStockValue.toString2()));
        }
    }
    bench::closeBooks(raw);
    return 0;
}
