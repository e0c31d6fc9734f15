/*
 * Runs the voucher entry window, where lines are typed in one entry row and collected in a grid
 * until the voucher is saved. The grid itself is the store: its first LineCount rows are the
 * voucher, ModifyRow is the row that the entry row will replace (-1 appends), and lines() reads
 * the rows back for the totals and the save. An event filter on the controls drives the work,
 * moving Enter from box to box, proposing balancing amounts and showing the party's details. Both
 * the Enter path and Save put a line in through takeLine, and a refused save takes that line out
 * again. A new voucher leaves the window open and emptied, while a changed one closes it.
 */
#include "frmvoucher.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "entrycontrols.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/accounts/ui/frmnamelist.h"
#include "masters/accounts/namelists.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/refusalmarks.h"
#include "platform/messages.h"
#include "posting/posting.h"
#include "printing/forms/voucherprints.h"
#include "setup/features.h"
#include "core/ui/textlimit.h"
#include "shell/ui/toolbaricons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace korvana {

// The static inside lives as long as the program, so a ledger copied with F2 in one voucher window
// can be pasted with F3 in a later one.
QString& CopiedLedgerName()
{
    static QString name;
    return name;
}

namespace {

// This is only the starting size. takeLine and LoadVoucherForModify add rows when a voucher needs
// more.
constexpr int kGridRows = 100;
// The widths of the entry boxes, which the grid's columns take.
constexpr int kNameWidth = 230, kDescWidth = 250, kNarrationButton = 28, kAmountWidth = 110;

// The parent owns the box. The fixed width matters because the entry boxes have to stand exactly
// over the grid's columns.
QLineEdit* box(const char* name, QWidget* parent, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Written when a voucher window finishes and read through LastVoucherType. It is 0 until the first
// window of this run has closed.
std::int32_t& lastVoucherType()
{
    static std::int32_t type = 0;
    return type;
}

// The message of a refusal or failure, with what the database said behind it.
QString messageOf(const VoucherSaveResult& r)
{
    return r.cause.isEmpty() ? r.message : r.message + u'\n' + r.cause;
}

} // namespace

// The order counts: build() must come first because everything after it uses the controls, and the
// date range and ledger list must be set before a stored voucher is loaded, since loading widens
// the range.
frmVoucher::frmVoucher(QWidget* parent, std::int32_t vType, bool flagModify, std::int32_t tId)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FlagModify(flagModify), VType(vType), T_ID(tId)
{
    setObjectName(QStringLiteral("frmVoucher"));
    setWindowTitle(QStringLiteral("Voucher"));
    setProperty(kOwnEnterKey, true);
    build();

    // Opening, in the order the window has always done it.
    lblBalance->clear();
    ApplySkin(this);
    LineCount = 0;
    ModifyRow = -1;
    colour_ = palette().color(QPalette::Window);
    // Putting the type in its box fires typeChanged, which for a new voucher already fetches a
    // number. The fetch further down still serves a VType that has no text and so changes nothing
    // in the box.
    SetTypeFromVType();
    // The dates are set before the range, and setDateRange moves a date outside it to the nearer
    // end. A working date after PeriodTo therefore shows as PeriodTo.
    txtDate->setDate(App().WorkingDate);
    txtIDate->setDate(App().WorkingDate);
    for (QDateEdit* d : {txtDate, txtIDate})
        d->setDateRange(App().PeriodFrom, App().PeriodTo);
    FillLedgerList();
    // The hidden picker stays in use: it keeps following the voucher date through the dateChanged
    // connection, and the save reads it.
    if (App().InterestDateVoucher == 1) {
        txtIDate->hide();
        lblIDate->hide();
    }
    if (FlagModify) {
        LoadVoucherForModify();
    } else {
        // A failed read leaves the number box as it is and the window still opens.
        try {
            txtVNo->setText(modTransaction::GetNextVoucherNumber(VType, 0));
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
    FillNarrationList();
    txtVNo->setFocus();
    WarnIfSunday(txtDate->date());
    // VType is read when the window finishes, not now, so the type remembered is the last one
    // chosen. It is kept whether the window was accepted or cancelled.
    connect(this, &QDialog::finished, this, [this] { lastVoucherType() = VType; });
}

// Creates the controls, lays them out and connects them. The event filter goes on last because
// findChildren returns only the widgets that exist by then; a control added after that loop would
// get neither the Enter moves nor the focus handling.
void frmVoucher::build()
{
    txtVNo = box("txtVNo", this, 90);
    txtType = new QComboBox(this);
    txtType->setObjectName(QStringLiteral("txtType"));
    txtType->addItems(VoucherTypeTexts());
    // addItems selects the first entry by itself. Going back to -1 lets the first real choice,
    // even of entry 0, count as a change and fire typeChanged.
    txtType->setCurrentIndex(-1);
    txtType->setMinimumWidth(150);
    txtDate = EntryDatePicker("txtDate", this);
    txtIDate = EntryDatePicker("txtIDate", this);
    lblIDate = label(QStringLiteral("Int. Date"), "lblIDate", this);
    lblIDate->setBuddy(txtIDate);

    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setFixedWidth(kNameWidth);
    txtName->setMaxVisibleItems(20);
    txtDesc = new QComboBox(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setEditable(true);
    // Without this, Enter in the box would add the typed narration to the list.
    txtDesc->setInsertPolicy(QComboBox::NoInsert);
    LimitText(txtDesc);
    cmdNewNarration = EntryButton(QStringLiteral("..."), "cmdNewNarration", this);
    cmdNewNarration->setToolTip(QStringLiteral("Narrations"));
    ShowKeyOnFace(cmdNewNarration, kNewNarrationKey);
    // The box gives the button with its key the room the column keeps for both.
    cmdNewNarration->setFixedWidth(cmdNewNarration->sizeHint().width());
    // Box and button share the 278 pixels of the narration column (250 + 28). If the button with
    // its key needs 40, the box gets 238, and the amount boxes after it stay over their columns.
    txtDesc->setFixedWidth(kDescWidth + kNarrationButton - cmdNewNarration->width());
    txtDebit = box("txtDebit", this, kAmountWidth);
    txtCredit = box("txtCredit", this, kAmountWidth);
    TakeFiguresOnly(txtDebit, FigureKind::Amount);
    TakeFiguresOnly(txtCredit, FigureKind::Amount);
    txtDebit->setAlignment(Qt::AlignRight);
    txtCredit->setAlignment(Qt::AlignRight);

    FGrid1 = new QTableWidget(kGridRows, 4, this);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->horizontalHeader()->hide();
    FGrid1->verticalHeader()->hide();
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the grid for the next control instead of stepping through its cells.
    FGrid1->setTabKeyNavigation(false);
    FGrid1->verticalHeader()->setDefaultSectionSize(22);
    FGrid1->setColumnWidth(0, kNameWidth);
    FGrid1->setColumnWidth(1, kDescWidth + kNarrationButton);
    FGrid1->setColumnWidth(2, kAmountWidth);
    FGrid1->setColumnWidth(3, kAmountWidth);
    FGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns add up to 728 pixels (230 + 278 + 110 + 110). Frame and scroll bar are added so
    // that the last column is not cut off, which matters as the horizontal bar is switched off.
    FGrid1->setFixedWidth(kNameWidth + kDescWidth + kNarrationButton + 2 * kAmountWidth + 2 * FGrid1->frameWidth() +
                          FGrid1->verticalScrollBar()->sizeHint().width());

    txtDebitAmount = box("txtDebitAmount", this, kAmountWidth);
    txtCreditAmount = box("txtCreditAmount", this, kAmountWidth);
    for (QLineEdit* t : {txtDebitAmount, txtCreditAmount}) {
        // Totals follow the lines; nobody types them.
        t->setReadOnly(true);
        // Keeps Tab and the mouse from stopping in boxes that take no typing.
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QColor(224, 255, 255)); // light cyan
        t->setPalette(p);
    }

    lblBalance = label(QString(), "lblBalance", this);
    QPalette red = lblBalance->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblBalance->setPalette(red);
    QFont bold = lblBalance->font();
    bold.setBold(true);
    lblBalance->setFont(bold);
    lblPhone = label(QStringLiteral("Phone"), "lblPhone", this);
    lblAdd1 = label(QStringLiteral("Address"), "lblAdd1", this);
    lblArea = label(QStringLiteral("Area"), "lblArea", this);
    lblGroup = label(QStringLiteral("Group"), "lblGroup", this);

    cmdModify = EntryButton(QStringLiteral("&Modify"), "cmdModify", this);
    cmdRemove = EntryButton(QStringLiteral("&Remove"), "cmdRemove", this);
    cmdSave = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSave", this));
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);

    // ---- layout: the header, the entry row over the grid's columns, the totals
    auto* head = new QHBoxLayout;
    auto* vNoLabel = label(QStringLiteral("&V No"), "lblVNo", this);
    vNoLabel->setBuddy(txtVNo);
    auto* typeLabel = label(QStringLiteral("&Type"), "lblType", this);
    typeLabel->setBuddy(txtType);
    auto* dateLabel = label(QStringLiteral("&Date"), "lblDate", this);
    dateLabel->setBuddy(txtDate);
    head->addWidget(vNoLabel);
    head->addWidget(txtVNo);
    head->addSpacing(12);
    head->addWidget(typeLabel);
    head->addWidget(txtType);
    head->addStretch();
    head->addWidget(dateLabel);
    head->addWidget(txtDate);
    head->addSpacing(12);
    head->addWidget(lblIDate);
    head->addWidget(txtIDate);

    auto* hints = new QHBoxLayout;
    hints->addWidget(label(QStringLiteral("F2- Copy Ledger F3 - Paste Ledger"), "lblHintCopy", this));
    hints->addStretch();
    hints->addWidget(label(QStringLiteral("Ctrl L --> New Ledger"), "lblHintNewLedger", this));

    auto* captions = new QHBoxLayout;
    captions->setSpacing(0);
    // The widths repeat those of the grid's columns, so a caption, its box and its column line up.
    // The buddy lets Alt+L on the ledger caption reach the ledger box.
    const struct {
        const char* text;
        int width;
        QWidget* buddy;
    } heads[] = {{"&Ledger", kNameWidth, txtName},
                 {"Narration", kDescWidth + kNarrationButton, txtDesc},
                 {"Debit", kAmountWidth, txtDebit},
                 {"Credit", kAmountWidth, txtCredit}};
    for (const auto& h : heads) {
        auto* l = new QLabel(QString::fromLatin1(h.text), this);
        l->setFixedWidth(h.width);
        l->setBuddy(h.buddy);
        captions->addWidget(l);
    }
    captions->addStretch();
    auto* entry = new QHBoxLayout;
    entry->setSpacing(0);
    entry->addWidget(txtName);
    entry->addWidget(txtDesc);
    entry->addWidget(cmdNewNarration);
    entry->addWidget(txtDebit);
    entry->addWidget(txtCredit);
    entry->addStretch();
    // The grid's cells begin inside its frame, so the captions, the entry row and the totals are
    // all moved in by the frame's width.
    const int inset = FGrid1->frameWidth();
    captions->setContentsMargins(inset, 0, 0, 0);
    entry->setContentsMargins(inset, 0, 0, 0);

    auto* totals = new QHBoxLayout;
    totals->setSpacing(0);
    totals->setContentsMargins(inset, 0, 0, 0);
    auto* totalLabel = new QLabel(QStringLiteral("Total"), this);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The 8 pixels taken off here come back as spacing after the label, so the totals still begin
    // at 508, where the debit column starts.
    totalLabel->setFixedWidth(kNameWidth + kDescWidth + kNarrationButton - 8);
    totals->addWidget(totalLabel);
    totals->addSpacing(8);
    totals->addWidget(txtDebitAmount);
    totals->addWidget(txtCreditAmount);
    totals->addStretch();

    auto* party = new QGridLayout;
    party->addWidget(lblBalance, 0, 0);
    party->addWidget(lblPhone, 0, 1);
    party->addWidget(lblAdd1, 1, 0, 1, 2);
    party->addWidget(lblArea, 2, 0);
    party->addWidget(lblGroup, 2, 1);
    party->setColumnStretch(0, 1);
    party->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addLayout(party, 1);
    buttons->addSpacing(16);
    for (QPushButton* b : {cmdModify, cmdRemove, cmdSave, cmdExit})
        buttons->addWidget(b, 0, Qt::AlignBottom);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(hints);
    outer->addSpacing(4);
    outer->addLayout(captions);
    outer->addLayout(entry);
    outer->addWidget(FGrid1, 1);
    outer->addLayout(totals);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    // The grid sets the width of the whole window; a change to the column widths carries through
    // to here.
    setFixedSize(FGrid1->width() + 24, 560);

    setTabOrder(txtVNo, txtType);
    setTabOrder(txtType, txtDate);
    setTabOrder(txtDate, txtIDate);
    setTabOrder(txtIDate, txtName);
    setTabOrder(txtName, txtDesc);
    setTabOrder(txtDesc, cmdNewNarration); // Tab reaches it; Enter in the narration goes on to the amount
    setTabOrder(cmdNewNarration, txtDebit);
    setTabOrder(txtDebit, txtCredit);
    setTabOrder(txtCredit, FGrid1);
    setTabOrder(FGrid1, cmdModify);
    setTabOrder(cmdModify, cmdRemove);
    setTabOrder(cmdRemove, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    // Connected only after the type box was filled and reset, so building the window fires no
    // typeChanged and asks the database for no number.
    connect(txtType, &QComboBox::currentTextChanged, this, &frmVoucher::typeChanged);
    // This works one way: a new voucher date overwrites the interest date, but not the reverse.
    // Code that sets both must set the interest date last.
    connect(txtDate, &QDateEdit::dateChanged, txtIDate, &QDateEdit::setDate);
    // A line has one side only, so text in one amount box empties the other. clear() fires
    // textChanged there too, but with an empty text, which the handlers ignore; that stops the two
    // from calling each other endlessly.
    connect(txtDebit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            txtCredit->clear();
    });
    connect(txtCredit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            txtDebit->clear();
    });
    connect(cmdModify, &QPushButton::clicked, this, &frmVoucher::cmdModify_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmVoucher::cmdRemove_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmVoucher::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNewNarration, &QPushButton::clicked, this, &frmVoucher::cmdNewNarration_Click);
    // A refusal in an amount names the line it was typed for, and once the
    // line is in the grid the question reads it there.
    for (QLineEdit* amount : {txtDebit, txtCredit}) {
        const int column = amount == txtDebit ? 2 : 3;
        // Runs when an amount is refused and describes where it stands: a name, a way to read its
        // present text and a way to show it. The readers may run after the line has moved into the
        // grid or the window has gone, hence the fixed row number and the guarded pointer.
        SetRefusalPlace(amount, [this, amount, column] {
            const int row = ModifyRow == -1 ? LineCount : ModifyRow;
            QPointer<frmVoucher> self = this;
            // The line is still the one the boxes are typed into.
            const auto typedNow = [self, row] { return (self->ModifyRow == -1 ? self->LineCount : self->ModifyRow) == row; };
            return RefusalPlace{
                QStringLiteral("%1 of line %2").arg(FigureBoxName(amount)).arg(row + 1),
                [self, amount, row, column, typedNow] {
                    if (!self)
                        return QString();
                    if (typedNow())
                        return amount->text();
                    // A row that is no longer among the lines, because it was removed, reads as
                    // empty.
                    const QTableWidgetItem* item = row < self->LineCount ? self->FGrid1->item(row, column) : nullptr;
                    return item ? item->text() : QString();
                },
                [self, amount, row, column, typedNow] {
                    if (!self)
                        return;
                    // With no such line in the grid any more, the amount box is shown instead of a
                    // row.
                    if (typedNow() || row >= self->LineCount)
                        return ShowAndSelect(amount);
                    self->FGrid1->setCurrentCell(row, column); // Modify takes it back into the boxes
                    self->FGrid1->setFocus(Qt::OtherFocusReason);
                }};
        });
    }
    auto* newLedger = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(newLedger, &QShortcut::activated, this, &frmVoucher::NewLedger);

    // The window sees every key of its controls first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ------------------------------------------------------------------ types

void frmVoucher::paintBackground()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_);
    setPalette(p);
    setAutoFillBackground(true);
}

