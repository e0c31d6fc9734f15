// Times the export of a month of the sale register to PDF through the
// program's own path: the print routine hands the report to the viewer, and
// the viewer's Export PDF writes every page under the long work's window
// (the pages drawn on a thread of their own), against the floor: the same
// rows made by the builder's one statement on a bare handle and read, and
// the same pages (laid out beforehand, not timed) painted by QPainter alone
// into a PDF. Meanwhile every stretch the main thread spends out of its
// event loop is timed by the wall clock:
//   korvana_bench_registerexport <company.sdb>
//   BENCH register_month_export  the busiest month of the books' last year
// and on a line of its own
//   stretch register_month_export main_max=<ms>
// the longest stretch over the rounds. On stderr: the month, its rows and
// pages, what the rows alone take, and how soon Escape ended the export.
#include "benchsupport.h"
#include "benchwindows.h"
#include "printfloor.h"
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "platform/ui/longworkwindow.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "reports/registers/billregister.h"
#include "reports/registers/registerprints.h"
#include "reports/registers/registertexts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace korvana;

namespace {

constexpr const char* kLine = "register_month_export";

struct Month {
    QDate from, to;
};

// The month of the books' last year with the most sale documents.
Month busiestSaleMonth(const QDate& yearFrom, const QDate& last)
{
    const BillBookTraits& sale = BookTraits(BillBook::Sale);
    const QString first = bench::oneValue(QStringLiteral(R"(SELECT substr(Date1, 1, 7) || '-01' FROM "Transaction"
                                                            WHERE Date1 >= ? AND Date1 <= ? AND Trans_Type IN (?, ?)
                                                            GROUP BY substr(Date1, 1, 7) ORDER BY count(*) DESC LIMIT 1)"),
                                          {yearFrom, last, sale.billType, sale.voucherType})
                              .toString();
    const QDate from = QDate::fromString(first, Qt::ISODate);
    if (!from.isValid())
        bench::fail(kLine, QStringLiteral("the books have no sale in their last year"));
    return {from, from.addMonths(1).addDays(-1)};
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR)); // the shipped report layouts
    const QString path = bench::booksPath(argc, argv);
    InstallLongWorkWindow();
    Connection& c = bench::openBooks(path);
    // Every row of the register shown, as a new company has it.
    const RegisterSwitches& s = BookTraits(BillBook::Sale).switches;
    for (auto m : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
        App().*m = 1;
    const QDate last = bench::lastDay(c);
    const Month month = busiestSaleMonth(bench::yearStart(last), last);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("SaleRegister.pdf")), floorPdf = dir.filePath(QStringLiteral("floor.pdf"));

    // The pages as the export draws them, for the floor.
    ReportLayout layout;
    SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString&) { layout = bench::resolvedLayout(*r); });
    if (const PrintResult r = PrintSaleRegister({BillBook::Sale, month.from, month.to, -1}); !r.ok)
        bench::fail(kLine, r.message());
    const int pages = int(layout.pages.size());

    // Ours: the print routine, then the viewer's export of what it was handed.
    QElapsedTimer clock;
    clock.start();
    double longest = 0;
    auto ours = [&] {
        QFile::remove(pdf);
        SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString&) { r->ExportPdf(pdf, pages); });
        bench::LoopStretches stretches([&clock] { return clock.nsecsElapsed() / 1e6; });
        if (const PrintResult r = PrintSaleRegister({BillBook::Sale, month.from, month.to, -1}); !r.ok)
            bench::fail(kLine, r.message());
        QCoreApplication::processEvents();
        longest = std::max(longest, stretches.takeLongest());
        if (!QFile::exists(pdf))
            bench::fail(kLine, QStringLiteral("nothing was exported"));
    };

    // The floor: the month's rows by the builder's one statement, read, and the pages painted.
    sqlite3* raw = bench::openRaw(path);
    InstallRegisterTextFunctions(raw);
    bench::exec(raw, R"(CREATE TEMP TABLE FloorSale AS SELECT * FROM main.ReportSale WHERE 0)");
    bench::RawQuery fill(raw, RegisterFillSql(BillBook::Sale, QStringLiteral("FloorSale")).toUtf8().constData());
    bench::RawQuery read(raw, "SELECT * FROM temp.FloorSale ORDER BY rowid");
    const BillBookTraits& sale = BookTraits(BillBook::Sale);
    const std::string fromText = bench::isoText(month.from), toText = bench::isoText(month.to);
    long long rows = 0;
    auto floorRows = [&] {
        bench::exec(raw, "DELETE FROM temp.FloorSale");
        fill.run({fromText, toText, -1LL, (long long)sale.billType, (long long)sale.voucherType});
        rows = read.run();
    };
    auto floor = [&] {
        floorRows();
        bench::drawLayout(layout, floorPdf);
    };

    bench::report(kLine, bench::interleaved(5, ours, {floor}));
    std::printf("stretch %s main_max=%.1f\n", kLine, longest);
    std::fflush(stdout);
    const double rowsAlone = bench::timeMs(floorRows);
    std::fprintf(stderr, "  %s: %s to %s, %lld rows, %d pages; the rows alone %.0f ms\n", kLine, fromText.c_str(),
                 toText.c_str(), rows, pages, rowsAlone);

    // Escape on the long work's window a moment into the drawing.
    QFile::remove(pdf);
    SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString&) { r->ExportPdf(pdf, pages); });
    PrintResult left;
    const double afterEscape =
        bench::escapeLongWorkAfter(20, [&] { left = PrintSaleRegister({BillBook::Sale, month.from, month.to, -1}); });
    if (afterEscape < 0)
        std::fprintf(stderr, "  %s: the export was over before Escape\n", kLine);
    else if (!left.left || QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("floor.pdf")})
        bench::mismatch(kLine, QStringLiteral("the export went on after Escape, or left a file behind"));
    else
        std::fprintf(stderr, "  %s: Escape ended the export after %.0f ms, nothing written\n", kLine, afterEscape);
    SetReportPreviewer({});
    bench::closeBooks(raw);
    return 0;
}
