/*
 * Shows the modal group-entry dialog, gathers its boxes into a GroupEntryForm and hands that to
 * PostGroupEntry. The constructor builds the controls and fills the group and ledger lists with
 * row ids as item data, so a run works by id and not by the name shown. The event filter moves
 * Enter on from the date and rewrites the amount when its box is left; cmdOK_Click repeats that
 * rewriting before it reads the box. A refused or failed run leaves the boxes filled, while a
 * finished one clears only the amount and the description.
 */
#include "frmgroupentry.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "entrycontrols.h"
#include "entry/vouchers/groupentry.h"
#include "masters/accounts/accountgroups.h"
#include "masters/accounts/ledgers.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvana {

// ------------------------------------------------------------------ window

frmGroupEntry::frmGroupEntry(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmGroupEntry"));
    setWindowTitle(QStringLiteral("Group Entry"));

    txtDate = new MaskedDateBox(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtIDate = new MaskedDateBox(this);
    txtIDate->setObjectName(QStringLiteral("txtIDate"));
    lblIDate = new QLabel(QStringLiteral("&Int. Date"), this);
    lblIDate->setObjectName(QStringLiteral("lblIDate"));
    lblIDate->setBuddy(txtIDate);
    txtGroup = new QComboBox(this);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    opnPayment = new QRadioButton(QStringLiteral("&Payment"), this);
    opnPayment->setObjectName(QStringLiteral("opnPayment"));
    opnReciept = new QRadioButton(QStringLiteral("&Reciept"), this);
    opnReciept->setObjectName(QStringLiteral("opnReciept"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // cmdOK_Click needs to ask only opnPayment.
    opnPayment->setChecked(true);
    chkGetPreAmount = new QCheckBox(QStringLiteral("Use Predefined Amount"), this);
    chkGetPreAmount->setObjectName(QStringLiteral("chkGetPreAmount"));
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    txtAmount->setMaxLength(32);
    TakeFiguresOnly(txtAmount, FigureKind::Amount);
    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    LimitText(txtDesc);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this)); // posts the entries
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);

    // The access key marked by "&" in a label works only through a buddy, so each caption is tied
    // to its box.
    auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* g = new QGridLayout;
    g->addWidget(caption(QStringLiteral("&Date"), txtDate), 0, 0);
    g->addWidget(txtDate, 0, 1);
    g->addWidget(lblIDate, 0, 2);
    g->addWidget(txtIDate, 0, 3);
    g->addWidget(caption(QStringLiteral("&Group"), txtGroup), 1, 0);
    g->addWidget(txtGroup, 1, 1, 1, 3);
    auto* kind = new QHBoxLayout;
    kind->addWidget(opnPayment);
    kind->addWidget(opnReciept);
    kind->addStretch();
    g->addLayout(kind, 2, 1, 1, 3);
    g->addWidget(chkGetPreAmount, 3, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("&Amount"), txtAmount), 4, 0);
    g->addWidget(txtAmount, 4, 1);
    g->addWidget(caption(QStringLiteral("&Name"), txtName), 5, 0);
    g->addWidget(txtName, 5, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("D&escription"), txtDesc), 6, 0);
    g->addWidget(txtDesc, 6, 1, 1, 3);
    g->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(g);
    outer->addStretch();
    outer->addLayout(buttons);
    setFixedSize(460, 290);

    connect(cmdOK, &QPushButton::clicked, this, &frmGroupEntry::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The interest date follows the date as it is typed (not as the box
    // changes between its editing and reading forms).
    connect(txtDate, &QLineEdit::textEdited, this, [this](const QString& t) { txtIDate->setDateText(t); });
    // eventFilter sees only the boxes registered here; another box that needs key or focus
    // handling must be added.
    txtDate->installEventFilter(this);
    txtAmount->installEventFilter(this);

    // Opening.
    ApplySkin(this);
    // A DbError is shown and the window still opens. If the group read fails, both lists stay
    // empty; if the ledger read fails, the groups are already in place.
    try {
        std::vector<GroupRow> groups = LoadGroupRows();
        // The sort is stable, so names that differ only in letter case keep the order in which
        // they were loaded.
        std::stable_sort(groups.begin(), groups.end(), [](const GroupRow& a, const GroupRow& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        for (const GroupRow& r : groups)
            txtGroup->addItem(r.name, r.id);
        for (const LedgerRow& r : LoadLedgerRows(true))
            txtName->addItem(r.name, r.id);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    // A combo box selects its first item when it is filled, so the choice is taken back and the
    // user has to pick a group.
    txtGroup->setCurrentIndex(-1);
    // findData gives -1 when no ledger has id 1, and the list then starts with nothing selected.
    txtName->setCurrentIndex(txtName->findData(1)); // the cash ledger
    // textEdited reports typing only, so the interest date has to be set here as well.
    txtDate->setDateText(Dates::formatShort(App().WorkingDate));
    txtIDate->setDateText(Dates::formatShort(App().WorkingDate));
    // The hidden box still holds a date and still follows txtDate, and cmdOK_Click reads it as
    // usual.
    if (App().InterestDateVoucher == 1) {
        txtIDate->hide();
        lblIDate->hide();
    }
    txtDate->setFocus();
}

bool frmGroupEntry::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter goes to the interest date, or to the name list when that box is hidden. Returning
        // true stops the key here, so neither the box nor the dialog handles it too.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            (txtIDate->isVisible() ? static_cast<QWidget*>(txtIDate) : txtName)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // A text that is no number stays for the save to refuse, never read as none.
    if (o == txtAmount && e->type() == QEvent::FocusOut && MovesBetweenControls(e) && !BoxWithoutFigure(this))
        txtAmount->setText(GroupEntryAmountText(txtAmount->text()));
    // Focus events are passed on even after the amount was rewritten, so the box still does its
    // own work on losing the focus.
    return QDialog::eventFilter(o, e);
}

void frmGroupEntry::cmdOK_Click()
{
    // A true result ends the run before the amount is rewritten or anything is posted, so the box
    // still shows what was typed.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    // The amount as it reads once left.
    txtAmount->setText(GroupEntryAmountText(txtAmount->text()));
    GroupEntryForm f;
    f.date = txtDate->text();
    f.iDate = txtIDate->text();
    // With nothing selected the form keeps its own default for the id; currentData() would give an
    // invalid value that toInt() turns into 0. The ledger below is guarded the same way.
    if (txtGroup->currentIndex() >= 0)
        f.groupId = txtGroup->currentData().toInt();
    f.payment = opnPayment->isChecked();
    f.predefinedAmount = chkGetPreAmount->isChecked();
    f.amount = txtAmount->text();
    if (txtName->currentIndex() >= 0)
        f.ledgerId = txtName->currentData().toInt();
    f.description = txtDesc->text();
    const GroupEntryResult r = PostGroupEntry(f);
    // A failure is told apart from a refusal first: it carries a cause to show and moves no focus,
    // while a refusal names the field to correct.
    if (r.failed()) {
        Messages::show(r.message + u'\n' + r.cause, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (r.refused()) {
        Messages::show(r.message);
        switch (r.focus) {
        case GroupEntryField::Date: txtDate->setFocus(); break;
        case GroupEntryField::Amount: txtAmount->setFocus(); break;
        case GroupEntryField::Group: txtGroup->setFocus(); break;
        case GroupEntryField::Name: txtName->setFocus(); break;
        case GroupEntryField::None: break;
        }
        return;
    }
    // Ledgers skipped for their amount go unmentioned; a voucher that could
    // not be stored does not.
    if (!r.failures.isEmpty())
        Messages::show(QStringLiteral("These vouchers could not be saved:\n") + r.failures.join(u'\n'), MsgButtons::Ok,
                       MsgIcon::Warning);
    txtAmount->clear();
    txtDesc->clear();
    txtDate->setFocus();
}

void ShowGroupEntry(QWidget* parent)
{
    // The window lives on the stack and exec() returns only once it is closed. A save never calls
    // accept(), so leaving is up to the user.
    frmGroupEntry w(parent);
    w.exec();
}

} // namespace korvana
