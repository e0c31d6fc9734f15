/*
 * Runs one dialog for both type books: book_ is fixed at construction and picks the captions, the
 * rows read and the book that saves and deletes apply to. The constructor builds the controls
 * around the grid of the base class, then loads the forms and the rows. modify_ and modifyId_
 * carry the mode between the buttons: Modify sets them from the current row, New and a successful
 * save go back to adding, and Save reads them to tell a change from a new type. After a save or a
 * delete the grid is filled again from TypeRows rather than patched.
 */
#include "frmtypemaster.h"

#include "core/ui/skinui.h"
#include "dialoghelpers.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
QString caption(TypeBook b) { return b == TypeBook::Sale ? QStringLiteral("Sale Type") : QStringLiteral("Purchase Type"); }
} // namespace

frmTypeMaster::frmTypeMaster(QWidget* parent, TypeBook book)
    : MasterGridDialog(parent), book_(book)
{
    setObjectName(book == TypeBook::Sale ? QStringLiteral("frmSaleType") : QStringLiteral("frmPurchaseType"));
    setWindowTitle(caption(book));

    txtName = new QLineEdit(this);
    LimitText(txtName);
    txtName->setObjectName(QStringLiteral("txtName"));
    auto* Name = new QLabel(QStringLiteral("&Name"), this);
    Name->setObjectName(QStringLiteral("Name"));
    Name->setBuddy(txtName);
    txtForm = new QComboBox(this);
    txtForm->setObjectName(QStringLiteral("txtForm"));
    txtForm->setEditable(false);
    auto* Label1 = new QLabel(QStringLiteral("&Form"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtForm);

    // Must come before the layouts: it creates DataGrid1, gridCaption and the three buttons placed
    // below, which are null until then.
    makeGrid({QStringLiteral("Type"), QStringLiteral("Frm")}, caption(book));
    DataGrid1->horizontalHeader()->resizeSection(0, 170);
    DataGrid1->setMinimumSize(330, 200);

    auto* fields = new QGridLayout;
    fields->addWidget(Name, 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(txtForm, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdModify);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(buttons);
    outer->addSpacing(6);
    auto* grid = new QVBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(gridCaption);
    grid->addWidget(DataGrid1, 1);
    outer->addLayout(grid, 1);

    setTabOrder(txtName, txtForm);
    setTabOrder(txtForm, cmdSave);
    setTabOrder(cmdSave, cmdNew);
    setTabOrder(cmdNew, cmdModify);
    setTabOrder(cmdModify, DataGrid1);

    connect(cmdSave, &QPushButton::clicked, this, &frmTypeMaster::cmdSave_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmTypeMaster::cmdNew_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmTypeMaster::cmdModify_Click);

    ApplySkin(this);
    txtForm->addItems(StatutoryFormNames());
    chooseFirstForm();
    refreshGrid();
    // Taken after everything else, since the size hint depends on the skin, the form list and the
    // finished layouts.
    setFixedSize(sizeHint());
    txtName->setFocus();
}

void frmTypeMaster::chooseFirstForm()
{
    if (txtForm->count() > 0)
        txtForm->setCurrentIndex(0);
}

void frmTypeMaster::refreshGrid(std::int32_t current)
{
    clearGrid();
    for (const TypeRow& t : TypeRows(book_))
        addRow(t.id, {t.type, t.form}, current);
}

void frmTypeMaster::cmdNew_Click()
{
    // modifyId_ keeps its old number, which is not read while modify_ is false.
    modify_ = false;
    txtName->clear();
    chooseFirstForm();
    txtName->setFocus();
}

void frmTypeMaster::cmdModify_Click()
{
    const auto id = chosenId();
    if (!id)
        return;
    modifyId_ = *id;
    txtName->setText(chosenText(0));
    // A form missing from the list gives index -1, so no form is chosen and Save then sends an
    // empty form name.
    txtForm->setCurrentIndex(txtForm->findText(chosenText(1)));
    modify_ = true;
}

void frmTypeMaster::cmdSave_Click()
{
    TypeForm f;
    if (modify_)
        f.id = modifyId_;
    f.name = txtName->text();
    f.formName = txtForm->currentIndex() >= 0 ? txtForm->currentText() : QString();
    try {
        const TypeSaveResult r = SaveType(book_, f);
        if (!r.saved) {
            // A refusal may come without a text; the focus still moves, to the form list for
            // Field::Form and to the name otherwise.
            if (!r.message.isEmpty())
                say(r.message);
            (r.field == TypeSaveResult::Field::Form ? static_cast<QWidget*>(txtForm) : txtName)->setFocus();
            return; // the mode and both fields stay for a correction
        }
        say(r.message);
        // Worked out before modify_ is reset: after a change of type 7 the row with id 7 becomes
        // current again, after an addition -1 is passed.
        const std::int32_t shown = modify_ ? modifyId_ : -1;
        txtName->clear();
        chooseFirstForm();
        modify_ = false;
        refreshGrid(shown);
    } catch (const std::exception&) {
        say(QStringLiteral("Duplicate Name or Other Error"));
    }
    txtName->setFocus();
}

void frmTypeMaster::gridEnter()
{
    cmdModify_Click();
    txtName->setFocus();
}

void frmTypeMaster::gridDelete()
{
    // Kept from before the deletion for the check below; deleteChosen returns true only when there
    // is a current row, so the id is present there.
    const auto id = chosenId();
    const TypeBook book = book_;
    if (!deleteChosen([book](std::int32_t id) { return TypeInUse(book, id); },
                      QStringLiteral("Delete the %1 \"%2\"?").arg(caption(book).toLower(), chosenText()),
                      [book](std::int32_t id) { return DeleteType(book, id); }))
        return;
    // If type 7 was loaded by Modify and has just been deleted, a later Save would still send id
    // 7, so the window returns to adding.
    if (modify_ && modifyId_ == *id)
        cmdNew_Click(); // nothing left to change
    refreshGrid();
    say(QStringLiteral("%1 Deleted").arg(caption(book)));
}

void ShowSaleTypes(QWidget* parent) { ShowModal<frmTypeMaster>(parent, TypeBook::Sale); }
void ShowPurchaseTypes(QWidget* parent) { ShowModal<frmTypeMaster>(parent, TypeBook::Purchase); }

} // namespace korvana
