#include "analyses.h"

#include "platform/db/dataenvironment.h"
#include "reports/registers/registertexts.h"

namespace korvana {

namespace {

const QString kReportTemplate = QStringLiteral("ReportTemplate");
const QString kAreaBalance = QStringLiteral("ReportAreaBalance");

void addAnalysisCommands(DataEnvironment& env)
{
    if (env.hasCommand(kAreaBalance))
        return;
    env.addCommand({kAreaBalance, CommandKind::Query, AreaBalanceSql(), 4,
                    {{QStringLiteral("Dbt"), ColumnKind::Money}, {QStringLiteral("Cdt"), ColumnKind::Money}}, {}});
}

// The work table ReportTemplate, emptied, ready for a set-based fill.
QString freshTemplate()
{
    DataEnvironment& env = DataEnv();
    const QString table = env.workTable(kReportTemplate);
    env.clearWorkTable(kReportTemplate);
    return table;
}

int filled(Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM temp.\"%1\"").arg(table)).toInt();
}

// The stock lines of one book's bills dated ?1 to ?2 that have a voucher row,
// each with its party: the voucher row's party column when it holds one, else
// the party of the bill's (first) detail row. Columns Party, Item_No, OutQ, InQ.
QString billLinesOf(const BillBookTraits& t)
{
    const bool outward = qstrcmp(t.stockTable, "Consumption") == 0;
    return QStringLiteral(R"(SELECT %1 AS Party,
               S.Item_No, %2 AS OutQ, %3 AS InQ
        FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN "%4" S ON S.T_ID = T.T_ID
        WHERE T.Trans_Type = %5 AND T.Date1 >= ?1 AND T.Date1 <= ?2)")
        .arg(BillPartySql(t, QStringLiteral("V"), QStringLiteral("T.T_ID")),
             outward ? QStringLiteral("S.PQuantity") : QStringLiteral("0"),
             outward ? QStringLiteral("0") : QStringLiteral("S.PQuantity"), QLatin1String(t.stockTable))
        .arg(t.billType);
}

} // namespace

QString BillPartySql(const BillBookTraits& t, const QString& voucher, const QString& tId)
{
    const QString column = t.partySide == DetailSide::Debit ? QStringLiteral("LedgerDebit") : QStringLiteral("LedgerCredit");
    return QStringLiteral(R"(coalesce(%1.%2, (SELECT D.%3 FROM "%4" D WHERE D.T_ID = %5 ORDER BY D.rowid LIMIT 1)))")
        .arg(voucher, column, QLatin1String(DetailColumn(t.partySide)), QLatin1String(t.detailTable), tId);
}

void RegisterAnalysisCommands()
{
    CommandRegistry::add(&addAnalysisCommands);
    DataEnv(); // adds the commands registered since it was made
}

// ---------------------------------------------------------------- area balances

QString AreaBalanceSql()
{
    // A ledger's balance on a day: its month totals before the day's month and
    // its day totals of that month up to the day. The opening entries
    // (1 January 1901) are among the months. The parameters, in their order,
    // are those of the two halves: (day, area) for the months, (day, area)
    // for the days.
    return QStringLiteral(R"(WITH K AS (SELECT ? AS Day, ? AS AreaId, ? AS Day2, ? AS AreaId2)
        SELECT CASE WHEN B.Bal > 0 THEN B.Bal ELSE 0 END AS Dbt,
               CASE WHEN B.Bal < 0 THEN -B.Bal ELSE 0 END AS Cdt,
               L.Name, L.Ledger_ID AS ledger_id, L.Group_ID AS group_id
        FROM (SELECT Ledger_ID, sum(Debit) - sum(Credit) AS Bal FROM (
                  SELECT M.Ledger_ID, M.Debit, M.Credit FROM K JOIN Ledger A ON A.Area = K.AreaId
                       JOIN LedgerMonthTotal M ON M.Ledger_ID = A.Ledger_ID
                  WHERE M.Date1 < substr(K.Day, 1, 7) || '-01'
                  UNION ALL
                  SELECT D.Ledger_ID, D.Debit, D.Credit FROM K JOIN Ledger A ON A.Area = K.AreaId2
                       JOIN LedgerDayTotal D ON D.Ledger_ID = A.Ledger_ID
                  WHERE D.Date1 >= substr(K.Day2, 1, 7) || '-01' AND D.Date1 <= K.Day2)
              GROUP BY Ledger_ID) B
        JOIN Ledger L ON L.Ledger_ID = B.Ledger_ID
        WHERE B.Bal <> 0
        ORDER BY L.Name COLLATE NOCASE, L.Name, L.Ledger_ID)");
}

