/*
 * Connects the shared master list window to ledgers: the constructor supplies the query and
 * columns, and the overrides pass the chosen row's id to the ledger form or to DeleteLedger. The
 * list is read again after the form closes or a delete goes through, since rows are not changed in
 * place. An empty selectedId() means that no row is chosen, so it is tested before use.
 */
#include "frmlistledger.h"

#include "core/mainwindowmenus.h"
#include "frmledger.h"
#include "masters/accounts/ledgers.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "masters/accounts/listprints.h"

namespace korvana {

frmListLedger::frmListLedger(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmListLedger"), QStringLiteral("Ledger"), QSize(1120, 560), Border::Sizable, parent)
{
    setList(LedgerListQuery(), QStringLiteral("Ledger_ID"),
            {{"ID", 60, Qt::AlignRight}, {"Name", 240}, {"Phone", 110}, {"VAT", 120}, {"PAN", 110}, {"Address1", 160},
             {"Address2", 140}, {"Address3", 100}},
            1);
}

void frmListLedger::newEntry()
{
    ShowLedgerForm(this, false);
    LoadLedgerList();
}

void frmListLedger::modifyEntry()
{
    if (!CanModify)
        return;
    const auto id = selectedId();
    if (!id)
        return;
    // The profit transfer ledger is turned back here, before the form opens, so it cannot be
    // changed from this list.
    if (*id == kProfitTransferLedger) {
        MainWindow().setStatusPanel(1, kCantEditLedgerMessage);
        return;
    }
    ShowLedgerForm(this, true, *id);
    LoadLedgerList();
}

void frmListLedger::DeleteSelectedLedger()
{
    const auto id = selectedId();
    if (!id) {
        Messages::show(kCantDeleteInternalMessage);
        return;
    }
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete ledger ") + selectedText(1))) {
        LoadLedgerList();
        return;
    }
    const LedgerDeleteResult r = DeleteLedger(*id);
    if (!r.deleted()) {
        Messages::show(r.message);
        return;
    }
    LoadLedgerList();
}

void frmListLedger::printList()
{
    // The ledgers print in id order, and the shared rows keep that order.
    try {
        DataEnv().table(QStringLiteral("tblLedger")).Sort(QStringLiteral("Ledger_ID"));
    } catch (const DbError&) {
        // the print says so when it cannot read them
    }
    PrintLedgerList();
}

void ShowLedgerList(QWidget* parent, bool canModify)
{
    frmListLedger w(parent);
    // Must be set before exec(), which blocks until the window closes; modifyEntry tests it.
    w.CanModify = canModify;
    w.exec();
}

} // namespace korvana
