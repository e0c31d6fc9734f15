#include "inventorycommands.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

void AddInventoryCommands(DataEnvironment& env)
{
    auto query = [&](const char* name, int params, const char* sql) {
        env.addCommand({QString::fromLatin1(name), CommandKind::Query, QString::fromUtf8(sql), params, {}, {}});
    };
    // The taxes of one item line of a bill, in the order they were written.
    query("GetItemTaxDetail", 2,
          R"(SELECT TT.Name AS Name, T.* FROM Tax T JOIN TAXTYPE TT ON TT.ID = T.ID
             WHERE T.T_ID = ? AND T.SN = ? ORDER BY T.rowid)");
    // The types with the names of their statutory forms; a type whose form
    // is gone is not listed.
    query("SaleTypeForm", 0,
          R"(SELECT S.Name AS "Type", F.Name AS Frm, S.ID AS ID FROM SaleType S JOIN Form F ON S.Form = F.ID
             ORDER BY S.ID)");
    query("PurchaseTypeForm", 0,
          R"(SELECT P.Name AS "Type", F.Name AS Frm, P.ID AS ID FROM PurchaseType P JOIN Form F ON P.Form = F.ID
             ORDER BY P.ID)");
    // Every batch with its item's name; a batch whose item is gone is not
    // listed. No order of its own: the batch list reads it by id, a page at a time.
    query("DispBatch", 0,
          R"(SELECT Item.Name AS name, Batch.ID AS id, Batch.Name AS BatchName, Batch.Expiry AS Expiry
             FROM Batch JOIN Item ON Item.Item_No = Batch.ItemId)");
    // The batches of one item (every column), in the order they were made:
    // the batch lists of the bill forms and of the batch report.
    query("GetAttatchedBatch", 1, R"(SELECT * FROM Batch WHERE ItemId = ? ORDER BY ID)");
    // The descriptions (serial numbers) of an item still in stock, both
    // parameters the item: what came in less what went out, in the primary
    // unit, per description, in the order they first came in. A description
    // never sent out counts with all it brought in; an empty one is no
    // serial number and is not offered.
    query("GetAvailableItems", 2,
          R"(SELECT A.Description AS description, A.qty - coalesce(B.qty, 0) AS tqty
             FROM (SELECT Description, sum(PQuantity) AS qty, min(rowid) AS first FROM Production
                   WHERE Item_No = ? AND coalesce(Description, '') <> '' GROUP BY Description) A
             LEFT JOIN (SELECT Description, sum(PQuantity) AS qty FROM Consumption
                        WHERE Item_No = ? GROUP BY Description) B ON B.Description = A.Description
             WHERE A.qty - coalesce(B.qty, 0) > 0
             ORDER BY A.first)");
}

void RegisterInventoryCommands() { CommandRegistry::add(&AddInventoryCommands); }

DataEnvironment& InventoryData()
{
    static const bool registered = (RegisterInventoryCommands(), true);
    (void)registered;
    return DataEnv();
}

Connection& InventoryDb() { return InventoryData().Connection1(); }

QString DescribeFailure(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const DbError*>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}

QStringList SortedNames(const char* table)
{
    QStringList out;
    auto st = InventoryDb().prepare(QStringLiteral("SELECT Name FROM \"%1\" WHERE Name IS NOT NULL").arg(QLatin1String(table)));
    while (st->step())
        out << st->value(0).toString();
    st->reset();
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace korvana
