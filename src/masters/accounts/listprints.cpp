#include "listprints.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

namespace {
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
    return RunPrintShown(file, [&] {
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        Preview(r);
    });
}

PrintResult PrintLedgerList()
{
    const QString file = ReportVariant(QStringLiteral("LedgerList.rpt"), true);
    return RunPrintShown(file, [&] {
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Recordset& ledgers = DataEnv().table(QStringLiteral("tblLedger"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, groups);
        r.SetDataSource(2, ledgers);
        Preview(r);
    });
}

PrintResult PrintOpeningBalanceList()
{
    const QString file = QStringLiteral("OpeningBal.rpt");
    return RunPrintShown(file, [&] {
        Recordset& ledgers = DataEnv().table(QStringLiteral("tblLedger"));
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, ledgers);
        r.SetDataSource(2, groups);
        r.SetFormula(2, App().CompanyName);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
