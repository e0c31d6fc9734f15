#pragma once
// The collection report: for every ledger of one account group that has a
// balance on a day, that balance and the bills and vouchers entered since
// the ledger's balance was last nil, which make up what is still to be
// collected (or paid).
//
// A ledger's nil day is the latest day before the as-on day on which the
// balance of all its lines dated up to and including that day was exactly
// zero, looking back no further than the day before the period's first day
// (a day up to which the ledger has no line at all is not nil); when there is
// none, the day before the period's first day; when the as-on day itself lies
// before the period, the as-on day. The days are found from the ledger totals
// by day, not by asking for the balance of each day in turn.
//
// Throws DbError when the books cannot be read.
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <cstdint>

namespace korvana {

// Refills the work tables Ugrahi and UgrahiDetail:
//   Ugrahi        one row per ledger of the group (by Ledger_ID) whose balance
//                 on `asOn` is not zero: LedgerName (its Name1), Ledger_ID,
//                 Net (the balance, debit positive, money)
//   UgrahiDetail  after the nil day up to `asOn`, the ledger's lines in sale
//                 bills that debit it (Dr the line's debit, Cr 0), then in
//                 purchase bills that credit it (Dr 0, Cr the line's credit),
//                 then in receipts, payments, journals, debit and credit
//                 notes (Dr and Cr as the line holds them); each run by date,
//                 then in the order saved; Ledger_ID, TDate, BillNo (the
//                 voucher number), Dr, Cr. Documents without a voucher row
//                 are left out; a missing amount counts as 0.
// Returns the number of ledgers listed.
int BuildCollectionReport(const QDate& asOn, std::int32_t groupId, const QDate& periodFrom);

// The report's detail rows: every ledger of Ugrahi in its order, each with
// its UgrahiDetail rows in theirs, one row with no document for a ledger that
// has none: Ledger_ID, TDate, BillNo, Dr, Cr; RowKey and LineKey read, not
// listed.
PagedQuerySpec CollectionDetailRows();

// The SQL that fills the two tables (for the benchmark's comparison): the
// spans (Ledger_ID, Name1, Net, NilDay) of the group's ledgers as a WITH
// clause named Span, parameters ?1 as-on day, ?2 group, ?3 the look-back
// day (the day before the period, or the as-on day when that is earlier),
// ?4 the day before the as-on day.
QString CollectionSpansSql();

} // namespace korvana
