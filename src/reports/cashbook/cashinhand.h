#pragma once
// The cash in hand of each day of a range: the cash ledger's (ledger 1)
// balance before the day, the day's cash debits and credits and the balance
// at its end, built into the statement work table CashInHand (one row a day,
// in day order; days without cash lines with 0 and 0). One query reads the
// opening before the first day and each day's movements from the kept ledger
// totals and writes every row, the running balance summed in SQL.
#include "platform/db/pagedmodel.h"
#include "reports/statements/statementtables.h"

#include <QDate>
#include <QString>
#include <vector>

struct sqlite3;

namespace korvana {

// Refills CashInHand with the days from `from` to `to`, both included
// (none when `to` is before `from`). A failure leaves the table empty and
// comes back with its cause.
StatementResult BuildCashInHand(const QDate& from, const QDate& to);

// Installs the SQL function the fill uses on `db` (a bare handle: the benchmark's).
void InstallCashInHandFunctions(sqlite3* db);
// The rows of the days, for StatementRows::append: Seq (the day), OpeningBal,
// Date, Debit, Credit, ClosingBal, ClBal. ?1 the first day, ?2 the last, ?3
// the first day of the first day's month.
QString CashInHandFillSql();

// The cash ledger's balance before and at the end of each day from `from` to
// `to` (both included, in order), as FormatDrCr writes them ("950.00 Dr"; no
// line up to a day counts as 0.00 Dr): the rows of the fill above read by one
// query, not a pair of balance look-ups a day. Throws DbError.
struct DayCash {
    QDate day;
    QString opening, closing;
};
std::vector<DayCash> CashByDay(const QDate& from, const QDate& to);

// The work table's rows as the window lists them: Date, OpeningBal, Debit,
// Credit, TodayBal (the day's debits less its credits, a signed amount),
// ClosingBal; hidden RowNo (the key) and ClBal.
PagedQuerySpec CashInHandRows();

// "From Date is after To Date"
inline const QString kFromAfterToText = QStringLiteral("From Date is after To Date");

} // namespace korvana
