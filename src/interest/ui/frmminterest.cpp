/*
 * Keeps the accounts of a manual-interest book and their dated debit and credit entries in one
 * modal window. shown_ holds the current account and state_ tells whether the window is browsing,
 * adding or renaming; setState switches the controls to match. Moving to another account goes
 * through ShowManualAccount, which sets shown_ and reads the grid anew. Saving an entry patches
 * the grid in place instead, with modifyTid_ telling a new entry (-1) from one taken for a change.
 * Failed reads and deletes arrive as DbError and are shown here, while the saves report theirs as
 * an outcome.
 */
#include "frmminterest.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "frmminterestrpt.h"
#include "shortdatebox.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "masters/accounts/ui/entrykeys.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "shell/ui/toolbaricons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// The values are the grid's column indexes, so their order must match the header labels set in the
// constructor.
enum Column { DateColumn = 0, NarrationColumn = 1, DebitColumn = 2, CreditColumn = 3 };
// Where a grid row keeps its entry's TID and date (column 0).
constexpr int kTidRole = Qt::UserRole;
constexpr int kDateRole = Qt::UserRole + 1;

// The buddy gives an & in the caption its effect: Alt with that letter moves the focus to the box.
QLabel* captionAbove(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

QLineEdit* box(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

frmMInterest::frmMInterest(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMInterest"));
    setWindowTitle(QStringLiteral("Manual Interest"));

    // The account's name.
    txtName = box("txtName", this);
    // Disabled while browsing, yet the account's name stays easy to read.
    QPalette readable = txtName->palette();
    readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::Text));
    txtName->setPalette(readable);
    auto* nameLabel = new QLabel(QStringLiteral("&Name"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    nameLabel->setBuddy(txtName);

    // The entry part: one row of entry fields, the grid, the entry buttons.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    txtDate = new ShortDateBox("txtDate", Frame1);
    txtDesc = box("txtDesc", Frame1);
    txtDebit = box("txtDebit", Frame1);
    txtCredit = box("txtCredit", Frame1);
    TakeFiguresOnly(txtDebit, FigureKind::Amount, QStringLiteral("Debit"));
    TakeFiguresOnly(txtCredit, FigureKind::Amount, QStringLiteral("Credit"));
    txtDebit->setMaximumWidth(110);
    txtCredit->setMaximumWidth(110);
    cmdSaveEntry = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSaveEntry", Frame1));
    FGrid1 = new QTableWidget(0, 4, Frame1);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Narration"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    FGrid1->verticalHeader()->hide();
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of walking through its cells.
    FGrid1->setTabKeyNavigation(false);
    // The row height follows the font: a font 15 pixels high gives rows of 21.
    FGrid1->verticalHeader()->setDefaultSectionSize(FGrid1->fontMetrics().height() + 6);
    // The widths of the book's grid (1500, 2000, 3500 and 1500 twips).
    FGrid1->setColumnWidth(DateColumn, 100);
    // At 15 twips to the pixel (1440 twips and 96 pixels to the inch), 2000 / 15 gives 133 and
    // 3500 / 15 gives 233, fractions dropped.
    FGrid1->setColumnWidth(NarrationColumn, 133);
    FGrid1->setColumnWidth(DebitColumn, 233);
    FGrid1->setColumnWidth(CreditColumn, 100);
    // The four widths add up to 566 pixels, less than the grid's minimum of 590, so the credit
    // column stretches over the rest.
    FGrid1->horizontalHeader()->setStretchLastSection(true);
    FGrid1->setMinimumSize(590, 220);
    cmdModifyEntry = EntryButton(QStringLiteral("&Modify"), "cmdModifyEntry", Frame1);
    // Remove deletes the stored entry at once; Interest runs it over the account.
    cmdRemove = DeclareAct(EntryButton(QStringLiteral("&Remove"), "cmdRemove", Frame1));
    cmdInterest = DeclareAct(EntryButton(QStringLiteral("&Interest"), "cmdInterest", Frame1));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(2);
    fields->addWidget(captionAbove(QStringLiteral("&Date"), txtDate, Frame1), 0, 0);
    fields->addWidget(captionAbove(QStringLiteral("Narration"), txtDesc, Frame1), 0, 1);
    fields->addWidget(captionAbove(QStringLiteral("Debit"), txtDebit, Frame1), 0, 2);
    fields->addWidget(captionAbove(QStringLiteral("Credit"), txtCredit, Frame1), 0, 3);
    fields->addWidget(txtDate, 1, 0);
    fields->addWidget(txtDesc, 1, 1);
    fields->addWidget(txtDebit, 1, 2);
    fields->addWidget(txtCredit, 1, 3);
    fields->addWidget(cmdSaveEntry, 1, 4);
    // Narration takes the spare width; the two amount boxes are capped at 110 pixels.
    fields->setColumnStretch(1, 1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(cmdModifyEntry);
    entryButtons->addWidget(cmdRemove);
    entryButtons->addStretch();
    entryButtons->addWidget(cmdInterest);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addLayout(fields);
    frameLayout->addWidget(FGrid1, 1);
    frameLayout->addLayout(entryButtons);

    // Below the entry part, at the right: browse, account and delete buttons.
    auto small = [this](const QString& text, const char* name) {
        QPushButton* b = EntryButton(text, name, this);
        b->setMaximumWidth(40);
        return b;
    };
    cmdFirst = small(QStringLiteral("<<"), "cmdFirst");
    cmdPrevious = small(QStringLiteral("&<"), "cmdPrevious");
    cmdNext = small(QStringLiteral("&>"), "cmdNext");
    cmdLast = small(QStringLiteral(">>"), "cmdLast");
    // The ends of the accounts: Home and End with Alt, written on the buttons.
    ShowKeyOnFace(cmdFirst, QKeySequence(Qt::ALT | Qt::Key_Home));
    ShowKeyOnFace(cmdLast, QKeySequence(Qt::ALT | Qt::Key_End));
    // The Alt letters here must differ from those of the entry part: Alt+S and Alt+M act on an
    // entry, Alt+V and Alt+O on the account. If two enabled buttons shared a letter, Qt would find
    // the key ambiguous and move the focus instead of pressing one.
    cmdAdd = EntryButton(QStringLiteral("&Add"), "cmdAdd", this);
    cmdModify = EntryButton(QStringLiteral("M&odify"), "cmdModify", this);
    cmdSave = DeclareAct(EntryButton(QStringLiteral("Sa&ve"), "cmdSave", this));
    cmdCancel = EntryButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdDelete = DeclareAct(EntryButton(QStringLiteral("De&lete"), "cmdDelete", this)); // at once, its entries too

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(txtName, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        bottom->addWidget(b);
    bottom->addSpacing(12);
    for (QPushButton* b : {cmdAdd, cmdModify, cmdSave, cmdCancel})
        bottom->addWidget(b);
    bottom->addSpacing(12);
    bottom->addWidget(cmdDelete);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 10);
    outer->addLayout(top);
    outer->addWidget(Frame1, 1);
    outer->addLayout(bottom);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Enter walks the entry fields and presses "&Save" at their end.
    enterOrder_ = new EnterOrder(this);
    enterOrder_->setOrder({txtDate, txtDesc, txtDebit, txtCredit, cmdSaveEntry});

    // An amount typed into one box empties the other.
    connect(txtDebit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The test for a figure other than 0 also ends the exchange between the two boxes. With 50
        // in Credit, typing 7 into Debit clears Credit; that fires Credit's own handler with an
        // empty text, which counts as 0, so Debit keeps its 7.
        if (LeadingNumber(t) != 0)
            txtCredit->clear();
    });
    connect(txtCredit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (LeadingNumber(t) != 0)
            txtDebit->clear();
    });

    connect(cmdFirst, &QPushButton::clicked, this, &frmMInterest::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmMInterest::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmMInterest::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmMInterest::cmdLast_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMInterest::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmMInterest::cmdModify_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMInterest::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMInterest::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMInterest::cmdDelete_Click);
    connect(cmdSaveEntry, &QPushButton::clicked, this, &frmMInterest::cmdSaveEntry_Click);
    connect(cmdModifyEntry, &QPushButton::clicked, this, &frmMInterest::cmdModifyEntry_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmMInterest::cmdRemove_Click);
    connect(cmdInterest, &QPushButton::clicked, this, &frmMInterest::cmdInterest_Click);

    // Comes last because it sets the state of the buttons, fills the grid and moves the focus, all
    // of which need the controls made above.
    Form_Load();
}

void frmMInterest::Form_Load()
{
    ApplySkin(this);
    modifyTid_ = -1;
    setState(State::Browse);
    // The first account by ID, a single one too.
    std::optional<ManualAccount> first;
    // A failed read leaves `first` empty, so the window then opens as for an empty book: no
    // account shown and the focus on Add.
    try {
        first = BrowseManualAccounts(db(), ManualBrowse::First);
    } catch (const DbError& e) {
        showFailure(e.text());
    }
    ShowManualAccount(first);
    if (shown_)
        txtDate->setFocus();
    else
        cmdAdd->setFocus();
}

// Switches the controls only; shown_, the name's text and the grid are left to the caller. Call it
// before setting the focus, because the name box and the entry fields are enabled in turn and Qt
// gives no focus to a disabled widget. Disabling Frame1 also disables the grid and the entry
// buttons inside it, Interest among them.
void frmMInterest::setState(State s)
{
    state_ = s;
    const bool browsing = s == State::Browse;
    txtName->setEnabled(!browsing);
    Frame1->setEnabled(browsing);
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdAdd, cmdModify})
        b->setEnabled(browsing);
    cmdSave->setEnabled(!browsing);
    cmdCancel->setEnabled(!browsing);
    cmdDelete->setEnabled(true); // in every state; it does nothing while an account is added
}

