#pragma once
// The stock movement queries every stock report reads: stock in hand is never
// stored, it is derived when a report runs from the stock lines, Production
// (goods in) and Consumption (goods out), by their PQuantity (the item's
// primary unit, free goods included) on their transaction's date. Every line
// counts whatever its document: the item opening stock of 1 January 1901 is
// goods in, a saved quotation goods out. A line of a transaction without a
// date counts on no date.
//
// Four named commands of the data environment, each with its record set:
//
//   command           parameters, in order                   rows
//   GetNetStock       item no, date, item no, date           Total (in less out up to the
//                     (goods in; goods out)                  date), Unit; none without a line
//   rptItemDaily      item name, item name, first, last      per date with a line of the item:
//                     (goods out; goods in; both)            Date1, Name, Sale (out), Purchase
//                                                            (in), USALE, UPURCHASE ("12.5 Kg")
//   StockSummary      date, date (out; in)                   per item up to the date (statements)
//   StockSummaryDate  first, last (out), first, last (in)    per item within the range: Name,
//                                                            Unit, Qin, Qout, Quantity, Amount
//                                                            (value in less value out), Item_No,
//                                                            GroupName
//
// Stock up to a date (GetNetStock, StockSummary), per day (rptItemDaily) and
// over a range with its value (StockSummaryDate) come from the item totals
// the company file keeps by day and month, never from every stock line.
// Items whose group row is missing are left out of both
// summaries (never of the other two). The summaries list their rows by item
// name. Every function throws DbError when the books cannot be read.
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

class Connection;
class DataEnvironment;
class Recordset;

// Adds the commands to the data environment (with the statements' own,
// which hold StockSummary); idempotent.
void RegisterStockCommands();
// The data environment with the stock commands registered.
DataEnvironment& StockData();

// ---------------------------------------------------------------- texts

// The plain text of a quantity: rounded to nine decimals (what adding
// fractions in binary leaves behind goes: 0.1 + 0.2 - 0.3 is "0"), then up to
// 15 significant digits without trailing zeros: "10", "12.5", "-3", never "-0".
QString QuantityText(double quantity);
// The same text made in SQL from the expression `expr`.
QString SqlQuantityText(const QString& expr);
// The plain text of an amount: every decimal it holds, "0", "1250.5", "-0.25".
QString AmountText(const Currency& amount);
// The same text in SQL of a stored amount (ten-thousandths).
QString SqlAmountText(const QString& expr);
// The quantity rounded as QuantityText rounds it, in SQL: what the stock
// reports compare with 0 and with a maximum.
QString SqlKeptQuantity(const QString& expr);
// Installs on the connection the SQL functions the texts above use.
void EnsureStockTextFunctions(Connection& c);

// ---------------------------------------------------------------- GetNetStock

struct NetStock {
    double total = 0; // goods in less goods out
    QString unit;     // the item's unit
};
// An item's net stock up to and including `date`, from the kept totals;
// nothing when the item has no stock line up to the date.
std::optional<NetStock> GetNetStock(std::int32_t itemNo, const QDate& date);
// Runs the command GetNetStock into rsGetNetStock (closed first).
Recordset& RunNetStock(std::int32_t itemNo, const QDate& date);

// ---------------------------------------------------------------- rptItemDaily

// Runs rptItemDaily into rsrptItemDaily (closed first): the days from..to of
// the item named exactly `itemName`, in date order.
Recordset& RunItemDaily(const QString& itemName, const QDate& from, const QDate& to);

// ---------------------------------------------------------------- summaries

// The SQL of StockSummaryDate (four parameters, above).
QString StockSummaryDateSql();
// Runs StockSummaryDate into rsStockSummaryDate (closed first).
Recordset& RunStockSummaryDate(const QDate& from, const QDate& to);

} // namespace korvana
