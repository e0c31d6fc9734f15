#include "balances.h"

#include "platform/db/connection.h"

namespace korvana {

namespace {

// The ledger totals up to a date: whole months before the date's month from
// the month totals, the days of that month from the day totals. The month
// row of the date's own month joins its day rows, so every ledger with a line
// in a month up to the date is one group; ?1 is the month's first day, ?2 the
// date, ?3 (when asked) the ledger.
QString totalsSql(bool throughDate, bool oneLedger)
{
    return QStringLiteral(R"(
        SELECT M.Ledger_ID,
               sum(CASE WHEN M.Date1 < ?1 THEN M.Debit ELSE ifnull(D.Debit, 0) END) AS Debit,
               sum(CASE WHEN M.Date1 < ?1 THEN M.Credit ELSE ifnull(D.Credit, 0) END) AS Credit,
               sum(CASE WHEN M.Date1 < ?1 THEN M.Lines ELSE ifnull(D.Lines, 0) END) AS LineCount
        FROM "LedgerMonthTotal" M
        LEFT JOIN "LedgerDayTotal" D ON D.Ledger_ID = M.Ledger_ID AND M.Date1 = ?1 AND D.Date1 >= ?1 AND D.Date1 %1 ?2
        WHERE M.Date1 <= ?1 %2
        GROUP BY M.Ledger_ID HAVING LineCount > 0
        ORDER BY M.Ledger_ID)")
        .arg(throughDate ? QStringLiteral("<=") : QStringLiteral("<"),
             oneLedger ? QStringLiteral("AND M.Ledger_ID = ?3") : QString());
}

QVariantList params(const QDate& date)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("A balance needs a valid date."));
    return {QDate(date.year(), date.month(), 1), date};
}

Currency oneLedger(Connection& c, std::int32_t ledgerId, const QDate& date, bool throughDate)
{
    QVariantList p = params(date);
    p << ledgerId;
    auto st = c.prepare(totalsSql(throughDate, true));
    st->bindAll(p);
    Currency balance;
    if (st->step())
        balance = st->value(1, ColumnKind::Money).value<Currency>() - st->value(2, ColumnKind::Money).value<Currency>();
    st->reset();
    return balance;
}

} // namespace

Currency LedgerBalanceOn(Connection& c, std::int32_t ledgerId, const QDate& date)
{
    return oneLedger(c, ledgerId, date, true);
}

Currency LedgerBalanceBefore(Connection& c, std::int32_t ledgerId, const QDate& date)
{
    return oneLedger(c, ledgerId, date, false);
}

std::vector<LedgerTotals> LedgerBalancesOn(Connection& c, const QDate& date)
{
    auto st = c.prepare(totalsSql(true, false));
    st->bindAll(params(date));
    std::vector<LedgerTotals> out;
    while (st->step())
        out.push_back({std::int32_t(st->int64(0)), st->value(1, ColumnKind::Money).value<Currency>(),
                       st->value(2, ColumnKind::Money).value<Currency>(), st->int64(3)});
    st->reset();
    return out;
}

} // namespace korvana