// Brings the type box and the window colour in line with VType. A VType without a text leaves both
// alone; one with a text must also have a colour, since the result is dereferenced unchecked.
void frmVoucher::SetTypeFromVType()
{
    const QString text = VoucherTypeText(VType);
    if (!text.isEmpty()) {
        txtType->setCurrentText(text);
        colour_ = *VoucherColour(VType);
    }
    paintBackground();
}

// A type without a colour keeps the colour already shown.
void frmVoucher::SetColorFromType()
{
    if (const auto c = VoucherColour(VoucherTypeOf(txtType->currentText()))) {
        colour_ = *c;
        paintBackground();
    }
}

// 0 stands for no type, so an empty type box never overwrites the VType in use.
void frmVoucher::SetVTypeFromType()
{
    if (const std::int32_t t = VoucherTypeOf(txtType->currentText()))
        VType = t;
}

// Runs on each change of the type box, by the user or by SetTypeFromVType. VType has to be updated
// before the number is fetched, as numbers are asked for by type. The fetched number replaces
// whatever stood in the box.
void frmVoucher::typeChanged()
{
    SetColorFromType();
    SetVTypeFromType();
    // A voucher being changed keeps its number; a new one takes the next of its new type.
    if (!FlagModify) {
        try {
            txtVNo->setText(modTransaction::GetNextVoucherNumber(VType, 0));
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
}

// ------------------------------------------------------------------ lists

void frmVoucher::FillLedgerList()
{
    // Entry 0 is blank and means that no ledger is chosen. Refilling always ends on it, so a
    // ledger chosen before is dropped.
    txtName->clear();
    txtName->addItem(QString());
    try {
        for (const AccountChoice& c : LedgerChoices()) {
            txtName->addItem(c.text, c.ledgerId);
            // The cash ledger is known by its id, but setLedger searches by text, so the text it
            // has in this list is kept for the cash proposal.
            if (c.ledgerId == cashLedger_)
                cashName_ = c.text;
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    txtName->setCurrentIndex(0);
}

void frmVoucher::FillNarrationList()
{
    // Clearing and refilling an editable box changes its text, so what the user had typed is held
    // here and put back last.
    const QString typed = txtDesc->currentText();
    txtDesc->clear();
    try {
        for (const NameEntry& n : LoadNames(*FindNameList(QStringLiteral("frmNarration"))))
            txtDesc->addItem(n.name);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    txtDesc->setCurrentIndex(-1);
    txtDesc->setEditText(typed);
}

// MatchFixedString compares the whole text without regard to case. A name that is not found leaves
// the present choice standing.
void frmVoucher::setLedger(const QString& name1)
{
    const int i = txtName->findText(name1, Qt::MatchFixedString);
    if (i >= 0)
        txtName->setCurrentIndex(i);
}

// ------------------------------------------------------------------ lines

void frmVoucher::setLine(int row, const VoucherLine& l)
{
    const QString texts[] = {l.ledger, l.narration, l.debit, l.credit};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == 1)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        else if (c >= 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The grid takes ownership of the new item and deletes the one it replaces, so the same
        // call serves for adding and for overwriting a line.
        FGrid1->setItem(row, c, item);
    }
}

// Reads only the first LineCount rows; the rows after them are empty filler. A cell without an
// item counts as an empty text.
std::vector<VoucherLine> frmVoucher::lines() const
{
    std::vector<VoucherLine> out;
    auto cell = [this](int r, int c) {
        const QTableWidgetItem* i = FGrid1->item(r, c);
        return i ? i->text() : QString();
    };
    for (int r = 0; r < LineCount; ++r)
        out.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)});
    return out;
}

void frmVoucher::ComputeVoucherTotals()
{
    VoucherTotals t;
    try {
        // The qualified name reaches the free function that does the adding; the bare name would
        // be this method again. On overflow t keeps its initial values, and those are shown after
        // the message.
        t = korvana::ComputeVoucherTotals(lines());
    } catch (const CurrencyOverflow& e) {
        Messages::show(VoucherTotalsOverflowMessage(QString::fromLatin1(e.what())));
    }
    txtDebitAmount->setText(t.debit.toPlainString());
    txtCreditAmount->setText(t.credit.toPlainString());
}

// Reads a total back from its box. A text too large for Currency gives the default value rather
// than an exception, since this also runs inside the event filter.
Currency frmVoucher::totalOf(QLineEdit* box) const
{
    try {
        return NullToCurrency(box->text());
    } catch (const CurrencyOverflow&) {
        return {};
    }
}

// Called when the focus leaves the ledger box, and directly where code changes the ledger without
// such a move. A database failure is written in the balance label, so no message box cuts into the
// move.
void frmVoucher::ShowPartyInformation()
{
    if (txtName->currentText().isEmpty()) {
        for (QLabel* l : {lblBalance, lblPhone, lblAdd1, lblArea, lblGroup})
            l->clear();
        return;
    }
    try {
        const PartyInfo info = LoadPartyInfo(txtName->currentText());
        lblBalance->setText(info.balance);
        if (!info.found)
            return;
        lblPhone->setText(info.phone);
        lblAdd1->setText(info.address);
        lblArea->setText(info.area);
        lblGroup->setText(info.group);
    } catch (const DbError& e) {
        lblBalance->setText(e.text());
    }
}

// Moves the entry row into the grid. All checks come before the first change to the grid, so a
// false return leaves LineCount, ModifyRow and the lines as they were, with the message shown and
// the focus on the box at fault.
bool frmVoucher::takeLine()
{
    // Blanks are no amount; a text that is no number is refused, never taken as 0.
    for (QLineEdit* amount : {txtDebit, txtCredit}) {
        if (amount->text().trimmed().isEmpty())
            amount->clear();
        else if (!IsNumericValue(amount->text())) {
            Messages::show(NotAFigureMessage(FigureBoxName(amount), amount->text()));
            FocusFigureBox(amount);
            return false;
        }
    }
    if (txtName->currentText().isEmpty()) {
        Messages::show(QStringLiteral("Select Party name"));
        txtName->setFocus();
        return false;
    }
    if (txtDebit->text().isEmpty() && txtCredit->text().isEmpty()) {
        Messages::show(QStringLiteral("Enter Amount"));
        txtDebit->setFocus();
        return false;
    }
    int row = ModifyRow;
    if (ModifyRow == -1) {
        // With 100 lines in 100 rows, this adds row index 100 before the new line is written to
        // it.
        if (LineCount >= FGrid1->rowCount())
            FGrid1->setRowCount(LineCount + 1);
        row = LineCount++;
    }
    // Cleared as soon as the row is known; otherwise the next line would overwrite this one
    // instead of being appended.
    ModifyRow = -1;
    setLine(row, {txtName->currentText(), txtDesc->currentText(), txtDebit->text(), txtCredit->text()});
    // The amounts are emptied but the narration stays, ready for the next line.
    txtDebit->clear();
    txtCredit->clear();
    // Has to follow setLine, because the totals are added up from the grid.
    ComputeVoucherTotals();
    return true;
}

// Enter in the credit box ends up here. After the line is taken, the focus goes to the proposed
// cash amount, to Save when the voucher balances, or back to the ledger box.
void frmVoucher::CommitLine()
{
    // Ends a redirection of letters that an earlier cash proposal may have left on these boxes.
    for (QLineEdit* amount : {txtDebit, txtCredit})
        SendLettersTo(amount, nullptr);
    if (!takeLine())
        return;

    // A new receipt or payment: its first line is the party's, the cash line
    // follows with what balances it, on the side that balances it.
    const QString type = txtType->currentText();
    // LineCount is read after the line was taken, so 1 means the first line. It also holds when
    // the only line was changed and committed again. The type is compared by its text, so the
    // spelling here must be the one in the type list.
    const bool cashProposal = !FlagModify && LineCount == 1 && (type == u"Reciept" || type == u"Payment");
    if (cashProposal) {
        setLedger(cashName_);
        ShowPartyInformation();
        // A receipt with 500 on the credit side gives cr 500 and dr 0, so 500 goes into the debit
        // box. Only when both totals are equal does the type decide the side.
        const Currency dr = totalOf(txtDebitAmount), cr = totalOf(txtCreditAmount);
        QLineEdit* amount = cr > dr ? txtDebit : dr > cr ? txtCredit : type == u"Reciept" ? txtDebit : txtCredit;
        amount->setText((cr > dr ? cr - dr : dr - cr).toPlainString());
        // The amount is set before the focus moves, so the event filter finds the row filled,
        // proposes nothing of its own and only selects the text.
        amount->setFocus();
        // A ledger's name typed over the proposal (the bank the money went
        // to) takes the line's ledger box; Enter alone takes the cash line.
        SendLettersTo(amount, txtName);
        return;
    }
    txtName->setCurrentIndex(0);
    // The ledger is blank now, so this empties the party labels.
    ShowPartyInformation();
    if (txtDebitAmount->text() == txtCreditAmount->text())
        cmdSave->setFocus();
    else
        txtName->setFocus();
}

// Copies a line into the entry row. It stays in the grid, and in the totals, until takeLine
// overwrites it.
void frmVoucher::cmdModify_Click()
{
    const int row = FGrid1->currentRow();
    // The grid shows empty rows below the lines and they can be selected too; those are ignored.
    if (row < 0 || row >= LineCount)
        return;
    const std::vector<VoucherLine> all = lines();
    const VoucherLine& l = all[size_t(row)];
    setLedger(l.ledger);
    txtDesc->setEditText(l.narration);
    // Debit goes first, then credit. For a line with an empty debit and 200 credit, the first call
    // empties the debit box and the second fills the credit box.
    txtDebit->setText(l.debit);
    txtCredit->setText(l.credit);
    ModifyRow = row;
}

void frmVoucher::cmdRemove_Click()
{
    const int row = FGrid1->currentRow();
    if (row < 0 || row >= LineCount)
        return;
    // The lines below move up, so the voucher still fills the first rows without a gap. Removing
    // row 1 while row 3 is being changed makes ModifyRow 2.
    FGrid1->removeRow(row);
    --LineCount;
    // The line being changed keeps its place; when it is the one removed, the
    // next commit appends.
    if (ModifyRow == row)
        ModifyRow = -1;
    else if (ModifyRow > row)
        --ModifyRow;
    ComputeVoucherTotals();
}

// ------------------------------------------------------------------ saving

frmVoucher::EntryRow frmVoucher::entryRow() const
{
    // Remembers the entry row and the counters before takeLine changes them, for putBack to
    // restore. The old line is kept only when one is being replaced.
    EntryRow e;
    e.ledger = txtName->currentText();
    e.narration = txtDesc->currentText();
    e.debit = txtDebit->text();
    e.credit = txtCredit->text();
    e.lineCount = LineCount;
    e.modifyRow = ModifyRow;
    if (ModifyRow >= 0 && ModifyRow < LineCount)
        e.replaced = lines()[size_t(ModifyRow)];
    return e;
}

void frmVoucher::putBack(const EntryRow& e)
{
    // The line leaves the grid as it came: the row it was appended to
    // emptied, or the row it replaced as it was.
    if (e.modifyRow >= 0) {
        setLine(e.modifyRow, e.replaced);
    } else {
        // takeItem hands the item over to the caller, so it must be deleted here. e.lineCount is
        // the row the line was appended to: with two lines before, that is row 2.
        for (int c = 0; c < FGrid1->columnCount(); ++c)
            delete FGrid1->takeItem(e.lineCount, c);
    }
    // Must come before the totals, which read LineCount rows; otherwise the line taken out would
    // still be counted as an empty one.
    LineCount = e.lineCount;
    ModifyRow = e.modifyRow;
    ComputeVoucherTotals();
    setLedger(e.ledger);
    txtDesc->setEditText(e.narration);
    txtDebit->setText(e.debit);
    txtCredit->setText(e.credit);
}

void frmVoucher::cmdSave_Click()
{
    // A line still in the entry row (the cash line a receipt proposes, the
    // last line typed without its Enter) is taken as Enter takes it; a
    // refusal of the line keeps the focus on it.
    std::optional<EntryRow> taken;
    // A narration alone does not count as a pending line, since the box keeps its text after each
    // line taken.
    if (!txtName->currentText().isEmpty() || !txtDebit->text().trimmed().isEmpty() ||
        !txtCredit->text().trimmed().isEmpty()) {
        for (QLineEdit* amount : {txtDebit, txtCredit})
            SendLettersTo(amount, nullptr);
        // The snapshot has to be made before takeLine, which empties the amounts and moves the
        // counters. takeLine is called directly, so saving never starts a cash proposal.
        taken = entryRow();
        if (!takeLine())
            return;
    }
    SetVTypeFromType();
    VoucherForm f;
    f.modify = FlagModify;
    f.tId = T_ID;
    f.vType = VType;
    f.vNo = txtVNo->text();
    f.date = txtDate->date();
    f.iDate = txtIDate->date(); // hidden, it follows the date (a loaded voucher keeps its own)
    // Read after the pending line was taken, so that line is part of what is saved.
    f.lines = lines();
    const VoucherSaveResult r = SaveVoucher(f);
    if (!r.saved()) {
        // Nothing is cleared on a refusal: the lines, the number and the dates stay for
        // correction.
        Messages::show(messageOf(r));
        if (taken) {
            // Refused: the line goes back to the entry row, as it stood.
            putBack(*taken);
            if (r.focus == VoucherField::Name) {
                // What does not balance is the line's amount: it is there to correct.
                QLineEdit* amount = txtDebit->text().isEmpty() ? txtCredit : txtDebit;
                amount->setFocus(Qt::OtherFocusReason);
                amount->selectAll();
                return;
            }
        }
        switch (r.focus) {
        case VoucherField::Name: txtName->setFocus(); break;
        case VoucherField::Type: txtType->setFocus(); break;
        case VoucherField::VNo: txtVNo->setFocus(); break;
        case VoucherField::Date: txtDate->setFocus(); break;
        case VoucherField::None: break;
        }
        return;
    }
    if (FlagModify) {
        // The message goes to the main window because this window closes next.
        MainWindow().setStatusPanel(1, VoucherModifiedMessage(VType));
        accept();
        return;
    }
    // The print shows its own failure.
    if (r.offerPrint && Messages::ask(QStringLiteral("Print Voucher?")))
        PrintVoucherByType(VType, r.tId);
    // Comes after the printing question, so the voucher stays on view while it is being answered.
    clearForNextVoucher();
}

// Empties the window for another voucher of the same type: the type and both dates stay, and the
// number box is left empty with the focus in it.
void frmVoucher::clearForNextVoucher()
{
    txtDebitAmount->clear();
    txtCreditAmount->clear();
    txtDesc->setCurrentIndex(-1);
    txtDesc->setEditText(QString());
    txtName->setCurrentIndex(0);
    // Deletes the cells but keeps the rows, including those added for a long voucher.
    FGrid1->clearContents();
    LineCount = 0;
    ModifyRow = -1;
    txtVNo->clear();
    lblBalance->clear();
    txtVNo->setFocus();
}

// Fills the window from the voucher stored under T_ID. When it cannot be read or is not found, the
// window stays open with Save switched off, so nothing can be written over it.
void frmVoucher::LoadVoucherForModify()
{
    std::optional<StoredVoucher> v;
    try {
        v = korvana::LoadVoucherForModify(T_ID);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    if (!v) {
        Messages::show(QStringLiteral("The voucher to change is not in the books."));
        cmdSave->setEnabled(false);
        return;
    }
    // A voucher of another period shows its own dates, and its save is refused.
    const QString outside = VoucherOutsidePeriodMessage(*v);
    // The pickers still have the period's range and would move a date outside it to the nearest
    // end. Widening the range to take in both stored dates lets them show unchanged; an invalid
    // date is left out.
    for (QDateEdit* d : {txtDate, txtIDate})
        for (const QDate& stored : {v->date, v->iDate})
            if (stored.isValid())
                d->setDateRange(std::min(d->minimumDate(), stored), std::max(d->maximumDate(), stored));
    txtVNo->setText(v->vNo);
    txtDate->setDate(v->date);
    // Has to follow the voucher date, whose change copies itself into this picker.
    txtIDate->setDate(v->iDate); // the stored interest date, even when it differs
    // The stored type replaces the one the window was opened with. SetTypeFromVType then fires
    // typeChanged, which leaves the number alone because FlagModify is set.
    VType = v->vType;
    SetTypeFromVType();
    LineCount = 0;
    if (int(v->lines.size()) > FGrid1->rowCount())
        FGrid1->setRowCount(int(v->lines.size()));
    for (const VoucherLine& l : v->lines)
        setLine(LineCount++, l);
    ComputeVoucherTotals();
    // Shown last, when the voucher is already in the window.
    if (!outside.isEmpty())
        Messages::show(outside);
}

// ------------------------------------------------------------------ masters

void frmVoucher::cmdNewNarration_Click()
{
    ShowNameList(QStringLiteral("frmNarration"), this);
    FillNarrationList();
}

void frmVoucher::NewLedger()
{
    ShowLedgerForm(this, false);
    // Takes in a newly made ledger and reads the cash ledger's name again. The choice goes back to
    // blank.
    FillLedgerList();
}

// ------------------------------------------------------------------ keys

bool frmVoucher::keyPressed(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    // Returns true when the key has been dealt with and must not reach the control. Enter works as
    // a chain through the boxes, from the number to the credit amount, where it commits the line.
    if (w == FGrid1 && mods == Qt::NoModifier && key == Qt::Key_Delete) {
        cmdRemove_Click(); // the line of the current cell
        return true;
    }
    if (w == txtName && mods == Qt::NoModifier && key == Qt::Key_F2) {
        CopiedLedgerName() = txtName->currentText();
        return true;
    }
    if (w == txtName && mods == Qt::NoModifier && key == Qt::Key_F3) {
        setLedger(CopiedLedgerName()); // a name not in the list is ignored
        return true;
    }
    // Enter on the number pad carries KeypadModifier, so that one is disregarded. Enter with
    // Shift, Ctrl or Alt is left to the control.
    if (!isEnter(key) || (mods & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return false; // the open list takes its choice first
    if (w == txtVNo) {
        txtType->setFocus();
    } else if (w == txtType) {
        txtDate->setFocus();
    } else if (w == txtDate) {
        (txtIDate->isVisible() ? static_cast<QWidget*>(txtIDate) : txtName)->setFocus();
    } else if (w == txtIDate) {
        txtName->setFocus();
    } else if (w == txtName) {
        txtDesc->setFocus();
    } else if (w == txtDesc) {
        // The first line of a receipt is the party's credit, so Enter skips the debit box. In all
        // other cases it goes to the debit box first.
        const bool receiptStart = txtType->currentText() == u"Reciept" && txtDebit->text().isEmpty() &&
                                  txtCredit->text().isEmpty() && LineCount == 0;
        (receiptStart ? txtCredit : txtDebit)->setFocus();
    } else if (w == txtDebit) {
        // Enter passes through the credit box even when the debit is filled; a second Enter there
        // commits the line.
        txtCredit->setFocus();
    } else if (w == txtCredit) {
        CommitLine();
    } else {
        // The grid and the buttons keep their own handling of Enter.
        return false;
    }
    return true;
}

bool frmVoucher::eventFilter(QObject* o, QEvent* e)
{
    // From here w is the control a key counts for, with inner line edits mapped to their owner,
    // while o stays the object that got the event. The focus cases compare o, so an inner line
    // edit does not set them off.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QDialog::eventFilter(o, e);
    // The narration box's own line edit counts as the box.
    if (w == txtDesc->lineEdit())
        w = txtDesc;
    // A date picker's line edit counts as the picker.
    for (QDateEdit* d : {txtDate, txtIDate})
        if (w->parentWidget() == d)
            w = d;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (keyPressed(w, k->key(), k->modifiers()))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        // Selecting waits until the event loop is reached again, because a mouse click that brings
        // the focus would otherwise place the cursor afterwards and undo the selection.
        if (o == txtVNo)
            QTimer::singleShot(0, txtVNo, &QLineEdit::selectAll);
        if ((o == txtDebit || o == txtCredit) && MovesBetweenControls(e)) {
            // An empty line proposes what balances the voucher.
            auto* amount = static_cast<QLineEdit*>(o);
            if (txtDebit->text().isEmpty() && txtCredit->text().isEmpty()) {
                // With totals of 1000 debit and 400 credit, entering the credit box proposes 600,
                // while entering the debit box proposes nothing. It happens only when both boxes
                // are empty, so a typed amount is never replaced.
                const Currency dr = totalOf(txtDebitAmount), cr = totalOf(txtCreditAmount);
                if (o == txtDebit && cr > dr)
                    txtDebit->setText((cr - dr).toPlainString());
                else if (o == txtCredit && dr > cr)
                    txtCredit->setText((dr - cr).toPlainString());
            }
            QTimer::singleShot(0, amount, &QLineEdit::selectAll);
        }
        break;
    }
    case QEvent::FocusOut: {
        if (!MovesBetweenControls(e))
            break; // the list opened, or a message came up: the box was not left
        if (o == txtName)
            ShowPartyInformation();
        else if (o == txtDate)
            WarnIfSunday(txtDate->date());
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(o, e);
}

std::int32_t LastVoucherType() { return lastVoucherType(); }

// Returns only when the window has closed. The window is a local object and is destroyed on
// return, so it must not be set to delete itself on closing.
void ShowVoucherForm(QWidget* parent, std::int32_t vType, bool modify, std::int32_t tId)
{
    frmVoucher w(parent, vType, modify, tId);
    w.exec();
}

} // namespace korvana
