/*
 * Ties the two final accounts windows to their catalogue entries, so that opening an entry runs
 * its window modally over the given parent; the opener's second argument is ignored.
 */
#include "finalaccountswindows.h"

#include "core/windowcatalogue.h"
#include "frmbalancesheet.h"
#include "frmprofitloss.h"
#include "reports/statements/statementcommands.h"

namespace korvana {

void RegisterFinalAccountWindows()
{
    RegisterStatementCommands(); // the stock valuation reads them
    AttachWindowOpener(Window::frmProfitLoss, [](QWidget* parent, const QVariant&) { ShowProfitLoss(parent); });
    AttachWindowOpener(Window::frmBalanceSheet, [](QWidget* parent, const QVariant&) { ShowBalanceSheet(parent); });
}

} // namespace korvana
