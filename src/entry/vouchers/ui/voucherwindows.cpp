/*
 * Ties window names to the functions that open the voucher, group entry and stock entry windows,
 * so that a menu can open them by name. The database commands are registered first, as the windows
 * read stored documents through them.
 */
#include "voucherwindows.h"

#include "frmgroupentry.h"
#include "frmstockentry.h"
#include "frmvoucher.h"
#include "shell/ui/windowopeners.h"
#include "entry/vouchers/vouchercommands.h"

namespace korvana {

void RegisterVoucherWindows()
{
    RegisterVoucherCommands();
    // The menus ask for a new voucher of the type they carry.
    RegisterWindowOpener(QStringLiteral("frmVoucher"),
                         [](QWidget* parent, const QVariant& vType) { ShowVoucherForm(parent, vType.toInt()); });
    RegisterWindowOpener(QStringLiteral("frmGroupEntry"), [](QWidget* parent, const QVariant&) { ShowGroupEntry(parent); });
    // Production and consumption share one stock entry window, told apart by the kind.
    RegisterWindowOpener(QStringLiteral("frmProduction"), [](QWidget* parent, const QVariant&) {
        ShowStockEntry(StockEntryKind::Production, parent);
    });
    RegisterWindowOpener(QStringLiteral("frmConsumption"), [](QWidget* parent, const QVariant&) {
        ShowStockEntry(StockEntryKind::Consumption, parent);
    });
}

} // namespace korvana
