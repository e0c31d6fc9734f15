#include "balances.h"

#include "platform/db/connection.h"

namespace korvana {

namespace {

// The ledger totals up to a date: whole months before the date's month from
// the month totals, the days of that month from the day totals (through the
// index by day when every ledger is asked). ?1 is the month's first day, ?2
// the date, ?3 (when asked) the ledger.
QString totalsSql(bool throughDate, bool oneLedger)
{
    return QStringLiteral(R"(
        SELECT %3, sum(Debit), sum(Credit), sum(Lines) FROM (
            SELECT Ledger_ID, Debit, Credit, Lines FROM "LedgerMonthTotal" WHERE Date1 < ?1 %2
            UNION ALL
            SELECT Ledger_ID, Debit, Credit, Lines FROM "LedgerDayTotal" WHERE Date1 >= ?1 AND Date1 %1 ?2 %2)
        %4)")
        .arg(throughDate ? QStringLiteral("<=") : QStringLiteral("<"),
             oneLedger ? QStringLiteral("AND Ledger_ID = ?3") : QString(),
             oneLedger ? QStringLiteral("?3") : QStringLiteral("Ledger_ID"),
             oneLedger ? QString() : QStringLiteral("GROUP BY Ledger_ID ORDER BY Ledger_ID"));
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
