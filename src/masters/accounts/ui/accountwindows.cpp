/*
 * Ties window names to the functions that open them, so that other code can open an account window
 * by name alone. Of the openers registered here only frmListLedger reads its argument: -1 or a
 * true value opens the list with its flag set, while an empty argument counts as 0 and leaves it
 * off.
 */
#include "accountwindows.h"

#include "masters/accounts/accountcommands.h"
#include "frmarea.h"
#include "frmgroups.h"
#include "frmimportdata.h"
#include "frminactiveledgers.h"
#include "frmledger.h"
#include "frmlistledger.h"
#include "frmnamelist.h"
#include "masters/accounts/namelists.h"
#include "masters/accounts/listprints.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterAccountWindows()
{
    RegisterAccountCommands();
    RegisterWindowOpener(QStringLiteral("frmListGroup"), [](QWidget* parent, const QVariant&) { ShowGroupList(parent); });
    RegisterWindowOpener(QStringLiteral("frmGroup"), [](QWidget* parent, const QVariant&) { ShowNewGroup(parent); });
    // The menu sets CanModify (-1, True) before showing the list.
    RegisterWindowOpener(QStringLiteral("frmListLedger"),
                         [](QWidget* parent, const QVariant& arg) { ShowLedgerList(parent, arg.toInt() != 0); });
    // Every other opener asks for a new ledger (FlagModify 0).
    RegisterWindowOpener(QStringLiteral("frmLedger"), [](QWidget* parent, const QVariant&) { ShowLedgerForm(parent, false); });
    RegisterWindowOpener(QStringLiteral("frmInactiveLedgers"),
                         [](QWidget* parent, const QVariant&) { ShowInactiveLedgers(parent); });
    // The Master menu's Area and the ledger form's area button.
    RegisterWindowOpener(QStringLiteral("frmArea"), [](QWidget* parent, const QVariant&) { ShowAreaBrowser(parent); });
    RegisterWindowOpener(QStringLiteral("frmImportData"), [](QWidget* parent, const QVariant&) { ShowImportWizard(parent); });
    // Needs no parent window, and the result can be dropped because the print shows its own
    // failures.
    RegisterWindowOpener(QStringLiteral("PrintLedgerList"), [](QWidget*, const QVariant&) { PrintLedgerList(); });
    // A row added to NameLists gets its opener here without further code. Each lambda keeps its
    // own copy of the window name, because it runs long after the loop has ended.
    for (const NameList& l : NameLists()) {
        const QString window = QString::fromLatin1(l.window);
        RegisterWindowOpener(window, [window](QWidget* parent, const QVariant&) { ShowNameList(window, parent); });
    }
}

} // namespace korvana
