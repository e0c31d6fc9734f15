#pragma once
// Ledger balances on a date, read from the ledger totals the company file
// keeps by day and by month (see core/derivedtables.h), never from every
// ledger line: a ledger's month totals before the date's month plus its day
// totals of that month. The statements, the trial balance and the day book
// call these. A balance is the debits less the credits (positive: debit).
// The opening entries (dated 1 January 1901) count on every later date.
// Every function throws DbError when the date is invalid or a read fails.
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

class Connection;

// The sums of one ledger's lines up to a date.
struct LedgerTotals {
    std::int32_t ledgerId = 0;
    Currency debit;
    Currency credit;
    std::int64_t lines = 0; // the number of ledger lines summed
    Currency balance() const { return debit - credit; }
};

// The balance of the ledger's lines dated on or before `date`; zero for a
// ledger without such lines.
Currency LedgerBalanceOn(Connection& c, std::int32_t ledgerId, const QDate& date);

// The balance of the ledger's lines dated before `date`: the opening balance
// of a statement whose first day is `date`.
Currency LedgerBalanceBefore(Connection& c, std::int32_t ledgerId, const QDate& date);

// A statement's two balances: before its first day and on its last.
struct LedgerBalances {
    Currency opening; // LedgerBalanceBefore(from)
    Currency closing; // LedgerBalanceOn(to)
};
// Both in one read of the kept totals.
LedgerBalances LedgerBalancesAround(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to);

// The totals of every ledger that has lines dated on or before `date`, by
// Ledger_ID: the trial balance's sums, in one query.
std::vector<LedgerTotals> LedgerBalancesOn(Connection& c, const QDate& date);

// -- the totals' SQL, for statements that read them in their own queries ----

// SELECT Ledger_ID, Debit, Credit, Lines: the sums of each ledger's lines
// dated up to a day (`throughDay`) or before it, one row per ledger with such
// a line. `monthStart` and `day` are SQL expressions (parameters such as ?1)
// of the first day of the day's month and of the day; `ledgerFilter` (when
// given) an SQL condition on Ledger_ID such as "Ledger_ID = ?3".
QString LedgerTotalsSql(const QString& monthStart, const QString& day, const QString& ledgerFilter = {},
                        bool throughDay = true);

// For a read of kept totals (ledger or item) through a day: an SQL expression
// of the first day of the month from which it takes day totals, given `day`
// (an SQL expression of the day). The day's own month; the next month when
// the day is its month's last, so that a read through a month end (the end of
// a year or period) takes that month whole from the month totals and no day
// totals at all.
QString TotalsMonthStartSql(const QString& day);
// The same first day for a day known here, to bind as a parameter.
QDate TotalsMonthStart(const QDate& day);

} // namespace korvana
