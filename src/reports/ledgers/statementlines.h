#pragma once
// The lines of a ledger's statement for a paged list: one row per ledger line
// of a document that has a voucher row, dated from the first day to the last,
// in date order and then by voucher number, with the running balance after
// each line from the balance before the first day. Columns: T_ID, Trans_Type,
// VNo, Date1, VoucherType, Debit, Credit, Description, Balance (money,
// debit positive); the line's own key LineID is read but not listed. The
// opening is the balance before the first day (LedgerBalanceBefore).
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <cstdint>

namespace korvana {

// What a statement list reads. A ledger with many lines is read in date order
// from the transactions' date index, so its first page costs the same as any
// other; a ledger with few lines from its own lines.
PagedQuerySpec LedgerStatementLines(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to,
                                    Currency opening);

} // namespace korvana
