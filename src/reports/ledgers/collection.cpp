#include "collection.h"

#include "platform/db/dataenvironment.h"
#include "posting/transaction.h"

namespace korvana {

namespace {
const QString kUgrahi = QStringLiteral("tblUgrahi");
const QString kUgrahiDetail = QStringLiteral("tblUgrahiDetail");
} // namespace

QString CollectionSpansSql()
{
    // Bal: each ledger's balance at the end of the as-on day (Net) and of the
    // look-back day (Base), from the month totals before the day's month and
    // the day totals of that month up to the day. Run: the balance at the end
    // of each day with lines after the look-back day and before the as-on
    // day, and the next such day. A nil balance lasts from its day to the day
    // before the next day with lines (or to the day before the as-on day);
    // the last day of the latest such stretch is the ledger's nil day.
    return QStringLiteral(R"(WITH
        P AS (SELECT Ledger_ID, Name1 FROM Ledger WHERE Group_ID = ?2),
        Tot AS (
            SELECT M.Ledger_ID, 1 AS AtW, M.Debit - M.Credit AS Amt, M.Lines
            FROM P JOIN LedgerMonthTotal M ON M.Ledger_ID = P.Ledger_ID WHERE M.Date1 < substr(?1, 1, 7) || '-01'
            UNION ALL
            SELECT D.Ledger_ID, 1, D.Debit - D.Credit, D.Lines
            FROM P JOIN LedgerDayTotal D ON D.Ledger_ID = P.Ledger_ID
            WHERE D.Date1 >= substr(?1, 1, 7) || '-01' AND D.Date1 <= ?1
            UNION ALL
            SELECT M.Ledger_ID, 0, M.Debit - M.Credit, M.Lines
            FROM P JOIN LedgerMonthTotal M ON M.Ledger_ID = P.Ledger_ID WHERE M.Date1 < substr(?3, 1, 7) || '-01'
            UNION ALL
            SELECT D.Ledger_ID, 0, D.Debit - D.Credit, D.Lines
            FROM P JOIN LedgerDayTotal D ON D.Ledger_ID = P.Ledger_ID
            WHERE D.Date1 >= substr(?3, 1, 7) || '-01' AND D.Date1 <= ?3),
        Bal AS MATERIALIZED (
            SELECT Ledger_ID, sum(CASE WHEN AtW THEN Amt ELSE 0 END) AS Net,
                   sum(CASE WHEN AtW THEN 0 ELSE Amt END) AS Base, sum(CASE WHEN AtW THEN 0 ELSE Lines END) AS BaseLines
            FROM Tot GROUP BY Ledger_ID HAVING Net <> 0),
        Days AS MATERIALIZED (
            SELECT D.Ledger_ID, D.Date1, D.Debit - D.Credit AS Amt
            FROM Bal B JOIN LedgerDayTotal D ON D.Ledger_ID = B.Ledger_ID
            WHERE D.Date1 > ?3 AND D.Date1 <= ?4),
        Run AS (
            SELECT Ledger_ID, Date1, sum(Amt) OVER W AS Moved, lead(Date1) OVER W AS NextDay
            FROM Days WINDOW W AS (PARTITION BY Ledger_ID ORDER BY Date1)),
        Nil AS (
            SELECT R.Ledger_ID, ifnull(date(R.NextDay, '-1 day'), ?4) AS Through
            FROM Run R JOIN Bal B ON B.Ledger_ID = R.Ledger_ID WHERE B.Base + R.Moved = 0
            UNION ALL
            SELECT B.Ledger_ID, ifnull(date(F.First, '-1 day'), ?4)
            FROM Bal B LEFT JOIN (SELECT Ledger_ID, min(Date1) AS First FROM Days GROUP BY Ledger_ID) F
                 ON F.Ledger_ID = B.Ledger_ID
            WHERE B.Base = 0 AND B.BaseLines > 0),
        Latest AS (SELECT Ledger_ID, max(Through) AS Through FROM Nil GROUP BY Ledger_ID),
        Span AS MATERIALIZED (
            SELECT B.Ledger_ID, P.Name1, B.Net, max(?3, ifnull(L.Through, ?3)) AS NilDay
            FROM Bal B JOIN P ON P.Ledger_ID = B.Ledger_ID LEFT JOIN Latest L ON L.Ledger_ID = B.Ledger_ID)
    )");
}

int BuildCollectionReport(const QDate& asOn, std::int32_t groupId, const QDate& periodFrom)
{
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    DataEnvironment::WorkTablesRequest request(env);
    const QString ugrahi = env.workTable(kUgrahi);
    const QString detail = env.workTable(kUgrahiDetail);
    env.clearWorkTable(kUgrahi);
    env.clearWorkTable(kUgrahiDetail);
    const QDate lookBack = std::min(asOn, periodFrom.addDays(-1));
    const QVariantList params{asOn, groupId, lookBack, asOn.addDays(-1)};
    const QString spans = CollectionSpansSql();
    // Both fills read the group's days and lines: seconds on big books, under the progress window.
    c.executeAsLongWork(QStringLiteral("Finding when each party's balance was last nil"),
                        spans + QStringLiteral(R"(INSERT INTO temp."%1" (LedgerName, Ledger_ID, Net)
        SELECT Name1, Ledger_ID, Net FROM Span ORDER BY Ledger_ID)")
                                    .arg(ugrahi),
                        params);
    // The ledger's lines after its nil day up to the as-on day in documents
    // with a voucher row, read once; then those of sale bills that debit it,
    // of purchase bills that credit it, and of vouchers. The lines are read
    // from the ledgers' own lines or from the documents of the days after the
    // look-back day (before which no nil day lies), whichever are fewer by
    // the month totals. A bill's detail row is found by its document (+ keeps
    // SQLite from reading every bill of the party instead).
    const qint64 ledgersLines = c.scalar(QStringLiteral(R"(SELECT ifnull(sum(M.Lines), 0) FROM temp."%1" U
                                                           JOIN LedgerMonthTotal M ON M.Ledger_ID = U.Ledger_ID)")
                                             .arg(ugrahi))
                                    .toLongLong();
    const qint64 daysLines = c.scalar(QStringLiteral(R"(SELECT ifnull(sum(Lines), 0) FROM LedgerMonthTotal
                                                        WHERE Date1 >= ? AND Date1 <= ?)"),
                                      {QDate(lookBack.year(), lookBack.month(), 1), asOn})
                                 .toLongLong();
    const QString lines = ledgersLines <= daysLines
                              ? QStringLiteral(R"(Span S CROSS JOIN Ledger_detail LD ON LD.Ledger_ID = S.Ledger_ID
                                                  CROSS JOIN "Transaction" T ON T.T_ID = LD.T_ID)")
                              : QStringLiteral(R"("Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID
                                                  JOIN Span S ON S.Ledger_ID = LD.Ledger_ID)");
    c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.\"ix_%1_Ledger_ID\" ON \"%1\"(Ledger_ID)").arg(detail));
    c.executeAsLongWork(QStringLiteral("Listing each party's bills since then"), spans + QStringLiteral(R"(,
        Mine AS MATERIALIZED (
            SELECT S.Ledger_ID, T.Date1, T.Trans_Type, T.T_ID, V.VNo, ifnull(LD.Debit, 0) AS Debit,
                   ifnull(LD.Credit, 0) AS Credit, LD.rowid AS Line
            FROM %7 JOIN Voucher V ON V.T_ID = T.T_ID
            WHERE T.Date1 > ?3 AND T.Date1 > S.NilDay AND T.Date1 <= ?1)
        INSERT INTO temp."%1" (Ledger_ID, TDate, BillNo, Dr, Cr)
        SELECT Ledger_ID, Date1, VNo, Dr, Cr FROM (
            SELECT M.Ledger_ID, M.Date1, M.VNo, M.Debit AS Dr, 0 AS Cr, 1 AS Kind, M.T_ID, M.Line
            FROM Mine M JOIN SaleDetail H ON H.T_ID = M.T_ID AND +H.DrID = M.Ledger_ID
            UNION ALL
            SELECT M.Ledger_ID, M.Date1, M.VNo, 0, M.Credit, 2, M.T_ID, M.Line
            FROM Mine M JOIN PurchaseDetail H ON H.T_ID = M.T_ID AND +H.CrID = M.Ledger_ID
            UNION ALL
            SELECT Ledger_ID, Date1, VNo, Debit, Credit, 3, T_ID, Line FROM Mine WHERE Trans_Type IN (%2, %3, %4, %5, %6))
        ORDER BY Ledger_ID, Kind, Date1, T_ID, Line)")
                                    .arg(detail)
                                    .arg(TransTypeCode::Receipt)
                                    .arg(TransTypeCode::Payment)
                                    .arg(TransTypeCode::Journal)
                                    .arg(TransTypeCode::DebitNote)
                                    .arg(TransTypeCode::CreditNote)
                                    .arg(lines),
                        params);
    const int parties = c.scalar(QStringLiteral("SELECT count(*) FROM temp.\"%1\"").arg(ugrahi)).toInt();
    request.keep();
    return parties;
}

PagedQuerySpec CollectionDetailRows()
{
    DataEnvironment& env = DataEnv();
    const QString ugrahi = env.workTable(kUgrahi);
    const QString detail = env.workTable(kUgrahiDetail);
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT U.rowid AS RowKey, ifnull(D.rowid, 0) AS LineKey, U.Ledger_ID, D.TDate, D.BillNo, D.Dr, D.Cr
                              FROM temp."%1" U LEFT JOIN temp."%2" D ON D.Ledger_ID = U.Ledger_ID)")
                .arg(ugrahi, detail);
    s.unique = {QStringLiteral("RowKey"), QStringLiteral("LineKey")};
    s.hidden = s.unique;
    return s;
}

} // namespace korvana
