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
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

struct StockRegisterRequest {
    std::int32_t itemNo = 0;
    QDate from, to;
    bool operator==(const StockRegisterRequest&) const = default;
};

// Fills ReportTemplate with the register (the item by its number); returns
// the rows and the build's stamp (kStockRegisterReport). Throws DbError when the books cannot be
// read.
WorkTableRows BuildStockRegister(const StockRegisterRequest& request);
// The same for the item of the name (GetItemNo); an unknown name gives no row.
WorkTableRows BuildStockRegister(const QString& itemName, const QDate& from, const QDate& to);

// The rows of the last build as the list shows them, in date order: Date,
// Opening, Inward, Total (opening plus inward), Outward, Closing; RowKey read,
// not listed.
PagedQuerySpec StockRegisterRows();

} // namespace korvana
