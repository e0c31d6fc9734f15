#include "stocktotals.h"

#include "platform/db/connection.h"

namespace korvana {

QString ItemTotalsSql(const std::vector<ItemTotalColumn>& columns, const QString& monthStart, const QString& day,
                      const QString& itemFilter)
{
    // Each kept table summed by item first (the years before the month's
    // year in their key's order; the months of that year before the month
    // of each item with a total that year, read in place; the days of the
    // month through their index by day), then the three combined. The last line's rate travels as the text "T_ID, rate"
    // of fixed width, whose greatest value is the line of the highest T_ID (a
    // T_ID belongs to one day, so two rows never tie).
    QStringList inner, outer;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ItemTotalColumn& c = columns[i];
        const QString part = QStringLiteral("c%1").arg(i);
        const QString name = c.as.isEmpty() ? c.column : c.as;
        switch (c.kind) {
        case ItemTotalColumn::Sum:
            inner << QStringLiteral("sum(%1) AS %2").arg(c.column, part);
            outer << QStringLiteral("sum(%1) AS %2").arg(part, name);
            break;
        case ItemTotalColumn::Min:
            inner << QStringLiteral("min(%1) AS %2").arg(c.column, part);
            outer << QStringLiteral("min(%1) AS %2").arg(part, name);
            break;
        case ItemTotalColumn::Max:
            inner << QStringLiteral("max(%1) AS %2").arg(c.column, part);
            outer << QStringLiteral("max(%1) AS %2").arg(part, name);
            break;
        case ItemTotalColumn::Last:
            // (printf's pattern kept out of arg(), which would read "%01" as a marker)
            inner << QStringLiteral("max(printf('%010d', ") + c.tidColumn + QStringLiteral(") || ifnull(") + c.column +
                         QStringLiteral(", '')) AS ") + part;
            outer << QStringLiteral("CAST(nullif(substr(max(%1), 11), '') AS INTEGER) AS %2").arg(part, name);
            break;
        }
    }
    const QString filter = itemFilter.isEmpty() ? QString() : QStringLiteral(" AND ") + itemFilter;
    return QStringLiteral(R"(SELECT Item_No, %1 FROM (
            SELECT Item_No, %2 FROM "ItemYearTotal" WHERE Date1 < substr(%3, 1, 4) || '-01-01'%5 GROUP BY Item_No
            UNION ALL
            SELECT M.Item_No, %2
            FROM (SELECT Item_No AS Year_Item FROM "ItemYearTotal" WHERE Date1 = substr(%3, 1, 4) || '-01-01'%5) Y
                 CROSS JOIN "ItemMonthTotal" M
            WHERE M.Item_No = Y.Year_Item AND M.Date1 >= substr(%3, 1, 4) || '-01-01' AND M.Date1 < %3
            GROUP BY M.Item_No
            UNION ALL
            SELECT Item_No, %2 FROM "ItemDayTotal" WHERE Date1 >= %3 AND Date1 <= %4%5 GROUP BY Item_No)
        GROUP BY Item_No)")
        .arg(outer.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), monthStart, day, filter);
}

namespace {

const std::vector<ItemTotalColumn>& stockColumns()
{
    static const std::vector<ItemTotalColumn> columns{{QStringLiteral("InQty")},
                                                      {QStringLiteral("OutQty")},
                                                      {QStringLiteral("InLines + OutLines"), ItemTotalColumn::Sum, {},
                                                       QStringLiteral("Lines")}};
    return columns;
}

QVariantList params(const QDate& date)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("Stock on a date needs a valid date."));
    return {QDate(date.year(), date.month(), 1), date};
}

ItemStock read(Statement& st)
{
    return {std::int32_t(st.int64(0)), st.value(1).toDouble(), st.value(2).toDouble(), st.int64(3)};
}

} // namespace

ItemStock ItemStockOn(Connection& c, std::int32_t itemNo, const QDate& date)
{
    QVariantList p = params(date);
    p << itemNo;
    auto st = c.prepare(ItemTotalsSql(stockColumns(), QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("Item_No = ?3")));
    st->bindAll(p);
    ItemStock stock{itemNo};
    if (st->step())
        stock = read(*st);
    st->reset();
    return stock;
}

std::vector<ItemStock> ItemStocksOn(Connection& c, const QDate& date)
{
    auto st = c.prepare(ItemTotalsSql(stockColumns(), QStringLiteral("?1"), QStringLiteral("?2")) +
                        QStringLiteral(" ORDER BY Item_No"));
    st->bindAll(params(date));
    std::vector<ItemStock> out;
    while (st->step())
        out.push_back(read(*st));
    st->reset();
    return out;
}

} // namespace korvana
