/*
 * Builds the tax type form on MasterGridDialog and carries one record between the fields,
 * SaveTaxTypeForm and the grid. Modify loads the chosen row and remembers it in modify_ and
 * modifyId_; Save adds that id only in this mode, then empties the fields and refills the grid.
 * txtUseOn is not among the controls given to fields_, so the code shows and reads that choice
 * separately.
 */
#include "frmtax.h"
#include "platform/ui/amountboxes.h"

#include "core/ui/skinui.h"
#include "dialoghelpers.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "shell/ui/toolbaricons.h"
#include "core/windowcatalogue.h"
#include "core/ui/textlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvana {

frmTax::frmTax(QWidget* parent) : MasterGridDialog(parent)
{
    setObjectName(QStringLiteral("frmTax"));
    setWindowTitle(QStringLiteral("Tax"));

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    LimitText(txtName);
    auto* txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    TakeFiguresOnly(txtValue, FigureKind::TaxValue); // a rate, or a fixed tax's amount
    QComboBox* txtSale = NewLedgerList(this, "txtSale");
    cmdNewLedger = new QToolButton(this);
    cmdNewLedger->setObjectName(QStringLiteral("cmdNewLedger"));
    cmdNewLedger->setIcon(QIcon(ToolbarImage(QStringLiteral("NewLedger"), 20)));
    cmdNewLedger->setToolTip(QStringLiteral("New Ledger"));
    cmdNewLedger->setFocusPolicy(Qt::StrongFocus);
    // Only where the ledger form is there to open.
    cmdNewLedger->setEnabled(HasWindowOpener(Window::frmLedger));
    ShowKeyOnFace(cmdNewLedger, QKeySequence(Qt::ALT | Qt::Key_L));
    QComboBox* txtPurchase = NewLedgerList(this, "txtPurchase");
    QComboBox* txtType = NewWordList(this, "txtType", {TaxWords::Fixed, TaxWords::Percentage});
    txtUseOn = NewWordList(this, "txtUseOn", {TaxWords::Total, TaxWords::Item});
    QComboBox* txtMode = NewWordList(this, "txtMode", {TaxWords::Add, TaxWords::Subtract});
    auto* chkUseInPayTax = new QCheckBox(QStringLiteral("Include in Tax Payable"), this);
    chkUseInPayTax->setObjectName(QStringLiteral("chkUseInPayTax"));
    // Filled by position, so the order matters: the name box before the value box, the sale ledger
    // before the purchase ledger.
    fields_ = {txtName, txtValue, txtSale, txtPurchase, txtType, txtMode, chkUseInPayTax};

    makeGrid({QStringLiteral("Name")}, QStringLiteral("Tax"));
    DataGrid1->setMinimumSize(220, 240);

    auto* form = new QGridLayout;
    int row = 0;
    // Takes one form row per call. The buddy lets the caption's Alt letter reach the field, so
    // "S&ale" makes Alt+A go to txtSale.
    auto labelled = [&](const QString& caption, QWidget* w, QWidget* beside = nullptr) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row, 1);
        if (beside)
            form->addWidget(beside, row, 2);
        ++row;
    };
    labelled(QStringLiteral("&Name"), txtName);
    labelled(QStringLiteral("&Value"), txtValue);
    labelled(QStringLiteral("S&ale"), txtSale, cmdNewLedger);
    labelled(QStringLiteral("&Purchase"), txtPurchase);
    labelled(QStringLiteral("&Type"), txtType);
    labelled(QStringLiteral("&Use On"), txtUseOn);
    labelled(QStringLiteral("Mo&de"), txtMode);
    // The check box has its own caption, so column 0 stays empty. The seven labelled fields fill
    // rows 0 to 6, this one takes row 7, and the empty row 8 takes up the spare height.
    form->addWidget(chkUseInPayTax, row++, 1);
    form->setRowStretch(row, 1);

    auto* grid = new QVBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(gridCaption);
    grid->addWidget(DataGrid1, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addSpacing(12);
    top->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdModify);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    // Order of the Tab key, linked pair by pair in the loop below. A new control has to be put in
    // here at its place on the form.
    QWidget* order[] = {txtName, txtValue, txtSale, cmdNewLedger, txtPurchase, txtType, txtUseOn,
                        txtMode, chkUseInPayTax, cmdSave, cmdNew, cmdModify, DataGrid1};
    for (int i = 1; i < int(std::size(order)); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSave, &QPushButton::clicked, this, &frmTax::cmdSave_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmTax::cmdNew_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmTax::cmdModify_Click);
    connect(cmdNewLedger, &QToolButton::clicked, this, &frmTax::cmdNewLedger_Click);

    ApplySkin(this);
    // This read and the one in refreshGrid are not caught here, so a database failure leaves the
    // constructor and the form does not open.
    FillTaxLedgerCombos();
    txtType->setCurrentIndex(0);
    txtUseOn->setCurrentIndex(0);
    txtMode->setCurrentIndex(0);
    refreshGrid();
    setFixedSize(sizeHint());
    txtName->setFocus();
}

