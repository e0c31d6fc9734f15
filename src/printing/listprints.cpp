/*
 * Previews master lists straight from the shared table record sets. A print picks its layout name
 * first, then fetches rows, opens the report and previews it inside RunPrint, so an error in those
 * steps ends them and becomes a result that Finish shows and hands back.
 */
#include "listprints.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

namespace {
PrintResult Finish(const PrintResult& result)
{
    ShowPrintFailure(result);
    return result;
}

void Preview(Report& r)
{
    SetCompanyHeading(r);
    SetReportMargins(r);
    ShowReport(r, true);
}
} // namespace

PrintResult PrintGroupList()
{
    const QString file = ReportVariant(QStringLiteral("Group.rpt"), true);
    return Finish(RunPrint(file, [&] {
        // Rows are fetched before the report is opened: if the table cannot be had, the current
        // report and the viewer's name stay as they were.
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        Preview(r);
    }));
}

PrintResult PrintLedgerList()
{
    const QString file = ReportVariant(QStringLiteral("LedgerList.rpt"), true);
    return Finish(RunPrint(file, [&] {
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Recordset& ledgers = DataEnv().table(QStringLiteral("tblLedger"));
        Report& r = OpenPrintReport(file);
        // The numbers follow the layout's own table order, so swapping them would feed ledgers to
        // the groups table.
        r.SetDataSource(1, groups);
        r.SetDataSource(2, ledgers);
        Preview(r);
    }));
}

PrintResult PrintItemList()
{
    const QString file = ReportVariant(QStringLiteral("ItemList.rpt"), true);
    return Finish(RunPrint(file, [&] {
        Recordset& groups = DataEnv().table(QStringLiteral("tblItemGroup"));
        Recordset& items = DataEnv().table(QStringLiteral("tblItem"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        r.SetDataSource(2, items);
        Preview(r);
    }));
}

} // namespace korvana
