#pragma once
// The keeping of batches from their windows (frm_NewBatch, frm_ListBatch)
// apart from them: the item names offered, the one check-and-write of a new
// batch and the listed batches.
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace korvana {

// One batch of an item.
struct CItemBatch {
    std::int32_t ID = 0;
    QString Name;
    QDate ExpiryDate;
};

// What the new-batch window hands over when the user saves.
struct BatchForm {
    QString itemName; // the chosen item; "" when none is chosen
    QString batchNo;  // as typed, blanks kept
    QDate expiry;
};

struct BatchSaveResult {
    enum class Field { None, Item, BatchNo };
    bool saved = false;
    QString message;           // "Batch No Added", or why nothing was saved
    Field field = Field::None; // the box the focus goes to
    std::int32_t id = -1;      // the batch added
};

inline const QString kBatchAddedMessage = QStringLiteral("Batch No Added");
inline const QString kBatchRefusedMessage = QStringLiteral("Can't add batch. Batch with same no may be present");

// The date the expiry picker starts at each time the window opens.
QDate DefaultBatchExpiry();
// Every item's name, sorted. A failing read throws DbError.
QStringList BatchItemNames();

// No item chosen: "Select Item from List"; a number blank after trimming:
// "Batch No can't be Null"; a number the item already has (letter case
// ignored) or a failed write: "Can't add batch. Batch with same no may be
// present", nothing stored. Otherwise the batch (ID = largest + 1) is added.
BatchSaveResult SaveBatch(const BatchForm& form);

// Every batch with its item's name for the batch list, read a page at a
// time, by id: name (the item's), id (not listed), BatchName, Expiry. A
// batch whose item is gone is not listed.
PagedQuerySpec BatchListQuery();

} // namespace korvana
