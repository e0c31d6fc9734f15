/*
 * Builds the SQL of the production and consumption registers, once as a paged list and once as a
 * single SELECT for the print. Both forms take their tables and date condition from one shared
 * clause, so they pick the same lines and expect the first day and the last day in that order.
 */
#include "stockhistory.h"

#include "posting/transaction.h"

namespace korvana {

namespace {
// Looked up by the enum's value, so the entries must stand in the order of StockBook.
const StockBookTraits kStockBooks[] = {
    {StockBook::Production, TransTypeCode::Production, "Production", "Production Detail"},
    {StockBook::Consumption, TransTypeCode::Consumption, "Consumption", "Consumption Detail"},
};

// The entries of the range from the types' date index, each with its lines.
QString fromClause(const StockBookTraits& t)
{
    return QStringLiteral(R"(FROM "Transaction" T JOIN %1 S ON S.T_ID = T.T_ID JOIN Item I ON I.Item_No = S.Item_No
        WHERE T.Trans_Type = %2 AND T.Date1 >= ? AND T.Date1 <= ?)")
        .arg(QString::fromLatin1(t.stockTable))
        .arg(t.transType);
}
} // namespace

const StockBookTraits& StockTraits(StockBook book) { return kStockBooks[static_cast<int>(book)]; }

PagedQuerySpec StockHistoryRows(StockBook book, const QDate& from, const QDate& to)
{
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT T.Date1, I.Name, S.Quantity, S.Unit, S.Rate, S.Amount, S.T_ID, S.rowid AS LineKey ") +
            fromClause(StockTraits(book));
    s.params = {from, to};
    s.lowerBoundParam = 0;
    s.upperBoundParam = 1;
    s.order = {{QStringLiteral("Date1"), true}};
    // Many lines can share a day, so the transaction number and the line's rowid settle the order
    // among them.
    s.unique = {QStringLiteral("T_ID"), QStringLiteral("LineKey")};
    s.hidden = s.unique;
    return s;
}

QString StockHistorySql(StockBook book)
{
    // The order is spelled out here and must stay the one StockHistoryRows describes, or print and
    // list would differ.
    return QStringLiteral("SELECT S.*, I.Name, T.Date1 ") + fromClause(StockTraits(book)) +
           QStringLiteral(" ORDER BY T.Date1, S.T_ID, S.rowid");
}

} // namespace korvana