Recordset& RunAreaBalance(const QDate& asOn, std::int32_t areaId)
{
    RegisterAnalysisCommands();
    return DataEnv().run(kAreaBalance, {asOn, areaId, asOn, areaId});
}

// ---------------------------------------------------------------- analyses

QString AnalysisReport(AnalysisKind kind)
{
    return kind == AnalysisKind::Ledger ? QStringLiteral("LedgerAnalysis") : QStringLiteral("GroupAnalysis");
}

WorkTableRows BuildAnalysis(AnalysisKind kind, const QDate& from, const QDate& to, const AnalysisFilter& filter)
{
    Connection& c = DataEnv().Connection1();
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString table = freshTemplate();
    auto stamped = [&](int rows) {
        WorkTableRows out{rows, DataEnv().stampWorkTable(kReportTemplate, {AnalysisReport(kind), from, to,
                                                                           {int(filter.by), filter.id}})};
        request.keep();
        return out;
    };
    if (filter.by == AnalysisFilter::By::Nothing)
        return stamped(0);
    EnsureRegisterTextFunctions(c);

    QStringList parts;
    for (BillBook book : kBillBooks)
        parts << billLinesOf(BookTraits(book));
    const bool byLedger = kind == AnalysisKind::Ledger;
    QString where = QStringLiteral("1");
    if (filter.by == AnalysisFilter::By::Group)
        where = QStringLiteral("G.Group_ID = ?3");
    else if (filter.by == AnalysisFilter::By::Ledger)
        where = byLedger ? QStringLiteral("P.Ledger_ID = ?3") : QStringLiteral("0");
    // Each parent's items; the parent's name is listed on its first item row.
    const QString sql = QStringLiteral(R"(WITH Lines AS (%1),
        Items AS (
            SELECT %2 AS K, %3 AS PName, G.Name AS GName, I.Name AS IName, I.Unit AS Unit,
                   total(L.OutQ) AS OutQ, total(L.InQ) AS InQ
            FROM Lines L JOIN Ledger P ON P.Ledger_ID = L.Party JOIN Group1 G ON G.Group_ID = P.Group_ID
                 JOIN Item I ON I.Item_No = L.Item_No
            WHERE %4
            GROUP BY K, I.Name, I.Unit)
        INSERT INTO temp."%5" (NField1, SField1, SField2, SField3, SField4, NField2, NField3, SField5, SField6, SField7)
        SELECT K, PName, GName, IName, Unit, OutQ, InQ,
               %6 || ' ' || ifnull(Unit, ''), %7 || ' ' || ifnull(Unit, ''),
               CASE WHEN row_number() OVER (PARTITION BY K ORDER BY IName COLLATE NOCASE, IName, Unit) = 1 THEN PName ELSE '' END
        FROM Items
        ORDER BY PName COLLATE NOCASE, PName, K, IName COLLATE NOCASE, IName, Unit)")
                            .arg(parts.join(QStringLiteral("\n        UNION ALL ")),
                                 byLedger ? QStringLiteral("P.Ledger_ID") : QStringLiteral("G.Group_ID"),
                                 byLedger ? QStringLiteral("P.Name") : QStringLiteral("G.Name"), where, table,
                                 SqlNumberText(QStringLiteral("OutQ")), SqlNumberText(QStringLiteral("InQ")));
    QVariantList params{from, to};
    if (filter.by == AnalysisFilter::By::Group || filter.by == AnalysisFilter::By::Ledger)
        params << filter.id;
    // A year of every bill's lines on big books: seconds, under the long work's window.
    c.executeAsLongWork(byLedger ? QStringLiteral("Adding up each ledger's items for the period")
                                 : QStringLiteral("Adding up each group's items for the period"),
                        sql, params);
    return stamped(filled(c, table));
}

