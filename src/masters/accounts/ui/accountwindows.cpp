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
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterAccountWindows()
{
    RegisterAccountCommands();
    AttachWindowOpener(Window::frmListGroup, [](QWidget* parent, const QVariant&) { ShowGroupList(parent); });
    AttachWindowOpener(Window::frmGroup, [](QWidget* parent, const QVariant&) { ShowNewGroup(parent); });
    // The menu sets CanModify (-1, True) before showing the list.
    AttachWindowOpener(Window::frmListLedger,
                       [](QWidget* parent, const QVariant& arg) { ShowLedgerList(parent, arg.toInt() != 0); });
    // Every other opener asks for a new ledger (FlagModify 0).
    AttachWindowOpener(Window::frmLedger, [](QWidget* parent, const QVariant&) { ShowLedgerForm(parent, false); });
    AttachWindowOpener(Window::frmInactiveLedgers,
                       [](QWidget* parent, const QVariant&) { ShowInactiveLedgers(parent); });
    // The Master menu's Area and the ledger form's area button.
    AttachWindowOpener(Window::frmArea, [](QWidget* parent, const QVariant&) { ShowAreaBrowser(parent); });
    AttachWindowOpener(Window::frmImportData, [](QWidget* parent, const QVariant&) { ShowImportWizard(parent); });
    AttachWindowOpener(Window::PrintLedgerList, [](QWidget*, const QVariant&) { PrintLedgerList(); });
    for (const NameList& l : NameLists()) {
        const QString window = QString::fromLatin1(l.window);
        AttachWindowOpener(l.id, [window](QWidget* parent, const QVariant&) { ShowNameList(window, parent); });
    }
}

} // namespace korvana
