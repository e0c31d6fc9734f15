#pragma once
// Inactive ledgers without their window: the ledgers with no line dated on or
// after a day, of all groups or of one, that still carry a balance.
#include "platform/currency.h"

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

struct InactiveLedgerRow {
    std::int32_t ledgerId = 0;
    QString name;
    Currency balance;  // debits less credits over all its lines
    QString debit;     // "#0.00" for a debit balance, else a single blank
    QString credit;    // "#0.00" (sign turned) for a credit balance, else a single blank
};
// Every ledger of the group (groupId 0: of every group) none of whose lines
// belongs to a transaction dated on or after `from`, whose balance is not nil,
// by name. A ledger without lines is not listed. A failing read throws DbError.
std::vector<InactiveLedgerRow> FindInactiveLedgers(const QDate& from, std::int32_t groupId);

} // namespace korvana
