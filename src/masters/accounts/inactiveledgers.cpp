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

std::vector<InactiveLedgerRow> FindInactiveLedgers(const QDate& from, std::int32_t groupId)
{
    // The ledgers active since `from` come from the transactions of those
    // days through the date index; only the others are summed, each over its
    // own lines through the (Ledger_ID, T_ID, Debit, Credit) index.
    const QString sql = QStringLiteral(R"(
        SELECT L.Ledger_ID, L.Name, sum(D.Debit) - sum(D.Credit) AS Balance
        FROM Ledger L JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID
        WHERE L.Ledger_ID NOT IN (SELECT A.Ledger_ID FROM "Transaction" T JOIN Ledger_detail A ON A.T_ID = T.T_ID
                                  WHERE T.Date1 >= ?1)
          AND (?2 <= 0 OR L.Group_ID = ?2)
        GROUP BY L.Ledger_ID
        HAVING Balance <> 0
        ORDER BY L.Name COLLATE NOCASE, L.Ledger_ID)");
    std::vector<InactiveLedgerRow> rows;
    auto st = DataEnv().Connection1().prepare(sql);
    st->bindAll({from.toString(Qt::ISODate), groupId});
    const QString blank(u' ');
    while (st->step()) {
        InactiveLedgerRow r;
        r.ledgerId = std::int32_t(st->int64(0));
        r.name = NullToText(st->value(1));
        r.balance = Currency::fromRaw(st->int64(2)); // money is stored in ten-thousandths
        const QVariant amount = QVariant::fromValue(r.balance.abs());
        r.debit = r.balance.isNegative() ? blank : FormatAmountText(amount);
        r.credit = r.balance.isNegative() ? FormatAmountText(amount) : blank;
        rows.push_back(std::move(r));
    }
    st->reset();
    return rows;
}

} // namespace korvana
