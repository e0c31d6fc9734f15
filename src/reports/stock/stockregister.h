#pragma once
// The stock register of one item: one row per date of the period on which
// the item moved, with the stock at the start of the date (opening), its
// goods in (inward), goods out (outward) and the stock at its end (closing).
// The first opening is the item's net stock up to the day before the period
// (GetNetStock) rounded to four decimals as an amount is; each closing is
// the next row's opening. Built set-based into the work table ReportTemplate
// (DField1 the date, NField1 opening, NField2 inward, NField3 outward,
// NField4 closing), which the print "StockRegister.rpt" reads
// (PrintStockRegister, registerprints.h).
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

struct StockRegisterRequest {
    std::int32_t itemNo = 0;
    QDate from, to;
    bool operator==(const StockRegisterRequest&) const = default;
};

// Fills ReportTemplate with the register (the item by its number); returns
// the rows. Throws DbError when the books cannot be read.
int BuildStockRegister(const StockRegisterRequest& request);
// The same for the item of the name (GetItemNo); an unknown name gives no row.
int BuildStockRegister(const QString& itemName, const QDate& from, const QDate& to);
// What ReportTemplate holds now when it is the register's last build on this
// opening of the company, no other report having filled the table since.
std::optional<StockRegisterRequest> CurrentStockRegister();

// The rows of the last build as the list shows them, in date order: Date,
// Opening, Inward, Total (opening plus inward), Outward, Closing; RowKey read,
// not listed.
PagedQuerySpec StockRegisterRows();

} // namespace korvana
