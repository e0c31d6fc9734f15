#pragma once
// The print of the item list: its layout (the dot-matrix one while PrinterType
// is 1) with the rows of the shared table record sets, the company heading and
// the margins, previewed in the report viewer. A failure is shown and comes
// back as in printframe.h.
#include "printing/printframe.h"

namespace korvana {

// "ItemList.rpt" ("dItemList.rpt"): table 1 the item groups (tblItemGroup),
// table 2 every item (tblItem).
PrintResult PrintItemList();

} // namespace korvana
