#pragma once
// The documents of the day book for a paged list: every transaction dated
// from the first day to the last that has a voucher row, with its voucher's
// columns (T_ID, VNo, Desc, Amount, LedgerDebit, LedgerCredit), its Date1 and
// Trans_Type and the type's name (Value), in date order, then by T_ID.
#include "platform/db/pagedmodel.h"

#include <QDate>

namespace korvana {

PagedQuerySpec DayBookDocuments(const QDate& from, const QDate& to);

} // namespace korvana