// Changes the account, the name box and the grid together; without an account all three end up
// empty. shown_ has to be set before LoadManualEntries, which takes the account's ID from it.
void frmMInterest::ShowManualAccount(const std::optional<ManualAccount>& a)
{
    shown_ = a;
    txtName->setText(a ? a->name : QString());
    LoadManualEntries();
}

void frmMInterest::clearGrid()
{
    FGrid1->setRowCount(0);
    modifyTid_ = -1; // an entry taken for a change belongs to the grid it was taken from
}

void frmMInterest::LoadManualEntries()
{
    // The old rows go before the read, so a failure leaves an empty grid and not another account's
    // entries under this name.
    clearGrid();
    if (!shown_)
        return;
    std::vector<ManualEntry> entries;
    try {
        entries = GetManualEntries(db(), shown_->id);
    } catch (const DbError& e) {
        showFailure(e.text());
        return;
    }
    // The rows must exist before showEntry fills them, since setItem cannot place an item outside
    // the table.
    FGrid1->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row)
        showEntry(row, entries[size_t(row)]);
}

void frmMInterest::ClearManualAccountName() { txtName->clear(); }

// Serves loading, adding and changing alike: setItem hands the new item to the table, which
// deletes the one it replaces. The row itself must already exist.
void frmMInterest::showEntry(int row, const ManualEntry& e)
{
    auto cell = [&](int column, const QString& text, Qt::Alignment align) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        FGrid1->setItem(row, column, item);
        return item;
    };
    QTableWidgetItem* date = cell(DateColumn, Dates::formatDdMmmYyyy(e.date), Qt::AlignLeft);
    // Modify, Remove and rowOfEntry find the entry through this cell's TID, so every filled row
    // needs its date cell.
    date->setData(kTidRole, e.tid);
    date->setData(kDateRole, e.date);
    cell(NarrationColumn, e.narration, Qt::AlignLeft);
    cell(DebitColumn, e.debit.toPlainString(), Qt::AlignLeft);
    cell(CreditColumn, e.credit.toPlainString(), Qt::AlignRight);
}

