// Times how long the ledger-wise summaries' window leaves the main thread out
// of its event loop while a busy party's year is summed at a first look (the
// company opened anew, the books' pages out of the system's cache): OK is
// clicked on the real window, under the long work's own window, and every
// stretch between two turns of the event loop is timed by the wall clock,
// whatever the main thread did meanwhile (worked, or waited):
//   korvana_bench_summarywindow <company.sdb>
//   BENCH ledger_sale_summary_stretch      the longest stretch from OK up to the busiest customer's year listed,
//                                          over the rounds; the floor is 100 ms, the most a stretch may last for
//                                          the window to repaint and its seconds to move
//   BENCH ledger_purchase_summary_stretch  the same for the busiest supplier's purchases
// On stderr, each round's stretch and wait for the list, and how soon the
// work ended after Escape on its window, pressed a moment into the summing.
#include "benchsupport.h"
#include "benchwindows.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "platform/ui/longworkwindow.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "reports/ledgers/ui/frmledgersummary.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

using namespace korvana;

namespace {

constexpr int kRounds = 3;
constexpr double kLongestStretchMs = 100;

// The company opened anew and checked whole, its pages then put out of the
// cache: what a first look after an opening reads comes from the disk.
Connection& openCold(const QString& path)
{
    DataEnvironment& env = DataEnv();
    env.closeCompany();
    env.openCompany(path);
    Connection& c = env.Connection1();
    try {
        c.awaitIntact();
    } catch (const DbError& e) {
        bench::fail("checking the books", e.text());
    }
    bench::dropFromCache(path);
    return c;
}

QString busiestParty(Connection& c, const char* groups)
{
    return c.scalar(QStringLiteral(R"(SELECT L.Name FROM (SELECT M.Ledger_ID, sum(M.Lines) AS n FROM LedgerMonthTotal M
                                          JOIN Ledger L ON L.Ledger_ID = M.Ledger_ID JOIN Group1 G ON G.Group_ID = L.Group_ID
                                          WHERE G.Name LIKE ? GROUP BY M.Ledger_ID ORDER BY n DESC LIMIT 1) T
                                        JOIN Ledger L ON L.Ledger_ID = T.Ledger_ID)"),
                    {QStringLiteral("%%1%").arg(QLatin1String(groups))})
        .toString();
}

struct Run {
    double stretch = 0; // ms
    double wait = 0;    // ms from OK to the list
    int rows = 0;
};

// The summary's window on `party`'s year, OK clicked.
Run listYear(BillBook book, const QString& party, const QDate& from, const QDate& to, const char* line)
{
    frmLedgerSummary w(book);
    w.show();
    auto* names = w.findChild<QComboBox*>(QStringLiteral("txtName"));
    const int at = names ? names->findText(party) : -1;
    if (at < 0)
        bench::fail(line, QStringLiteral("the window does not list %1").arg(party));
    names->setCurrentIndex(at);
    w.findChild<MaskedDateBox*>(QStringLiteral("txtDateFrom"))->setDate(from);
    w.findChild<MaskedDateBox*>(QStringLiteral("txtDateTo"))->setDate(to);
    QCoreApplication::processEvents();
    Run r;
    {
        // By the wall clock: a wait of the main thread stands the window still too.
        QElapsedTimer clock;
        clock.start();
        bench::LoopStretches stretches([&clock] { return clock.nsecsElapsed() / 1e6; });
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        r.wait = clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(); // the list drawn
        r.stretch = stretches.takeLongest();
    }
    r.rows = w.findChild<QTreeWidget*>(QStringLiteral("lvDetail"))->topLevelItemCount();
    if (r.rows == 0)
        bench::mismatch(line, QStringLiteral("nothing was listed for %1").arg(party));
    return r;
}

// Escape on the long work's window a moment into the summing: how long from
// the key to the work's end (the window as it was, nothing listed).
double leftAfterEscape(BillBook book, const QString& party, const QDate& from, const QDate& to, const char* line)
{
    frmLedgerSummary w(book);
    w.show();
    auto* names = w.findChild<QComboBox*>(QStringLiteral("txtName"));
    names->setCurrentIndex(names->findText(party));
    w.findChild<MaskedDateBox*>(QStringLiteral("txtDateFrom"))->setDate(from);
    w.findChild<MaskedDateBox*>(QStringLiteral("txtDateTo"))->setDate(to);
    const double left = bench::escapeLongWorkAfter(50, [&] { w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    if (left < 0)
        return -1; // over before its window had stood a moment
    if (w.findChild<QTreeWidget*>(QStringLiteral("lvDetail"))->topLevelItemCount() != 0)
        bench::mismatch(line, QStringLiteral("rows were listed after Escape"));
    return left;
}

void summary(const QString& path, BillBook book, const char* groups, const char* line)
{
    Connection& c = openCold(path);
    const QDate to = bench::lastDay(c);
    const QDate from = bench::yearStart(to);
    const QString party = busiestParty(c, groups);
    double longest = 0;
    for (int round = 0; round < kRounds; ++round) {
        openCold(path);
        const Run r = listYear(book, party, from, to, line);
        longest = std::max(longest, r.stretch);
        std::fprintf(stderr, "  %s: round %d, %s's year: longest stretch %.1f ms, the list after %.0f ms (%d rows)\n", line,
                     round + 1, qPrintable(party), r.stretch, r.wait, r.rows);
    }
    openCold(path);
    const double left = leftAfterEscape(book, party, from, to, line);
    if (left >= 0)
        std::fprintf(stderr, "  %s: Escape a moment into the summing ended it after %.0f ms\n", line, left);
    else
        std::fprintf(stderr, "  %s: the summing was over before Escape\n", line);
    bench::report(line, longest, kLongestStretchMs);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    InstallLongWorkWindow();
    bench::openBooks(path); // the commands registered, the books checked once
    summary(path, BillBook::Sale, "Debtors", "ledger_sale_summary_stretch");
    summary(path, BillBook::Purchase, "Creditors", "ledger_purchase_summary_stretch");
    bench::closeBooks(nullptr);
    return 0;
}
