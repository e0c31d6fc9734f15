#pragma once
// The prints of the master lists: every account group, every ledger, every
// item, the opening balances and the balances of an area. Each opens its layout (the dot-matrix one while PrinterType is 1), gives it the
// rows of the shared table record sets, the company heading and the margins,
// and previews it in the report viewer. Failures are shown and come back as
// in printframe.h.
#include "printframe.h"

#include <QDate>

namespace korvana {

// "Group.rpt" ("dGroup.rpt"): table 1 every group (tblGroup).
PrintResult PrintGroupList();
// "LedgerList.rpt" ("dLedgerList.rpt"): table 1 the groups (tblGroup), table
// 2 every ledger (tblLedger) in that record set's current order.
PrintResult PrintLedgerList();
// "ItemList.rpt" ("dItemList.rpt"): table 1 the item groups (tblItemGroup),
// table 2 every item (tblItem).
PrintResult PrintItemList();
// "OpeningBal.rpt": table 1 every ledger (tblLedger) with its opening balance,
// table 2 the groups (tblGroup); formula field 2 the company name.
PrintResult PrintOpeningBalanceList();
// "ReportAreaBalance.rpt" ("dReportAreaBalance.rpt"): table 1 the rows of the
// area-balance query ReportAreaBalance as its window last ran it (Name, Dbt,
// Cdt, ...); formula 9 the date as "31-Mar-09", 10 the area's name. Fails
// when the balances have not been listed.
PrintResult PrintAreaBalance(const QDate& asOn, const QString& areaName);

} // namespace korvana
