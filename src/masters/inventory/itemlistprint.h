#pragma once
// The print of the item list (the Print button of frmListItem).
#include "printing/printframe.h"

namespace korvana {

// Opens "ItemList.rpt" ("dItemList.rpt" for a dot-matrix printer), gives it
// the item groups (table 1) and the items (table 2) of the open company with
// the company heading and margins, and shows it in the report viewer. A
// failure comes back as the result; nothing is shown then.
PrintResult PrintItemList();

} // namespace korvana
