#pragma once
// Stock valuation: the money value of every item's stock on a date, by the
// pricing method the company settings choose for closing stock
// (ClosingStockEvaluation) or opening stock (OpeningStockEvaluation).
//
// An item's stock is its goods in less its goods out (PQuantity, the primary
// unit, free goods included) dated up to the date. Everything an item's rate
// is made of comes, for all items at once, from one query over the item
// totals the company file keeps by day, month and year (posting/stocktotals.h):
// no query per item, no pass over every stock line. Rates are the lines'
// PRate; means are plain means of the line rates, rounded to four decimals
// (halves to even).
//
//  code method                rate of an item on the date
//   1   MinSalePrice          lowest rate of its sale lines (type 1)
//   2   MaxSalePrice          highest rate of its sale lines
//   3   AvgSalePrice          mean rate of its sale lines
//   4-6 Min/Max/AvgPurchasePrice   the same of its purchase lines (type 5)
//   7   LastSalePrice         rate of its last line out of any kind (the
//                             highest T_ID dated up to the date, the last of
//                             its lines)
//   8   LastPurchasePrice     rate of its last line in of any kind
//   9   Custom                asked for each item ("Enter Rate For " + name)
//  10   Default               the fallback rate
//  11   GP                    mean rate of its lines in with an entered quantity
//  12   GivenInMaster         the item's ClosStockPrice (closing) or
//                             OpenStockPrice (opening); 0 or none: the fallback
//   other codes               amount 0, no rate read
//
// The fallback, wherever a method finds no rate (no line, a Null rate, an
// answer that is no number, an unknown item): from the lines with an entered
// quantity (Quantity <> 0), the mean rate out c and the mean rate in p (as
// money); (c + p) / 2 when both are not 0, p when c is 0, else c; 0 when the
// item has no such line.
//
// An amount is StockAmount(rate, quantity): zero and negative quantities are
// valued alike.
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvana {

struct ItemTotalColumn; // posting/stocktotals.h

enum class StockValuationMethod : std::int16_t {
    MinSalePrice = 1,
    MaxSalePrice = 2,
    AvgSalePrice = 3,
    MinPurchasePrice = 4,
    MaxPurchasePrice = 5,
    AvgPurchasePrice = 6,
    LastSalePrice = 7,
    LastPurchasePrice = 8,
    Custom = 9,
    Default = 10,
    GP = 11,
    GivenInMaster = 12,
};

// Which setting chooses the method (and which master price method 12 takes).
enum class StockSide { Opening, Closing };

// The one rounding of a stock amount: rate times quantity to four decimals,
// then to two, each half to the even digit (10.125 -> 10.12, 10.135 -> 10.14).
// Throws CurrencyOverflow for a product beyond the money range.
Currency StockAmount(Currency rate, double quantity);

// What a valuation run did: done, or failed with the cause.
struct StockValuationStatus {
    bool ok = true;
    QString error;
};

// Values every item with a stock line dated up to `date` whose item group
// exists, by the opening method when `opening`, else by the closing method.
// Afterwards the record set of the command StockSummary (rsStockSummary)
// holds one row per item in name order, with Name, Unit, QIn, QOut, Quantity
// (QIn - QOut), Amount (money), Item_No and GroupName (and the figures its
// rate came from), changed in memory only; App().ClosingStockValue holds the
// total. Method 9 asks for each item in that order. No line up to the date:
// no rows and a total of 0. A failure (a query, an amount beyond the money
// range) closes the record set, sets the total to 0 and comes back with its
// cause.
StockValuationStatus ComputeStockValuation(const QDate& date, bool opening);

// The same valuation without keeping its rows: the same items in the same
// order (method 9 asks as above), the total left in App().ClosingStockValue.
// What the statements read, which need the total alone.
StockValuationStatus ValueWholeStock(const QDate& date, bool opening);

// ValueWholeStock in two halves, so that a report reads the items' figures
// with its other sums as one long work (platform/longwork.h): made, it
// prepares its query on the shared connection; read() takes every item's
// figures, stepping the query while the connection is lent to long work
// when `lent`; value() then values them in the summary's order (method 9
// asks there, on the windows' thread), leaves the total in
// App().ClosingStockValue and says how it went, as ValueWholeStock does. A
// failure of either half is said by value(), not thrown.
class WholeStockReading {
public:
    WholeStockReading(const QDate& date, bool opening);
    ~WholeStockReading();
    WholeStockReading(const WholeStockReading&) = delete;
    WholeStockReading& operator=(const WholeStockReading&) = delete;
    void read(bool lent);
    StockValuationStatus value();

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// The value of `quantity` of the item named `itemName` on `date` by the
// closing (opening) method. An unknown name values at the fallback (0).
// Throws DbError or CurrencyOverflow.
Currency ValueStockAtClosing(const QString& itemName, double quantity, const QDate& date);
Currency ValueStockAtOpening(const QString& itemName, double quantity, const QDate& date);

// The fallback rate of the item on the date. Throws DbError.
Currency GetAverageStockRate(std::int32_t itemNo, const QDate& date);

// Many items at once, in one query: the value of each given quantity of
// each item on the date by the side's method, in the order given (method 9
// asks in that order). Throws DbError or CurrencyOverflow.
struct ItemQuantity {
    std::int32_t itemNo = 0;
    double quantity = 0;
};
std::vector<Currency> ValueStocks(StockSide side, const QDate& date, const std::vector<ItemQuantity>& items);

// For a caller that reads items' kept totals in a query of its own (several
// days in one read): what valuing by the side's method (as set now) reads of
// an item, and the value of a quantity from what was read.
class StockRateFigures {
public:
    explicit StockRateFigures(StockSide side);
    // The kept columns to read through the valuation day (ItemTotalsSql),
    // each named `prefix` followed by its own name; none for codes outside 1
    // to 12.
    std::vector<ItemTotalColumn> totalColumns(const QString& prefix) const;
    // The column of the item's own row it reads (the master price), read as
    // the figure MasterPrice; empty when none.
    QString itemColumn() const;
    // The value of `quantity` of the item named `itemName`, whose figures
    // `figure` reads by their names without the prefix (Null or invalid for
    // an item without kept totals). Method 9 asks. Throws CurrencyOverflow.
    Currency value(const std::function<QVariant(const QString& name)>& figure, const QString& itemName,
                   double quantity) const;

private:
    StockSide side_;
    int method_;
};

// The SQL of the command StockSummary (parameters: the date twice): every
// item with a stock line up to the date whose item group exists, in name
// order, with the columns above and Amount the placeholder 0.0001.
QString StockSummarySql();

} // namespace korvana
