#pragma once
// The production and consumption registers: the stock line of every
// single-item production entry (type 6, table Production) or consumption
// entry (type 7, table Consumption) dated from the first day to the last,
// with its item's name and its date, in date order and then in the order
// saved. The register windows list it and its print reads the same rows.
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

enum class StockBook { Production, Consumption };

struct StockBookTraits {
    StockBook book;
    std::int32_t transType; // 6 or 7
    const char* stockTable; // Production or Consumption
    const char* title;      // "Production Detail", "Consumption Detail"
};
const StockBookTraits& StockTraits(StockBook book);

// The register for a list: Date1, Name, Quantity, Unit, Rate, Amount; T_ID
// and the line's own key read, not listed. Parameters are bound.
PagedQuerySpec StockHistoryRows(StockBook book, const QDate& from, const QDate& to);
// The same rows for a print, with every column of the stock line, the item's
// Name and the date Date1, in the listed order: one SELECT taking from, to.
QString StockHistorySql(StockBook book);

} // namespace korvana
