/*
 * Sums one day's production and consumption lines per item into a temporary work table, then
 * offers that table as list rows, print rows and a report. BuildStockFlow has to run first, since
 * both row queries read whatever the work table holds at that moment and take no date of their
 * own. The stamp it returns ties the later print to that build: the report takes its date and its
 * rows from the stamp.
 */
#include "stockflow.h"

#include "platform/db/dataenvironment.h"
#include "printing/pagedrows.h"
#include "stockqueries.h"

namespace korvana {

namespace {

// The key given to the data environment for clearing, stamping and looking up the table; SQL uses
// the name that workTable() returns for it.
const QString kWorkTable = QStringLiteral("tblStockFlow");

// The day's stock lines, once, through the transactions' date index: goods
// out (Side 0) and goods in (Side 1).
const char* kDayLines = R"(L AS MATERIALIZED (
            SELECT C.Item_No AS Item_No, 0 AS Side, C.PQuantity AS Q, C.Amount AS A, C.T_ID AS T_ID, C.SN AS SN
            FROM "Transaction" T JOIN Consumption C ON C.T_ID = T.T_ID WHERE T.Date1 = ?1
            UNION ALL
            SELECT P.Item_No, 1, P.PQuantity, P.Amount, P.T_ID, P.SN
            FROM "Transaction" T JOIN Production P ON P.T_ID = T.T_ID WHERE T.Date1 = ?2))";

} // namespace

// Quantities and taxes are grouped apart (Q and X) and joined only once each has one row per item.
// Joined directly, a line of 5 with two tax rows would count as 10. The left join keeps items
// without tax, with null taxes.
WorkTableRows BuildStockFlow(const QDate& date)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("The stock flow is read for a valid date."));
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    const QString table = env.workTable(kWorkTable);
    // One line in either table is enough.
    const bool moved = c.scalar(QStringLiteral(R"(SELECT EXISTS (SELECT 1 FROM "Transaction" T
                  WHERE T.Date1 = ?1 AND (EXISTS (SELECT 1 FROM Consumption C WHERE C.T_ID = T.T_ID)
                                          OR EXISTS (SELECT 1 FROM Production P WHERE P.T_ID = T.T_ID))))"),
                                {date})
                           .toBool();
    // Has to come before the clear below, or a day without lines would empty the rows of the
    // previous build.
    if (!moved)
        return {};
    // The insert only adds rows, so without this the previous day's items would stay among the new
    // ones.
    env.clearWorkTable(kWorkTable);
    // The quantities and values by item and side, and the item taxes of the
    // day's lines by item and side in one grouped join.
    const int rows = c.execute(QStringLiteral(R"(WITH %1,
        Q AS (SELECT Item_No, total(CASE WHEN Side = 1 THEN Q END) AS QIn, ifnull(sum(CASE WHEN Side = 1 THEN A END), 0) AS AIn,
                     total(CASE WHEN Side = 0 THEN Q END) AS QOut, ifnull(sum(CASE WHEN Side = 0 THEN A END), 0) AS AOut
              FROM L GROUP BY Item_No),
        X AS (SELECT L.Item_No AS Item_No, sum(CASE WHEN L.Side = 0 THEN X.Amount END) AS TaxOut,
                     sum(CASE WHEN L.Side = 1 THEN X.Amount END) AS TaxIn
              FROM L JOIN Tax X ON X.T_ID = L.T_ID AND X.SN = L.SN GROUP BY L.Item_No)
        INSERT INTO temp."%2" (Name, Unit, Inward, Inamount, outward, outamount, TaxSale, TaxPurchase)
        SELECT I.Name, I.Unit, Q.QIn, Q.AIn, Q.QOut, Q.AOut, X.TaxOut, X.TaxIn
        FROM Q JOIN Item I ON I.Item_No = Q.Item_No LEFT JOIN X ON X.Item_No = Q.Item_No
        ORDER BY I.Name COLLATE NOCASE, I.Unit, I.Item_No)")
                  .arg(QLatin1String(kDayLines), table),
              {date, date});
    // Stamped after the insert, so a failed insert never gets this build's stamp. Both days of the
    // stamp are the same date.
    return {rows, env.stampWorkTable(kWorkTable, {kStockFlowReport, date, date, {}})};
}

