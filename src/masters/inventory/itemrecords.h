#pragma once
// The items of the open company as records for document forms (modItem):
// one item by number or name, or every item. Nothing in the program writes
// an item through these records; the item form writes through the posting
// engine.
#include "platform/currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// One item row. Every column the item form fills has its member (GP apart);
// OpeningStock is never filled: the stored opening stock is Quantity.
struct CItem {
    std::int16_t ItemID = 0;
    QString ItemName;
    QString Desc;
    std::int32_t GroupID = 0;
    Currency Price;
    double Quantity = 0;
    double OpeningStock = 0;
    QString Unit;
    QString AltUnit1;
    double UnitConv1 = 0;
    QString AltUnit2;
    double UnitConv2 = 0;
    QString AltUnit3;
    double UnitConv3 = 0;
    std::int32_t ItemType = 0;
    std::int32_t TaxID = 0;
    Currency OpenStockPrice;
    Currency ClosStockPrice;
    std::int16_t Locked = 0;
    QString DescLabel;
    QString Packing;
    Currency MRP;
    // Per-item charge figures carried along for older files.
    double Bonus = 0, Unloading = 0, Sorting = 0, Dammi = 0, Tulai = 0, Stitching = 0, VAT = 0, Market = 0, RDF = 0,
           PIDF = 0, VM = 0;
    std::int32_t VMMode = 0;
    double GS = 0;
    std::int32_t GSMode = 0;
    double Labour = 0;
};

namespace modItem {

// Key kinds of LoadItem.
enum : std::int16_t { ByNumber = 0, ByName = 1 };

// The text of LoadItem's last failure; nothing clears it.
QString& ErrorText();

// The item whose number (kind 0) or name (kind 1, letter case ignored, any
// characters) is `key`; nothing when no item has it. Nothing with the
// failure's text in ErrorText for another kind, a number key that is not a
// number, or a failing read. Values come as stored: a missing column value
// (items made before Packing and MRP existed) reads as empty or 0.
std::optional<CItem> LoadItem(const QVariant& key, std::int16_t kind);
// Every item, by number. A failing read throws DbError.
std::vector<CItem> LoadAllItems();

} // namespace modItem
} // namespace korvana
