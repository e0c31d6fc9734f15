#include "frmcashbook.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/ui/frm_date.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "printing/forms/voucherprints.h"
#include "reports/cashbook/cashbook.h"
#include "reports/registers/accountbooks.h"
#include "reports/registers/ui/storeddocuments.h"
#include "shell/ui/frmtools.h"
#include "shell/ui/listviews.h"
#include "core/windowcatalogue.h"
#include "platform/ui/refusalmarks.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace korvana {

std::optional<QDate> frmCashBook::SDATE;
QDate frmCashBook::EDATE;

namespace {

// Twips as pixels (15 to a pixel).
constexpr int px(int twips) { return twips / 15; }
// The widths of grid columns 0 to 5 (the visible width); the others are hidden.
constexpr int kWidths[] = {px(2500), px(1500), px(1500), px(2500), px(1800), px(1800)};
constexpr int kVisibleWidth = px(2500 + 1500 + 1500 + 2500 + 1800 + 1800);
constexpr int kPageRows = 40; // a screen and more

const QString kHint = QStringLiteral(
    " F2 Date       Ctrl D  Delete     Ctrl  P     Print       Ctrl V    Print Voucher Ctrl N  ->  Next Date    Ctrl B  ->  Previous Date");

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void colour(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

void bold(QLabel* l, double points)
{
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(points);
    l->setFont(f);
}

QFrame* rule(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

std::int32_t whole(const QVariant& v) { return v.isNull() ? 0 : std::int32_t(std::llround(v.toDouble())); }

} // namespace

frmCashBook::frmCashBook(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCashBook"));
    setWindowTitle(QStringLiteral("Cash Book"));
    colour(this, QPalette::Window, QColor(255, 224, 192)); // &H00C0E0FF
    setAutoFillBackground(true);

    lblOpenBal = label(this, "lblOpenBal");
    bold(lblOpenBal, 9.75);
    Label1 = label(this, "Label1", QStringLiteral("Page Number From"));
    txtPageFrom = new QLineEdit(this);
    txtPageFrom->setObjectName(QStringLiteral("txtPageFrom"));
    TakeFiguresOnly(txtPageFrom, FigureKind::Whole, QStringLiteral("Page Number From"));
    txtPageFrom->setFixedWidth(60);
    txtPageFrom->setMaxLength(16);
    Label1->setBuddy(txtPageFrom);
    lblDate = label(this, "lblDate");
    bold(lblDate, 9.75);
    colour(lblDate, QPalette::WindowText, Qt::red);

    lblParticulars = label(this, "lblParticulars", QStringLiteral("Particulars"));
    lblDebit = label(this, "lblDebit", QStringLiteral("Debit"));
    lblCredit = label(this, "lblCredit", QStringLiteral("Credit"));
    for (QLabel* l : {lblParticulars, lblDebit, lblCredit}) {
        bold(l, 9);
        colour(l, QPalette::WindowText, Qt::blue);
    }
    lblDebit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCredit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblParticulars->setFixedWidth(kWidths[0] + kWidths[1] + kWidths[2] + kWidths[3]);
    lblDebit->setFixedWidth(kWidths[4]);
    lblCredit->setFixedWidth(kWidths[5]);

    model_ = new PagedTableModel(this);
    FGrid1 = new QTableView(this);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->setModel(model_);
    FGrid1->horizontalHeader()->hide(); // no fixed rows
    FGrid1->verticalHeader()->hide();   // no fixed columns
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid1->setTabKeyNavigation(false);
    FGrid1->verticalHeader()->setDefaultSectionSize(FGrid1->fontMetrics().height() + 6);
    FGrid1->setFixedWidth(kVisibleWidth + FGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);

    lblCloseBal = label(this, "lblCloseBal");
    bold(lblCloseBal, 9.75);
    colour(lblCloseBal, QPalette::WindowText, QColor(128, 0, 0)); // &H00000080
    lblHint = label(this, "lblHint", kHint);
    lblHint->setAutoFillBackground(true);
    colour(lblHint, QPalette::Window, QColor(255, 255, 128)); // &H0080FFFF

    auto* top = new QHBoxLayout;
    top->addWidget(lblOpenBal);
    top->addStretch();
    top->addWidget(Label1);
    top->addWidget(txtPageFrom);
    top->addStretch();
    top->addWidget(lblDate);
    auto* titles = new QHBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(lblParticulars);
    titles->addWidget(lblDebit);
    titles->addWidget(lblCredit);
    titles->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(lblCloseBal);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(rule(this));
    outer->addLayout(titles);
    outer->addWidget(rule(this));
    outer->addWidget(FGrid1, 1);
    outer->addLayout(bottom);
    outer->addWidget(lblHint);
    setFixedSize(std::max(kVisibleWidth + 40, lblHint->sizeHint().width() + 24), 470);
    setTabOrder(FGrid1, txtPageFrom);

    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);

    // Loading: the working date the first time in a run, else the day kept.
    ApplySkin(this);
    move(0, px(950));
    if (!SDATE) {
        SDATE = App().WorkingDate;
        EDATE = *SDATE;
    }
    ShowCashBook();
    FGrid1->setFocus();
}

frmCashBook::~frmCashBook() = default;

void frmCashBook::ShowCashBook()
{
    from_ = SDATE.value_or(App().WorkingDate);
    to_ = EDATE.isValid() ? EDATE : from_;
    Connection& c = DataEnv().Connection1();
    lblDate->setText(CashBookDaysText(from_, to_));
    try {
        const CashBookBalances b = CashBookBalancesOf(c, from_, to_);
        lblOpenBal->setText(CashBookOpeningText(b.opening));
        lblCloseBal->setText(CashBookClosingText(b.closing));
        model_->setQuery(c, CashBookRows(from_, to_), kPageRows);
    } catch (const DbError& e) {
        // Part of a day would pass for the whole of it: nothing is shown.
        model_->clear();
        lblOpenBal->clear();
        lblCloseBal->clear();
        Messages::error(QStringLiteral("The cash book could not be read:\n%1").arg(e.text()));
        return;
    }
    model_->setFormatter([](int column, const QVariant& v) -> QString {
        return column == 4 || column == 5 ? CashBookAmountText(v) : NullToText(v);
    });
    for (int col = 0; col < 6; ++col)
        FGrid1->setColumnWidth(col, kWidths[col]);
    // The columns after the sixth carry what the keys work on (the row's
    // transaction), not anything to read: hidden, so no scroll bar leads to
    // empty columns beside the amounts.
    for (int col = 6; col < model_->columnCount(); ++col)
        FGrid1->setColumnHidden(col, true);
    // Amounts right, the rest left (the voucher number and T_ID as well).
    for (int col = 0; col < model_->columnCount(); ++col)
        model_->setColumnAlignment(col, (col == 4 || col == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (model_->rowCount() > 0)
        FGrid1->setCurrentIndex(model_->index(0, 0));
}

std::optional<frmCashBook::Row> frmCashBook::currentDocument() const
{
    const QModelIndex at = FGrid1->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0)
        return std::nullopt;
    Row r;
    r.tId = whole(model_->value(at.row(), u"T_ID"));
    r.type = whole(model_->value(at.row(), u"Trans_Type"));
    r.typeName = NullToText(model_->value(at.row(), u"Value"));
    // A document deleted or changed since the day was listed.
    if (r.tId == 0 || modTransaction::GetTransactionTypeOf(r.tId) == 0)
        return std::nullopt;
    return r;
}

void frmCashBook::stepDays(int days)
{
    SDATE = from_.addDays(days);
    EDATE = *SDATE;
    ShowCashBook();
}

void frmCashBook::deleteDocument()
{
    const std::optional<Row> r = currentDocument();
    if (!r)
        return;
    // The shared delete: its lock rules, one transaction, a failure said.
    modVoucher::ConfirmDeleteTransaction(r->tId, QStringLiteral("Delete ") + r->typeName + QStringLiteral(" ?"));
    ShowCashBook();
}

void frmCashBook::modifyDocument()
{
    const std::optional<Row> r = currentDocument();
    if (!r)
        return;
    OpenStoredDocument(this, r->tId);
    ShowCashBook(); // a changed document comes back under a new transaction id
}

void frmCashBook::printVoucher()
{
    if (const std::optional<Row> r = currentDocument())
        PrintVoucherByType(r->type, r->tId);
}

void frmCashBook::print()
{
    // A page number that is no number is never page 0.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    const std::optional<std::int32_t> pages = PagesBeforeFirst(txtPageFrom->text());
    if (!pages) {
        Messages::show(kPageNumberRangeText);
        txtPageFrom->setFocus();
        return;
    }
    std::int32_t counter = *pages;
    PrintCashBook(from_, true, counter); // the day listed
}

void frmCashBook::workingDate()
{
    frm_Date dlg(this);
    dlg.exec();
    SDATE = App().WorkingDate;
    EDATE = *SDATE;
    ShowCashBook();
}

void frmCashBook::period()
{
    frm_Period dlg(this);
    dlg.exec();
    ShowCashBook();
}

void frmCashBook::newEntry(Window window, const QVariant& arg)
{
    if (!HasWindowOpener(window))
        return;
    QWidget* opener = parentWidget();
    hide(); // ends this showing: the entry form returns to whatever opened the cash book
    OpenWindow(window, opener, arg);
}

void frmCashBook::newVoucher()
{
    QWidget* opener = parentWidget();
    hide();
    ShowVoucherForm(opener, LastVoucherType());
}

bool frmCashBook::command(int key, Qt::KeyboardModifiers mods)
{
    switch (key) {
    case Qt::Key_F1: OpenHelp(); return true;
    case Qt::Key_F2: workingDate(); return true;
    case Qt::Key_F3: period(); return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7: newVoucher(); return true;
    case Qt::Key_F8: newEntry(Window::frmSale, 0); return true;
    case Qt::Key_F9: newEntry(Window::frmPurchase, 0); return true;
    case Qt::Key_F10: OpenWindow(Window::frmItem, this, 0); return true;
    case Qt::Key_F11: ShowCashBook(); return true;
    case Qt::Key_F12: OpenWindow(Window::frmSetup, this); return true;
    default: break;
    }
    // Ctrl alone: with Shift or Alt as well the letters do nothing here.
    if ((mods & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_B: stepDays(-1); return true;
    case Qt::Key_N: stepDays(1); return true;
    // Asked about a refusal (the page number) as a button's press is.
    case Qt::Key_D: if (GoOnAfterRefusals(this)) deleteDocument(); return true;
    case Qt::Key_M: modifyDocument(); return true; // opens the document's own window
    case Qt::Key_P: if (GoOnAfterRefusals(this)) print(); return true;
    case Qt::Key_V: if (GoOnAfterRefusals(this)) printVoucher(); return true;
    default: return false;
    }
}

bool frmCashBook::eventFilter(QObject* o, QEvent* e)
{
    // A key goes to the window first, wherever it was typed; the others
    // (arrows, Page Down, Esc) go on to the grid and the window as usual.
    if (e->type() == QEvent::KeyPress && (o == QApplication::focusWidget() || (o == this && !focusWidget()))) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (command(k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void OpenCashBook(QWidget* parent)
{
    frmCashBook w(parent);
    w.exec();
}

} // namespace korvana
