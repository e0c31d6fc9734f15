/*
 * Connects window names to the functions that show the windows, so that an inventory or tax window
 * can be opened by name without including its header. Each opener receives a parent widget and a
 * QVariant argument, and only the one for frmItem looks at the argument.
 */
#include "inventorywindows.h"

#include "dialoghelpers.h"
#include "frmbatch.h"
#include "frmitem.h"
#include "frmitemattributesetup.h"
#include "frmlistitem.h"
#include "frmlovdata.h"
#include "frmsaleitem.h"
#include "frmtax.h"
#include "frmtypemaster.h"
#include "masters/inventory/inventorycommands.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterInventoryWindows()
{
    RegisterInventoryCommands();
    RegisterWindowOpener(QStringLiteral("frmTax"), [](QWidget* parent, const QVariant&) { ShowTaxMaster(parent); });
    RegisterWindowOpener(QStringLiteral("frmSaleType"), [](QWidget* parent, const QVariant&) { ShowSaleTypes(parent); });
    RegisterWindowOpener(QStringLiteral("frmPurchaseType"),
                         [](QWidget* parent, const QVariant&) { ShowPurchaseTypes(parent); });
    RegisterWindowOpener(QStringLiteral("frmListItem"), [](QWidget* parent, const QVariant&) { ShowItemList(parent); });
    // A new item, or with a positive number the change of that item.
    RegisterWindowOpener(QStringLiteral("frmItem"), [](QWidget* parent, const QVariant& arg) {
        // QVariant::toInt gives 0 for an empty or non-numeric argument, so those open a new item,
        // as 0 and negative numbers do; 42 opens item 42.
        if (arg.toInt() > 0)
            ShowItemForm(parent, arg.toInt());
        else
            ShowNewItemForm(parent);
    });
    RegisterWindowOpener(QStringLiteral("frm_NewBatch"), [](QWidget* parent, const QVariant&) { ShowNewBatch(parent); });
    RegisterWindowOpener(QStringLiteral("frm_ListBatch"), [](QWidget* parent, const QVariant&) { ShowBatchList(parent); });
    // Names the dialog type to ShowModal directly, where the entries above call a Show function.
    RegisterWindowOpener(QStringLiteral("frmItemAttributeSetup"),
                         [](QWidget* parent, const QVariant&) { ShowModal<frmItemAttributeSetup>(parent); });
    RegisterWindowOpener(QStringLiteral("frmLOVData"), [](QWidget* parent, const QVariant&) { ShowModal<frmLOVData>(parent); });
    // The hidden "test" entry shows the line-attribute editor for no line.
    RegisterWindowOpener(QStringLiteral("frmSaleItem"), [](QWidget* parent, const QVariant&) {
        // A local that ends with this call, so whatever the editor leaves in it is dropped.
        LineAttributes none;
        EditLineAttributes(parent, none);
    });
}

} // namespace korvana