// Searches by TID because row numbers shift: an entry taken for a change in row 3 sits in row 2
// once row 1 is removed. Gives -1 when no row holds the entry.
int frmMInterest::rowOfEntry(std::int32_t tid) const
{
    for (int row = 0; row < FGrid1->rowCount(); ++row)
        if (FGrid1->item(row, DateColumn) && FGrid1->item(row, DateColumn)->data(kTidRole).toInt() == tid)
            return row;
    return -1;
}

void frmMInterest::showFailure(const QString& cause) { Messages::error(cause); }

// ------------------------------------------------------------------ browsing

void frmMInterest::browse(ManualBrowse step)
{
    try {
        std::optional<ManualAccount> a;
        // With no account shown, Previous does nothing, while Next starts from the smallest 32-bit
        // number, so that a stored ID can follow it. When a step finds no account, `a` stays empty
        // and the window keeps what it shows, except in the case handled under Next.
        switch (step) {
        case ManualBrowse::First:
        case ManualBrowse::Last: a = BrowseManualAccounts(db(), step); break;
        case ManualBrowse::Previous:
            if (shown_)
                a = BrowseManualAccounts(db(), step, shown_->id);
            break;
        case ManualBrowse::Next:
            // With accounts 3, 7 and 9 stored and 9 shown, Next finds nothing, and as 9 is still
            // stored the window stays on it. If 9 has meanwhile been deleted, the second lookup
            // fails too and 7, now the last, is shown.
            a = BrowseManualAccounts(db(), step, shown_ ? shown_->id : std::numeric_limits<std::int32_t>::min());
            // Past the end from an account no longer stored: the last one, or none.
            if (!a && !(shown_ && GetManualAccount(db(), shown_->id))) {
                ShowManualAccount(BrowseManualAccounts(db(), ManualBrowse::Last));
                return;
            }
            break;
        }
        if (a)
            ShowManualAccount(a);
    } catch (const DbError& e) {
        showFailure(e.text());
    }
}

