/*
 * Lists the account groups and lets the user add, change, delete and print them. The list window
 * opens the new-group or the modify dialog modally and reloads its rows when that dialog closes,
 * whatever the result. Both dialogs use the boxes built by GroupDialog: form() gathers them, a
 * save function judges them, and its result gives the message and the box that takes the focus.
 * Messages go to a panel of the main window, so each dialog decides when that text is emptied.
 */
#include "frmgroups.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "masters/accounts/accountgroups.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "entrykeys.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "masters/accounts/listprints.h"
#include "core/ui/textlimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Ties a label to its box: an & in the text gives an Alt key that moves the focus there, as Alt+P
// does for the priority.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// ------------------------------------------------------------------ GroupDialog

GroupDialog::GroupDialog(const char* name, const QString& heading, const QString& descCaption, const QString& saveCaption,
                         const QString& exitCaption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(heading);

    lblHeading = new QLabel(heading, this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty("Tag", QStringLiteral("3"));
    QFont big = lblHeading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblHeading->setFont(big);

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    LimitText(txtName);
    lstType = new QComboBox(this);
    lstType->setObjectName(QStringLiteral("lstType"));
    // Codes follow the order of the entries, row 0 being code 1. ShowDetails counts on that when
    // it turns a stored code back into a row.
    for (int i = 0; i < GroupTypeEntries().size(); ++i)
        lstType->addItem(GroupTypeEntries()[i], i + 1); // item data = the code
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    LimitText(txtDesc);
    txtPriority = new QLineEdit(this);
    txtPriority->setObjectName(QStringLiteral("txtPriority"));
    TakeFiguresOnly(txtPriority, FigureKind::Order); // a negative one comes before 0
    cmdAccept = DeclareAct(new QPushButton(saveCaption, this));
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdExit = new QPushButton(exitCaption, this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Buttons in a QDialog are auto-default; switched off, Return in a text box does not press
    // Save or Exit by itself.
    for (QPushButton* b : {cmdAccept, cmdExit})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Name"), txtName, this), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(caption(QStringLiteral("Type"), lstType, this), 1, 0);
    grid->addWidget(lstType, 1, 1);
    grid->addWidget(caption(descCaption, txtDesc, this), 2, 0);
    grid->addWidget(txtDesc, 2, 1);
    grid->addWidget(caption(QStringLiteral("&Priority In Balance Sheet"), txtPriority, this), 3, 0);
    grid->addWidget(txtPriority, 3, 1);
    grid->setColumnMinimumWidth(1, 280);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeading);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    enter_ = new EnterOrder(this);
    enter_->setOrder({txtName, lstType, txtDesc, txtPriority, cmdAccept});
    ApplySkin(this);
}

// The type goes out as the row in the box, counted from 0 and -1 when no row is chosen, not as the
// item data: row 1 carries the data 2 but is passed as 1. The priority is passed as typed.
GroupForm GroupDialog::form() const
{
    return {txtName->text(), txtDesc->text(), lstType->currentIndex(), txtPriority->text()};
}

void GroupDialog::showMessage(const QString& text) { MainWindow().setStatusPanel(1, text); }

// --------------------------------------------------------------------- frmGroup

frmGroup::frmGroup(QWidget* parent)
    : GroupDialog("frmGroup", QStringLiteral("New Group"), QStringLiteral("Desc"), QStringLiteral("&Save"),
                  QStringLiteral("E&xit"), parent)
{
    lstType->setCurrentIndex(1); // "Assets"
    connect(cmdAccept, &QPushButton::clicked, this, &frmGroup::cmdAccept_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmGroup::cmdAccept_Click()
{
    if (RefuseBoxWithoutFigure(this, [this](const QString& m) { showMessage(m); }))
        return;
    const GroupSaveResult r = SaveNewGroup(form());
    showMessage(r.message);
    if (!r.saved) {
        // The focus goes to one of two boxes: a refusal that does not blame the name leads to the
        // priority.
        enter_->focus(r.nameAtFault ? txtName : txtPriority);
        return;
    }
    // Ready for the next group; the priority stays as typed.
    txtName->clear();
    txtDesc->clear();
    lstType->setCurrentIndex(1);
    txtName->setFocus();
}

// QDialog's reject() ends in done(), so emptying the message here covers Exit and Escape alike. A
// save does not come through here, since the window stays open.
void frmGroup::done(int r)
{
    showMessage({});
    GroupDialog::done(r);
}

// ----------------------------------------------------------------- frm_ModGroup

frm_ModGroup::frm_ModGroup(QWidget* parent)
    : GroupDialog("frm_ModGroup", QStringLiteral("Modify Group"), QStringLiteral("Description"), QStringLiteral("&SAVE"),
                  QStringLiteral("E&XIT"), parent)
{
    connect(cmdAccept, &QPushButton::clicked, this, &frm_ModGroup::cmdAccept_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frm_ModGroup::cmdExit_Click);
}

// A failed read and a missing group both return false and leave the boxes as they were; only the
// failed read puts a text on the message line.
bool frm_ModGroup::ShowDetails()
{
    showMessage({});
    std::optional<StoredGroup> g;
    try {
        g = LoadGroup(GroupID);
    } catch (const DbError& e) {
        showMessage(e.text());
    }
    if (!g)
        return false;
    txtName->setText(g->name);
    txtDesc->setText(g->description);
    txtPriority->setText(g->priority);
    // A primary group keeps its type: the box shows it and cannot change it.
    while (lstType->count() > GroupTypeEntries().size())
        lstType->removeItem(lstType->count() - 1);
    lstType->setEnabled(true);
    // A Primary row added by an earlier call has been removed above, so a second call neither
    // offers it to an ordinary group nor adds it twice.
    if (g->groupType == GroupTypeCode::Primary) {
        lstType->addItem(GroupTypeText(GroupTypeCode::Primary), GroupTypeCode::Primary);
        lstType->setEnabled(false);
    }
    // Stored codes 1 to 5 become rows 0 to 4, so code 2 selects row 1. Any other code gives -1,
    // which leaves the box without a choice.
    lstType->setCurrentIndex(g->groupType >= 1 && g->groupType <= 5 ? g->groupType - 1 : -1);
    return true;
}

void frm_ModGroup::showEvent(QShowEvent* e)
{
    GroupDialog::showEvent(e);
    // Filled once: coming back to the window must not undo what was typed.
    if (!shown_) {
        shown_ = true;
        if (!ShowDetails())
            cmdAccept->setEnabled(false);
        txtName->setFocus();
    }
}

void frm_ModGroup::cmdAccept_Click()
{
    if (RefuseBoxWithoutFigure(this, [this](const QString& m) { showMessage(m); }))
        return;
    const GroupSaveResult r = SaveGroupChange(GroupID, form());
    showMessage(r.message);
    if (!r.saved) {
        enter_->focus(r.nameAtFault ? txtName : txtPriority);
        return;
    }
    // accept() does not pass through reject(), which is where this window empties the message line
    // on its way out.
    accept(); // "Group Modified" stays on the message line
}

void frm_ModGroup::cmdExit_Click() { reject(); }

void frm_ModGroup::reject()
{
    GroupDialog::reject();
    showMessage({});
}

// ----------------------------------------------------------------- frmListGroup

frmListGroup::frmListGroup(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmListGroup"), QStringLiteral("Group"), QSize(820, 520), Border::Sizable, parent)
{
    // The order of the columns matters: DeleteSelectedGroup reads the name for its question from
    // column 1.
    setList(GroupListQuery(), QStringLiteral("Group_ID"),
            {{"ID", 60, Qt::AlignRight}, {"Name", 260}, {"Description", 260}, {"Type", 100}});
}

void frmListGroup::newEntry()
{
    ShowNewGroup(this);
    // Several groups may have been saved while the window stood open; one reload shows them all.
    LoadGroupList();
}

// Does nothing without a selected row. GroupID is set before exec() because the first show event
// already loads the group by it.
void frmListGroup::modifyEntry()
{
    const auto id = selectedId();
    if (!id)
        return;
    frm_ModGroup w(this);
    w.GroupID = *id;
    w.exec();
    LoadGroupList();
}

void frmListGroup::DeleteSelectedGroup()
{
    const auto id = selectedId();
    if (!id) {
        Messages::show(kCantDeleteGroupMessage);
        return;
    }
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete item ") + selectedText(1)))
        return;
    // The list is reloaded only after a delete that went through. A refused one shows the fixed
    // message, with the reason on a second line when there is one.
    const GroupDeleteResult r = DeleteGroup(*id);
    if (!r.deleted) {
        Messages::show(r.reason.isEmpty() ? kCantDeleteGroupMessage : kCantDeleteGroupMessage + u'\n' + r.reason);
        return;
    }
    LoadGroupList();
}

void frmListGroup::printList() { PrintGroupList(); }

void ShowGroupList(QWidget* parent)
{
    frmListGroup w(parent);
    w.exec();
}

void ShowNewGroup(QWidget* parent)
{
    frmGroup w(parent);
    w.exec();
}

} // namespace korvana
