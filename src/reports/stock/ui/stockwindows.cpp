#include "stockwindows.h"

#include "frmstocksummary.h"
#include "reports/stock/stockqueries.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterStockReportWindows()
{
    RegisterStockCommands();
    AttachWindowOpener(Window::frmStockSummary, [](QWidget* parent, const QVariant&) { ShowStockSummary(parent); });
}

} // namespace korvana
