// Times the book printing's cash-book and day-book runs over the busiest
// month of the books' cash ledger, printed straight to the printer (a PDF
// file here), through the program's own code path against the floor: the
// same rows read by plain SQL on a bare handle and the same pages painted by
// QPainter alone (each day's pages laid out beforehand, not timed), by turns:
//   korvana_bench_accountbooks <company.sdb>
//   BENCH books_cash_month     every day's statement, rows and cash-book pages
//   BENCH books_daybook_month  every day's cash texts, day book and pages
// On stderr: the pages printed, the time of the first half of the month
// against the whole (linear in the pages) and the most memory a run added.
#include "benchsupport.h"
#include "../registers/daybookswitches.h"
#include "printfloor.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "printing/reportengine.h"
#include "printing/reportpresenter.h"
#include "reports/accountbooks/bookruns.h"
#include "reports/registers/accountbooks.h"
#include "reports/registers/daybook.h"
#include "reports/registers/registertexts.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace korvana;

namespace {

using bench::exec;

struct Month {
    QDate from, to;
};

// The month in which the cash ledger has the most lines.
Month busiestCashMonth()
{
    const QDate from = bench::oneValue(QStringLiteral("SELECT Date1 FROM LedgerMonthTotal WHERE Ledger_ID = 1 ORDER BY Lines DESC LIMIT 1"))
                           .toDate();
    return {from, from.addMonths(1).addDays(-1)};
}

// The pages of each print of a run, laid out as ours lays them out: the run
// made once with previews, each previewed report resolved.
std::vector<ReportLayout> layoutsOf(const std::function<void()>& previewRun, int& pages)
{
    std::vector<ReportLayout> layouts;
    pages = 0;
    {
        SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString&) {
            layouts.push_back(bench::resolvedLayout(*r));
            pages += int(layouts.back().pages.size());
        });
        SetNoPrinterForTests(true); // every direct print previews instead
        previewRun();
        SetNoPrinterForTests(false);
        SetReportPreviewer({});
    }
    return layouts;
}

void check(const PrintResult& r, const char* name)
{
    if (!r.ok)
        bench::fail(name, r.message());
}

void cashMonth(sqlite3* raw, const QString& floorPdf)
{
    const Month m = busiestCashMonth();
    std::int32_t printedPages = 0;
    auto run = [&](const QDate& to) {
        std::int32_t counter = 0;
        check(PrintCashBooksForPeriod(m.from, to, counter), "books_cash_month");
        printedPages = counter;
    };
    auto ours = [&] { run(m.to); };
    int pages = 0;
    const std::vector<ReportLayout> layouts = layoutsOf([&] {
        std::int32_t counter = 0;
        PrintCashBooksForPeriod(m.from, m.to, counter);
    }, pages);

    // The floor: each day's opening balance and rows read, its pages painted.
    bench::RawQuery rows(raw, CashBookDaySql().toUtf8().constData());
    bench::RawQuery opening(raw, bench::kOpeningBalanceSql);
    long long rowsRead = 0;
    auto floor = [&] {
        size_t i = 0;
        rowsRead = 0;
        for (QDate d = m.from; d <= m.to; d = d.addDays(1), ++i) {
            const std::string day = bench::isoText(d);
            opening.scalar({1LL, day});
            rowsRead += rows.run({day, day});
            bench::drawLayout(layouts.at(i), floorPdf);
        }
    };
    ours();
    if (printedPages != pages)
        bench::mismatch("books_cash_month", QStringLiteral("%1 pages printed against %2 laid out").arg(printedPages).arg(pages));
    bench::report("books_cash_month", bench::interleaved(5, ours, {floor}));
    const double half = bench::timeMs([&] { run(m.from.addDays(14)); });
    const int halfPages = printedPages;
    const double whole = bench::timeMs(ours);
    const double halfPeak = bench::peakGrowthMb([&] { run(m.from.addDays(14)); });
    const double peak = bench::peakGrowthMb(ours);
    std::fprintf(stderr, "  books_cash_month: %s to %s, %lld rows, %d pages; first half %d pages %.0f ms, whole %.0f ms; "
                         "peak memory added: half %.1f MB, whole %.1f MB\n",
                 bench::isoText(m.from).c_str(), bench::isoText(m.to).c_str(), rowsRead, pages, halfPages, half, whole, halfPeak,
                 peak);
}

void dayBookMonth(sqlite3* raw, const QString& floorPdf)
{
    bench::switchDayBookOn();
    const Month m = busiestCashMonth();
    auto ours = [&] { check(PrintDayBooksForPeriod(m.from, m.to, 0), "books_daybook_month"); };
    int pages = 0;
    const std::vector<ReportLayout> layouts = layoutsOf([&] { PrintDayBooksForPeriod(m.from, m.to, 0); }, pages);
    const std::vector<QDate> days = DayBookDays(DataEnv().Connection1(), m.from, m.to);
    if (days.size() != layouts.size())
        bench::mismatch("books_daybook_month", QStringLiteral("%1 days, %2 prints").arg(days.size()).arg(layouts.size()));

    // The floor: each day's two cash balances, its rows made by the builder's
    // statement on a bare handle and read, its pages painted.
    InstallRegisterTextFunctions(raw);
    exec(raw, R"(CREATE TEMP TABLE FloorDayBook AS SELECT * FROM main.ReportTemplate WHERE 0)");
    bench::RawQuery fill(raw, DayBookFillSql(QStringLiteral("FloorDayBook")).toUtf8().constData());
    bench::RawQuery read(raw, "SELECT * FROM temp.FloorDayBook ORDER BY rowid");
    bench::RawQuery opening(raw, bench::kOpeningBalanceSql);
    long long rowsRead = 0;
    auto floor = [&] {
        rowsRead = 0;
        for (size_t i = 0; i < days.size(); ++i) {
            const std::string day = bench::isoText(days[i]), next = bench::isoText(days[i].addDays(1));
            opening.scalar({1LL, day});
            opening.scalar({1LL, next});
            exec(raw, "DELETE FROM temp.FloorDayBook");
            fill.run({day, day});
            rowsRead += read.run();
            bench::drawLayout(layouts[i], floorPdf);
        }
    };
    ours();
    bench::report("books_daybook_month", bench::interleaved(5, ours, {floor}));
    auto firstHalf = [&] { check(PrintDayBooksForPeriod(m.from, m.from.addDays(14), 0), "books_daybook_month"); };
    const double whole = bench::timeMs(ours);
    const double half = bench::timeMs(firstHalf);
    const double halfPeak = bench::peakGrowthMb(firstHalf);
    const double peak = bench::peakGrowthMb(ours);
    std::fprintf(stderr, "  books_daybook_month: %zu days, %lld rows, %d pages; first half %.0f ms, whole %.0f ms; "
                         "peak memory added: half %.1f MB, whole %.1f MB\n",
                 days.size(), rowsRead, pages, half, whole, halfPeak, peak);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR)); // the shipped report layouts
    const QString path = bench::booksPath(argc, argv);
    bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ours.pdf")), floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    SetDirectPrintFileForTests(pdf); // every direct print goes to this file, as to a printer
    cashMonth(raw, floorPdf);
    dayBookMonth(raw, floorPdf);
    SetDirectPrintFileForTests({});
    bench::closeBooks(raw);
    return 0;
}
