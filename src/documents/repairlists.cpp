/*
 * Supplies the lists the repair-desk windows show, all read over one database connection. Short
 * lists come back as filled vectors, while the paged ones are handed out as a PagedQuerySpec, a
 * statement with its parameters and unique column that is not run here. The dated report works in
 * two steps that share the temp work table: FillCRDetailReport empties and refills it, and
 * CRDetailRows describes a query over whatever it then holds, so the fill has to come first.
 */
#include "repairlists.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

namespace {

const QString kWorkTable = QStringLiteral("ReportTemplate");

Connection& db() { return DataEnv().Connection1(); }

// Rows of (id, name) in the query's order.
std::vector<NamedId> namedRows(const QString& sql)
{
    std::vector<NamedId> out;
    auto st = db().prepare(sql);
    st->bindAll({});
    // The query must select the id first and the name second; NamedId is filled the other way
    // round.
    while (st->step())
        out.push_back({st->text(1), std::int32_t(st->int64(0))});
    st->reset();
    return out;
}

// Table and column names cannot be bound as parameters, so they are put into the text, and the
// callers here pass only literals. The two extra sort keys settle ties: "abc" and "ABC" are equal
// under NOCASE, then plain order puts "ABC" first, and equal names go by id.
QString byName(const char* id, const char* table)
{
    return QStringLiteral(R"(SELECT %1, ifnull(Name, '') AS Name FROM "%2" ORDER BY Name COLLATE NOCASE, Name, %1)")
        .arg(QLatin1String(id), QLatin1String(table));
}

// The lines in status ?1 with their item's name and their status note.
const char* kLinesInStatus = R"(SELECT L.ID AS ID, ifnull(I.Name, '-1') AS Item, ifnull(L.SerialNo, '') AS SerialNo,
           ifnull(S.Description, '') AS Description
    FROM RR_CRLine L JOIN RR_CRLine_Status S ON S.ID = L.ID LEFT JOIN Item I ON I.Item_No = L.Item_No
    WHERE S.Status = ?)";

} // namespace

std::vector<NamedId> CRTypeChoices() { return namedRows(byName("ID", "RR_CRTypeMaster")); }
std::vector<NamedId> RepairLedgerChoices() { return namedRows(byName("Ledger_ID", "Ledger")); }
std::vector<NamedId> RepairItemChoices() { return namedRows(byName("Item_No", "Item")); }

std::vector<CRStatusLine> CRLinesInStatus(std::int32_t status)
{
    std::vector<CRStatusLine> out;
    // The inner joins drop a status row whose line row is gone. The order is added only here, as
    // the paged list takes the same statement without one.
    auto st = db().prepare(QString::fromLatin1(kLinesInStatus) + QStringLiteral(" ORDER BY L.ID"));
    st->bindAll({status});
    while (st->step())
        out.push_back({std::int32_t(st->int64(0)), st->text(1), st->text(2), st->text(3)});
    st->reset();
    return out;
}

PagedQuerySpec CRLinesInStatusRows(std::int32_t status)
{
    PagedQuerySpec s;
    s.sql = QString::fromLatin1(kLinesInStatus);
    s.params = {status};
    s.unique = {QStringLiteral("ID")};
    return s;
}

int FillCRDetailReport(const QDate& from, const QDate& to)
{
    DataEnvironment& env = DataEnv();
    const QString table = env.workTable(kWorkTable);
    // The insert below only appends, so without this the rows of an earlier range would stay in
    // the list.
    env.clearWorkTable(kWorkTable);
    // Each request's row sorts before its lines (kind 1, line id 0), the
    // lines by id; requests by date, then id.
    return db().execute(QStringLiteral(R"(INSERT INTO temp."%1" (NField5, DField1, NField1, NField2, NField3, SField1, SField2,
                                                             NField11, SField6, SField3, SField4, SField5, NField12)
        SELECT Kind, CASE Kind WHEN %2 THEN D END, TID, CrId, CRType, LName, CDesc, LineId, IName, SerialNo, BillNo, Problem, Charges FROM (
            SELECT %2 AS Kind, T.Date1 AS D, T.T_ID AS TID, C.ID AS CrId, C.CRType AS CRType,
                   ifnull(L.Name, '-1') AS LName, C.Description AS CDesc, NULL AS LineId, NULL AS IName,
                   NULL AS SerialNo, NULL AS BillNo, NULL AS Problem, NULL AS Charges, C.ID AS SortCr, 0 AS SortLine
            FROM RR_CR C JOIN "Transaction" T ON T.T_ID = C.T_ID LEFT JOIN Ledger L ON L.Ledger_ID = C.Ledger_ID
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2
            UNION ALL
            SELECT %3, T.Date1, T.T_ID, NULL, NULL, NULL, NULL, R.ID, ifnull(I.Name, '-1'), R.SerialNo, R.BillNo, R.Problem,
                   R.ExpectedCharges / 10000.0, C.ID, R.ID
            FROM RR_CRLine R JOIN RR_CR C ON C.ID = R.CR_ID JOIN "Transaction" T ON T.T_ID = C.T_ID
                 LEFT JOIN Item I ON I.Item_No = R.Item_No
            WHERE T.Date1 >= ?1 AND T.Date1 <= ?2)
        ORDER BY D, SortCr, Kind, SortLine)")
                            .arg(table)
                            .arg(CRDetailRowKind::Request)
                            .arg(CRDetailRowKind::Line),
                        {from, to});
}

PagedQuerySpec CRDetailRows()
{
    const QString table = DataEnv().workTable(kWorkTable);
    PagedQuerySpec s;
    // One list column serves both row kinds: ID is NField2 on a request and NField11 on a line.
    // Charges undoes the division made by the fill, so 249.5 becomes 2495000 again; round comes
    // before the cast because the cast cuts off fractions, and a product just under the whole
    // number would lose one unit.
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, DField1 AS "Date",
               CAST(CASE NField5 WHEN %2 THEN NField2 ELSE NField11 END AS INTEGER) AS ID,
               CASE NField5 WHEN %2 THEN SField1 ELSE SField6 END AS Name,
               CASE NField5 WHEN %2 THEN SField2 ELSE SField3 END AS DescSrNo,
               SField5 AS Problem, CAST(round(NField12 * 10000) AS INTEGER) AS Charges,
               CAST(NField1 AS INTEGER) AS TID, CAST(NField5 AS INTEGER) AS Kind
        FROM temp."%1")")
                .arg(table)
                .arg(CRDetailRowKind::Request);
    // SQLite gives rising rowids to rows as they are inserted, so this key also carries the order
    // the fill sorted them in.
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey"), QStringLiteral("TID"), QStringLiteral("Kind")};
    s.kinds = {{QStringLiteral("Charges"), ColumnKind::Money}, {QStringLiteral("Date"), ColumnKind::Date}};
    return s;
}

} // namespace korvana
