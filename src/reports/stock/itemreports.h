#pragma once
// One item's movements over a period, as the item detail, the item daily
// summary and the account books' item pages read and print them. The item is
// always named by its number (Item_No), never looked up by its name, so two
// items of one name or a name with an apostrophe are told apart.
//
//   rptItemDetail   the item's sales, purchases, both returns, production and
//                   consumption lines of a period, one row per stock line:
//                   Date1, Name (the party; " " for production and
//                   consumption), Value (the kind of document, or the trading
//                   account's production / consumption label), Cons (out),
//                   Purc (in), OutWard / Inward ("12.5 Kg"; " " on the other
//                   side), Amount (negated on purchases and sale returns),
//                   Description, T_ID; rows of a date in transaction and line
//                   order. Opening stock and quotations are never listed.
//   rptItemDaily    per date with a line of the item (stockqueries.h); here
//                   run by the item's number (command rptItemDailyNo).
//
// The stock texts: "<qty> <unit>" by the plain-number formatter (QuantityText:
// no trailing zeros), "0 <unit>" when the item has no stock line up to the
// date. Every function throws DbError when the books cannot be read.
#include "platform/db/pagedmodel.h"
#include "printing/datareport.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

namespace korvana {

class Recordset;
class Report;

// The side of the party documents listed; production and consumption are
// listed whatever the side. The value is the query's side code.
enum class ItemDetailSide : std::int32_t {
    Sale = 1,     // sales and sale returns
    Both = 2,     // all four kinds
    Purchase = 3, // purchases and purchase returns
};

// Adds rptItemDetail and rptItemDaily by number to the data environment
// (with the stock commands); idempotent.
void RegisterItemReportCommands();

// ---------------------------------------------------------------- stock texts

struct ItemStock {
    double total = 0;  // goods in less goods out up to the date; 0 without a line
    QString unit;      // the item's unit
    QString text;      // "<qty> <unit>"
};
// The item's stock up to and including `date` (GetNetStock), with its unit
// even when it has no line up to the date.
ItemStock ItemStockOn(std::int32_t itemNo, const QDate& date);
// "Opening Stock 40 Kg": the stock up to the day before `from`.
QString OpeningStockText(std::int32_t itemNo, const QDate& from);
// "Closing Stock 40 Kg": the stock up to and including `to`.
QString ClosingStockText(std::int32_t itemNo, const QDate& to);
// "01-Apr-2026 To 30-Apr-2026", the reports' period text.
QString ItemPeriodText(const QDate& from, const QDate& to);

// ---------------------------------------------------------------- rptItemDetail

// The SQL of rptItemDetail: fourteen parameters, in order: item, side code,
// item, side code, the consumption label, item, the production label, item,
// item, side code, item, side code, first date, last date.
QString ItemDetailSql();
// Those parameters for one item (the labels the trading account's settings).
QVariantList ItemDetailParams(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to);
// Runs rptItemDetail into rsrptItemDetail (closed first), in the listed order.
Recordset& RunItemDetail(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to);
// The same rows for a paged list, in the listed order, the running "Net"
// (`opening` plus Purc less Cons over the row and every row before it) last;
// the stock line's table and row (Side, LineRow) are read, not listed.
PagedQuerySpec ItemDetailRows(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to,
                              double opening);

// The same as the item detail window lists them: TID, Date1, Name, Value,
// OutWard, Inward, Amount, Description, then the running Net; Cons, Purc
// and the keys read, not listed.
PagedQuerySpec ItemDetailListRows(std::int32_t itemNo, ItemDetailSide side, const QDate& from, const QDate& to,
                                  double opening);

// ---------------------------------------------------------------- rptItemDaily

// Runs rptItemDaily for the item of the number into rsrptItemDailyNo (closed
// first): Date1, Name, Sale, Purchase, USALE, UPURCHASE per date, in order.
Recordset& RunItemDaily(std::int32_t itemNo, const QDate& from, const QDate& to);
// The same rows for a paged list or a print, in date order.
PagedQuerySpec ItemDailyRows(std::int32_t itemNo, const QDate& from, const QDate& to);

// ---------------------------------------------------------------- data reports

// What the item reports print above and below their rows.
struct ItemReportHeading {
    QString itemName;
    QDate from, to;
    QString openingText; // rpt_ItemDetail: "Opening Stock 40 Kg"
    QString closingText; // rpt_ItemDetail: "Closing Stock 40 Kg"
};

// rpt_ItemDetail, captioned "Item Detail": the company's name, the item, the
// period and the opening-stock text above; Date, Name, Type, Desc, Inward,
// Outward, Amount per row; "Total" with the sums of Purc, Cons and Amount and
// the closing-stock text (label lblClosingStock) at the end.
DataReportDef ItemDetailReportDef(const ItemReportHeading& heading);
// rptItemDetailDaily, captioned "ItemDetailDaily": the company's name, the
// item and the period above; Date, Inward (UPURCHASE), Outward (USALE) per
// row; "TOTAL" with the sums of Purchase and Sale.
DataReportDef ItemDetailDailyReportDef(const ItemReportHeading& heading);

// The two reports bound to the item's rows (read at each layout, a page at a
// time), the heading set: ready to preview, print or export.
std::unique_ptr<Report> OpenItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading);
std::unique_ptr<Report> OpenItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading);

// Shown in the report viewer (`preview`) or printed after the printer dialog;
// failures are shown and come back as in printframe.h.
PrintResult ShowItemDetailReport(std::int32_t itemNo, ItemDetailSide side, const ItemReportHeading& heading,
                                 bool preview, QWidget* parent = nullptr);
PrintResult ShowItemDetailDailyReport(std::int32_t itemNo, const ItemReportHeading& heading, bool preview,
                                      QWidget* parent = nullptr);

} // namespace korvana
