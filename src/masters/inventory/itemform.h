#pragma once
// The keeping of items from the item form (frmItem) and the item list
// (frmListItem) apart from them: what the form shows of a stored item, the
// one check-and-write of a new or changed item with its opening stock, the
// opening-stock arithmetic of the form, the rows of the item list and the
// delete of an item.
#include "itemattributes.h" // NamedId
#include "platform/db/pagedmodel.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The item form's boxes as texts, as the form shows and hands them over.
struct ItemForm {
    std::optional<std::int32_t> itemNo; // the item being changed; none: a new one
    QString name;          // "Name"
    QString brand;         // "Brand" (the Description column)
    std::int32_t groupId = -1; // the chosen group's ID; -1 for none
    QString openStock;     // "Opn Stock"
    QString unit;          // the primary unit
    QString rate;          // "Rate": the item's price
    QString totalPrice;    // never stored
    QString gp;
    std::int32_t itemType = 0; // 0 "Tax Free", 1 "Exempted", 2 "Taxable"
    std::int32_t tax = -1;     // the chosen tax type's id; -1 for none
    QString openStockRate;
    QString closStockRate;
    bool locked = false;
    QString descLabel;
    QString packing;
    QString mrp;
    std::array<QString, 3> altUnit;    // "Alt Unit1" to "Alt Unit3"
    std::array<QString, 3> convFactor; // their "Conv Fact" boxes
};

// A stored item as the form shows it for a change.
struct ItemShown {
    ItemForm form;
    // Rows of the Units tab whose alternative unit is named: the unit and
    // its factor cannot be changed any more (nor can the primary unit).
    std::array<bool, 3> altLocked{};
};

// The item `itemNo` as the form shows it; nothing when there is no such
// item. A failing read throws DbError.
std::optional<ItemShown> LoadItemForm(std::int32_t itemNo);

struct ItemSaveResult {
    enum class Field { None, Name, Unit };
    bool saved = false;
    QString message;           // "Item Created", "Item Modified", or why nothing was saved
    Field field = Field::None; // the box the focus goes to
    std::int32_t itemNo = -1;  // the item stored
};

inline const QString kItemCreatedMessage = QStringLiteral("Item Created");
inline const QString kItemModifiedMessage = QStringLiteral("Item Modified");

// Checks the form in order - a name ("Please Enter The Name"), a unit
// ("Please Enter The Unit"), a numeric GP ("GP is Not Numeric"), the factor
// of every named alternative unit (numeric, above zero) - then adds the item
// with its opening stock, or changes both, in one transaction. Numbers that
// are not numbers count as 0; amounts too large for money are refused. A
// change keeps the stored primary unit and every named alternative unit with
// its stored factor (the form shows factors to two decimals only), and a
// name another item has is refused ("Duplicate Name"). A refusal by the
// posting engine comes back with its text ("No Such Group", ...).
ItemSaveResult SaveItem(const ItemForm& form);

// The form's "Total Price" after leaving Opn Stock or Rate: Rate x Opn
// Stock as a plain number, or nothing when either is not a number.
std::optional<QString> TotalPriceOf(const QString& rate, const QString& openStock);
// The form's "Rate" after leaving Total Price: Total Price / Opn Stock to two
// decimals ("" for 0), or nothing when Rate is empty or Opn Stock is not a
// number above 0.
std::optional<QString> RateFromTotal(const QString& totalPrice, const QString& rate, const QString& openStock);
// Whether a box's text reads as a number (thousands separators allowed).
bool IsNumberText(const QString& text);

// Every item group for the group box: its name and ID (two groups may share
// a name), sorted by name (letter case ignored, then by ID). A failing read
// throws DbError.
std::vector<NamedId> ItemGroupChoices();
// The tax types usable on item lines, by id; a failing read throws DbError.
struct TaxChoice {
    QString name;
    std::int32_t id = -1;
};
std::vector<TaxChoice> ItemTaxChoices();

// Every item for the item list, read a page at a time: Item_No, Name,
// Description, Unit, Price, OpeningStock, OpenStockPrice and ClosStockPrice,
// by number; sorting by Name ignores letter case (then by number).
PagedQuerySpec ItemListQuery();

inline const QString kCannotDeleteItemMessage = QStringLiteral("Sorry Can't delete!");
// Deletes an item together with its opening stock, its attribute
// configuration and its batches, all or nothing. Refused with "Sorry Can't
// delete!" and the reason when any document other than its opening stock
// has a stock line of it, or when the item is not there; the reason of a
// failed write otherwise. Nothing when it was deleted.
std::optional<QString> DeleteItem(std::int32_t itemNo);

} // namespace korvana
