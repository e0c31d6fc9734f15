#pragma once
// Inactive ledgers without their window: the ledgers with no line dated on or
// after a day, of all groups or of one, that still carry a balance.
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

struct GroupChoice {
    QString text;
    std::int32_t groupId = 0; // 0: every group
};
inline const QString kAllGroupsEntry = QStringLiteral("<ALL GROUPS>");
// "<ALL GROUPS>" first, then every group (primary ones included) by name,
// letter case ignored. A failing read throws DbError.
std::vector<GroupChoice> InactiveGroupChoices();

// The From date the window opens with: three calendar months before the
// working date (a day the month lacks falls back to its last day).
QDate DefaultInactiveFromDate(const QDate& workingDate);

// Every ledger of the group (groupId 0: of every group) none of whose lines
// belongs to a transaction dated on or after `from` and whose balance (debits
// less credits over all its lines) is not nil, for a list read a page at a
// time: Ledger_ID (not listed), Name, Debit (a debit balance, else null) and
// Credit (a credit balance as a positive amount, else null), by name (letter
// case ignored), then by id. A ledger without lines is not listed; an invalid
// `from` lists nothing (the window before its first Go).
PagedQuerySpec InactiveLedgersQuery(const QDate& from, std::int32_t groupId);
// An amount of the Debit or Credit column as the list writes it: "#0.00", or
// a single blank when the balance is on the other side.
QString InactiveAmountText(const QVariant& amount);

} // namespace korvana
