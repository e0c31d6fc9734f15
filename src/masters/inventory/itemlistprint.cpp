/*
 * Prints the item list by handing two shared table record sets, item groups and items, to a report
 * layout that is opened inside RunPrint's callback.
 */
#include "itemlistprint.h"

#include "inventorycommands.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

PrintResult PrintItemList()
{
    // Settled before RunPrint because both the frame and the callback need the same name.
    const QString file = ReportVariant(QStringLiteral("ItemList.rpt"), true);
    return RunPrint(file, [&] {
        DataEnvironment& env = InventoryData();
        Recordset& groups = env.table(QStringLiteral("tblItemGroup"));
        Recordset& items = env.table(QStringLiteral("tblItem"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        r.SetDataSource(2, items);
        SetCompanyHeading(r);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
