/*
 * Prints the books of a period as a run of separate documents, and single item pages, straight to
 * the printer. Each book run walks its days or ledgers in order, tells the progress callback
 * before each document and hands the page counter on to the print, and the first result that is
 * not ok ends the run and is returned. Failures met while gathering data go through failed(),
 * which shows them, so a caller need not show a returned result again. Item pages look for the
 * item and then for a row before the report is opened into the shared current report.
 */
#include "bookruns.h"

#include "dailycashbook.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "platform/db/dataenvironment.h"
#include "reports/cashbook/cashinhand.h"
#include "reports/ledgers/statementlines.h"
#include "reports/registers/accountbooks.h"
#include "reports/registers/daybook.h"
#include "reports/stock/itemreports.h"

#include <map>

namespace korvana {

namespace {

// A failure outside the prints themselves (a build, a read), shown as they show theirs.
PrintResult failed(const QString& file, const QString& reason)
{
    PrintResult r{false, file, reason};
    ShowPrintFailure(r);
    return r;
}

// Whether the query of `rows` gives a row at all.
bool anyRow(const PagedQuerySpec& rows)
{
    // The query is wrapped whole as a subselect, so its parameters bind unchanged, and EXISTS
    // needs only one row to answer.
    return DataEnv().Connection1().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM (%1))").arg(rows.sql), rows.params).toBool();
}

// Prints an item page straight to the printer, or says "No Data" when the
// period has no rows for it.
PrintResult printItemPage(const QString& name, const std::function<bool()>& hasRows,
                          const std::function<std::unique_ptr<Report>()>& open)
{
    // The row check runs inside the callable too; without rows it returns before the current
    // report is replaced.
    return RunPrintShown(name, [&] {
        if (!hasRows()) {
            MainWindow().setStatusPanel(1, kNoDataText);
            return;
        }
        CurrentReport() = open();
        ViewerReportName() = name;
        ShowReport(*CurrentReport(), false);
    });
}

// Tells the run's progress: the document about to print, the `n`th of `count`.
void tell(const BookRunProgress& progress, const QString& what, qsizetype n, qsizetype count)
{
    // `n` counts from 1, so callers with an index from 0 add one. An empty callback, the default
    // argument, is skipped.
    if (progress)
        progress(QStringLiteral("%1 (%2 of %3)").arg(what).arg(n).arg(count));
}

bool itemExists(std::int32_t itemNo)
{
    // SELECT 1 never yields a null for a row that is there, so null can only mean that no item has
    // this number.
    return !DataEnv().Connection1().scalar(QStringLiteral("SELECT 1 FROM Item WHERE Item_No = ?"), {itemNo}).isNull();
}

} // namespace

PrintResult PrintCashBooksForPeriod(const QDate& from, const QDate& to, std::int32_t& pageNumber,
                                    const BookRunProgress& progress)
{
    // Both ends count: the 1st to the 30th is 29 + 1 = 30 days. The total serves the progress text
    // only.
    const qint64 days = from.isValid() && to.isValid() ? from.daysTo(to) + 1 : 0;
    for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
        tell(progress, QStringLiteral("Cash book ") + Dates::formatDdMmmYy(day), from.daysTo(day) + 1, days);
        // The statement's first row always carries the opening cash, so
        // every day prints, those without cash entries too.
        const StatementResult built = ComputeDailyCashBook(day);
        if (!built.ok)
            return failed(QStringLiteral("CashBook.rpt"), built.error);
        // Every build refills the same work table, so a day must be printed before the loop builds
        // the next one.
        const PrintResult printed = PrintCashBook(day, false, pageNumber);
        if (!printed.ok)
            return printed;
    }
    return {};
}

PrintResult PrintDayBooksForPeriod(const QDate& from, const QDate& to, std::int32_t pageNumber, const BookRunProgress& progress)
{
    // The name is used only to label a failure while the days and balances are read.
    const QString file = ReportVariant(QStringLiteral("DayBook.rpt"), true);
    if (!from.isValid() || !to.isValid() || to < from)
        return {};
    // Days and balances are gathered completely before the first print, so a failed read here
    // leaves no half-printed run.
    std::vector<QDate> days;
    std::map<QDate, DayCash> cash;
    try {
        days = DayBookDays(DataEnv().Connection1(), from, to);
        if (days.empty())
            return {};
        // The balances of the days that print, from the first of them to the last.
        for (DayCash& d : CashByDay(days.front(), days.back()))
            cash.emplace(d.day, std::move(d));
    } catch (const DbError& e) {
        return failed(file, e.text());
    }
    for (size_t i = 0; i < days.size(); ++i) {
        const QDate& day = days[i];
        tell(progress, QStringLiteral("Day book ") + Dates::formatDdMmmYy(day), qsizetype(i) + 1, qsizetype(days.size()));
        // A day missing from the balances gets a default entry here, so the lookup itself cannot
        // fail.
        const DayCash& c = cash[day];
        const PrintResult printed = PrintDayBook(day, day, QStringLiteral("Opening Cash ") + c.opening,
                                                 QStringLiteral("Closing Cash ") + c.closing, false, pageNumber);
        if (!printed.ok)
            return printed;
    }
    return {};
}

PrintResult PrintLedgersForPeriod(const std::vector<LedgerToPrint>& ledgers, const QDate& from, const QDate& to,
                                  std::int32_t& pageNumber, const BookRunProgress& progress)
{
    for (size_t i = 0; i < ledgers.size(); ++i) {
        const LedgerToPrint& l = ledgers[i];
        tell(progress, QStringLiteral("Ledger ") + l.name, qsizetype(i) + 1, qsizetype(ledgers.size()));
        LedgerStatement s;
        try {
            s = BuildLedgerStatement(DataEnv().Connection1(), l.ledgerId, from, to);
        } catch (const DbError& e) {
            // The ledgers before this one are already printed when its read fails; the rest are
            // not tried.
            return failed(ReportVariant(QStringLiteral("ReportLedger.rpt"), true), e.text());
        }
        const PrintResult printed = PrintLedgerAccount({l.ledgerId, l.name, from, to, s.rows}, false, pageNumber);
        if (!printed.ok)
            return printed;
    }
    return {};
}

PrintResult PrintItemDailySummary(std::int32_t itemNo, const QString& itemName, const QDate& from, const QDate& to)
{
    if (!itemExists(itemNo))
        return {};
    return printItemPage(
        QStringLiteral("rptItemDetailDaily"), [&] { return anyRow(ItemDailyRows(itemNo, from, to)); },
        [&] { return OpenItemDetailDailyReport(itemNo, {itemName, from, to, {}, {}}); });
}

PrintResult PrintItemLedger(std::int32_t itemNo, const QString& itemName, const QDate& from, const QDate& to)
{
    if (!itemExists(itemNo))
        return {};
    // The check asks for the same side and period as the report opened below.
    return printItemPage(
        QStringLiteral("rpt_ItemDetail"), [&] { return anyRow(ItemDetailRows(itemNo, ItemDetailSide::Both, from, to, 0)); },
        [&] {
            // The stock texts are worked out only here, once the row check has found movements.
            return OpenItemDetailReport(itemNo, ItemDetailSide::Both,
                                        {itemName, from, to, OpeningStockText(itemNo, from), ClosingStockText(itemNo, to)});
        });
}

} // namespace korvana
