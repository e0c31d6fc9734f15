/*
 * Runs the modal form for one stock entry of either kind, new or loaded for change. chosenItem_
 * holds the name of the item whose units and batches fill the lists; leaving the item list,
 * leaving the item number and saving all compare the shown name with it to decide whether
 * ChooseItem must run. The item list has to be filled before LoadEntryForModify selects from it.
 * cmdOK_Click copies the boxes into a StockEntryForm for SaveStockEntry, then closes the window
 * after a change or empties the entry's boxes for the next one.
 */
#include "frmstockentry.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "entrycontrols.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "posting/posting.h"
#include "core/windowcatalogue.h"
#include "shell/ui/toolbaricons.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace korvana {

namespace {

QLineEdit* textBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(32);
    return e;
}

QComboBox* list(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

frmStockEntry::frmStockEntry(StockEntryKind kind, QWidget* parent, bool flagModify, std::int32_t oldTid)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), FlagModify(flagModify), OLD_TID(oldTid), kind_(kind)
{
    setObjectName(kind == StockEntryKind::Production ? QStringLiteral("frmProduction") : QStringLiteral("frmConsumption"));
    setWindowTitle(StockEntryTitle(kind));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The selector names this one frame. A bare border rule would also be taken over by the child
    // widgets, labels included.
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { border: 2px solid rgb(0, 0, 200); }"));
    auto* title = new QLabel(StockEntryTitle(kind), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    f.setBold(true);
    title->setFont(f);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 200));
    title->setPalette(blue);

    txtDate = EntryDatePicker("txtDate", frame);
    txtItemNo = textBox("txtItemNo", frame);
    txtName = list("txtName", frame);
    txtName->setMinimumWidth(240);
    txtName->setMaxVisibleItems(20);
    cmdNewItem = EntryButton(QStringLiteral("+"), "cmdNewItem", frame);
    cmdNewItem->setToolTip(QStringLiteral("New item"));
    ShowKeyOnFace(cmdNewItem, QKeySequence(Qt::ALT | Qt::Key_N));
    // The button works through OpenWindow, so it is enabled only if an opener for the item window
    // exists when the form is built.
    cmdNewItem->setEnabled(HasWindowOpener(Window::frmItem));
    txtQuantity = textBox("txtQuantity", frame);
    txtUnit = list("txtUnit", frame);
    txtBatch = list("txtBatch", frame);
    txtRate = textBox("txtRate", frame);
    txtAmount = textBox("txtAmount", frame);
    TakeFiguresOnly(txtQuantity, FigureKind::Quantity);
    TakeFiguresOnly(txtRate, FigureKind::Amount);
    TakeFiguresOnly(txtAmount, FigureKind::Amount);
    // The amount is for display: ShowAmount fills it, and cmdOK_Click does not pass it on, since
    // the save works from quantity and rate.
    txtAmount->setEnabled(false);
    for (QLineEdit* e : {txtQuantity, txtRate, txtAmount})
        e->setAlignment(Qt::AlignRight);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&SAVE"), "cmdOK", frame));
    cmdCancle = EntryButton(QStringLiteral("E&XIT"), "cmdCancle", frame);

    auto caption = [frame](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, frame);
        l->setBuddy(buddy);
        return l;
    };
    lblBatch = caption(QStringLiteral("&Batch"), txtBatch);
    lblBatch->setObjectName(QStringLiteral("lblBatch"));
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(txtDate);
    auto* g = new QGridLayout;
    g->addWidget(caption(QStringLiteral("Item No"), txtItemNo), 0, 0);
    g->addWidget(txtItemNo, 0, 1);
    g->addWidget(caption(QStringLiteral("&Item"), txtName), 1, 0);
    g->addWidget(txtName, 1, 1, 1, 2);
    g->addWidget(cmdNewItem, 1, 3);
    g->addWidget(caption(QStringLiteral("&Quantity"), txtQuantity), 2, 0);
    g->addWidget(txtQuantity, 2, 1);
    g->addWidget(caption(QStringLiteral("&Unit"), txtUnit), 3, 0);
    g->addWidget(txtUnit, 3, 1);
    g->addWidget(lblBatch, 4, 0);
    g->addWidget(txtBatch, 4, 1);
    g->addWidget(caption(QStringLiteral("&Rate"), txtRate), 5, 0);
    g->addWidget(txtRate, 5, 1);
    g->addWidget(caption(QStringLiteral("&Amount"), txtAmount), 6, 0);
    g->addWidget(txtAmount, 6, 1);
    g->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancle);
    auto* v = new QVBoxLayout(frame);
    v->addLayout(top);
    v->addSpacing(6);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(430, 330);

    setTabOrder(txtDate, txtItemNo);
    setTabOrder(txtItemNo, txtName);
    setTabOrder(txtName, txtQuantity);
    setTabOrder(txtQuantity, txtUnit);
    setTabOrder(txtUnit, txtBatch);
    setTabOrder(txtBatch, txtRate);
    setTabOrder(txtRate, cmdOK);
    setTabOrder(cmdOK, cmdCancle);
    setTabOrder(cmdCancle, cmdNewItem); // last, so that Enter never walks into it

    connect(cmdOK, &QPushButton::clicked, this, &frmStockEntry::cmdOK_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmStockEntry::reject);
    connect(cmdNewItem, &QPushButton::clicked, this, &frmStockEntry::cmdNewItem_Click);
    // eventFilter reacts when one of these five is left. The unit and batch lists need no action
    // then; their choice is read at the save.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDate, txtItemNo, txtName, txtQuantity, txtRate})
        w->installEventFilter(this);

    // Loading the form.
    ApplySkin(this);
    // The limits set next pull the date inside them: with a period from 1 April and a working date
    // of 28 March, the box shows 1 April.
    txtDate->setDate(App().WorkingDate);
    txtDate->setMinimumDate(App().PeriodFrom);
    if (kind == StockEntryKind::Production)
        txtDate->setMaximumDate(App().PeriodTo); // a consumption may lie after the period
    txtBatch->addItem(QString());
    FillItemList();
    // Hiding the batch box does not take it out of use. ChooseItem still fills it and cmdOK_Click
    // still reads it, so the batch selected for a loaded entry is still passed to the save.
    if (App().UseBatchNumber == 0) {
        txtBatch->hide();
        lblBatch->hide();
    }
    // This comes after the list and the date limits are set, because it selects from the one and
    // may widen the other.
    if (FlagModify)
        LoadEntryForModify();
    txtItemNo->setFocus();
}