void frmMInterest::cmdFirst_Click() { browse(ManualBrowse::First); }
void frmMInterest::cmdPrevious_Click() { browse(ManualBrowse::Previous); }
void frmMInterest::cmdNext_Click() { browse(ManualBrowse::Next); }
void frmMInterest::cmdLast_Click() { browse(ManualBrowse::Last); }

// ------------------------------------------------------------------ accounts

void frmMInterest::cmdAdd_Click()
{
    // shown_ keeps the earlier account while the new one is typed, so that Cancel can return to
    // it.
    setState(State::Adding);
    ClearManualAccountName();
    clearGrid(); // the new account has no entries
    txtName->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdModify_Click()
{
    if (!shown_)
        return; // no account to rename
    setState(State::Renaming);
    txtName->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdSave_Click()
{
    if (state_ == State::Browse)
        return;
    // -1 asks for a new account. shown_ alone cannot decide this: after Add with account 7 on view
    // it still holds 7, and saving under that ID would rename account 7.
    const std::int32_t id = state_ == State::Renaming && shown_ ? shown_->id : -1;
    const ManualAccountSave r = SaveManualAccount(db(), id, txtName->text());
    // A refusal or a failure returns with the state unchanged, so the typed name stays in its box
    // and can be corrected, saved again or cancelled.
    switch (r.outcome) {
    case ManualAccountSave::Outcome::Refused:
        Messages::show(r.message);
        txtName->setFocus(Qt::TabFocusReason);
        return;
    case ManualAccountSave::Outcome::Failed:
        showFailure(r.message);
        return;
    case ManualAccountSave::Outcome::Saved: break;
    }
    // The grid stays: a renamed account keeps its entries, a new one has none.
    shown_ = ManualAccount{r.id, txtName->text()};
    // Must come before the focus moves: Browse enables Frame1, which holds the date box. Entries
    // typed from here on go to the account just put in shown_.
    setState(State::Browse);
    txtDate->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdCancel_Click()
{
    if (state_ == State::Browse)
        return;
    // Set before the read, so the window is back to browsing even when the read fails.
    setState(State::Browse);
    // The account shown before, as stored (an edited name is undone); with
    // none stored the name box is emptied, so no entry can be typed for it.
    try {
        // Cancelling an Add begun at account 7 returns to 7. If 7 is no longer stored, or no
        // account was shown before, the first account is taken.
        std::optional<ManualAccount> a = shown_ ? GetManualAccount(db(), shown_->id) : std::nullopt;
        if (!a)
            a = BrowseManualAccounts(db(), ManualBrowse::First);
        ShowManualAccount(a);
    } catch (const DbError& e) {
        showFailure(e.text());
    }
    if (shown_)
        txtDate->setFocus(Qt::TabFocusReason);
    else
        cmdAdd->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdDelete_Click()
{
    // While an account is being added, shown_ still holds the earlier one; without this test
    // Delete would remove an account that is no longer on view.
    if (state_ == State::Adding || !shown_)
        return;
    const std::int32_t id = shown_->id;
    try {
        // At once, without a question; its entries go with it.
        if (!DeleteManualAccount(db(), id))
            return;
        // The step starts from the deleted account's ID, which needs no stored row. With 3, 7 and
        // 9, deleting 7 shows 9; deleting 9 finds nothing after it, so the last one left, 7, is
        // shown.
        std::optional<ManualAccount> next = BrowseManualAccounts(db(), ManualBrowse::Next, id);
        if (!next)
            next = BrowseManualAccounts(db(), ManualBrowse::Last);
        if (!next) {
            // The book is empty: a new account is begun.
            shown_.reset();
            // With shown_ already emptied, a Cancel from here does not look up the deleted account
            // but asks straight for the first one.
            cmdAdd_Click();
            return;
        }
        ShowManualAccount(next);
    } catch (const DbError& e) {
        showFailure(e.text());
    }
}

// ------------------------------------------------------------------ entries

void frmMInterest::cmdSaveEntry_Click()
{
    // Only for a stored account shown, never while an account is edited.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    if (state_ != State::Browse || !shown_)
        return;
    // modifyTid_ decides what is written: -1 adds an entry to the account, any other value changes
    // the entry with that TID. The four texts are passed as typed, and r.entry is what the grid
    // shows afterwards.
    const ManualEntrySave r = SaveManualEntry(
        db(), shown_->id, modifyTid_, {txtDate->text(), txtDesc->text(), txtDebit->text(), txtCredit->text()});
    // The outcomes other than Saved return before the fields and modifyTid_ are reset, so a second
    // press of Save tries the same entry again.
    switch (r.outcome) {
    case ManualEntrySave::Outcome::Refused:
        Messages::show(r.message);
        (r.focus == ManualEntryField::Date ? txtDate : txtDebit)->setFocus(Qt::TabFocusReason);
        return;
    case ManualEntrySave::Outcome::Gone: return; // the entry taken is no longer stored
    case ManualEntrySave::Outcome::Failed: showFailure(r.message); return;
    case ManualEntrySave::Outcome::Saved: break;
    }
    if (modifyTid_ < 0) {
        // A new entry stays at the grid's end, whatever its date, until the grid is read again.
        const int row = FGrid1->rowCount();
        FGrid1->setRowCount(row + 1);
        showEntry(row, r.entry);
    } else if (const int row = rowOfEntry(r.entry.tid); row >= 0) {
        // A changed entry keeps its row even if its new date belongs elsewhere in the order; the
        // next reading of the grid puts it in place.
        showEntry(row, r.entry);
    }
    // The date and the narration stay for the next entry.
    txtDebit->clear();
    txtCredit->clear();
    // Back to adding: otherwise the next save would write over the entry just changed.
    modifyTid_ = -1;
    txtDate->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdModifyEntry_Click()
{
    const int row = FGrid1->currentRow();
    if (row < 0 || !FGrid1->item(row, DateColumn))
        return;
    // Taking an entry alters nothing stored. It stays taken until a save succeeds, the grid is
    // cleared or that entry is removed.
    modifyTid_ = FGrid1->item(row, DateColumn)->data(kTidRole).toInt();
    // Built from the QDate kept with the cell, because the grid's text has a different date format
    // from the one this box takes.
    txtDate->setText(Dates::formatShort(FGrid1->item(row, DateColumn)->data(kDateRole).toDate()));
    txtDesc->setText(FGrid1->item(row, NarrationColumn)->text());
    // Each of these two calls fires the handler that empties the other box. For a debit of 0 and a
    // credit of 50, the 0 clears nothing and the 50 then clears Debit, leaving only the 50.
    txtDebit->setText(FGrid1->item(row, DebitColumn)->text());
    txtCredit->setText(FGrid1->item(row, CreditColumn)->text());
    txtDate->setFocus(Qt::TabFocusReason);
}

void frmMInterest::cmdRemove_Click()
{
    const int row = FGrid1->currentRow();
    if (row < 0 || !FGrid1->item(row, DateColumn))
        return;
    // Read before the row is removed, since removeRow deletes the item that carries it.
    const std::int32_t tid = FGrid1->item(row, DateColumn)->data(kTidRole).toInt();
    try {
        // At once, without a question.
        if (!DeleteManualEntry(db(), tid))
            return;
    } catch (const DbError& e) {
        showFailure(e.text());
        return;
    }
    // The row goes only after the stored entry has been deleted; if that throws or deletes
    // nothing, the grid keeps it.
    FGrid1->removeRow(row);
    if (tid == modifyTid_)
        modifyTid_ = -1; // the entry taken for a change is gone: the next save adds one
}

void frmMInterest::cmdInterest_Click()
{
    // -1 stands for no account. The button lies in Frame1 and is therefore off while an account is
    // added or renamed.
    ShowManualInterestWindow(this, shown_ ? shown_->id : -1, txtName->text());
}

void frmMInterest::keyPressEvent(QKeyEvent* e)
{
    // The book is closed by its title bar alone; Esc leaves it open.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog would answer Esc with reject() and close the window; accepting the event here
        // also keeps it from travelling on to a parent.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ShowManualInterestBook(QWidget* parent)
{
    // exec() returns only once the window is closed, so a local object lives long enough, and each
    // opening starts again from the first account.
    frmMInterest w(parent);
    w.exec();
}

} // namespace korvana
