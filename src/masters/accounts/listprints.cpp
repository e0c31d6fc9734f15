/*
 * Prints the account lists by naming a report layout and the tables behind it. The group and
 * ledger lists leave the whole run to PreviewTableList, while the opening balances fill their
 * report step by step inside RunPrintShown.
 */
#include "listprints.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

PrintResult PrintGroupList() { return PreviewTableList(QStringLiteral("Group.rpt"), {QStringLiteral("tblGroup")}); }

PrintResult PrintLedgerList()
{
    return PreviewTableList(QStringLiteral("LedgerList.rpt"), {QStringLiteral("tblGroup"), QStringLiteral("tblLedger")});
}

PrintResult PrintOpeningBalanceList()
{
    const QString file = QStringLiteral("OpeningBal.rpt");
    return RunPrintShown(file, [&] {
        Recordset& ledgers = DataEnv().table(QStringLiteral("tblLedger"));
        Recordset& groups = DataEnv().table(QStringLiteral("tblGroup"));
        Report& r = OpenPrintReport(file);
        // The ledgers are table 1 in this layout, whereas PrintLedgerList passes the groups first.
        r.SetDataSource(1, ledgers);
        r.SetDataSource(2, groups);
        r.SetFormula(2, App().CompanyName);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
