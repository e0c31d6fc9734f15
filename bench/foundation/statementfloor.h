#pragma once
// What the floors of the statements share, written out here apart from the
// program: ledger sums through a day or over a period, and the stock's value.
//
// Ledger sums read the ledger totals the company file keeps by month and by
// day: through a day, the months before the month read by days and the days
// of that month (none when the day ends its month); over a period, only the
// months and days inside it.
//
// The floor of a stock valuation:
// the value of items' stock on a day by a pricing method in plain SQL over the
// item totals the company file keeps, to the paisa as the program rounds it.
//
// An item's sums through a day are its year totals before the day's year,
// its month totals of that year before the month read by days, and its day
// totals from there to the day (no day totals when the day ends its month).
// Its rate by the method (the codes of the company settings; 9, which asks
// for each item, has no floor):
//   1/2/3  lowest / highest / mean rate of its sale lines, 4/5/6 of its
//          purchase lines; 7/8 the rate of its last line out / in; 10 the
//          fallback; 11 the mean rate of its lines in; 12 its master price
//          (0: the fallback); any other code values nothing.
//   fallback: p the mean rate in (to four decimals, halves to even), c the
//          mean rate out; (c + p) / 2 when both are not 0, p when c is 0,
//          else c; every mean of the rated lines with an entered quantity.
// The value: rate times quantity to four decimals, then to two, each half to
// the even digit.
#include "benchsupport.h"

#include <QDate>
#include <string>
#include <vector>

namespace korvana::bench {

// The days a reading of item totals through `day` is made of, as parameters:
// the first day of its year, of the month read by days, and the day.
struct ThroughDay {
    std::string yearStart, monthStart, day;
};
ThroughDay ReadThrough(const QDate& day);

// SELECT Ledger_ID, Net (debits less credits), Lines of every ledger with a
// line through `day`.
std::string LedgerSumsThrough(const QDate& day);
// The same of the lines dated `from` to `to` (From not after To).
std::string LedgerSumsOver(const QDate& from, const QDate& to);

// The kept sums valuing by `method` reads (the quantities apart).
std::vector<std::string> StockRateSums(int method);

// SELECT Item_No, <each of `sums`> over the item totals through the day
// (reading no part the day does not need). A sum named *Min or *Max takes the
// least or greatest, LastInRate / LastOutRate the rate of the highest
// LastInT_ID / LastOutT_ID, every other the sum. One row per item with a
// total through the day.
std::string ItemSumsThrough(const std::vector<std::string>& sums, const ThroughDay& through);

// SELECT *, <prefix>Value FROM (source): the value in ten-thousandths of
// <prefix>Quantity of each row's item by `method`, from the row's figures
// named <prefix><sum> (StockRateSums; Null where the item has none) and its
// master price <prefix>Master.
std::string WithStockValue(const std::string& source, int method, const std::string& prefix);

// One statement of the whole stock's value through a day by `method`, the
// items of the stock summary (a line through the day, their item group
// there). `opening` reads the opening master price.
std::string WholeStockValueSql(int method, bool opening, const ThroughDay& through);

// The value in ten-thousandths of `quantity` of an item by `method` from its
// figures in the columns of `st` from `first` on (InRates, InRateSum,
// OutRates, OutRateSum, then the method's other StockRateSums) and its master
// price, valued here (no value for 9 or codes out of range).
long long ItemValue(int method, sqlite3_stmt* st, int first, double quantity, long long master);

// The whole stock's value through a day by `method` as a floor reads the
// items' sums and master prices (WholeStockValueSql's items) in one
// statement and values each row as it comes, here.
class StockValueAsRead {
public:
    StockValueAsRead(sqlite3* db, int method, bool opening, const ThroughDay& through);
    // The value in ten-thousandths.
    long long value();
    long long items() const { return items_; }
    long long negative() const { return negative_; }

private:
    int method_;
    RawQuery query_;
    long long items_ = 0, negative_ = 0;
};

} // namespace korvana::bench
