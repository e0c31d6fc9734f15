#pragma once
// Item stock on a date, read from the item totals the company file keeps by
// day, by month and by year (see core/derivedtables.h), never from every
// stock line: an item's year totals before the date's year, its month totals
// of that year before the date's month and its day totals of that month up
// to the date. Quantities are in the item's primary unit, free goods
// included; stock is what came in less what went out. The opening stock
// (dated 1 January 1901) counts on every later date. Every function throws
// DbError when the date is invalid or a read fails.
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

class Connection;

// The sums of one item's stock lines up to a date.
struct ItemStock {
    std::int32_t itemNo = 0;
    double in = 0;          // goods in (Production)
    double out = 0;         // goods out (Consumption)
    std::int64_t lines = 0; // the stock lines summed
    double quantity() const { return in - out; }
};

// The item's stock lines dated on or before `date`; zeros for an item
// without such lines.
ItemStock ItemStockOn(Connection& c, std::int32_t itemNo, const QDate& date);

// Every item that has stock lines dated on or before `date`, by Item_No, in
// one query.
std::vector<ItemStock> ItemStocksOn(Connection& c, const QDate& date);

// -- the totals' SQL, for queries that read more of the kept columns --------

// How the kept rows of a span combine into one column of an item's totals:
// Sum, Min and Max of a kept column; Last the rate of the last line (the kept
// rate column of the row with the highest T_ID in `tidColumn`: LastInRate by
// LastInT_ID, LastOutRate by LastOutT_ID), Null when there is none or its rate is Null.
struct ItemTotalColumn {
    enum Kind { Sum, Min, Max, Last };
    ItemTotalColumn(QString column, Kind kind = Sum, QString tidColumn = {}, QString as = {})
        : column(std::move(column)), kind(kind), tidColumn(std::move(tidColumn)), as(std::move(as))
    {
    }
    QString column;    // the kept column: InQty, SaleRateMin, LastInRate, ...
    Kind kind = Sum;
    QString tidColumn; // Last: the kept T_ID column of the rate
    QString as;        // the result column's name; the kept column's when empty
};

// SELECT Item_No, <columns> over the kept rows up to a day, one row per item
// with a line up to that day, in Item_No order. `monthStart` and `day` are SQL
// expressions (parameters such as ?1, or scalar subqueries) of the first day
// of the day's month (or what TotalsMonthStartSql gives, posting/balances.h)
// and of the day; `itemFilter` (when given) an SQL condition on Item_No such
// as "Item_No = ?3".
QString ItemTotalsSql(const std::vector<ItemTotalColumn>& columns, const QString& monthStart, const QString& day,
                      const QString& itemFilter = {});

} // namespace korvana
