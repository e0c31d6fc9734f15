/*
 * Connects the stock report windows to the program's window catalogue. One call registers the
 * commands the reports run and then attaches an opener to each window's catalogue entry. An opener
 * passes on the parent alone and ignores the argument it is given, since these windows start from
 * their own default values.
 */
#include "stockwindows.h"

#include "frmdailystockflow.h"
#include "frmitemdetail.h"
#include "frmitemdetaildaily.h"
#include "frmitemstockregister.h"
#include "frmstocksummary.h"
#include "reports/stock/itemreports.h"
#include "reports/stock/stockqueries.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterStockReportWindows()
{
    RegisterStockCommands();
    RegisterItemReportCommands();
    AttachWindowOpener(Window::frmStockSummary, [](QWidget* parent, const QVariant&) { ShowStockSummary(parent); });
    AttachWindowOpener(Window::frmStockRegister, [](QWidget* parent, const QVariant&) { ShowItemStockRegister(parent); });
    AttachWindowOpener(Window::frmItemDetail, [](QWidget* parent, const QVariant&) { ShowItemDetail(parent); });
    AttachWindowOpener(Window::frmItemDetailDaily, [](QWidget* parent, const QVariant&) { ShowItemDetailDaily(parent); });
    AttachWindowOpener(Window::frmDailyStockFlow, [](QWidget* parent, const QVariant&) { ShowDailyStockFlow(parent); });
}

} // namespace korvana
