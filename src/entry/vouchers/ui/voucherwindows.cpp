#include "voucherwindows.h"

#include "frmgroupentry.h"
#include "frmstockentry.h"
#include "frmvoucher.h"
#include "core/windowcatalogue.h"
#include "entry/vouchers/vouchercommands.h"

namespace korvana {

void RegisterVoucherWindows()
{
    RegisterVoucherCommands();
    // The menus ask for a new voucher of the type they carry.
    AttachWindowOpener(Window::frmVoucher,
                       [](QWidget* parent, const QVariant& vType) { ShowVoucherForm(parent, vType.toInt()); });
    AttachWindowOpener(Window::frmGroupEntry, [](QWidget* parent, const QVariant&) { ShowGroupEntry(parent); });
    AttachWindowOpener(Window::frmProduction, [](QWidget* parent, const QVariant&) {
        ShowStockEntry(StockEntryKind::Production, parent);
    });
    AttachWindowOpener(Window::frmConsumption, [](QWidget* parent, const QVariant&) {
        ShowStockEntry(StockEntryKind::Consumption, parent);
    });
}

} // namespace korvana
