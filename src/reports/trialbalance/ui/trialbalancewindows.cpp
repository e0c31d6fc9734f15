#include "trialbalancewindows.h"

#include "frmtrialbalance.h"
#include "reports/statements/statementcommands.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterTrialBalanceWindows()
{
    RegisterStatementCommands(); // the opening stock's valuation reads them
    AttachWindowOpener(Window::frmTrialBalance, [](QWidget* parent, const QVariant&) { ShowTrialBalance(parent); });
}

} // namespace korvana
