/*
 * Checks and stores a new batch, and describes the query behind the batch list. SaveBatch tests
 * the form before it touches the batch table, then looks for a duplicate, picks the ID and inserts
 * under one guard. Each refusal names the box to correct.
 */
#include "batches.h"

#include "inventorycommands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/inventory.h"

namespace korvana {

QDate DefaultBatchExpiry() { return QDate(2007, 3, 17); }

QStringList BatchItemNames() { return SortedNames("Item"); }

BatchSaveResult SaveBatch(const BatchForm& form)
{
    using Field = BatchSaveResult::Field;
    if (form.itemName.isEmpty())
        return {false, QStringLiteral("Select Item from List"), Field::Item};
    // Trimming is for this test only: a number typed with blanks around it is compared and stored
    // with them.
    if (form.batchNo.trimmed().isEmpty())
        return {false, QStringLiteral("Batch No can't be Null"), Field::BatchNo};
    const std::int32_t itemNo = modInventory::GetItemNo(form.itemName);
    if (itemNo < 0)
        return {false, QStringLiteral("Select Item from List"), Field::Item};
    try {
        Connection& c = InventoryDb();
        SaveGuard g(c);
        // Bills find a batch by its number within its item, so an item's
        // numbers must differ.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM Batch WHERE ItemId = ? AND Name = ? COLLATE NOCASE LIMIT 1"),
                      {itemNo, form.batchNo})
                 .isNull())
            return {false, kBatchRefusedMessage, Field::BatchNo};
        // An empty table gives 0 + 1 = 1; a largest ID of 41 gives 42.
        const std::int32_t id = std::int32_t(c.scalar(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM Batch")).toLongLong());
        c.execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name, Expiry) VALUES (?, ?, ?, ?)"),
                  {id, itemNo, form.batchNo, form.expiry});
        g.commit();
        return {true, kBatchAddedMessage, Field::None, id};
    } catch (const std::exception&) {
        // A database failure gets the same answer as a duplicate number.
        return {false, kBatchRefusedMessage, Field::BatchNo};
    }
}

PagedQuerySpec BatchListQuery()
{
    PagedQuerySpec s;
    s.sql = InventoryData().command(QStringLiteral("DispBatch")).source;
    s.order = {{QStringLiteral("id"), true}};
    s.unique = {QStringLiteral("id")};
    s.hidden = {QStringLiteral("id")};
    return s;
}

} // namespace korvana
