/*
 * Ties the names frmTax, frmSaleType and frmPurchaseType to the functions that show those windows,
 * after registering the inventory queries; each opener passes on the parent and ignores its other
 * argument.
 */
#include "inventorywindows.h"

#include "frmtax.h"
#include "frmtypemaster.h"
#include "inventorycommands.h"
#include "shell/windowopeners.h"

namespace korvana {

void RegisterInventoryWindows()
{
    RegisterInventoryCommands();
    RegisterWindowOpener(QStringLiteral("frmTax"), [](QWidget* parent, const QVariant&) { ShowTaxMaster(parent); });
    RegisterWindowOpener(QStringLiteral("frmSaleType"), [](QWidget* parent, const QVariant&) { ShowSaleTypes(parent); });
    RegisterWindowOpener(QStringLiteral("frmPurchaseType"),
                         [](QWidget* parent, const QVariant&) { ShowPurchaseTypes(parent); });
}

} // namespace korvana
