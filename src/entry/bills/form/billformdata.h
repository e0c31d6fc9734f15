#pragma once
// What the bill form reads from the open company, apart from the form: the
// entries of its lists, an item's units, a batch's expiry, the party
// information shown when the party box is left, and the number proposed for
// a new bill. Every read binds its values, so names with apostrophes are
// found like any other. A failing read throws DbError.
#include "entry/bills/billkind.h"
#include "platform/currency.h"
#include "posting/account.h" // PartyInfo

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The end marker of the three pick lists: picking it ends that kind of line.
inline const QString kEndMarker = QStringLiteral("<EOF>");

// The item list: the end marker and every item's name, in list-box order.
QStringList ItemListEntries();

// The two tax lists: the names of the tax types offered on item lines (OnItem
// true) and on the whole bill (any other), in list-box order, then the end
// marker after the last of them.
struct TaxListEntries {
    QStringList itemTaxes;
    QStringList billTaxes;
};
TaxListEntries ReadTaxListEntries();

// Every narration's name, in table order (the narration and the transport
// description offer the same names).
QStringList NarrationNames();
// The type box: an empty entry, then every sale type's (or purchase type's)
// name in table order.
QStringList TypeBoxEntries(bool saleSide);
// Every vehicle's name, in table order.
QStringList VehicleNames();

// One entry of a ledger box: the ledger's look-up name and its id.
struct LedgerEntry {
    QString name1;
    std::int32_t ledgerId = 0;
};
// The party box (an empty entry with id 0, then every ledger) and the
// account box (the ledgers of the kind's account group, after an empty
// entry where the kind has one), each in list-box order.
struct LedgerBoxes {
    std::vector<LedgerEntry> parties;
    QStringList accounts;
};
LedgerBoxes ReadLedgerBoxes(BillKind kind);

// The units an item can be entered in: its Unit and each alternative unit
// that is neither empty nor Null, as stored. Nothing when no item has the
// number.
std::optional<QStringList> ItemUnits(std::int32_t itemNo);

// What an item line shows of its item when the item is picked or typed.
struct ItemInfo {
    std::int32_t itemNo = 0;
    QString name;
    QString unit;       // the primary unit, in which stock is kept
    QStringList units;  // as ItemUnits gives them
    QString price;      // Price as plain text (12.5, 100)
};
std::optional<ItemInfo> ReadItemInfo(std::int32_t itemNo);
// The first item (in table order) whose name equals `name` exactly; nothing
// when none has it.
std::optional<std::int32_t> ItemNumberByName(const QString& name);
// True when the item table holds no row.
bool NoItems();

// Every batch name of the item, in table order.
QStringList BatchNames(std::int32_t itemNo);

// The item's stock in its primary unit on `date` (goods in less goods out up
// to and including that day: opening stock, purchases, sales, both returns,
// production and consumption), leaving out the lines of transaction
// `exceptTid` (the stored bill being changed; 0 for none).
double NetStockOn(std::int32_t itemNo, const QDate& date, std::int32_t exceptTid = 0);
// How many of the item's primary unit one `unit` holds: 1 for the primary
// unit, the factor of an alternative unit; 1 for a unit that is neither, or
// whose factor is missing.
double UnitFactor(std::int32_t itemNo, const QString& unit);
// The stock hint of a line's item: "Today <name> Stock ->><stock> <unit>",
// the stock on `date` (NetStockOn, without transaction `exceptTid`) in the
// line's `unit`; in the primary unit when `unit` is none of the item's units.
QString StockHint(const ItemInfo& item, const QString& unit, const QDate& date, std::int32_t exceptTid = 0);

// Whether a goods-in (Production) or goods-out (Consumption) line of the item
// carries `description` exactly.
bool StockInHasDescription(std::int32_t itemNo, const QString& description);
bool StockOutHasDescription(std::int32_t itemNo, const QString& description);

// The item on the party's latest bill that holds it (the highest transaction
// with a sale detail row of the party and a goods-out line of the item),
// when that bill is a sale: the first such line's rate in the primary unit
// and its quantity, and the first tax of that line as stored.
struct LastSale {
    Currency pRate;
    double pQuantity = 0;
    struct Tax {
        Currency amount;
        bool add = true;   // Mode true or empty
        bool fixed = false;
    };
    std::optional<Tax> firstTax;
};
std::optional<LastSale> ReadLastSale(std::int32_t partyLedgerId, std::int32_t itemNo);

// The item number a grid cell names: a number written with optional blanks
// and sign ("007", " 12 ", "12.0"), rounded halves to even as the save reads
// it (7.5 is item 8), from 1 to 32767; nothing for any other text (empty,
// words, out of range).
std::optional<std::int32_t> ItemNumberOfCell(const QString& text);

// The expiry of the item's batch of that name (letter case ignored); nothing
// when there is no such batch or it has no expiry.
std::optional<QDate> BatchExpiry(std::int32_t itemNo, const QString& batchName);

// What the form shows about a party when the party box is left: its
// balance on the bill date.
PartyInfo ReadPartyInfo(const QString& party, const QDate& billDate);

} // namespace korvana
