// The master wrappers with their opening entries, and the single-item stock
// entries. Each runs all its steps in one save guard: a step that fails rolls
// back everything before it.
#include "internal.h"
#include "transaction.h"

namespace korvana::modTransaction {

using namespace posting_detail;

namespace {
// The value of an item's opening stock, as its opening-stock line stores it.
Currency openingStockValue(const ItemFields& f) { return f.price.times(f.openingStock, Rounding::HalfEven); }

// An area id as a ledger stores it: -1 for one that no area has.
std::int32_t knownArea(std::int32_t areaId)
{
    // -1 already means no area, so it needs no query.
    if (areaId == -1)
        return -1;
    // An id without an Area row is turned into -1 instead of failing the save, so the ledger
    // doesn't point at an area that isn't there.
    return db().scalar(QStringLiteral("SELECT 1 FROM Area WHERE ID = ?"), {areaId}).isNull() ? -1 : areaId;
}

// Whether an item group has the id; "No Group" when there is none at all,
// else "No Such Group", as the look-up by name says it.
bool knownItemGroup(std::int32_t groupId)
{
    Connection& c = db();
    if (!c.scalar(QStringLiteral("SELECT 1 FROM ItemGroup WHERE ID = ?"), {groupId}).isNull())
        return true;
    // This second query just picks the message: any row at all in ItemGroup means that the id is
    // wrong, not that groups are still to be set up.
    ErrorText() = c.scalar(QStringLiteral("SELECT 1 FROM ItemGroup LIMIT 1")).isNull() ? QStringLiteral("No Group")
                                                                                          : QStringLiteral("No Such Group");
    return false;
}
} // namespace

std::int32_t AddLedgerWithOpening(const LedgerFields& f, const QString& groupName, const QString& areaName)
{
    return reporting(ErrorText(), -1, [&] {
        // The area is looked up inside the reporting call, so a failure there is reported like one
        // of the save itself. An unknown name arrives as -1 and passes through knownArea
        // unchanged.
        return AddLedgerWithOpeningInArea(f, groupName, modAccount::GetAreaId(areaName));
    });
}

std::int32_t AddLedgerWithOpeningInArea(const LedgerFields& f, const QString& groupName, std::int32_t areaId)
{
    return reporting(ErrorText(), -1, [&] {
        SaveGuard g(db());
        // The opening line needs both a T_ID and a Ledger_ID, so the transaction and the ledger
        // are created before it. Each early return below skips the commit, which takes this
        // transaction row away again.
        const std::int32_t tId = CreateTransaction(OpeningDate(), OpeningDate(), TransTypeCode::NewLedger);
        if (tId == -1)
            return -1;
        const std::int32_t groupId = modAccount::GetGroupIdByName(groupName);
        if (groupId == -1)
            return -1;
        const std::int32_t ledgerId = modAccount::AddLedgerRecord(f, groupId, knownArea(areaId));
        // The order matters: the || stops at a ledger that was refused, so no line is tried for id
        // -1. accountStep passes the outcome through and copies the text of modAccount on failure.
        // A ledger opened with debit 500 and credit 0 gets one line with the same two amounts.
        if (!accountStep(ledgerId != -1)
            || !accountStep(modAccount::AddLedgerEntry(ledgerId, QStringLiteral("New Ledger"), f.debit, f.credit, tId)))
            return -1;
        g.commit();
        return ledgerId;
    });
}

bool UpdateLedgerWithOpening(std::int32_t ledgerId, const LedgerFields& f, const QString& groupName,
                             const QString& areaName)
{
    return reporting(ErrorText(), false, [&] {
        return UpdateLedgerWithOpeningInArea(ledgerId, f, groupName, modAccount::GetAreaId(areaName));
    });
}

bool UpdateLedgerWithOpeningInArea(std::int32_t ledgerId, const LedgerFields& f, const QString& groupName,
                                   std::int32_t areaId)
{
    return reporting(ErrorText(), false, [&] {
        SaveGuard g(db());
        // The opening line is found through its transaction, so a ledger without an opening entry
        // is refused before anything is written.
        const std::int32_t tId = openingTransaction("GetTransactionID", ledgerId);
        if (tId == -1)
            return false;
        const std::int32_t groupId = modAccount::GetGroupIdByName(groupName);
        if (groupId == -1)
            return false;
        // The ledger row and its opening line change together or not at all.
        if (!accountStep(modAccount::UpdateLedgerRecord(ledgerId, f, groupId, knownArea(areaId)))
            || !accountStep(modAccount::UpdateLedgerEntryByTransaction(ledgerId, QStringLiteral("New Ledger"), f.debit,
                                                                       f.credit, tId)))
            return false;
        g.commit();
        return true;
    });
}

std::int32_t AddAccountGroup(const QString& name, const QString& description, std::int32_t kind, std::int32_t priority)
{
    const std::int32_t id = modAccount::AddGroupRecord(name, description, kind, priority);
    // Called for its side effect of copying the error text; the outcome itself already shows in
    // the id.
    accountStep(id != -1);
    return id;
}

bool UpdateAccountGroup(std::int32_t groupId, const QString& name, const QString& description, std::int32_t kind,
                        std::int32_t priority)
{
    return accountStep(modAccount::UpdateGroupRecord(groupId, name, description, kind, priority));
}

std::int32_t AddItemWithOpeningStock(const ItemFields& f, const QString& groupName)
{
    return reporting(ErrorText(), -1, [&] {
        // The name is resolved to an id first, and the variant by id then does the whole save
        // under its own guard. inventoryStep hands on the text of modInventory when the look-up
        // finds nothing.
        const std::int32_t groupId = modInventory::GetItemGroupId(groupName);
        if (!inventoryStep(groupId != -1))
            return -1;
        return AddItemWithOpeningStockInGroup(f, groupId);
    });
}

std::int32_t AddItemWithOpeningStockInGroup(const ItemFields& f, std::int32_t groupId)
{
    return reporting(ErrorText(), -1, [&] {
        SaveGuard g(db());
        // Checked here even when the id came from a name look-up, because callers may also pass an
        // id straight from a list.
        if (!knownItemGroup(groupId))
            return -1;
        // Item and transaction must both exist before the stock line that refers to them. A
        // failure in either later step returns without a commit, so the item row goes too.
        const std::int32_t itemNo = modInventory::AddItemRecord(f, groupId);
        if (!inventoryStep(itemNo != -1))
            return -1;
        const std::int32_t tId = CreateTransaction(OpeningDate(), OpeningDate(), TransTypeCode::OpeningStock);
        if (tId == -1)
            return -1;
        // The line repeats the item's own figures: a price of 2.50 with an opening stock of 4 is
        // stored as rate 2.50, quantity 4 and amount 10.00. The last two zeros are the batch and
        // the sn, which an opening entry doesn't have.
        if (!inventoryStep(modInventory::AddProductionLine(itemNo, f.unit, f.description, tId, f.price, f.openingStock,
                                                           openingStockValue(f), 0, 0, 0)))
            return -1;
        g.commit();
        return itemNo;
    });
}

bool UpdateItemWithOpeningStock(std::int32_t itemNo, const QString& groupName, const ItemFields& f)
{
    return reporting(ErrorText(), false, [&] {
        const std::int32_t groupId = modInventory::GetItemGroupId(groupName);
        if (!inventoryStep(groupId != -1))
            return false;
        return UpdateItemWithOpeningStockInGroup(itemNo, groupId, f);
    });
}

bool UpdateItemWithOpeningStockInGroup(std::int32_t itemNo, std::int32_t groupId, const ItemFields& f)
{
    return reporting(ErrorText(), false, [&] {
        SaveGuard g(db());
        if (!knownItemGroup(groupId))
            return false;
        // The item number and this T_ID together tell UpdateProductionLine which line to rewrite;
        // without an opening entry the update stops before the item row is touched.
        const std::int32_t tId = openingTransaction("GetItemTransID", itemNo);
        if (tId == -1)
            return false;
        // The item row and its opening-stock line change together or not at all.
        if (!inventoryStep(modInventory::UpdateItemRecord(itemNo, groupId, f))
            || !inventoryStep(modInventory::UpdateProductionLine(itemNo, f.unit, f.description, tId, f.price,
                                                                 f.openingStock, openingStockValue(f), 0, 0, 0)))
            return false;
        g.commit();
        return true;
    });
}

namespace {
// The item number of a stock entry's item; -1 with the reason in ErrorText.
std::int32_t stockEntryItem(const QString& itemName)
{
    // An unknown name comes back as -1, which both save routines test before they open a document.
    const std::int32_t itemNo = modInventory::GetItemNo(itemName);
    if (itemNo == -1)
        ErrorText() = QStringLiteral("There is no item named '%1'.").arg(itemName);
    return itemNo;
}
} // namespace

bool SaveConsumptionEntry(const QDate& date, const QString& itemName, const QString& unit, const QString& description,
                          Currency rate, double quantity, Currency amount, double free, const QString& batch,
                          std::int32_t sn, std::int32_t replacedTid)
{
    return reporting(ErrorText(), false, [&] {
        // Item and batch are checked before the DocumentSave is made, so refused input neither
        // creates a transaction nor touches the entry to be replaced.
        const std::int32_t itemNo = stockEntryItem(itemName);
        if (itemNo == -1)
            return false;
        bool isNumber = false;
        // Spaces around the number are dropped, so " 12 " gives 12. Empty text, "12a", "12.5" and
        // a number too large for an int all leave isNumber false and are refused.
        const std::int32_t batchId = batch.trimmed().toInt(&isNumber);
        if (!isNumber) {
            ErrorText() = QStringLiteral("The batch '%1' is not a number.").arg(batch);
            return false;
        }
        DocumentSave doc(date, date, TransTypeCode::Consumption, replacedTid);
        if (!doc.ok())
            return false;
        // Returning here drops doc without a commit: the new transaction goes and a replaced entry
        // stays stored.
        if (!inventoryStep(modInventory::AddConsumptionLine(itemNo, unit, description, doc.tid(), rate, quantity, amount,
                                                            free, batchId, sn)))
            return false;
        // The result is handed on because the commit can still fail, for instance when the
        // replaced entry can't be deleted; the entry then counts as not saved.
        return doc.commit();
    });
}

bool SaveProductionEntry(const QDate& date, const QString& itemName, const QString& unit, const QString& description,
                         Currency rate, double quantity, Currency amount, std::int32_t batch, std::int32_t sn,
                         std::int32_t replacedTid)
{
    Q_UNUSED(description); // a production line carries no description
    return reporting(ErrorText(), false, [&] {
        const std::int32_t itemNo = stockEntryItem(itemName);
        if (itemNo == -1)
            return false;
        // The batch arrives as a number here, so the item name is the one input to check
        // beforehand. One date serves as both dates of the transaction.
        DocumentSave doc(date, date, TransTypeCode::Production, replacedTid);
        if (!doc.ok())
            return false;
        // The empty QString takes the place of the description, and the 0 before the batch is
        // fixed because this entry has no free quantity to pass on.
        if (!inventoryStep(modInventory::AddProductionLine(itemNo, unit, QString(), doc.tid(), rate, quantity, amount, 0,
                                                           batch, sn)))
            return false;
        return doc.commit();
    });
}

} // namespace korvana::modTransaction
