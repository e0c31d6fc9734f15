#include "cashinhand.h"

#include "reports/cashbook/cashbook.h"

namespace korvana {

namespace {

// FormatDrCr in SQL of a whole amount in ten-thousandths named `x`: the
// absolute amount rounded to paise, a half to the even paisa, as "#0.00",
// then " Dr" (zero or more) or " Cr".
QString drCrSql(const QString& x)
{
    // Concatenated, not arg(): the printf format holds "%02d".
    const QString a = QStringLiteral("abs(") + x + u')';
    const QString paise = u'(' + a + QStringLiteral(" / 100 + (") + a + QStringLiteral(" % 100 > 50 OR (") + a +
                          QStringLiteral(" % 100 = 50 AND ") + a + QStringLiteral(" / 100 % 2 = 1)))");
    return QStringLiteral("printf('%d.%02d', ") + paise + QStringLiteral(" / 100, ") + paise + QStringLiteral(" % 100) || CASE WHEN ") +
           x + QStringLiteral(" >= 0 THEN ' Dr' ELSE ' Cr' END");
}

} // namespace

// The opening: the cash ledger's month totals before the first day's month
// and its day totals of that month before the first day.
QString CashInHandFillSql()
{
    return QStringLiteral(R"(WITH RECURSIVE Days(d) AS (
            SELECT date(?1) WHERE date(?1) <= date(?2)
            UNION ALL SELECT date(d, '+1 day') FROM Days WHERE d < date(?2)),
        Opening(b) AS (SELECT ifnull(sum(Debit), 0) - ifnull(sum(Credit), 0) FROM (
            SELECT Debit, Credit FROM LedgerMonthTotal WHERE Ledger_ID = %1 AND Date1 < ?3
            UNION ALL
            SELECT Debit, Credit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 >= ?3 AND Date1 < date(?1))),
        Moves AS (SELECT D.d, ifnull(T.Debit, 0) AS Dr, ifnull(T.Credit, 0) AS Cr
            FROM Days D LEFT JOIN LedgerDayTotal T ON T.Ledger_ID = %1 AND T.Date1 = D.d),
        Run AS (SELECT d, Dr, Cr, (SELECT b FROM Opening) + sum(Dr - Cr) OVER (ORDER BY d) AS Cl FROM Moves)
        SELECT d AS Seq, %2 AS OpeningBal, d AS "Date", Dr AS Debit, Cr AS Credit, %3 AS ClosingBal, Cl AS ClBal
        FROM (SELECT d, Dr, Cr, Cl, Cl - Dr + Cr AS Op FROM Run))")
        // The texts hold printf's "%02d", which arg() would take for a mark.
        .arg(kCashLedger)
        .replace(QStringLiteral("%2"), drCrSql(QStringLiteral("Op")))
        .replace(QStringLiteral("%3"), drCrSql(QStringLiteral("Cl")));
}

StatementResult BuildCashInHand(const QDate& from, const QDate& to)
{
    return RefillStatement(StatementTable::CashInHand, [&](StatementRows& rows) {
        if (!from.isValid() || !to.isValid())
            throw DbError(QStringLiteral("Invalid Date"));
        rows.append(CashInHandFillSql(), {from, to, QDate(from.year(), from.month(), 1)});
    });
}

PagedQuerySpec CashInHandRows()
{
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowNo, "Date", OpeningBal, Debit, Credit, Debit - Credit AS TodayBal,
               ClosingBal, ClBal FROM temp.%1)")
                .arg(u'"' + StatementTableName(StatementTable::CashInHand) + u'"');
    s.unique = {QStringLiteral("RowNo")};
    s.hidden = {QStringLiteral("RowNo"), QStringLiteral("ClBal")};
    s.kinds = {{QStringLiteral("TodayBal"), ColumnKind::Money}};
    return s;
}

} // namespace korvana
