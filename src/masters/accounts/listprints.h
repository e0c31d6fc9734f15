#pragma once
// The prints of the account lists: every account group, every ledger and the
// opening balances. Each opens its layout (the dot-matrix one while
// PrinterType is 1), gives it the rows of the shared table record sets, the
// company heading and the margins, and previews it in the report viewer.
// Failures are shown and come back as in printframe.h.
#include "printing/printframe.h"

namespace korvana {

// "Group.rpt" ("dGroup.rpt"): table 1 every group (tblGroup).
PrintResult PrintGroupList();
// "LedgerList.rpt" ("dLedgerList.rpt"): table 1 the groups (tblGroup), table
// 2 every ledger (tblLedger) in that record set's current order.
PrintResult PrintLedgerList();
// "OpeningBal.rpt": table 1 every ledger (tblLedger) with its opening balance,
// table 2 the groups (tblGroup); formula field 2 the company name.
PrintResult PrintOpeningBalanceList();

} // namespace korvana
