/*
 * Builds the stock register of one item in a temporary work table and describes how to read it
 * back. The build takes the net stock of the day before the period, empties the work table, and
 * fills it with one INSERT whose window sums carry the balance from day to day. The reader works
 * on that same table, so it shows whatever the last build left there.
 */
#include "stockregister.h"

#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "posting/inventory.h"
#include "reports/registers/registerprints.h"
#include "stockqueries.h"

namespace korvana {

namespace {

const QString kWorkTable = QStringLiteral("ReportTemplate");

} // namespace

// With an opening of 10, a day of 5 in and 2 out gets opening 10 and closing 13; a next day of 4
// out gets opening 13 and closing 9. The first day has no rows before it, so its sum is null and
// ifnull makes it 0.
WorkTableRows BuildStockRegister(const StockRegisterRequest& request)
{
    DataEnvironment& env = DataEnv();
    Connection& c = env.Connection1();
    const QString table = env.workTable(kWorkTable);
    // The opening as an amount holds it: four decimals.
    double opening = 0;
    // An invalid first date, or no net stock found, leaves the opening at 0.
    if (request.from.isValid())
        if (const auto net = GetNetStock(request.itemNo, request.from.addDays(-1)))
            opening = NullToCurrency(net->total).toDouble();
    env.clearWorkTable(kWorkTable);
    // The item's kept days (the days of rptItemDaily: goods in as Purchase,
    // goods out as Sale); each day's closing is the opening plus every day's
    // movement up to it.
    const int rows = c.execute(QStringLiteral(R"(INSERT INTO temp."%1" (DField1, NField1, NField2, NField3, NField4)
        SELECT Date1, ?4 + ifnull(sum(Purchase - Sale) OVER Before, 0), Purchase, Sale, ?4 + sum(Purchase - Sale) OVER UpTo
        FROM (SELECT D.Date1 AS Date1, CASE WHEN D.InLines > 0 THEN D.InQty ELSE 0.0 END AS Purchase,
                     CASE WHEN D.OutLines > 0 THEN D.OutQty ELSE 0.0 END AS Sale
              FROM Item I JOIN ItemDayTotal D ON D.Item_No = I.Item_No AND D.Date1 >= ?2 AND D.Date1 <= ?3
              WHERE I.Item_No = ?1 AND D.InLines + D.OutLines > 0)
        WINDOW Before AS (ORDER BY Date1 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),
               UpTo AS (ORDER BY Date1 ROWS UNBOUNDED PRECEDING)
        ORDER BY Date1)")
                                   .arg(table),
                               {request.itemNo, request.from, request.to, opening});
    // Stamped after the insert, with the period and item the rows were built for.
    return {rows, env.stampWorkTable(kWorkTable, {kStockRegisterReport, request.from, request.to, {request.itemNo}})};
}

WorkTableRows BuildStockRegister(const QString& itemName, const QDate& from, const QDate& to)
{
    return BuildStockRegister(StockRegisterRequest{modInventory::GetItemNo(itemName), from, to});
}

PagedQuerySpec StockRegisterRows()
{
    PagedQuerySpec s;
    // Total is worked out on reading and is not stored; rowid gives each row the unique key.
    s.sql = QStringLiteral(R"(SELECT rowid AS RowKey, DField1 AS "Date", NField1 AS Opening, NField2 AS Inward,
                                     NField1 + NField2 AS Total, NField3 AS Outward, NField4 AS Closing
                              FROM temp."%1")")
                .arg(DataEnv().workTable(kWorkTable));
    s.unique = {QStringLiteral("RowKey")};
    s.hidden = {QStringLiteral("RowKey")};
    s.kinds = {{QStringLiteral("Date"), ColumnKind::Date}};
    return s;
}

} // namespace korvana
