#pragma once
// The cash book of a day: the lines of the day's documents that touch the
// cash ledger (ledger 1), other than the cash ledger's own, with the cash
// balance before the first day and at the end of the last. Both balances come
// from the kept ledger totals, never from the day's lines.
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"
#include "posting/balances.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace korvana {

class Connection;

inline constexpr std::int32_t kCashLedger = 1;

// The cash ledger's balance before `from` and at the end of `to`.
using CashBookBalances = LedgerBalances;
// Throws DbError when a read fails or a date is invalid.
CashBookBalances CashBookBalancesOf(Connection& c, const QDate& from, const QDate& to);

// The cash book's rows from `from` to `to` as the window's grid lists them,
// read a page at a time by date, document and line: listed columns Name (the
// line's ledger), Value (the document type's name), VNo, Description, Debit,
// Credit, Blank6, T_ID, Blank8, Blank9; hidden Trans_Type, Date1, LineNo.
PagedQuerySpec CashBookRows(const QDate& from, const QDate& to);

// An amount of the grid as plain number text: 500, 12.5, 0 (every decimal
// it holds, no grouping); "" for none.
QString CashBookAmountText(const QVariant& amount);

// "Opening Balance    1234.50 Dr", "Closing Balance    ...".
QString CashBookOpeningText(const Currency& balance);
QString CashBookClosingText(const Currency& balance);
// "01-Apr-2026  To   01-Apr-2026".
QString CashBookDaysText(const QDate& from, const QDate& to);

} // namespace korvana
