#pragma once
// The trading account of a period, in the work table TradingAccount, in one
// of two forms:
//
// By groups (ComputeTradingAccount): the opening stock and the purchase
// accounts (group 16) on the C side, the sale accounts (group 15) and the
// closing stock on the D side, then the gross result. The accounts' amounts
// are their movements from From to To, both days included, as the profit and
// loss account takes them: a later period does not set earlier years' trade
// against its own opening stock. An account is listed when it has a line in
// the period (one netting to 0 with amount 0), by name then Ledger_ID; a
// purchase account shows debits less credits, a sale account credits less
// debits. The accounts come from the kept ledger totals in one INSERT ...
// SELECT, each side numbered and paired row by row (statementtables.h):
//
//   C side                                D side
//   "To Opening Stock"  O (heading)       "To Sale" (heading)
//   "To Purchase" (heading)               each sale account (detail)
//   each purchase account (detail)        the sale total S (heading amount)
//   the purchase total P (heading amount) "To Closing Stock"  C (heading)
//
// and a last row: "Net Profit" R on the C side when R = C + S - P - O is
// above 0, else "Net Loss" -R on the D side (a loss of 0 at exactly 0). O is
// the stock on the day before From by the opening method, C the stock on To
// by the closing method (ValueWholeStock). Both sides' heading amounts
// then add up alike.
//
// By item (ComputeItemTradingAccount): every item in name order (then
// Item_No), its block of rows, then the grand result and the total stock
// values; only CGroup (the item's name), CName/CAmount/CQuantity and
// DName/DAmount/DQuantity are written. Per item, over the period: goods in
// and out (quantities and the lines' amounts), of which production entries
// (type 6, in) and consumption entries (type 7, out); everything else in is
// "Purchase", everything else out "Sale". Quantities are in the primary unit,
// free goods included, kept to four decimals. All of it, and what both
// valuations read, comes from the kept item totals through the day before
// From and through To (one read of each), never from every stock line.
//
//   row  C side                              D side
//   1    the item's name
//   2    "To Opening Stock"  open qty, value "Sale"  qty, amount
//   3    "Purchase"  qty, amount             "To Closing Stock"  close qty, value
//   4    production label  qty, amount       consumption label  qty, amount
//        (each side only when its quantity is above 0; the row only when one is)
//   5    "Gross Profit" G when G > 0         else "Gross Loss" -G
//   6    "Total" open + in qty, item total   "Total" out + close qty, item total
//   after the last item:
//   7    "Grand Profit" the sum of G > 0     else "Grand Loss" its negation
//   8    "Total Opening Stock"               "Total Closing Stock"
//
// G is goods out less goods in of the period (amounts) plus the closing less
// the opening value; the item total is what the D side shows (sale, closing
// value, the consumption when shown, the loss when shown). The opening stock
// is valued on the day before From by the opening method, the closing stock
// on To by the closing method, each item by its number; method 9 asks once
// per item for each. So "Total Opening Stock" is the other statements'
// opening stock, and both "Total" quantities of a block agree. No items: no
// rows at all.
#include "platform/currency.h"
#include "reports/statements/statementprints.h"
#include "reports/statements/statementtables.h"
#include "reports/statements/stockvaluation.h"

#include <QDate>
#include <QString>

namespace korvana {

enum class TradingMode { ByGroups, ByItem };

// What a build left. A failed build leaves the work table empty, the figures
// 0 and its cause in `error`.
struct TradingAccount {
    bool ok = true;
    QString error;
    TradingMode mode = TradingMode::ByGroups;
    QDate from, to;
    WorkTableBuild rows; // the stamp of its rows
    Currency openingStock, closingStock; // O and C; by item: the totals of rows 8
    Currency purchases, sales;           // P and S (by groups only)
    Currency result;                     // R by groups, the grand result by item; a loss negative
    StatementSideTotals totals;          // the sums of DGAmount and CGAmount (0 by item)
};

// The account's builds; both need valid dates, From not after To (a failure
// says so otherwise).
TradingAccount ComputeTradingAccount(const QDate& from, const QDate& to);
TradingAccount ComputeItemTradingAccount(const QDate& from, const QDate& to);
inline TradingAccount ComputeTrading(TradingMode mode, const QDate& from, const QDate& to)
{
    return mode == TradingMode::ByGroups ? ComputeTradingAccount(from, to) : ComputeItemTradingAccount(from, to);
}

// The print of a build under its own dates with the tax numbers chosen now.
BuiltStatement TradingAccountPrint(const TradingAccount& t, TaxNumberChoice taxNumbers);
// The print before any build: no rows, headed with the given dates.
BuiltStatement EmptyTradingAccountPrint(const QDate& from, const QDate& to, TaxNumberChoice taxNumbers);

} // namespace korvana
