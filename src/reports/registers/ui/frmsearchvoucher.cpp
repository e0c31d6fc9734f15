/*
 * Builds the voucher search dialog and runs its searches. The constructor makes and wires the
 * controls, then fills the two combos and sets the default criteria. Find checks the typed
 * figures, gathers the controls into a VoucherSearch through criteria(), and gives the statement
 * from VoucherSearchRows to the paged model behind the list. A double-click or Enter on a row
 * reads T_ID from that model and passes it to OpenStoredDocument. The option buttons steer both
 * sides: enableRanges opens boxes by them, and criteria() picks its ranges by the same buttons.
 */
#include "frmsearchvoucher.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "shell/ui/listviews.h"
#include "storeddocuments.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

namespace korvana {

namespace {

const QString kAmountTooLargeText = QStringLiteral("The amount is beyond the largest amount that can be kept.");

// The parent matters: Qt makes radio buttons with the same parent exclude each other, so each
// frame's options must be children of that frame's own box, or ticking one frame would untick
// another.
QRadioButton* option(QWidget* parent, const QByteArray& name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The buddy takes the focus when the caption's Alt key is pressed ("&Ledger Name" answers Alt+L),
// so the buddy control has to exist before its caption is made.
QLabel* caption(QWidget* parent, const QByteArray& name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

// Sets only the name and width; the limit to figures is added by TakeFiguresOnly in rangeGroup.
QLineEdit* numberBox(QWidget* parent, const QByteArray& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(110);
    return e;
}

// The listed columns of VoucherSearchRows with their titles and widths.
const std::initializer_list<ListedColumn> kColumns = {
    {"VType", "Voucher Type", 110}, {"Date", "Date", 90}, {"VNo", "VNo", 80}, {"Name", "Name", 260}};

} // namespace

// The controls are named after what the frame bounds: opnVoucherAll, txtVoucherFrom, ...
frmSearchVoucher::RangeGroup frmSearchVoucher::rangeGroup(QWidget* parent, const QString& title, const char* what,
                                                        FigureKind kind)
{
    // With what = "Amount", name("txt", "From") gives txtAmountFrom.
    auto name = [what](const char* prefix, const char* suffix) { return QByteArray(prefix) + what + suffix; };
    RangeGroup g;
    g.box = new QGroupBox(title, parent);
    g.all = option(g.box, name("opn", "All"), QStringLiteral("All"));
    g.one = option(g.box, name("opn", "Specified"), QStringLiteral("Specified"));
    g.range = option(g.box, name("opn", "Range"), QStringLiteral("Range"));
    g.from = numberBox(g.box, name("txt", "From"));
    g.lblFrom = caption(g.box, name("lbl", "From"), QStringLiteral("From"), g.from);
    g.to = numberBox(g.box, name("txt", "To"));
    TakeFiguresOnly(g.from, kind, title + QStringLiteral(" From"));
    TakeFiguresOnly(g.to, kind, title + QStringLiteral(" To"));
    g.lblTo = caption(g.box, name("lbl", "To"), QStringLiteral("To"), g.to);
    auto* grid = new QGridLayout(g.box);
    grid->addWidget(g.all, 0, 0);
    grid->addWidget(g.one, 1, 0);
    grid->addWidget(g.range, 2, 0);
    grid->addWidget(g.lblFrom, 0, 1);
    grid->addWidget(g.from, 0, 2);
    grid->addWidget(g.lblTo, 1, 1);
    grid->addWidget(g.to, 1, 2);
    return g;
}

// Every control is created before the signals are connected and the defaults set, because ticking
// a default option already runs enableRanges, which reads all three frames.
frmSearchVoucher::frmSearchVoucher(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSearchVoucher"));
    setWindowTitle(QStringLiteral("Find Voucher"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    txtVoucherType = new QComboBox(this);
    txtVoucherType->setObjectName(QStringLiteral("txtVoucherType"));
    txtLedgerName = new QComboBox(this);
    txtLedgerName->setObjectName(QStringLiteral("txtLedgerName"));
    txtLedgerName->setMinimumWidth(240);
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    // Bounds the search pattern too: ContainsPattern at most doubles the 250 characters and adds
    // two percent signs, 502 in all.
    txtDesc->setMaxLength(250);

    auto* dates = new QGroupBox(QStringLiteral("Date"), this);
    opnAllDates = option(dates, "opnAllDates", QStringLiteral("&All"));
    opnSpecifiedInterval = option(dates, "opnSpecifiedInterval", QStringLiteral("&Range"));
    txtDateFrom = EntryDatePicker("txtDateFrom", dates);
    lblDateFrom = caption(dates, "lblDateFrom", QStringLiteral("From"), txtDateFrom);
    txtDateTo = EntryDatePicker("txtDateTo", dates);
    lblDateTo = caption(dates, "lblDateTo", QStringLiteral("To"), txtDateTo);

    numbers_ = rangeGroup(this, QStringLiteral("Voucher No"), "Voucher", FigureKind::Whole);
    amounts_ = rangeGroup(this, QStringLiteral("Amount"), "Amount", FigureKind::Amount);

    cmdSearch = DeclareAct(EntryButton(QStringLiteral("F&ind"), "cmdSearch", this));

    // The model comes first because the view is built on it; as a child of the dialog it is
    // deleted with it.
    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);

    // Layout: the criteria on the left, the list below.
    auto* criteria = new QGridLayout;
    criteria->addWidget(caption(this, "lblVoucherType", QStringLiteral("&Voucher Type"), txtVoucherType), 0, 0);
    criteria->addWidget(txtVoucherType, 0, 1);
    criteria->addWidget(caption(this, "lblLedgerName", QStringLiteral("&Ledger Name"), txtLedgerName), 1, 0);
    criteria->addWidget(txtLedgerName, 1, 1);
    criteria->addWidget(caption(this, "lblDesc", QStringLiteral("&Desc/Sr No"), txtDesc), 2, 0);
    criteria->addWidget(txtDesc, 2, 1);
    criteria->setColumnStretch(1, 1);

    auto* dateRow = new QGridLayout(dates);
    dateRow->addWidget(opnAllDates, 0, 0);
    dateRow->addWidget(opnSpecifiedInterval, 1, 0);
    dateRow->addWidget(lblDateFrom, 0, 1);
    dateRow->addWidget(txtDateFrom, 0, 2);
    dateRow->addWidget(lblDateTo, 1, 1);
    dateRow->addWidget(txtDateTo, 1, 2);
    auto* groups = new QHBoxLayout;
    groups->addWidget(dates);
    groups->addWidget(numbers_.box);
    groups->addWidget(amounts_.box);
    auto* find = new QHBoxLayout;
    find->addStretch();
    find->addWidget(cmdSearch);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(criteria);
    outer->addLayout(groups);
    outer->addLayout(find);
    outer->addWidget(lvDetail, 1);
    setFixedSize(720, 560);

    // Tab walks the window in this order; the loop links each control to the one before it, so a
    // new control has to be put in its place here.
    QWidget* order[] = {txtVoucherType, txtLedgerName, txtDesc,      opnAllDates,   opnSpecifiedInterval, txtDateFrom,
                        txtDateTo,      numbers_.all,  numbers_.one, numbers_.range, numbers_.from,        numbers_.to,
                        amounts_.all,   amounts_.one,  amounts_.range, amounts_.from, amounts_.to,         cmdSearch,
                        lvDetail};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A change of option fires toggled twice, for the button going off and the one going on. That
    // does no harm, since enableRanges works out every state afresh from the buttons.
    for (QRadioButton* b : {opnAllDates, opnSpecifiedInterval, numbers_.all, numbers_.one, numbers_.range, amounts_.all,
                            amounts_.one, amounts_.range})
        connect(b, &QRadioButton::toggled, this, [this] { enableRanges(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchVoucher::cmdSearch_Click);
    connect(lvDetail, &QTableView::doubleClicked, this, [this] { lvDetail_DblClick(); });
    // Lets eventFilter see Enter before the table does.
    lvDetail->installEventFilter(this);

    // Load.
    ApplySkin(this);
    FillVoucherTypeCombo();
    FillSearchLedgerCombo();
    SetDefaultSearchCriteria();
    txtVoucherType->setFocus();
}

frmSearchVoucher::~frmSearchVoucher() = default;

void frmSearchVoucher::FillVoucherTypeCombo()
{
    txtVoucherType->clear();
    // The code travels as the entry's data, and criteria() reads it back from there, so the
    // captions can change freely. Code 0 means every type, because VoucherSearchRows adds a type
    // condition only for codes above 0.
    const struct {
        const char* entry;
        std::int32_t code;
    } entries[] = {{"All Voucher", 0},
                   {"Payment", TransTypeCode::Payment},
                   {"Receipt", TransTypeCode::Receipt},
                   {"Sale", TransTypeCode::Sale},
                   {"Purchase", TransTypeCode::Purchase},
                   {"Sale Return", TransTypeCode::SaleReturn},
                   {"Purchase Return", TransTypeCode::PurchaseReturn},
                   {"Debit Note", TransTypeCode::DebitNote},
                   {"Credit Note", TransTypeCode::CreditNote},
                   {"Consumption", TransTypeCode::Consumption},
                   {"Production", TransTypeCode::Production},
                   {"Journal", TransTypeCode::Journal}};
    for (const auto& e : entries)
        txtVoucherType->addItem(QString::fromLatin1(e.entry), e.code);
    txtVoucherType->setCurrentIndex(0);
}

void frmSearchVoucher::FillSearchLedgerCombo()
{
    txtLedgerName->clear();
    // The blank first entry carries no data and stands for "no ledger"; it is also the one
    // selected after filling.
    txtLedgerName->addItem(QString());
    try {
        // Ledger_ID as second key keeps ledgers whose names differ only in case, or not at all, in
        // a steady order.
        auto st = DataEnv().Connection1().prepare(
            QStringLiteral("SELECT Ledger_ID, Name1 FROM Ledger ORDER BY Name1 COLLATE NOCASE, Ledger_ID"));
        st->bindAll({});
        while (st->step())
            txtLedgerName->addItem(NullToText(st->value(1)), st->value(0));
        st->reset();
    } catch (const DbError& e) {
        // The window stays usable after a failure: the combo keeps the blank entry and whatever
        // ledgers were read before it.
        Messages::error(e.text());
    }
    txtLedgerName->setCurrentIndex(0);
}

void frmSearchVoucher::SetDefaultSearchCriteria()
{
    const AppState& a = App();
    opnAllDates->setChecked(true);
    numbers_.all->setChecked(true);
    amounts_.all->setChecked(true);
    // With the books' start as the pickers' minimum, a period that begins earlier is shown from
    // the books' start instead. Without a valid start the pickers keep their own minimum.
    for (QDateEdit* d : {txtDateFrom, txtDateTo})
        if (a.BooksFrom.isValid())
            d->setMinimumDate(a.BooksFrom);
    txtDateFrom->setDate(a.PeriodFrom);
    txtDateTo->setDate(a.PeriodTo);
    // Needed although ticking options runs it too: an option that is already ticked fires nothing,
    // and while the defaults are set one by one a frame with nothing ticked counts as "not All".
    enableRanges();
}

// From is open for Specified and Range, To for Range alone. Closed boxes keep their text, so a
// user who switches back finds the earlier figures, and criteria() must go by the options, not by
// whether a box is empty.
void frmSearchVoucher::enableRanges()
{
    const bool range = opnSpecifiedInterval->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblDateFrom, txtDateFrom, lblDateTo, txtDateTo})
        w->setEnabled(range);
    for (const RangeGroup* g : {&numbers_, &amounts_}) {
        g->lblFrom->setEnabled(!g->all->isChecked());
        g->from->setEnabled(!g->all->isChecked());
        g->lblTo->setEnabled(g->range->isChecked());
        g->to->setEnabled(g->range->isChecked());
    }
}

// Throws CurrencyOverflow when an amount in use is too large to keep, so callers must be ready to
// catch it.
VoucherSearch frmSearchVoucher::criteria() const
{
    VoucherSearch s;
    s.transType = txtVoucherType->currentData().toInt();
    // Both tests guard toInt, which turns missing data into 0 and would search for a ledger 0
    // instead of leaving the ledger out.
    if (!txtLedgerName->currentText().isEmpty() && txtLedgerName->currentData().isValid())
        s.ledgerId = txtLedgerName->currentData().toInt();
    s.text = txtDesc->text();
    // With all days chosen both dates stay unset, and VoucherSearchRows then adds no day
    // condition.
    if (opnSpecifiedInterval->isChecked()) {
        s.from = txtDateFrom->date();
        s.to = txtDateTo->date();
    }
    using Range = VoucherSearch::Range;
    s.number = numbers_.one->isChecked() ? Range::Specified : numbers_.range->isChecked() ? Range::Between : Range::All;
    // Read whatever the option is; the statement uses them only as s.number says. The amounts
    // below are converted only when in use, so text left in a closed box cannot cause an overflow.
    s.numberFrom = LeadingNumber(numbers_.from->text());
    s.numberTo = LeadingNumber(numbers_.to->text());
    s.amount = amounts_.one->isChecked() ? Range::Specified : amounts_.range->isChecked() ? Range::Between : Range::All;
    // Typed amounts as amounts are kept: four decimals, halves to even.
    if (s.amount != Range::All)
        s.amountFrom = Currency::fromDouble(LeadingNumber(amounts_.from->text()));
    if (s.amount == Range::Between)
        s.amountTo = Currency::fromDouble(LeadingNumber(amounts_.to->text()));
    return s;
}

// A refused box or an amount too large stops before the model is touched, so the previous list
// stays. A database error empties it.
void frmSearchVoucher::cmdSearch_Click()
{
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    VoucherSearch s;
    try {
        s = criteria();
    } catch (const CurrencyOverflow&) {
        Messages::show(kAmountTooLargeText);
        (amounts_.range->isChecked() ? amounts_.to : amounts_.from)->setFocus();
        return;
    }
    try {
        model_->setQuery(DataEnv().Connection1(), VoucherSearchRows(s), 100);
    } catch (const DbError& e) {
        // Rows of an earlier search must not pass for the result of this one.
        model_->clear();
        Messages::error(e.text());
        return;
    }
    // The keys in kColumns are the column aliases of the statement in VoucherSearchRows; renaming
    // one there means renaming it here.
    SetListedColumns(lvDetail, model_, kColumns);
    // The formatter stays with the model after this method returns, so it holds its own copy of
    // the names rather than a reference. Only VType is translated, from its code to the type's
    // name; the other columns show their value as text.
    const QStringList names = model_->columnNames();
    model_->setFormatter([names](int column, const QVariant& v) -> QString {
        if (names[column] == u"VType")
            return modVoucher::GetTransTypeName(v.toInt());
        return NullToText(v);
    });
    // Makes the first row current, so Enter in the list opens it without a click.
    if (model_->rowCount() > 0)
        lvDetail->setCurrentIndex(model_->index(0, 0));
}

// Works from the current row, not from the clicked index, so that eventFilter can call it for
// Enter as well. The list is not searched again after the form closes and shows the old values
// until the next Find.
void frmSearchVoucher::lvDetail_DblClick()
{
    const QModelIndex at = lvDetail->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0)
        return;
    // A document changed or deleted since the search opens nothing until Find lists it again.
    OpenStoredDocument(this, model_->value(at.row(), u"T_ID").toInt());
}

// Takes plain Enter only. The keypad's Enter carries KeypadModifier, which is masked out so that
// it counts as plain, while Ctrl+Enter passes through. Returning true ends the event; otherwise it
// could travel on to the dialog, where Enter presses the default button.
bool frmSearchVoucher::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvDetail && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == 0) {
            lvDetail_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Blocks until the window is closed. The dialog lives only for this call, so criteria and list are
// gone afterwards.
void ShowSearchVoucher(QWidget* parent)
{
    frmSearchVoucher w(parent);
    w.exec();
}

} // namespace korvana
