#pragma once
// Production (goods in) and consumption (goods out) of one item line without
// their windows: the items and their units and batches, the stored entry
// loaded for change, the amount shown, and the checked save of a new entry or
// of the replacement of a stored one in one transaction.
#include "posting/saveoutcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace korvana {

enum class StockEntryKind { Production, Consumption };

// "Production" or "Consumption": the title and the start of every message.
QString StockEntryTitle(StockEntryKind kind);
// Trans_Type 6 or 7.
std::int32_t StockEntryTransType(StockEntryKind kind);

// ------------------------------------------------------------ the item lists

// Every item's name, in name order (letter case ignored). A failing read throws DbError.
QStringList ItemNames();

// The chosen item's number, its units (the primary unit, then each alternate
// unit that has a name) and its batches' names in name order.
struct ItemChoice {
    std::int32_t itemNo = 0;
    QStringList units;
    QStringList batches;
};
// Nothing when no item has the name (letter case ignored). A failing read throws DbError.
std::optional<ItemChoice> LoadItemChoice(const QString& itemName);

// The amount shown for the typed quantity and rate: both taken as amounts
// (four decimals, halves to even) and multiplied exactly, rounded half to
// even to four decimals, as plain text ("12.5"); nothing when either is not a
// number or the product is beyond what an amount holds.
std::optional<QString> StockEntryAmountText(const QString& quantity, const QString& rate);

// ------------------------------------------------------------------ loading

// A stored entry as the form shows it: texts in their plain form, the batch's
// name ("" for none) and the entry's own date.
struct StoredStockEntry {
    QString itemName, quantity, rate, amount, unit, batch;
    QDate date;
};
// Nothing when the transaction has no stock line of the kind whose item
// exists. A failing read throws DbError.
std::optional<StoredStockEntry> LoadStockEntryForModify(StockEntryKind kind, std::int32_t tId);

// ------------------------------------------------------------------- saving

struct StockEntryForm {
    StockEntryKind kind = StockEntryKind::Production;
    bool modify = false;         // FlagModify: replace the stored entry oldTid
    std::int32_t oldTid = 0;
    QDate date;
    QString itemName;            // "" for the blank entry
    QString unit;
    QString batch;               // "" for no batch
    QString rate;                // as typed; a blank rate becomes "0" here
    QString quantity;            // as typed
};

enum class StockEntryField { None, Item, Batch, Quantity, Rate };

// Saved: the message line's text ("Production Done"); refused: the refusal;
// failed: "Production Not Saved" and the cause. A stock entry offers no print.
using StockEntrySaveResult = DocumentSaveResult<StockEntryField>;

inline const QString kSelectNameFromListMessage = QStringLiteral("Select Name from List");
inline const QString kInvalidBatchMessage = QStringLiteral("Invalid Batch");
inline const QString kRateNotNumericMessage = QStringLiteral("Rate is not Numeric");
inline const QString kEnterQuantityMessage = QStringLiteral("Enter Quantity");
inline const QString kQuantityNotNumericMessage = QStringLiteral("Quantity is not Numeric");
inline const QString kItemNameNotValidMessage = QStringLiteral("Item Name Not Valid");
inline const QString kNoUnitAttachedMessage = QStringLiteral("No Unit Attatched.");

// Refused, with nothing written, in this order: no item ("Select Name from
// List"), a batch the item does not have ("Invalid Batch"), a rate that is
// not a number ("Rate is not Numeric"; a blank rate is set to "0" in `form`
// and the checks go on), a blank quantity ("Enter Quantity"), a quantity that
// is not a number ("Quantity is not Numeric"), an amount (quantity x rate,
// halves to even at four decimals) beyond what an amount holds. Then the
// entry is stored through the posting engine with its stock line in the
// item's primary unit; a modification deletes the stored entry in the same
// transaction. A failure stores nothing and keeps the stored entry.
StockEntrySaveResult SaveStockEntry(StockEntryForm& form);

// The message line after a save: "Production Done", "Consumption Modified".
QString StockEntryDoneMessage(StockEntryKind kind, bool modified);

} // namespace korvana
