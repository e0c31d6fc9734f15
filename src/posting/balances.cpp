#include "balances.h"

#include "platform/db/connection.h"

namespace korvana {

namespace {

// One ledger's sums up to a day (`throughDate`) or before it: whole months
// before the day's month from the month totals, the days of that month from
// the day totals; `monthStart`, `day` and `ledger` name the parameters. One
// ledger's sums need no grouping.
QString oneLedgerSums(const char* monthStart, const char* day, const char* ledger, bool throughDate)
{
    return QStringLiteral(R"(
        SELECT sum(Debit) AS Debit, sum(Credit) AS Credit, sum(Lines) AS Lines FROM (
            SELECT Debit, Credit, Lines FROM "LedgerMonthTotal" WHERE Date1 < %1 AND Ledger_ID = %3
            UNION ALL
            SELECT Debit, Credit, Lines FROM "LedgerDayTotal" WHERE Date1 >= %1 AND Date1 %4 %2 AND Ledger_ID = %3))")
        .arg(QLatin1String(monthStart), QLatin1String(day), QLatin1String(ledger),
             throughDate ? QStringLiteral("<=") : QStringLiteral("<"));
}

// The ledger totals up to a date (through the index by day when every ledger
// is asked). ?1 is the month's first day, ?2 the date, ?3 (when asked) the ledger.
QString totalsSql(bool throughDate, bool oneLedger)
{
    if (!oneLedger)
        return LedgerTotalsSql(QStringLiteral("?1"), QStringLiteral("?2"), {}, throughDate) +
               QStringLiteral(" ORDER BY Ledger_ID");
    return oneLedgerSums("?1", "?2", "?3", throughDate);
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
        balance = st->value(0, ColumnKind::Money).value<Currency>() - st->value(1, ColumnKind::Money).value<Currency>();
    st->reset();
    return balance;
}

} // namespace

QString LedgerTotalsSql(const QString& monthStart, const QString& day, const QString& ledgerFilter, bool throughDay)
{
    // Whole months before the day's month from the month totals (in their
    // key's order when one ledger is asked), the days of that month from the
    // day totals (through the index by day when every ledger is asked).
    const QString filter = ledgerFilter.isEmpty() ? QString() : QStringLiteral(" AND (") + ledgerFilter + u')';
    return QStringLiteral(R"(SELECT Ledger_ID, sum(Debit) AS Debit, sum(Credit) AS Credit, sum(Lines) AS Lines FROM (
            SELECT Ledger_ID, Debit, Credit, Lines FROM "LedgerMonthTotal" WHERE Date1 < %1%4
            UNION ALL
            SELECT Ledger_ID, Debit, Credit, Lines FROM "LedgerDayTotal" WHERE Date1 >= %1 AND Date1 %3 %2%4)
        GROUP BY Ledger_ID)")
        .arg(monthStart, day, throughDay ? QStringLiteral("<=") : QStringLiteral("<"), filter);
}

QString TotalsMonthStartSql(const QString& day)
{
    // (Past 9999-12-31 there is no next month to name: the day's own.)
    return QStringLiteral("(CASE WHEN %1 < '9999-12-31' THEN date(%1, '+1 day', 'start of month') ELSE substr(%1, 1, 7) || '-01' END)")
        .arg(day);
}

QDate TotalsMonthStart(const QDate& day)
{
    const QDate next = day.addDays(1);
    const QDate from = next.isValid() && next.year() <= 9999 ? next : day;
    return QDate(from.year(), from.month(), 1);
}

Currency LedgerBalanceOn(Connection& c, std::int32_t ledgerId, const QDate& date)
{
    return oneLedger(c, ledgerId, date, true);
}

Currency LedgerBalanceBefore(Connection& c, std::int32_t ledgerId, const QDate& date)
{
    return oneLedger(c, ledgerId, date, false);
}

LedgerBalances LedgerBalancesAround(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to)
{
    static const QString sql = QStringLiteral("SELECT O.Debit, O.Credit, C.Debit, C.Credit FROM (%1) O CROSS JOIN (%2) C")
                                   .arg(oneLedgerSums("?1", "?2", "?5", false), oneLedgerSums("?3", "?4", "?5", true));
    QVariantList p = params(from) + params(to);
    p << ledgerId;
    auto st = c.prepare(sql);
    st->bindAll(p);
    LedgerBalances b;
    auto money = [&](int i) { return st->value(i, ColumnKind::Money).value<Currency>(); };
    if (st->step()) {
        b.opening = money(0) - money(1);
        b.closing = money(2) - money(3);
    }
    st->reset();
    return b;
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