void frmStockEntry::say(const QString& text) { MainWindow().setStatusPanel(1, text); }

void frmStockEntry::FillItemList()
{
    txtName->clear();
    // The blank entry stands first, so index 0 means no item; after a failed read it is the only
    // entry.
    txtName->addItem(QString());
    try {
        txtName->addItems(ItemNames());
    } catch (const DbError& e) {
        say(e.text());
    }
    txtName->setCurrentIndex(0);
}

// Returns false only when the read throws, which eventFilter takes as the sign to bring the focus
// back. An unknown name is reported but returns true.
bool frmStockEntry::ChooseItem()
{
    const QString name = txtName->currentText();
    if (name.isEmpty()) {
        txtUnit->clear();
        txtBatch->clear();
        chosenItem_.clear();
        return true;
    }
    try {
        const std::optional<ItemChoice> c = LoadItemChoice(name);
        if (!c) {
            say(kItemNameNotValidMessage);
            return true;
        }
        // The lists are cleared only once the read has succeeded, so an error or an unknown name
        // leaves them and chosenItem_ as they were.
        txtUnit->clear();
        txtUnit->addItems(c->units);
        txtUnit->setCurrentIndex(0); // the primary unit
        txtItemNo->setText(QString::number(c->itemNo));
        txtBatch->clear();
        // The blank entry keeps index 0 free for "no batch", which LoadEntryForModify relies on
        // too.
        txtBatch->addItem(QString());
        txtBatch->addItems(c->batches);
        if (c->batches.isEmpty()) {
            say(kNoUnitAttachedMessage);
            txtBatch->setCurrentIndex(-1);
        } else {
            txtBatch->setCurrentIndex(0); // no batch until the user picks one
        }
        // Set last, when the lists match the name. After a failed read the names still differ, so
        // the next focus change or save tries again.
        chosenItem_ = name;
        return true;
    } catch (const DbError& e) {
        say(e.text());
        return false;
    }
}