PagedQuerySpec AnalysisRows()
{
    const QString table = DataEnv().workTable(kReportTemplate);
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, SField7 AS Name, SField3 AS Item, SField5 AS Outward, SField6 AS Inward,
                                     NField1 AS ParentKey, SField1 AS ParentName, SField2 AS GroupName, SField4 AS Unit,
                                     NField2 AS TotalOut, NField3 AS TotalIn
                              FROM temp."%1")")
                .arg(table);
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey"), QStringLiteral("ParentKey"), QStringLiteral("ParentName"), QStringLiteral("GroupName"),
                QStringLiteral("Unit"), QStringLiteral("TotalOut"), QStringLiteral("TotalIn")};
    return s;
}

// ---------------------------------------------------------------- daily summaries

QString DailySummaryReport(BillBook book)
{
    return book == BillBook::Purchase ? QStringLiteral("PurchaseDaily") : QStringLiteral("SaleDaily");
}

WorkTableRows BuildDailySummary(BillBook book, const QDate& from, const QDate& to)
{
    Connection& c = DataEnv().Connection1();
    DataEnvironment::WorkTablesRequest request(DataEnv());
    const QString table = freshTemplate();
    const BillBookTraits& t = BookTraits(book);
    // The lines' quantities without their free goods, each in the item's
    // primary unit (its stored primary quantity holds the free goods too):
    // two bags and ten Kg of one item are not twelve of anything.
    c.executeAsLongWork(QStringLiteral("Adding up each day's items for the period"),
                        QStringLiteral(R"(INSERT INTO temp."%1" (DField1, SField1, NField1)
        SELECT T.Date1, I.Name,
               total(CASE WHEN S.Quantity + ifnull(S.Free, 0) <> 0
                          THEN S.PQuantity * S.Quantity / (S.Quantity + ifnull(S.Free, 0))
                          ELSE S.Quantity END)
        FROM "Transaction" T JOIN "%2" S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No
        WHERE T.Trans_Type = ? AND T.Date1 >= ? AND T.Date1 <= ?
              AND EXISTS (SELECT 1 FROM Voucher V WHERE V.T_ID = T.T_ID)
        GROUP BY T.Date1, I.Name
        ORDER BY T.Date1, I.Name COLLATE NOCASE, I.Name)")
                  .arg(table, QLatin1String(t.stockTable)),
              {t.billType, from, to});
    WorkTableRows out{filled(c, table), DataEnv().stampWorkTable(kReportTemplate, {DailySummaryReport(book), from, to, {}})};
    request.keep();
    return out;
}

PagedQuerySpec DailySummaryRows()
{
    const QString table = DataEnv().workTable(kReportTemplate);
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, DField1 AS Date1, SField1 AS name, NField1 AS TotalQuantity FROM temp."%1")")
                .arg(table);
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = s.unique;
    return s;
}

// ---------------------------------------------------------------- ledger-wise summaries

QString LedgerSummarySql(BillBook book)
{
    const BillBookTraits& t = BookTraits(book);
    return QStringLiteral(R"(SELECT I.Name AS Name, total(S.PQuantity) AS Quantity, I.Unit AS Unit,
               ifnull(sum(S.Amount), 0) AS Amount
        FROM "%1" H JOIN "Transaction" T ON T.T_ID = H.T_ID JOIN "%2" S ON S.T_ID = T.T_ID
             JOIN Item I ON I.Item_No = S.Item_No
        WHERE H.%3 = ? AND T.Date1 >= ? AND T.Date1 <= ?
        GROUP BY I.Name, I.Unit
        ORDER BY I.Name COLLATE NOCASE, I.Name, I.Unit)")
        .arg(QLatin1String(t.detailTable), QLatin1String(t.stockTable), QLatin1String(DetailColumn(t.partySide)));
}

void OpenLedgerSummary(Recordset& rows, BillBook book, std::int32_t ledgerId, const QDate& from, const QDate& to)
{
    // A busy party's year of bills on big books: half a second of lines read
    // before the first row, under the long work's window.
    rows.openQuery(DataEnv().Connection1(), LedgerSummarySql(book), {ledgerId, from, to}, LockMode::ReadOnly,
                   {{QStringLiteral("Amount"), ColumnKind::Money}},
                   book == BillBook::Purchase ? QStringLiteral("Adding up what was bought from the ledger")
                                              : QStringLiteral("Adding up what was sold to the ledger"));
}

} // namespace korvana
