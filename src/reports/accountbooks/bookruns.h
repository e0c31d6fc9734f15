#pragma once
// The account books of a period printed straight to the printer in one run:
// the cash book and the day book day by day, the ledger accounts of chosen
// ledgers one after the other. Each print numbers its pages on from the
// pages the run printed before it (the counter, see accountbooks.h), and
// each reads its rows as it paints, a page at a time. A run stops at the
// first print that fails; that failure has been shown and comes back.
// A run of a year prints hundreds of documents one after the other: before
// each, `progress` (when given) is told which it is and how far the run has
// come ("Day book 12-Apr-25 (12 of 300)"), so that the window can say so
// and be painted while the run goes on.
#include "printing/printframe.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvana {

using BookRunProgress = std::function<void(const QString& what)>;

// The cash book of every day from..to, the days without cash entries too:
// each day's statement built (ComputeDailyCashBook), then the day's cash book
// printed with its own rows. `pageNumber` runs on from day to day.
PrintResult PrintCashBooksForPeriod(const QDate& from, const QDate& to, std::int32_t& pageNumber,
                                    const BookRunProgress& progress = {});

// The day book of every day from..to that has day-book rows (the days found
// by one query), each with "Opening Cash " and "Closing Cash " and the cash
// ledger's balance before and at the end of the day (all days' balances read
// by one query); a day without rows prints nothing and the next printed day
// numbers straight on. The counter is the run's own copy.
PrintResult PrintDayBooksForPeriod(const QDate& from, const QDate& to, std::int32_t pageNumber,
                                   const BookRunProgress& progress = {});

// A ledger to print: its id (what is printed) and the name its heading shows.
struct LedgerToPrint {
    std::int32_t ledgerId = 0;
    QString name;
};
// The ledger account of each ledger in the order given, from..to, each
// statement built as its print reads it; `pageNumber` runs on from ledger to ledger.
PrintResult PrintLedgersForPeriod(const std::vector<LedgerToPrint>& ledgers, const QDate& from, const QDate& to,
                                  std::int32_t& pageNumber, const BookRunProgress& progress = {});

// "No Data": what an item page without movements in the period says in the
// main window's status bar.
inline const QString kNoDataText = QStringLiteral("No Data");

// The item pages, each by the item's number (its name only printed), all
// pages straight to the printer, no page counter. An item without any
// movement in the period prints nothing and says "No Data"; a number that
// is no item prints nothing and says nothing.
// The daily summary (rptItemDetailDaily): the company, the item and the
// period above, each day's goods in and out below.
PrintResult PrintItemDailySummary(std::int32_t itemNo, const QString& itemName, const QDate& from, const QDate& to);
// The detail (rpt_ItemDetail): every movement of the period between the
// opening and the closing stock ("Opening Stock 40 Kg", "0 Kg" without a line).
PrintResult PrintItemLedger(std::int32_t itemNo, const QString& itemName, const QDate& from, const QDate& to);

} // namespace korvana