PagedQuerySpec StockFlowListRows()
{
    // Plain texts: the inward quantity as stored, the amounts, taxes and the
    // outward quantity as an amount holds them (four decimals), none 0.
    Connection& c = DataEnv().Connection1();
    // The text expressions below call SQL functions that must exist on this connection before the
    // query runs.
    EnsureStockTextFunctions(c);
    // Taxes are null for items without tax lines; this makes them read as 0.
    const QString money = QStringLiteral("ifnull(%1, 0)");
    PagedQuerySpec s;
    // The outward quantity is scaled to ten-thousandths to pass as an amount: 12.5 becomes 125000
    // and reads "12.5", while 0.33333 becomes 3333 and reads "0.3333". The same inward quantity
    // keeps its fifth decimal.
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, Name, %1 AS "Inward Quantity", %2 AS "Inward Amount",
                                     %3 AS "Inward Tax", %4 AS "Outward Quantity", %5 AS "Outward Amount",
                                     %6 AS "Outward Tax"
                              FROM temp."%7")")
                .arg(SqlQuantityText(QStringLiteral("ifnull(Inward, 0)")), SqlAmountText(money.arg(QStringLiteral("Inamount"))),
                     SqlAmountText(money.arg(QStringLiteral("TaxPurchase"))),
                     SqlAmountText(QStringLiteral("CAST(round(ifnull(outward, 0) * 10000) AS INTEGER)")),
                     SqlAmountText(money.arg(QStringLiteral("outamount"))), SqlAmountText(money.arg(QStringLiteral("TaxSale"))),
                     DataEnv().workTable(kWorkTable));
    // Names can repeat between items, so the rowid identifies a row; the insert sorted by name, so
    // rowids follow name order.
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey")};
    return s;
}

// Column names here must match those in StockFlowReportDef, which picks its fields by them. Taxes
// stay null where an item has none.
PagedQuerySpec StockFlowPrintRows()
{
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, Name, outward, outamount, TaxSale, Inward, Inamount, TaxPurchase
                              FROM temp."%1")")
                .arg(DataEnv().workTable(kWorkTable));
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey")};
    return s;
}

DataReportDef StockFlowReportDef(const QDate& date)
{
    auto column = [](const char* name, const char* caption, int left, int width, HAlign align) {
        return ReportColumn(name, caption, left, width, align);
    };
    DataReportDef def;
    def.name = QStringLiteral("rpt_ItemDaily");
    def.title = QStringLiteral("Stock Flow");
    def.subtitle = date.toString(QStringLiteral("dd-MMM-yyyy"));
    def.totalCaption.clear();
    // Left and width share one scale: outward ends at 1728 + 1305 = 3033, before the next column
    // at 3168. Widening a column means moving those after it.
    def.details = {column("Name", "Item", 0, 1728, HAlign::Left),
                   column("outward", "Outward", 1728, 1305, HAlign::Right),
                   column("outamount", "Amount", 3168, 1296, HAlign::Right),
                   column("TaxSale", "Tax", 4608, 864, HAlign::Right),
                   column("Inward", "Inward", 5616, 1296, HAlign::Right),
                   column("Inamount", "Amount", 7056, 1296, HAlign::Right),
                   column("TaxPurchase", "Tax", 8496, 864, HAlign::Right)};
    // Captures nothing, so it can safely run after this function has returned.
    def.finish = [](Report& r) {
        r.LeftMargin = r.RightMargin = 720;
        r.TopMargin = r.BottomMargin = 1440;
        r.object(QStringLiteral("fmlTitle")).font.bold = false;
    };
    return def;
}

// The heading date comes from the stamp, not from the caller, so it cannot differ from the day the
// rows were built for.
PrintResult ShowStockFlowReport(const WorkTableBuild& built, bool preview, QWidget* parent)
{
    return ShowDataReport(StockFlowReportDef(built.from),
                          BuiltReportRows(DataEnv().Connection1(), StockFlowPrintRows(), built, kStockFlowReport), preview,
                          parent);
}

} // namespace korvana