void frmTax::FillTaxLedgerCombos() { fields_.fillLedgers(); }

// Rebuilds the grid from the database. The id in current goes to addRow with each row, so that a
// save can point to the record it wrote; -1 is passed when there is none.
void frmTax::refreshGrid(std::int32_t current)
{
    clearGrid();
    for (const TaxType& t : modTax::AllTaxTypes())
        addRow(t.id, {t.name}, current);
}

// Leaves change mode, so the next Save adds a tax type. modifyId_ may keep its old value, as it is
// read only while modify_ is true.
void frmTax::cmdNew_Click()
{
    fields_.clearForNext();
    say(QString());
    txtName->setFocus();
    modify_ = false;
}

void frmTax::cmdModify_Click()
{
    // With no row chosen, the fields and the mode stay as they are.
    const auto id = chosenId();
    if (!id)
        return;
    modifyId_ = *id;
    modify_ = true;
    if (const auto t = modTax::GetTaxType(*id)) {
        fields_.show(*t);
        txtUseOn->setCurrentText(t->onItem ? TaxWords::Item : TaxWords::Total);
    }
}

void frmTax::cmdSave_Click()
{
    if (RefuseBoxWithoutFigure(this, say))
        return;
    TaxTypeForm f = fields_.read(txtUseOn->currentText() == TaxWords::Item);
    // The id makes the save a change of that record; outside change mode f keeps the id that read
    // gave it.
    if (modify_)
        f.id = modifyId_;
    const TaxTypeSaveResult r = SaveTaxTypeForm(f);
    say(r.message);
    // A refused value puts the cursor in the value box; other refusals end at the name.
    if (!r.saved && r.field == TaxTypeField::Value) {
        FocusFigureBox(fields_.value);
        return;
    }
    if (r.saved) {
        // The record is written by now, so the fields and the mode are reset before the refill. If
        // the refill fails, its message is shown and the form is still ready for the next entry.
        fields_.clearForNext();
        modify_ = false;
        try {
            refreshGrid(r.id);
        } catch (const DbError& e) {
            say(e.text());
        }
    }
    // A refusal leaves every field and the mode for a correction.
    txtName->setFocus();
}

void frmTax::cmdNewLedger_Click()
{
    OpenWindow(Window::frmLedger, this, 0);
    try {
        // Runs however the ledger form was left, since nothing here tells whether a ledger was
        // added.
        FillTaxLedgerCombos(); // a ledger made there can be chosen at once
    } catch (const DbError& e) {
        say(e.text());
    }
}

void frmTax::gridEnter()
{
    // The same loading as the Modify button, after which the focus leaves the grid for the name.
    cmdModify_Click();
    txtName->setFocus();
}

void frmTax::gridDelete()
{
    // Taken before the deletion, while the row is still in the grid; it is compared with modifyId_
    // afterwards.
    const auto id = chosenId();
    // deleteChosen gets the in-use check, the question and the deletion itself. The lambda reports
    // success as nullopt and failure as the text to show.
    if (!deleteChosen(modTax::TaxTypeInUse, QStringLiteral("Delete the tax type \"%1\"?").arg(chosenText()),
                      [](std::int32_t id) -> std::optional<QString> {
                          if (modTax::DeleteTaxType(id))
                              return std::nullopt;
                          return modTax::ErrorText();
                      }))
        return;
    // If tax type 7 was loaded with Modify and is now deleted, staying in change mode would aim
    // the next Save at id 7, which is gone. The fields keep their contents, so Save would add them
    // as a new tax type.
    if (modify_ && modifyId_ == *id)
        modify_ = false; // nothing left to change
    refreshGrid();
    say(QStringLiteral("Tax Deleted"));
}

void ShowTaxMaster(QWidget* parent) { ShowModal<frmTax>(parent); }

} // namespace korvana