void frmStockEntry::txtItemNo_LostFocus()
{
    // 2.5 becomes 2 and 3.5 becomes 4, while 0.5 becomes 0 and is turned away by the next check.
    const double n = std::nearbyint(LeadingNumber(txtItemNo->text())); // halves to even
    // Written as !(n > 0) so that a NaN is turned away too. The upper limit also keeps the cast
    // below within range.
    if (!(n > 0) || n > 32767)
        return;
    const QString name = modInventory::GetItemName(std::int32_t(n));
    // "-1" is the answer for no such item and must not be searched for as a name. MatchFixedString
    // ignores letter case.
    const int i = name == u"-1" ? -1 : txtName->findText(name, Qt::MatchFixedString);
    if (i < 0)
        return;
    txtName->setCurrentIndex(i);
    // Passing through the box keeps the unit and batch already picked for the item.
    if (txtName->currentText() != chosenItem_)
        ChooseItem();
}

void frmStockEntry::ShowAmount()
{
    // Quantity 2.5 at rate 5 shows "12.5". When no amount can be formed, the box keeps what it
    // showed before.
    if (const auto amount = StockEntryAmountText(txtQuantity->text(), txtRate->text()))
        txtAmount->setText(*amount);
}

void frmStockEntry::cmdOK_Click()
{
    // An item chosen without leaving its list (Alt+S from it) is taken up first.
    if (txtName->currentText() != chosenItem_)
        ChooseItem();
    // Here the refusal goes to the status line, and nothing has been handed to the save yet.
    if (RefuseBoxWithoutFigure(this, [this](const QString& m) { say(m); }))
        return;
    StockEntryForm f;
    f.kind = kind_;
    f.modify = FlagModify;
    f.oldTid = OLD_TID;
    f.date = txtDate->date();
    f.itemName = txtName->currentText();
    f.unit = txtUnit->currentText();
    f.batch = txtBatch->currentText();
    f.rate = txtRate->text();
    f.quantity = txtQuantity->text();
    const StockEntrySaveResult r = SaveStockEntry(f);
    // Done before the outcome is looked at, so the box shows the rate that was used even when the
    // entry is refused or fails.
    txtRate->setText(f.rate); // a blank rate reads "0" from now on
    switch (r.outcome) {
    case SaveOutcome::Refused:
        if (r.focus == StockEntryField::Item && kind_ == StockEntryKind::Consumption)
            Messages::show(r.message);
        else
            say(r.message);
        // The focus goes to the field the refusal names; with None it stays where it is.
        switch (r.focus) {
        case StockEntryField::Item: txtName->setFocus(); break;
        case StockEntryField::Batch: txtBatch->setFocus(); break;
        case StockEntryField::Quantity: txtQuantity->setFocus(); break;
        case StockEntryField::Rate: txtRate->setFocus(); break;
        case StockEntryField::None: break;
        }
        return;
    case SaveOutcome::Failed:
        // The form keeps everything, so the user may try again.
        say(r.cause.isEmpty() ? r.message : r.message + QStringLiteral(": ") + r.cause);
        return;
    case SaveOutcome::Saved: break;
    }
    say(r.message);
    // accept() leaves the message just shown in the status line, whereas reject() would blank it.
    if (FlagModify) {
        accept();
        return;
    }
    // The blank entry and an empty chosenItem_ belong together: the names match, so leaving the
    // list does not call ChooseItem. The date is left alone, so several entries for one day can
    // follow each other.
    txtName->setCurrentIndex(0);
    chosenItem_.clear();
    txtUnit->clear();
    txtBatch->clear();
    txtRate->clear();
    txtAmount->clear();
    txtQuantity->clear();
    (kind_ == StockEntryKind::Production ? static_cast<QWidget*>(txtName) : txtItemNo)->setFocus();
}

