#include "stockwindows.h"

#include "frmstocksummary.h"
#include "reports/stock/stockqueries.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterStockReportWindows()
{
    RegisterStockCommands();
    RegisterWindowOpener(QStringLiteral("frmStockSummary"), [](QWidget* parent, const QVariant&) { ShowStockSummary(parent); });
}

} // namespace korvana
