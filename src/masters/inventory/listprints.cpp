/*
 * Previews the item list by naming its layout and two source tables.
 */
#include "listprints.h"

namespace korvana {

PrintResult PrintItemList()
{
    return PreviewTableList(QStringLiteral("ItemList.rpt"), {QStringLiteral("tblItemGroup"), QStringLiteral("tblItem")});
}

} // namespace korvana
