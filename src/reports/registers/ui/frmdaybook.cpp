/*
 * Runs the day book window, which lists the documents of a range of days with the cash ledger's
 * balances and the totals, and lets the selected document be changed, deleted or printed. The
 * range last asked for is kept in from_ and to_; the date boxes are copied into it only by Go, and
 * printing uses the kept range. Each change of range, and each change to a document made from
 * here, ends in FillDayBookList, which fills the list and captions or empties them on failure.
 * Shortcut keys arrive through an event filter, before the control with the focus sees them.
 */
#include "frmdaybook.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/ui/frm_date.h"
#include "core/ui/skinui.h"
#include "reports/registers/daybook.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "posting/balances.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "reports/registers/accountbooks.h"
#include "printing/forms/billprints.h"
#include "printing/forms/voucherprints.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"
#include "shell/ui/frmtools.h"
#include "core/windowcatalogue.h"
#include "storeddocuments.h"
#include "platform/ui/refusalmarks.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace korvana {

namespace {

// The ledger whose balances are shown above the list as opening, today's and closing.
constexpr std::int32_t kCashLedger = 1;
// The window's width when its balances fit.
constexpr int kWidth = 960;
// A screen first: each page reads its documents' rows one by one.
constexpr int kPageRows = 40;

// The listed columns of DayBookRows, with their titles and widths in pixels.
const std::initializer_list<ListedColumn> kColumns = {
    {"Date", "Date", 70},      {"Particulars", "Particulars", 150}, {"Detail", "", 180}, {"VType", "V Type", 105},
    {"VNo", "V No", 60},       {"Desc", "Desc", 140},               {"Debit", "Debit", 90, true},
    {"Credit", "Credit", 90, true},
};

QPushButton* pictureButton(QWidget* parent, const char* name, const QString& picture, const QString& tip,
                           const QKeySequence& key = {})
{
    QPushButton* b = PictureButton(parent, name, picture, 22, QSize(34, 30), tip, key);
    // The window's own key filter presses it, at once (a button's shortcut
    // would press it a moment later, as it shows itself pressed).
    b->setShortcut(QKeySequence());
    if (picture.isEmpty()) { // the release memo: its letters and its key
        b->setText(QStringLiteral("RM"));
        ShowKeyOnFace(b, QKeySequence(Qt::ALT | Qt::Key_R));
        // Measured after the letters and the key are on the face, so that the fixed width holds
        // both.
        b->setFixedWidth(b->sizeHint().width());
    }
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Makes a label bold at the given size; without a colour, which is then invalid, the label keeps
// the one it has.
void emphasise(QLabel* l, double points, const QColor& colour = {})
{
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(points);
    l->setFont(f);
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

// A cell as a whole number, rounded to the nearest. Null gives nothing rather than 0, so that
// callers can tell a row without a document from a number.
std::optional<std::int32_t> wholeOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return std::int32_t(std::llround(v.toDouble()));
}

} // namespace

// Makes the controls, lays them out, connects them and then lists the working date. The order
// matters: layOut needs the controls to exist, and the key filter reaches only the children made
// before it is installed.
frmDayBook::frmDayBook(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDayBook"));
    setWindowTitle(QStringLiteral("Day Book"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    lblFrom = label(this, "lblFrom", QStringLiteral("&From"));
    txtDateFrom = EntryDatePicker("txtDateFrom", this);
    // The buddy receives the focus when the label's underlined letter is pressed with Alt.
    lblFrom->setBuddy(txtDateFrom);
    lblTo = label(this, "lblTo", QStringLiteral("&To"));
    txtDateTo = EntryDatePicker("txtDateTo", this);
    lblTo->setBuddy(txtDateTo);
    cmdGo = DeclareAct(EntryButton(QStringLiteral("&Go"), "cmdGo", this));
    lblPageFrom = label(this, "lblPageFrom", QStringLiteral("Page No From"));
    txtPageFrom = new QLineEdit(this);
    txtPageFrom->setObjectName(QStringLiteral("txtPageFrom"));
    TakeFiguresOnly(txtPageFrom, FigureKind::Whole, QStringLiteral("Page Number From"));
    txtPageFrom->setMaximumWidth(60);
    txtPageFrom->setMaxLength(16);
    lblPageFrom->setBuddy(txtPageFrom);
    cmdPrintReleaseMemo =
        DeclareAct(pictureButton(this, "cmdPrintReleaseMemo", QString(), QStringLiteral("Print Release Memo")));
    cmdPrintVoucher = DeclareAct(pictureButton(this, "cmdPrintVoucher", QStringLiteral("LedgerDetail"),
                                               QStringLiteral("Print Invoice (Ctrl+V)"),
                                               QKeySequence(Qt::CTRL | Qt::Key_V)));
    cmdModify = pictureButton(this, "cmdModify", QStringLiteral("Modify"), QStringLiteral("Modify (Ctrl+M)"),
                              QKeySequence(Qt::CTRL | Qt::Key_M));
    cmdDelete = DeclareAct(pictureButton(this, "cmdDelete", QStringLiteral("Delete"), QStringLiteral("Delete (Ctrl+D)"),
                                         QKeySequence(Qt::CTRL | Qt::Key_D)));
    cmdPrint = DeclareAct(pictureButton(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print (Ctrl+P)"),
                                        QKeySequence(Qt::CTRL | Qt::Key_P)));
    cmdConfig = pictureButton(this, "cmdConfig", QStringLiteral("Setting"), QStringLiteral("Settings (F12)"),
                              QKeySequence(Qt::Key_F12));
    cmdHelp = pictureButton(this, "cmdHelp", QStringLiteral("Help"), QStringLiteral("Help (F1)"), QKeySequence(Qt::Key_F1));

    lblOpenBal = label(this, "lblOpenBal");
    lblToday = label(this, "lblToday");
    lblCloseBal = label(this, "lblCloseBal");
    lblDate = label(this, "lblDate");
    lblKey = label(this, "lblKey");
    emphasise(lblOpenBal, 9.75);
    emphasise(lblToday, 9.75, QColor(128, 0, 0));
    emphasise(lblCloseBal, 9.75, QColor(128, 0, 0));
    emphasise(lblDate, 9.75, Qt::red);
    emphasise(lblKey, 8.25, Qt::magenta);

    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);

    Label1 = label(this, "Label1",
                   QStringLiteral("F2 Date       Ctrl D  Delete     Ctrl  P     Print       Ctrl V    Print Voucher Ctrl M-> Modify"));
    emphasise(Label1, 9.75);
    lblTotal = label(this, "lblTotal", QStringLiteral("Total"));
    lblTotalDebit = label(this, "lblTotalDebit");
    // Short captions ("To") whole beside their boxes.
    for (QLabel* l : {lblFrom, lblTo, lblPageFrom})
        l->setMinimumWidth(l->sizeHint().width() + 6);
    lblTotalCredit = label(this, "lblTotalCredit");
    for (QLabel* l : {lblTotal, lblTotalDebit, lblTotalCredit})
        emphasise(l, 8.25);
    for (QLabel* l : {lblTotalDebit, lblTotalCredit}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // As wide as the Debit and Credit columns in kColumns, so that each total stands under its
        // amounts.
        l->setFixedWidth(90);
    }

    layOut();

    connect(cmdGo, &QPushButton::clicked, this, &frmDayBook::cmdGo_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmDayBook::cmdModify_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDayBook::cmdDelete_Click);
    connect(cmdPrintVoucher, &QPushButton::clicked, this, &frmDayBook::cmdPrintVoucher_Click);
    connect(cmdPrintReleaseMemo, &QPushButton::clicked, this, &frmDayBook::cmdPrintReleaseMemo_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDayBook::cmdPrint_Click);
    connect(cmdConfig, &QPushButton::clicked, this, &frmDayBook::cmdConfig_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmDayBook::cmdHelp_Click);

    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The window watches itself as well, for keys pressed while no child has the focus.
    installEventFilter(this);

    // Opening: the working date, listed.
    ApplySkin(this);
    move(0, 63);
    // Set before the list is filled, since FillDayBookList reads these and not the date boxes.
    from_ = to_ = App().WorkingDate;
    txtDateFrom->setDate(from_);
    txtDateTo->setDate(to_);
    FillDayBookList();
    txtDateFrom->setFocus();
}

frmDayBook::~frmDayBook() = default;

void frmDayBook::layOut()
{
    auto* top = new QHBoxLayout;
    top->addWidget(lblFrom);
    top->addWidget(txtDateFrom);
    top->addSpacing(8);
    top->addWidget(lblTo);
    top->addWidget(txtDateTo);
    top->addWidget(cmdGo);
    top->addStretch();
    top->addWidget(lblPageFrom);
    top->addWidget(txtPageFrom);
    top->addSpacing(8);
    top->setSpacing(4);
    for (QPushButton* b : {cmdPrintReleaseMemo, cmdPrintVoucher, cmdModify, cmdDelete, cmdPrint, cmdConfig, cmdHelp})
        top->addWidget(b);

    auto* balances = new QHBoxLayout;
    balances->addWidget(lblOpenBal);
    balances->addSpacing(16);
    balances->addWidget(lblToday);
    balances->addSpacing(16);
    balances->addWidget(lblCloseBal);
    balances->addStretch();
    balances->addWidget(lblKey);
    balances->addSpacing(16);
    balances->addWidget(lblDate);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(lblTotal);
    bottom->addWidget(lblTotalDebit);
    bottom->addWidget(lblTotalCredit);
    // Keeps free the width of the list's vertical scroll bar, so that the totals line up with the
    // columns beside it.
    bottom->addSpacing(lvDetail->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(balances);
    outer->addWidget(lvDetail, 1);
    outer->addLayout(bottom);
    setFixedSize(kWidth, 620);

    QWidget* order[] = {txtDateFrom,     txtDateTo, cmdGo,    txtPageFrom, cmdPrintReleaseMemo, cmdPrintVoucher, cmdModify,
                        cmdDelete,       cmdPrint,  cmdConfig, cmdHelp,    lvDetail};
    // Qt chains two controls at a time, so each is linked to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// A busy cash book's balances run to ten or more figures: the window grows
// wider rather than cut them short.
void frmDayBook::showBalancesWhole()
{
    // The larger of the usual width and what the layout needs now, so a window that had to grow
    // returns to 960 when the next balances are short.
    setFixedWidth(std::max(kWidth, layout()->minimumSize().width()));
}

// Reads the kept range and leaves in result_ the number of documents, or -1 on failure. Balances,
// list and totals are read inside one try, so that an error in any of them leads to the same
// branch, which empties the window and turns printing off.
void frmDayBook::FillDayBookList()
{
    Connection& c = DataEnv().Connection1();
    QString error;
    // Listed straight from the books, a screen first, the totals from the
    // kept ones; the work table is filled only for the print.
    result_ = c.isOpen() ? 0 : -1;
    if (result_ < 0)
        error = QStringLiteral("No company is open");
    // Set even when the reading fails; cmdPrint_Click knows that case by the disabled button.
    filled_ = true;
    rowCount_ = 0;
    if (result_ >= 0) {
        try {
            const auto [opening, closing] = LedgerBalancesAround(c, kCashLedger, from_, to_);
            lblOpenBal->setText(QStringLiteral("Opening Balance ") + FormatDrCr(opening));
            lblCloseBal->setText(QStringLiteral("Closing Balance ") + FormatDrCr(closing));
            lblDate->setText(Dates::formatDdMmmYyyy(from_) + u' ' + Dates::formatDdMmmYyyy(to_));
            // The movement over the whole range, however many days it spans: an opening of 500 and
            // a closing of 800 pass 300 to the formatter.
            lblToday->setText(QStringLiteral("Today's Balance ") + FormatDrCr(closing - opening));
            showBalancesWhole();

            // The query must be set before the columns and the formatter, as the column names used
            // below are read back from the model.
            model_->setQuery(c, DayBookList(from_, to_), kPageRows);
            SetListedColumns(lvDetail, model_, kColumns);
            const QStringList names = model_->columnNames();
            // The names are captured by value because the formatter is used after this method has
            // returned. Columns are told apart by name, so their order may change without touching
            // this.
            model_->setFormatter([names](int column, const QVariant& v) -> QString {
                const QString& name = names[column];
                if (name == u"Debit" || name == u"Credit")
                    return FormatAmountText(v);
                return NullToText(v);
            });
            const DayBookTotals totals = DayBookListTotals(c, from_, to_);
            // cmdPrint_Click compares this with 0 to tell an empty list from one that can be
            // printed.
            rowCount_ = model_->rowCount();
            // Capped at the largest 32-bit value, so that a huge count cannot turn negative and be
            // taken for a failure.
            result_ = std::int32_t(std::min<qint64>(totals.documents, std::numeric_limits<std::int32_t>::max()));
            lblTotalDebit->setText(FormatAmountText(QVariant::fromValue(totals.debit)));
            lblTotalCredit->setText(FormatAmountText(QVariant::fromValue(totals.credit)));
            // The code belongs to the first day, even when several are listed; with the setting
            // off the label is emptied.
            lblKey->setText(App().ShowDayBookSecurity == 1 ? QStringLiteral("Security Code ") + DayBookKey(c, from_) : QString());
        } catch (const DbError& e) {
            error = e.text();
            result_ = -1;
        }
    }
    if (result_ < 0) {
        // Part of a day would pass for the whole of it: nothing of it is
        // shown, and there is nothing to print until the days are listed.
        model_->clear();
        rowCount_ = 0;
        for (QLabel* l : {lblOpenBal, lblCloseBal, lblToday, lblTotalDebit, lblTotalCredit, lblKey})
            l->clear();
        cmdPrint->setEnabled(false);
        Messages::error(QStringLiteral("The day book could not be read:\n%1").arg(error));
        return;
    }
    cmdPrint->setEnabled(true);
    // The first row becomes the current one, so that the commands, which act on the current row,
    // have a document at once.
    if (model_->rowCount() > 0)
        lvDetail->setCurrentIndex(model_->index(0, 0));
}

void frmDayBook::cmdGo_Click()
{
    // The two days are taken as they are; a From day after the To day lists nothing.
    from_ = txtDateFrom->date();
    to_ = txtDateTo->date();
    FillDayBookList();
}

void frmDayBook::stepDays(int days)
{
    // From the first day: a range steps to the single day next to its start.
    from_ = from_.addDays(days);
    // With 1 to 5 April listed, a step of -1 lists 31 March alone and a step of 1 lists 2 April
    // alone.
    to_ = from_;
    FillDayBookList();
}

void frmDayBook::changeWorkingDate()
{
    frm_Date dlg(this);
    dlg.exec();
    // How the dialog was closed is not asked: the working date as it stands afterwards is listed
    // as a single day, so a range shrinks to that day even when the date was left unchanged.
    from_ = to_ = App().WorkingDate;
    FillDayBookList();
}

// The transaction number and type of the current row. Either may be empty, when no row is current
// or its cell is Null, so callers test what they use before reading it.
frmDayBook::Selected frmDayBook::selected() const
{
    const QModelIndex at = lvDetail->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0)
        return {};
    return {wholeOf(model_->value(at.row(), u"TID")), wholeOf(model_->value(at.row(), u"Trans_Type"))};
}

void frmDayBook::cmdModify_Click()
{
    const Selected s = selected();
    // Only rows without a document are turned away here; OpenStoredDocument itself deals with one
    // that is locked or gone.
    if (!s.tId || !s.type)
        return;
    // A changed document comes back under a new transaction id.
    if (OpenStoredDocument(this, *s.tId))
        FillDayBookList();
}

void frmDayBook::cmdDelete_Click()
{
    const Selected s = selected();
    if (!s.tId || *s.tId == 0 || modTransaction::GetTransactionTypeOf(*s.tId) == 0)
        return; // no document on the row, or one deleted since it was listed
    // The list is read again only on a true answer; otherwise it keeps its place and its current
    // row.
    if (modVoucher::ConfirmDeleteTransaction(*s.tId))
        FillDayBookList();
}

void frmDayBook::cmdPrintVoucher_Click()
{
    const Selected s = selected();
    // The type to print comes from the row, while the books are asked only whether the document
    // still exists.
    if (!s.tId || !s.type || modTransaction::GetTransactionTypeOf(*s.tId) == 0)
        return;
    PrintVoucherByType(*s.type, *s.tId);
}

void frmDayBook::cmdPrintReleaseMemo_Click()
{
    const Selected s = selected();
    // An empty type also compares unequal to Sale, so it needs no test of its own.
    if (!s.tId || s.type != TransTypeCode::Sale || modTransaction::GetTransactionTypeOf(*s.tId) == 0)
        return;
    PrintReleaseMemo(*s.tId, true);
}

// Prints the range last listed, after ruling out in turn a list that failed, an empty one and a
// page number that cannot be used. Each refusal leaves before anything is printed.
void frmDayBook::cmdPrint_Click()
{
    if (!filled_ || !cmdPrint->isEnabled())
        return; // nothing listed, or the last listing failed
    if (rowCount_ == 0) {
        MainWindow().setStatusPanel(1, QStringLiteral("No Data"));
        return;
    }
    // A page number that is no number is never page 0.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    const std::optional<std::int32_t> pages = PagesBeforeFirst(txtPageFrom->text());
    // An empty result means a number outside the allowed range, and the focus goes back to the box
    // for another try.
    if (!pages) {
        Messages::show(kPageNumberRangeText);
        txtPageFrom->setFocus();
        return;
    }
    // The day book of the listed days, whatever the pickers say now, read
    // from the books as the list reads them.
    std::int32_t printed = *pages;
    // The balances go along as the captions set by the last listing, so they belong to the same
    // days as from_ and to_.
    PrintDayBook(from_, to_, lblOpenBal->text(), lblCloseBal->text(), true, printed);
}

void frmDayBook::cmdConfig_Click() { OpenWindow(Window::frmSetup, this); }

void frmDayBook::cmdHelp_Click() { OpenHelp(); }

bool frmDayBook::eventFilter(QObject* o, QEvent* e)
{
    // A key goes to the window first, wherever it was typed.
    if (e->type() == QEvent::KeyPress && o == QApplication::focusWidget()) {
        // A key that the focused control leaves alone travels on to its parents, which carry this
        // filter too; the focus test above lets it be considered only once.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F2) {
            changeWorkingDate();
            // Returning true ends the key here, so the focused control does not act on it as well.
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            cmdHelp_Click();
            return true;
        }
        if (k->key() == Qt::Key_F12) { // the settings, as F12 opens them from the main window
            cmdConfig_Click();
            return true;
        }
        // Ctrl alone: with Shift or Alt as well the keys do nothing here.
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            switch (k->key()) {
            case Qt::Key_B: stepDays(-1); return true;
            case Qt::Key_N: stepDays(1); return true;
            // Asked about a refusal (a date) as their buttons are.
            case Qt::Key_D: if (GoOnAfterRefusals(this)) cmdDelete_Click(); return true;
            case Qt::Key_M: cmdModify_Click(); return true; // opens the document's own window
            case Qt::Key_P: if (GoOnAfterRefusals(this)) cmdPrint_Click(); return true;
            // Taken before the focused box sees it: Ctrl+V typed in the page number box asks for
            // the document's print and pastes nothing.
            case Qt::Key_V: if (GoOnAfterRefusals(this)) cmdPrintVoucher_Click(); return true;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowDayBook(QWidget* parent)
{
    frmDayBook w(parent);
    // Returns only once the window is closed, which is why the window can live on the stack.
    w.exec();
}

} // namespace korvana