void frmStockEntry::cmdNewItem_Click()
{
    OpenWindow(Window::frmItem, this, 0);
    // Refilling brings in an item just created and puts the choice back on the blank entry.
    FillItemList();
    // The blank entry always counts as one, so more than one means there is an item to choose.
    if (txtName->count() > 1)
        txtName->setFocus();
}

void frmStockEntry::LoadEntryForModify()
{
    std::optional<StoredStockEntry> e;
    try {
        e = LoadStockEntryForModify(kind_, OLD_TID);
    } catch (const DbError& err) {
        say(err.text());
    }
    // A failed read and a missing entry both end here. With SAVE disabled, the empty form cannot
    // be stored in place of the entry OLD_TID.
    if (!e) {
        say(StockEntryTitle(kind_) + QStringLiteral(" entry not found"));
        cmdOK->setEnabled(false);
        return;
    }
    // findText gives -1 for a name not in the list; max turns that into 0, the blank entry.
    txtName->setCurrentIndex(std::max(0, txtName->findText(e->itemName, Qt::MatchFixedString)));
    txtQuantity->setText(e->quantity);
    txtRate->setText(e->rate);
    // ChooseItem rebuilds the unit and batch lists, so it must run after the name is selected and
    // before the stored batch and unit are.
    ChooseItem();
    txtBatch->setCurrentIndex(e->batch.isEmpty() ? 0 : txtBatch->findText(e->batch, Qt::MatchFixedString));
    // The stored amount is shown as it stands. Setting the boxes from code does not call
    // ShowAmount; leaving the quantity or rate box does.
    txtAmount->setText(e->amount);
    for (int i = 0; i < txtUnit->count(); ++i) // the last equal entry wins
        if (txtUnit->itemText(i) == e->unit)
            txtUnit->setCurrentIndex(i);
    // The entry keeps its own date, also one the period no longer holds.
    if (e->date.isValid()) {
        // With a period from 1 April and an entry of 20 March, the minimum moves to 20 March.
        // Otherwise the picker would not take the entry's date, and a save would change it.
        if (e->date < txtDate->minimumDate())
            txtDate->setMinimumDate(e->date);
        if (e->date > txtDate->maximumDate())
            txtDate->setMaximumDate(e->date);
        txtDate->setDate(e->date);
    }
}

void frmStockEntry::reject()
{
    // Exit and Escape both come through here, so the form's last message does not stay in the
    // status line after it is cancelled.
    say(QString());
    QDialog::reject();
}

bool frmStockEntry::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && MovesBetweenControls(e)) {
        // During FocusOut the move to the next control is still under way, so the focus is set
        // back from a zero timer, once this event is done. Tying the timer to txtName drops the
        // call if the box is gone by then.
        if (o == txtName) {
            // Only another item refills the units and batches: leaving the
            // list on the same item keeps what was picked for it.
            if (txtName->currentText() != chosenItem_ && !ChooseItem())
                QTimer::singleShot(0, txtName, [this] { txtName->setFocus(); }); // Cancel: the focus stays
        } else if (o == txtItemNo) {
            txtItemNo_LostFocus();
        } else if (o == txtQuantity || o == txtRate) {
            ShowAmount();
        } else if (o == txtDate) {
            WarnIfSunday(txtDate->date());
        }
    }
    // The filter reacts but does not swallow the event, so each control still finishes its own
    // handling.
    return QDialog::eventFilter(o, e);
}

void ShowStockEntry(StockEntryKind kind, QWidget* parent, bool modify, std::int32_t oldTid)
{
    // Each window lives on the stack, and exec() returns once it is accepted or rejected. The
    // stored entry oldTid is loaded only when modify is set.
    if (kind == StockEntryKind::Production) {
        frmProduction w(parent, modify, oldTid);
        w.exec();
    } else {
        frmConsumption w(parent, modify, oldTid);
        w.exec();
    }
}

} // namespace korvana
