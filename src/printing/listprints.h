#pragma once
// The prints of the master lists: every account group, every ledger, every
// item. Each
// opens its layout (the dot-matrix one while PrinterType is 1), gives it the
// rows of the shared table record sets, the company heading and the margins,
// and previews it in the report viewer. Failures are shown and come back as
// in printframe.h.
#include "printframe.h"

namespace korvana {

// "Group.rpt" ("dGroup.rpt"): table 1 every group (tblGroup).
PrintResult PrintGroupList();
// "LedgerList.rpt" ("dLedgerList.rpt"): table 1 the groups (tblGroup), table
// 2 every ledger (tblLedger) in that record set's current order.
PrintResult PrintLedgerList();
// "ItemList.rpt" ("dItemList.rpt"): table 1 the item groups (tblItemGroup),
// table 2 every item (tblItem).
PrintResult PrintItemList();

} // namespace korvana
