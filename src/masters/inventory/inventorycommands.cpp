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
}

void RegisterInventoryCommands() { CommandRegistry::add(&AddInventoryCommands); }

} // namespace korvana
