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
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterInventoryWindows()
{
    RegisterInventoryCommands();
    AttachWindowOpener(Window::frmTax, [](QWidget* parent, const QVariant&) { ShowTaxMaster(parent); });
    AttachWindowOpener(Window::frmSaleType, [](QWidget* parent, const QVariant&) { ShowSaleTypes(parent); });
    AttachWindowOpener(Window::frmPurchaseType, [](QWidget* parent, const QVariant&) { ShowPurchaseTypes(parent); });
    AttachWindowOpener(Window::frmListItem, [](QWidget* parent, const QVariant&) { ShowItemList(parent); });
    // A new item, or with a positive number the change of that item.
    AttachWindowOpener(Window::frmItem, [](QWidget* parent, const QVariant& arg) {
        if (arg.toInt() > 0)
            ShowItemForm(parent, arg.toInt());
        else
            ShowNewItemForm(parent);
    });
    AttachWindowOpener(Window::frm_NewBatch, [](QWidget* parent, const QVariant&) { ShowNewBatch(parent); });
    AttachWindowOpener(Window::frm_ListBatch, [](QWidget* parent, const QVariant&) { ShowBatchList(parent); });
    AttachWindowOpener(Window::frmItemAttributeSetup,
                       [](QWidget* parent, const QVariant&) { ShowModal<frmItemAttributeSetup>(parent); });
    AttachWindowOpener(Window::frmLOVData, [](QWidget* parent, const QVariant&) { ShowModal<frmLOVData>(parent); });
    // The hidden "test" entry shows the line-attribute editor for no line.
    AttachWindowOpener(Window::frmSaleItem, [](QWidget* parent, const QVariant&) {
        LineAttributes none;
        EditLineAttributes(parent, none);
    });
}

} // namespace korvana
