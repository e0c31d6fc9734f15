#pragma once
// The inventory module of the posting engine: item and item-group records,
// the stock lines of documents (goods in: Production, goods out: Consumption)
// kept in the item's primary unit, and the look-ups of items, item groups and
// batches.
//
// Look-ups search the shared record set of their table command (opened when
// closed) from its first row, comparing a name as a whole text without
// regard to letter case (apostrophes included), and leave it on the row found
// (rstblItem: a caller may read Description, Packing, MRP of the item found).
#include "platform/currency.h"
#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvana {

// The columns of an item row that the item writers store (Item_No and
// GroupID are set apart).
struct ItemFields {
    QString name;
    QString unit;          // the primary unit
    QString description;   // "Brand"; also the opening-stock line's description
    Currency price;        // also the opening-stock line's rate
    double openingStock = 0;
    QString altUnit1;      // one altUnitN = convUnitN primary units; "" and 0 when not used
    double convUnit1 = 0;
    QString altUnit2;
    double convUnit2 = 0;
    QString altUnit3;
    double convUnit3 = 0;
    double gp = 0;
    std::int32_t itemType = 0; // 0 tax free, 1 exempted, 2 taxable
    std::int32_t tax = -1;     // TAXTYPE.ID of the item's own tax, -1 for none
    Currency openStockPrice;
    Currency closStockPrice;
    std::int16_t locked = 0;
    QString descLabel;
    QString packing;
    Currency mrp;
};

// One item attribute of a bill line, as its stock line stores it: the value
// goes into the stock-line column the item's configuration names.
struct LineAttribute {
    QString name;           // the attribute's name
    QString lovRequired;    // its LOVRequired value as text: "0" typed freely, else from a list of values
    QString value;          // the value given on this line
    QString column;         // the stock-line column that keeps it: Field1..Field30
    std::int32_t lovId = 0; // the list of values configured for the attribute
    bool fromList() const { return lovRequired != u"0"; }
};
using LineAttributeList = std::vector<LineAttribute>;

// The most attributes one stock line keeps: its columns Field1..Field30.
inline constexpr int kMaxLineAttributes = 30;

namespace modInventory {

// The module's error text; nothing clears it.
QString& ErrorText();

// ---------------------------------------------------------------- item records

// A new item (Item_No = largest + 1, at most 32767). -1 with "Duplicate Name"
// when an item has the name (letter case ignored), else the failure's
// description (a blank or all-space name is refused).
std::int32_t AddItemRecord(const ItemFields& f, std::int32_t groupId);
// Rewrites an item (no test of the name); false with the failure's description
// (also for an unknown number).
bool UpdateItemRecord(std::int32_t itemNo, std::int32_t groupId, const ItemFields& f);

// ----------------------------------------------------------------- item groups

// A new item group (ID = largest + 1, at most 32767; names may repeat, a
// blank or all-space name is refused); -1 with the failure's description.
std::int32_t AddItemGroup(const QString& name);
// -1 with "No Group" (no group at all), "No Such Group" or the description.
std::int32_t GetItemGroupId(const QString& name);
// "-1" with "No Such ID" or the description.
QString GetItemGroupName(std::int32_t groupId);

// ------------------------------------------------------------------- look-ups

// -1 when no item has the name or anything fails; ErrorText untouched.
std::int32_t GetItemNo(const QString& name);
// "-1" with "No Such ID" (missing) or the description.
QString GetItemName(std::int32_t itemNo);
// The item's Tax (Null gives 0); -1 with "No Such ID" or the description.
std::int32_t GetItemTaxId(std::int32_t itemNo);
// The item's DescLabel (Null gives ""); "" with "No Such ID" or the description.
QString GetItemDescLabel(std::int32_t itemNo);
// True when the item's Locked is 1; false for 0, Null or a missing item. A
// test whose query fails counts as locked, with the description in ErrorText.
bool IsItemLocked(std::int32_t itemNo);
// The item's stock valuation rates by name (Null gives 0); -1 when no item
// has the name or anything fails.
Currency GetItemOpeningStockPrice(const QString& name);
Currency GetItemClosingStockPrice(const QString& name);

// A batch of the line's item by its name: the batch's ID; 0 when the name is
// blank, when the item has no batch of that name, or when there is no batch
// at all. A failing read throws DbError.
std::int32_t GetBatchId(std::int32_t itemNo, const QString& name);
// The batch's Name; "" when no batch has the id. A failing read throws DbError.
QString GetBatchName(std::int32_t batchId);

// The attributes configured for an item: one row per ItemConfig row of the
// item whose attribute exists, with the attribute's Name and every ItemConfig
// column (ColumnName names the stock-line column of its value). The caller
// owns the record set. A failing query throws DbError.
std::unique_ptr<Recordset> OpenItemAttributeConfig(std::int32_t itemNo);

// ---------------------------------------------------------------- stock lines

// The stock-line column an attribute's configuration names ("field3",
// " Field3 "), as "Field3"; nothing for a name other than Field1..Field30.
std::optional<QString> AttributeColumn(const QString& name);

// Quantity + free and the rate in the item's primary unit. An empty unit and
// the item's Unit mean the primary unit; an alternative unit matches only when
// its name is not empty (names compare exactly, letter case included); a unit
// that matches none is taken as primary. pRate = rate x quantity / pQuantity,
// rounded half to even at four decimals; 0 when pQuantity is 0. Throws
// DbError when the item is missing or the matching unit's factor is Null.
void ConvertToPrimaryUnit(std::int32_t itemNo, const QString& unit, double free, Currency rate, double quantity,
                          Currency& pRate, double& pQuantity);

// One stock line, goods in (Production) or goods out (Consumption), with
// PQuantity and PRate in the primary unit, and the line's attribute values in
// the columns they name (Field1..Field30). False with no row stored and the
// failure's description in ErrorText (a missing item, a Null factor, a
// quantity, free quantity or primary-unit quantity outside the quantity
// limit (IsQuantityInRange), more than 30 attributes, a column that is not
// Field1..Field30, a refused row).
// Goods-out descriptions are cut to 250 characters.
bool AddProductionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                       Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                       std::int32_t sn, const LineAttributeList& attributes = {});
bool AddConsumptionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                        Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                        std::int32_t sn, const LineAttributeList& attributes = {});
// Rewrites the first goods-in line of a transaction (an item's opening-stock
// line), all but its T_ID and attribute values; false with the failure's
// description in ErrorText when there is no such line, a quantity is outside
// the quantity limit or a write fails.
bool UpdateProductionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                          Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                          std::int32_t sn);

} // namespace modInventory
} // namespace korvana
