#pragma once
// The account books of a period printed straight to the printer in one run:
// the cash book and the day book day by day, the ledger accounts of chosen
// ledgers one after the other. Each print numbers its pages on from the
// pages the run printed before it (the counter, see accountbooks.h), and
// each reads its rows as it paints, a page at a time. A run stops at the
// first print that fails; that failure has been shown and comes back.
#include "printing/printframe.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

// The cash book of every day from..to, the days without cash entries too:
// each day's statement built (ComputeDailyCashBook), then the day's cash book
// printed with its own rows. `pageNumber` runs on from day to day.
PrintResult PrintCashBooksForPeriod(const QDate& from, const QDate& to, std::int32_t& pageNumber);

// The day book of every day from..to that has day-book rows (the days found
// by one query), each with "Opening Cash " and "Closing Cash " and the cash
// ledger's balance before and at the end of the day (all days' balances read
// by one query); a day without rows prints nothing and the next printed day
// numbers straight on. The counter is the run's own copy.
PrintResult PrintDayBooksForPeriod(const QDate& from, const QDate& to, std::int32_t pageNumber);

// A ledger to print: its id (what is printed) and the name its heading shows.
struct LedgerToPrint {
    std::int32_t ledgerId = 0;
    QString name;
};
// The ledger account of each ledger in the order given, from..to, each
// statement built as its print reads it; `pageNumber` runs on from ledger to ledger.
PrintResult PrintLedgersForPeriod(const std::vector<LedgerToPrint>& ledgers, const QDate& from, const QDate& to,
                                  std::int32_t& pageNumber);

} // namespace korvana
