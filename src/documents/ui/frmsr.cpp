/*
 * Builds a fixed-size dialog that gathers ticked repair lines into one request and saves it. The
 * constructor creates and arranges the widgets, connects the buttons and only then loads the
 * lists, because the fill methods write into those widgets. On Save the widgets are copied into an
 * SRForm, SaveSRForm decides the outcome, and the window is refreshed to match. The id of a line
 * travels as the text of column 0: written when the list is filled, read back when the form is
 * gathered.
 */
#include "frmsr.h"

#include "core/appstate.h"
#include "documents/repairlists.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "masters/inventory/ui/dialoghelpers.h"
#include "platform/ui/acts.h"
#include "repairwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

frmSR::frmSR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSR"));
    setWindowTitle(QStringLiteral("SR"));

    txtSRID = new QLineEdit(this);
    txtSRID->setObjectName(QStringLiteral("txtSRID"));
    txtSRID->setMaximumWidth(80);
    txtDate = EntryDatePicker("txtDate", this);
    txtName = RepairList("txtName", this);
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setMaxLength(int(kRepairTextWidth));
    lvDetail = RepairReportList("lvDetail",
                                {QStringLiteral("ID"), QStringLiteral("Item"), QStringLiteral("Sr. No."),
                                 QStringLiteral("Description/Problem")},
                                this);
    lvDetail->header()->resizeSection(0, 60);
    lvDetail->header()->resizeSection(1, 170);
    lvDetail->header()->resizeSection(2, 120);
    cmdSave = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSave", this));
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);

    auto* fields = new QGridLayout;
    fields->addWidget(RepairLabel(QStringLiteral("SR ID"), txtSRID, this), 0, 0);
    fields->addWidget(txtSRID, 0, 1);
    fields->addWidget(RepairLabel(QStringLiteral("Date"), txtDate, this), 0, 2, Qt::AlignRight);
    fields->addWidget(txtDate, 0, 3);
    fields->addWidget(RepairLabel(QStringLiteral("Name"), txtName, this), 1, 0);
    fields->addWidget(txtName, 1, 1, 1, 3);
    fields->addWidget(RepairLabel(QStringLiteral("Desc"), txtDesc, this), 2, 0);
    fields->addWidget(txtDesc, 2, 1, 1, 3);
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addSpacing(6);
    outer->addWidget(RepairLabel(QStringLiteral("Select the items"), lvDetail, this));
    outer->addWidget(lvDetail, 1);
    outer->addLayout(buttons);
    setTabOrder(txtDate, txtName);
    setTabOrder(txtName, txtDesc);
    setTabOrder(txtDesc, lvDetail);
    setTabOrder(lvDetail, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    connect(cmdSave, &QPushButton::clicked, this, &frmSR::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    txtDate->setDate(App().WorkingDate);
    // These reads may throw out of the constructor; the widgets made so far are children of the
    // dialog, so its base destructor still deletes them.
    ListInOfficeCRLines();
    FillSRLedgers();
    // The user cannot edit the id, yet cmdSave_Click still submits this text.
    txtSRID->setEnabled(false);
    showNextId();
    setFixedSize(600, 420);
    txtName->setFocus();
}

// Rebuilds the list from scratch, so earlier ticks are lost. The old rows go before the read,
// which means a throwing read leaves the list empty.
void frmSR::ListInOfficeCRLines()
{
    lvDetail->clear();
    for (const CRStatusLine& l : CRLinesInStatus(CRLineStatusCode::InOffice)) {
        auto* row = new QTreeWidgetItem(lvDetail, {QString::number(l.id), l.item, l.serialNo, l.note});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // The check box appears only once a check state has been set; the flag alone does not show
        // it.
        row->setCheckState(0, Qt::Unchecked);
    }
}

void frmSR::FillSRLedgers()
{
    FillRepairList(txtName, RepairLedgerChoices());
    // FillRepairList leaves nothing chosen, so the first ledger is picked here. With no ledgers
    // the index stays -1 and ChosenId gives nothing.
    if (txtName->count() > 0)
        txtName->setCurrentIndex(0);
}

void frmSR::showNextId() { txtSRID->setText(ProposedIdText(&modCR::GetNextSRID)); }

// A refusal returns early and keeps all input and the shown id. A save clears the description and
// reloads the lines, while date and name stay for the next request. Any other failure keeps the
// input, ticks included.
void frmSR::cmdSave_Click()
{
    SRForm f;
    f.srIdText = txtSRID->text();
    f.ledgerId = ChosenId(txtName);
    f.date = txtDate->date();
    f.description = txtDesc->text();
    // With five rows of which the first and fourth are ticked, listedRows is 5 and ticked holds
    // two ids.
    f.listedRows = lvDetail->topLevelItemCount();
    for (int i = 0; i < f.listedRows; ++i) {
        const QTreeWidgetItem* row = lvDetail->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            f.ticked.push_back(row->text(0).toInt());
    }
    const RepairFormResult r = SaveSRForm(f);
    if (r.outcome == RepairFormResult::Outcome::Refused) {
        ShowRepairResult(r);
        if (r.focus == RepairField::Name)
            txtName->setFocus();
        return;
    }
    if (r.saved()) {
        txtDesc->clear();
        txtName->setFocus();
        // The request is already stored here, so a failed reload is only reported, and the list is
        // left empty rather than offering lines that were just sent.
        try {
            ListInOfficeCRLines();
        } catch (const DbError& e) {
            lvDetail->clear();
            Messages::error(e.text());
        }
    } else {
        ShowRepairResult(r);
    }
    // Reached after a save and after a failed one, so the next attempt starts from a freshly read
    // id.
    showNextId();
}

void ShowServiceRequest(QWidget* parent) { ShowModal<frmSR>(parent); }

} // namespace korvana
