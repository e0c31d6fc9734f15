#include "inactiveledgers.h"

#include "core/converters.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

std::vector<GroupChoice> InactiveGroupChoices()
{
    std::vector<GroupChoice> out{{kAllGroupsEntry, 0}};
    auto st = DataEnv().Connection1().prepare(QStringLiteral("SELECT Name, Group_ID FROM Group1 ORDER BY Name COLLATE NOCASE, Group_ID"));
    st->bindAll({});
    while (st->step())
        out.push_back({NullToText(st->value(0)), std::int32_t(st->int64(1))});
    st->reset();
    return out;
}

QDate DefaultInactiveFromDate(const QDate& workingDate) { return workingDate.addMonths(-3); }

PagedQuerySpec InactiveLedgersQuery(const QDate& from, std::int32_t groupId)
{
    // A list reads it once a page, so it reads the totals the company file
    // keeps per ledger and day and month, never the lines: a day total on or
    // after `from` makes a ledger active, the month totals make its balance.
    // Lines of a transaction without a date are kept under 9999-12-31 and
    // make no ledger active; a transaction dated that very day does.
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(
        SELECT Ledger_ID, Name, CASE WHEN Balance > 0 THEN Balance END AS Debit,
               CASE WHEN Balance < 0 THEN -Balance END AS Credit
        FROM (SELECT L.Ledger_ID, L.Name COLLATE NOCASE AS Name,
                     (SELECT sum(M.Debit) - sum(M.Credit) FROM LedgerMonthTotal M WHERE M.Ledger_ID = L.Ledger_ID) AS Balance
              FROM Ledger L
              WHERE ?1 IS NOT NULL AND (?2 <= 0 OR L.Group_ID = ?2)
                AND NOT EXISTS (SELECT 1 FROM LedgerDayTotal D WHERE D.Ledger_ID = L.Ledger_ID AND D.Date1 >= ?1
                                AND (D.Date1 < '9999-12-31'
                                     OR EXISTS (SELECT 1 FROM "Transaction" T JOIN Ledger_detail A ON A.T_ID = T.T_ID
                                                WHERE T.Date1 = '9999-12-31' AND A.Ledger_ID = L.Ledger_ID))))
        WHERE Balance <> 0)");
    s.params = {from.isValid() ? QVariant(from.toString(Qt::ISODate)) : QVariant(), groupId};
    s.order = {{QStringLiteral("Name"), true}};
    s.unique = {QStringLiteral("Ledger_ID")};
    s.hidden = {QStringLiteral("Ledger_ID")};
    s.kinds = {{QStringLiteral("Debit"), ColumnKind::Money}, {QStringLiteral("Credit"), ColumnKind::Money}};
    return s;
}

QString InactiveAmountText(const QVariant& amount)
{
    return amount.isNull() ? QStringLiteral(" ") : FormatAmountText(amount);
}

} // namespace korvana
