#include "dailycashbook.h"

#include "reports/cashbook/cashbook.h"

namespace korvana {

namespace {

// The opening cash and the day's receipt and payment lines, shared by both
// sides. A side's entries are numbered by Seq: 0 for the opening, then each
// ledger's heading followed by its lines (ledgers by name and id, lines by
// rowid), so a ledger's block stays together.
QString common()
{
    return QStringLiteral(R"(WITH Opening(b, n) AS (SELECT sum(Debit - Credit), sum(Lines) FROM (
            SELECT Debit, Credit, Lines FROM LedgerMonthTotal WHERE Ledger_ID = %1 AND Date1 < ?2
            UNION ALL
            SELECT Debit, Credit, Lines FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 >= ?2 AND Date1 < ?1)),
        Lines AS MATERIALIZED (SELECT LD.Ledger_ID, L.Name, ifnull(LD.Debit, 0) AS Dr, ifnull(LD.Credit, 0) AS Cr,
                LD.Description, LD.rowid AS r
            FROM "Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID
            WHERE T.Trans_Type IN (2, 3) AND T.Date1 = ?1 AND LD.Ledger_ID <> %1),
        Ledgers AS (SELECT Ledger_ID, Name, sum(Dr) AS Dr, sum(Cr) AS Cr,
                dense_rank() OVER (ORDER BY Name, Ledger_ID) * 4294967296 AS k
            FROM Lines GROUP BY Ledger_ID, Name))")
        .arg(kCashLedger);
}

// One side: `col` the ledgers' and lines' amount column (Dr or Cr); the
// opening stands on it when `openingHere` holds of the balance b. The debit
// side always keeps the first row for the opening (empty when the opening
// stands on the credit side), so its list begins on the second row.
QString side(const QString& col, const QString& openingHere, bool keepsFirstRow)
{
    return common() + QStringLiteral(R"(
        SELECT 0 AS Seq, CASE WHEN %2 THEN '%1' END AS "Group",
               CASE WHEN %2 AND n > 0 THEN abs(ifnull(b, 0)) END AS GAmount, NULL AS Name, NULL AS Amount
            FROM Opening WHERE %4
        UNION ALL
        SELECT k, Name, %3, NULL, NULL FROM Ledgers WHERE %3 > 0
        UNION ALL
        SELECT G.k + 1 + X.r, NULL, NULL, X.Description, X.%3
            FROM Ledgers G JOIN Lines X ON X.Ledger_ID = G.Ledger_ID WHERE G.%3 > 0 AND X.%3 > 0)")
        .arg(kOpeningCashText, openingHere, col, keepsFirstRow ? QStringLiteral("1") : openingHere);
}

} // namespace

StatementResult ComputeDailyCashBook(const QDate& day)
{
    return RefillStatement(StatementTable::CashBook, day, day, [&](StatementRows& rows) {
        if (!day.isValid())
            throw DbError(QStringLiteral("Invalid Date"));
        rows.addTwoSided(side(QStringLiteral("Dr"), QStringLiteral("ifnull(b, 0) < 0"), true),
                         side(QStringLiteral("Cr"), QStringLiteral("NOT (ifnull(b, 0) < 0)"), false),
                         {day, QDate(day.year(), day.month(), 1)});
    });
}

} // namespace korvana
