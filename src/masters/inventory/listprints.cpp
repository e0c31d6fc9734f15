#include "listprints.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

PrintResult PrintItemList()
{
    const QString file = ReportVariant(QStringLiteral("ItemList.rpt"), true);
    return RunPrintShown(file, [&] {
        Recordset& groups = DataEnv().table(QStringLiteral("tblItemGroup"));
        Recordset& items = DataEnv().table(QStringLiteral("tblItem"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        r.SetDataSource(2, items);
        SetCompanyHeading(r);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
