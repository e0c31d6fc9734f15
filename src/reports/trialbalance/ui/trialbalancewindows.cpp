#include "trialbalancewindows.h"

#include "frmtrialbalance.h"
#include "reports/statements/statementcommands.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterTrialBalanceWindows()
{
    RegisterStatementCommands(); // the opening stock's valuation reads them
    RegisterWindowOpener(QStringLiteral("frmTrialBalance"), [](QWidget* parent, const QVariant&) { ShowTrialBalance(parent); });
}

} // namespace korvana
