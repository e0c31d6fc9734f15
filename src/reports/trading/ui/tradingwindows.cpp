/*
 * Connects the trading account window to the window catalogue, registering the statement commands
 * first; the opener ignores its QVariant argument.
 */
#include "tradingwindows.h"

#include "core/windowcatalogue.h"
#include "frmtradingaccount.h"
#include "reports/statements/statementcommands.h"

namespace korvana {

void RegisterTradingWindows()
{
    RegisterStatementCommands(); // the stock valuations read them
    AttachWindowOpener(Window::frmTradingAccount, [](QWidget* parent, const QVariant&) { ShowTradingAccount(parent); });
}

} // namespace korvana
