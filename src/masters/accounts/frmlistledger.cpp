/*
 * Shows the ledgers as text rows in a master-list window and passes new, change and delete on to
 * the ledger form and to DeleteLedger. LoadLedgerList is the one place that fills the model; it
 * runs at the start, after the form returns and after a delete, and keeps the selection by ledger
 * id. A click on the name heading sets a flag that later loads follow.
 */
#include "frmlistledger.h"

#include "core/mainwindowmenus.h"
#include "frmledger.h"
#include "ledgers.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "printing/listprints.h"

#include <QHeaderView>
#include <QTableView>

namespace korvana {

frmListLedger::frmListLedger(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmListLedger"), QStringLiteral("Ledger"), new TextRowsModel(LedgerListTitles()), parent)
{
    model_ = static_cast<TextRowsModel*>(lvDetail->model());
    // A view does not own its model, so the window becomes the parent that deletes it.
    model_->setParent(this);
    model_->setAlignment(0, Qt::AlignRight);
    // One width for each of the eight values LoadLedgerList puts in a row; a new column needs a
    // change in both places.
    const int widths[] = {60, 240, 110, 120, 110, 160, 140, 120};
    for (int c = 0; c < 8; ++c)
        lvDetail->setColumnWidth(c, widths[c]);
    resize(1120, 560);
    connect(lvDetail->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmListLedger::lvDetail_ColumnClick);
    // The shared ledger rows print in id order.
    try {
        DataEnv().table(QStringLiteral("tblLedger")).Sort(QStringLiteral("Ledger_ID"));
    } catch (const DbError&) {
        // the print reports it when it cannot read them
    }
    LoadLedgerList();
}

void frmListLedger::LoadLedgerList()
{
    // Taken before the rows are replaced and looked up by id afterwards, because a new order or a
    // deleted ledger moves the rows.
    const std::optional<std::int32_t> chosen = selectedId();
    std::vector<QStringList> rows;
    try {
        for (const LedgerRow& l : LoadLedgerRows(byName_))
            rows.push_back({QString::number(l.id), l.name, l.phone, l.vat, l.pan, l.address1, l.address2, l.address3});
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    model_->setRows(std::move(rows));
    selectId(chosen.value_or(-1));
}

void frmListLedger::lvDetail_ColumnClick(int column)
{
    // Only the name sorts, always ascending, and it stays so while the window is open.
    if (model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() != u"Name")
        return;
    byName_ = true;
    LoadLedgerList();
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
    // Stopped here before the form opens; SaveLedger refuses the same ledger again.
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
    // Refused and Failed both end here with their own message, and the list stays as it was.
    if (!r.deleted()) {
        Messages::show(r.message);
        return;
    }
    LoadLedgerList();
}

void frmListLedger::printList() { PrintLedgerList(); }

void ShowLedgerList(QWidget* parent, bool canModify)
{
    frmListLedger w(parent);
    // Set only after the constructor has loaded the list, so nothing in the constructor may depend
    // on it.
    w.CanModify = canModify;
    w.exec();
}

} // namespace korvana
