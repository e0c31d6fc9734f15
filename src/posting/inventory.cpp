/*
 * Stores items and item groups and looks up items, groups and batches. The writers check the name,
 * open a SaveGuard, run their SQL and commit as the last step, so a refusal or a throw leaves
 * before the commit. Most look-ups search a shared record set and leave it on the row found, which
 * moves it for other users too. Failures mostly pass through reporting into one ErrorText that
 * success does not clear, so callers must judge by the returned value first; the batch and
 * attribute reads let exceptions through instead.
 */
#include "inventory.h"

#include "core/converters.h"
#include "internal.h"
#include "platform/db/saveguard.h"

namespace korvana::modInventory {

using namespace posting_detail;

namespace {
struct InventoryModule {
    QString ErrorText;
};
// The function-local static is built on first use, so the text exists whenever a caller first asks
// for it.
InventoryModule& module()
{
    static InventoryModule m;
    return m;
}

const QString kNoSuchId = QStringLiteral("No Such ID");

// The item's columns after Item_No and GroupID, in the order the writers store them.
QVariantList itemValues(const ItemFields& f)
{
    // These 20 values are bound by position, so their order must match the column lists of both
    // the INSERT and the UPDATE; each writer then appends GroupID and Item_No. A new column has to
    // be added in all three places. Currency is a custom type, hence fromValue.
    return {f.name,
            f.description,
            QVariant::fromValue(f.price),
            f.unit,
            f.altUnit1,
            f.convUnit1,
            f.altUnit2,
            f.convUnit2,
            f.altUnit3,
            f.convUnit3,
            f.openingStock,
            f.gp,
            f.tax,
            f.itemType,
            QVariant::fromValue(f.openStockPrice),
            QVariant::fromValue(f.closStockPrice),
            f.locked,
            f.descLabel,
            f.packing,
            QVariant::fromValue(f.mrp)};
}

// The shared record set of `command`, left on the row whose `column` holds
// `key`; nullptr when no row does.
Recordset* rowWhere(const char* command, QStringView column, const QVariant& key)
{
    Recordset& rs = shared(command);
    // An empty set is answered here, before findFromFirst tries to move to a first row. The
    // pointer returned is not owned, and its current row holds only until the next search on the
    // same command.
    if (rs.RecordCount() == 0 || !findFromFirst(rs, column, key))
        return nullptr;
    return &rs;
}

// An item found by number in the shared item record set; nullptr, with
// "No Such ID" in ErrorText, when there is none.
Recordset* itemByNo(std::int32_t itemNo)
{
    Recordset* rs = rowWhere("tblItem", u"Item_No", itemNo);
    // This is a normal return, not a throw, so reporting leaves the text set here alone and the
    // caller supplies its own failure value.
    if (!rs)
        ErrorText() = kNoSuchId;
    return rs;
}

// The Name of the row found; a Null one throws DbError "Invalid use of Null".
QString rowName(const Recordset& rs)
{
    const QVariant v = rs.value(u"Name");
    if (v.isNull())
        throw DbError(QStringLiteral("Invalid use of Null"));
    return v.toString();
}

// The Name of the row whose `keyColumn` holds `id`; "-1", with the reason in
// ErrorText, when there is none or it cannot be read.
QString nameById(const char* command, QStringView keyColumn, std::int32_t id)
{
    return reporting(ErrorText(), QStringLiteral("-1"), [&] {
        Recordset* rs = rowWhere(command, keyColumn, id);
        if (!rs) {
            ErrorText() = kNoSuchId;
            return QStringLiteral("-1");
        }
        return rowName(*rs);
    });
}

// Minus one rupee stands for both a missing item and a failed read. Unlike the look-ups through
// reporting, this leaves ErrorText as it was; a Null price is read as zero, not as a failure.
Currency stockPrice(const QString& name, QStringView column)
{
    try {
        Recordset* rs = rowWhere("tblItem", u"Name", name);
        if (!rs)
            return Currency::fromRupees(-1);
        return NullToCurrency(rs->value(column));
    } catch (const std::exception&) {
        return Currency::fromRupees(-1);
    }
}
} // namespace

// Returns a reference because reporting writes the failure text through it.
QString& ErrorText() { return module().ErrorText; }

// -------------------------------------------------------------------- item records

std::int32_t AddItemRecord(const ItemFields& f, std::int32_t groupId)
{
    return reporting(ErrorText(), -1, [&] {
        requireName(f.name, QStringLiteral("item"));
        Connection& c = db();
        // Opened before the key is read, so that the largest number, the name test and the insert
        // belong to one guarded save.
        SaveGuard g(c);
        const std::int32_t itemNo = nextKey(QStringLiteral("SELECT max(Item_No) FROM Item"), kMax16, QStringLiteral("item"));
        // With "RICE" stored, a new "Rice" is refused. The return comes before the insert and the
        // commit, so the number just worked out is not used up.
        if (!c.scalar(QStringLiteral("SELECT Item_No FROM Item WHERE Name = ? COLLATE NOCASE LIMIT 1"), {f.name}).isNull()) {
            ErrorText() = QStringLiteral("Duplicate Name");
            return -1;
        }
        QVariantList v = itemValues(f);
        v << groupId << itemNo;
        c.execute(QStringLiteral(R"(INSERT INTO Item (Name, Description, Price, Unit, AltUnit1, ConvUnit1, AltUnit2,
                                        ConvUnit2, AltUnit3, ConvUnit3, OpeningStock, GP, Tax, ItemType,
                                        OpenStockPrice, ClosStockPrice, Locked, DescLabel, Packing, MRP,
                                        GroupID, Item_No)
                                    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  v);
        g.commit();
        return itemNo;
    });
}

bool UpdateItemRecord(std::int32_t itemNo, std::int32_t groupId, const ItemFields& f)
{
    return reporting(ErrorText(), false, [&] {
        requireName(f.name, QStringLiteral("item"));
        Connection& c = db();
        SaveGuard g(c);
        QVariantList v = itemValues(f);
        v << groupId << itemNo;
        const int n = c.execute(QStringLiteral(R"(UPDATE Item SET Name = ?, Description = ?, Price = ?, Unit = ?,
                                        AltUnit1 = ?, ConvUnit1 = ?, AltUnit2 = ?, ConvUnit2 = ?, AltUnit3 = ?,
                                        ConvUnit3 = ?, OpeningStock = ?, GP = ?, Tax = ?, ItemType = ?,
                                        OpenStockPrice = ?, ClosStockPrice = ?, Locked = ?, DescLabel = ?,
                                        Packing = ?, MRP = ?, GroupID = ?
                                    WHERE Item_No = ?)"),
                                v);
        // Must come before the commit: an unknown Item_No changes 0 rows, and the throw then
        // becomes false with the "no current record" text.
        requireOneRowChanged(n);
        g.commit();
        return true;
    });
}

// --------------------------------------------------------------------- item groups

std::int32_t AddItemGroup(const QString& name)
{
    return reporting(ErrorText(), -1, [&] {
        requireName(name, QStringLiteral("item group"));
        Connection& c = db();
        SaveGuard g(c);
        const std::int32_t id = nextKey(QStringLiteral("SELECT max(ID) FROM ItemGroup"), kMax16, QStringLiteral("item group"));
        c.execute(QStringLiteral("INSERT INTO ItemGroup (Name, ID) VALUES (?, ?)"), {name, id});
        g.commit();
        return id;
    });
}

std::int32_t GetItemGroupId(const QString& name)
{
    return reporting(ErrorText(), -1, [&] {
        Recordset& rs = shared("tblItemGroup");
        // An empty table is told apart from an unknown name, each with its own text.
        if (rs.RecordCount() == 0) {
            ErrorText() = QStringLiteral("No Group");
            return -1;
        }
        // Group names may repeat; the search starts at the first row, so the first match in the
        // set's order gives the ID.
        if (!findFromFirst(rs, u"Name", name)) {
            ErrorText() = QStringLiteral("No Such Group");
            return -1;
        }
        return toInt32(rs.value(u"ID"));
    });
}

QString GetItemGroupName(std::int32_t groupId) { return nameById("tblItemGroup", u"ID", groupId); }

// ------------------------------------------------------------------------ look-ups

std::int32_t GetItemNo(const QString& name) { return idOf("tblItem", u"Name", name, u"Item_No"); }

QString GetItemName(std::int32_t itemNo) { return nameById("tblItem", u"Item_No", itemNo); }

std::int32_t GetItemTaxId(std::int32_t itemNo)
{
    return reporting(ErrorText(), -1, [&] {
        const Recordset* rs = itemByNo(itemNo);
        if (!rs)
            return -1;
        // Going through Currency makes a Null 0 and rounds halves to even: 2.5 gives 2 and 3.5
        // gives 4. A stored -1, meaning no tax of the item's own, comes back as -1 just as a
        // failure does.
        return std::int32_t(NullToCurrency(rs->value(u"Tax")).rounded(0, Rounding::HalfEven).wholeRupees());
    });
}

QString GetItemDescLabel(std::int32_t itemNo)
{
    return reporting(ErrorText(), QString(), [&] {
        const Recordset* rs = itemByNo(itemNo);
        return rs ? NullToText(rs->value(u"DescLabel")) : QString();
    });
}

bool IsItemLocked(std::int32_t itemNo)
{
    // A lock test that cannot tell must not let the document through.
    return reporting(ErrorText(), true, [&] {
        // Asks the table directly, so the test does not move the shared item record set off the
        // row a caller may be reading.
        const QVariant v = db().scalar(QStringLiteral("SELECT Locked FROM Item WHERE Item_No = ?"), {itemNo});
        // A missing item gives a Null here, which counts as 0 and so as not locked.
        return NullToCurrency(v) == Currency::fromRupees(1);
    });
}

Currency GetItemOpeningStockPrice(const QString& name) { return stockPrice(name, u"OpenStockPrice"); }
Currency GetItemClosingStockPrice(const QString& name) { return stockPrice(name, u"ClosStockPrice"); }

std::int32_t GetBatchId(std::int32_t itemNo, const QString& name)
{
    if (name.trimmed().isEmpty())
        return 0;
    Recordset& rs = shared("tblBatch");
    if (rs.RecordCount() == 0)
        return 0;
    // Batch numbers repeat across items: only the line's own item's batch counts.
    rs.MoveFirst();
    // For item 7 with rows A1 of item 5 and A1 of item 7, the first hit is passed over and the
    // second one's ID is returned.
    while (rs.Find(u"Name", name)) {
        // A Null ItemId is ruled out first, since its conversion could yield 0 and match an item
        // number of 0.
        const QVariant item = rs.value(u"ItemId");
        if (!item.isNull() && item.toLongLong() == itemNo)
            return toInt32(rs.value(u"ID"));
        // Find searches from the current row on, so without this step it would stop at the same
        // rejected row again and again.
        rs.MoveNext();
    }
    return 0;
}

QString GetBatchName(std::int32_t batchId)
{
    // A missing batch gives an empty text, but a batch whose Name is Null throws through rowName.
    const Recordset* rs = rowWhere("tblBatch", u"ID", batchId);
    return rs ? rowName(*rs) : QString();
}

std::unique_ptr<Recordset> OpenItemAttributeConfig(std::int32_t itemNo)
{
    // A record set of its own, not a shared one, so the caller can walk it without disturbing
    // other look-ups. If openQuery throws, the unique_ptr frees it.
    auto rs = std::make_unique<Recordset>(QStringLiteral("ItemAttributeConfig"));
    rs->openQuery(db(),
                  QStringLiteral("SELECT Attributes.Name, ItemConfig.* FROM Attributes INNER JOIN ItemConfig "
                                 "ON Attributes.ID = ItemConfig.AttributeID WHERE ItemConfig.Item_No = ?"),
                  {itemNo});
    return rs;
}

} // namespace korvana::modInventory
