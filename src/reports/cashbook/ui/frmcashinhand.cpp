/*
 * Works out the cash balance of each day in a period, lists the days, and hands the result on to
 * printing or to the cash book. OK and Print both begin with the same check of the two date boxes.
 * OK empties the list, has the work table rebuilt, records the build in built_ and lists the table
 * again. Print prefers built_ to the boxes, so editing a box does not redate rows already built.
 * Enter on a row passes its day to the cash book through that window's static dates.
 */
#include "frmcashinhand.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/cashbook/cashinhand.h"
#include "reports/cashbook/ui/frmcashbook.h"
#include "reports/statements/ui/statementwindows.h"
#include "shell/ui/frmtools.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"
#include "platform/ui/datetyping.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {

// 1440 twips, widened so that "Opening Balance" fits its title in this font.
constexpr int kColumnWidth = 1440 / 15 + 14;

// The listed rows, each whole row red while the day closes below zero.
class CashInHandColours : public QIdentityProxyModel {
public:
    CashInHandColours(PagedTableModel* rows, QObject* parent) : QIdentityProxyModel(parent), rows_(rows)
    {
        setSourceModel(rows);
    }
    // The colour depends on the row's ClBal whatever the column, so each cell of a row answers
    // alike; a balance of exactly zero is not red. The row number can go straight to rows_ because
    // an identity proxy neither sorts nor filters.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole && index.isValid() &&
            NullToCurrency(rows_->value(index.row(), u"ClBal")) < Currency())
            return QColor(Qt::red);
        return QIdentityProxyModel::data(index, role);
    }

private:
    PagedTableModel* rows_;
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The buddy must exist before its caption is made: it takes the focus when the letter after the &
// is pressed with Alt, as Alt+F does for "&From".
QLabel* caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

frmCashInHand::frmCashInHand(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCashInHand"));
    setWindowTitle(QStringLiteral("Cash In Hand"));

    txtDateFrom = new MaskedDateBox("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    lblFrom = caption(this, "lblFrom", QStringLiteral("&From"), txtDateFrom);
    txtDateTo = new MaskedDateBox("txtDateTo", this);
    lblTo = caption(this, "lblTo", QStringLiteral("&To"), txtDateTo);
    cmdOK = DeclareAct(new QPushButton(QStringLiteral("&OK"), this));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Push buttons in a dialog are auto-default, so Enter elsewhere could click OK; here
    // eventFilter decides what Enter does.
    cmdOK->setAutoDefault(false);
    cmdPrint = DeclareAct(PictureButton(this, "cmdPrint", QStringLiteral("Print"), 22, QSize(34, 30),
                                        QStringLiteral("Print (Alt+P)"), QKeySequence(Qt::ALT | Qt::Key_P)));
    cmdHelp = PictureButton(this, "cmdHelp", QStringLiteral("Help"), 22, QSize(34, 30), QStringLiteral("Help (F1)"),
                            QKeySequence(Qt::Key_F1));
    cmdGraph = DeclareAct(new QPushButton(QStringLiteral("Command1"), this));
    cmdGraph->setObjectName(QStringLiteral("cmdGraph"));
    cmdGraph->hide(); // nothing shows it

    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", new CashInHandColours(model_, this));

    auto* top = new QHBoxLayout;
    top->addWidget(lblFrom);
    top->addWidget(txtDateFrom);
    top->addSpacing(10);
    top->addWidget(lblTo);
    top->addWidget(txtDateTo);
    top->addSpacing(10);
    top->addWidget(cmdOK);
    top->addStretch();
    top->addWidget(cmdPrint);
    top->addWidget(cmdHelp);
    top->addWidget(cmdGraph);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvDetail, 1);
    // Six columns of 1440 / 15 + 14 = 110 pixels take 660, to which the scroll bar's width and 30
    // more are added.
    setFixedSize(6 * kColumnWidth + lvDetail->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 30, 420);
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdOK);
    setTabOrder(cmdOK, cmdPrint);
    setTabOrder(cmdPrint, cmdHelp);
    setTabOrder(cmdHelp, lvDetail);

    connect(cmdOK, &QPushButton::clicked, this, &frmCashInHand::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCashInHand::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { OpenHelp(); });
    connect(cmdGraph, &QPushButton::clicked, this, [this] {
        if (const auto d = checkedDates())
            PrintCashInHandGraph(built_.value_or(BuiltStatement{{}, d->first, d->second}));
    });
    for (QWidget* w : {static_cast<QWidget*>(txtDateFrom), static_cast<QWidget*>(txtDateTo), static_cast<QWidget*>(lvDetail)})
        w->installEventFilter(this);

    // Loading: the period in the boxes, the list empty.
    ApplySkin(this);
    ProposePeriod(txtDateFrom, txtDateTo);
    // rect() already has the fixed size set above, so the centring is right before the window is
    // first shown.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    txtDateFrom->setFocus();
}

frmCashInHand::~frmCashInHand() = default;

// Tests From, then To, then their order, and stops at the first failure, so one message shows at a
// time and the focus lands in a box to correct. Equal dates pass as a period of one day. Callers
// need only return on nullopt.
std::optional<std::pair<QDate, QDate>> frmCashInHand::checkedDates()
{
    const std::optional<QDate> from = txtDateFrom->date();
    if (!from) {
        Messages::show(WithReason(QStringLiteral("Invalid Date"), Dates::whyNoDate(txtDateFrom->text())));
        txtDateFrom->setFocus();
        return std::nullopt;
    }
    const std::optional<QDate> to = txtDateTo->date();
    if (!to) {
        Messages::show(WithReason(QStringLiteral("Invalid Date"), Dates::whyNoDate(txtDateTo->text())));
        txtDateTo->setFocus();
        return std::nullopt;
    }
    if (*to < *from) {
        Messages::show(kFromAfterToText);
        txtDateFrom->setFocus();
        return std::nullopt;
    }
    return std::pair{*from, *to};
}

void frmCashInHand::cmdOK_Click()
{
    const auto dates = checkedDates();
    if (!dates)
        return; // the list and the table keep what they had
    // The list pages through the table that is about to be rebuilt, so it is emptied first.
    model_->clear();
    // built_ stays empty while the build runs; if the build reports an error, Print cannot present
    // the earlier rows as the current ones.
    const std::optional<BuiltStatement> before = std::exchange(built_, std::nullopt);
    StatementResult r;
    try {
        r = BuildCashInHand(dates->first, dates->second);
    } catch (const WorkLeft&) {
        // Left by the user: the table holds the last OK's rows again.
        built_ = before;
        if (built_)
            listRows();
        return;
    }
    if (!r.ok) {
        Messages::error(QStringLiteral("The cash in hand could not be built:\n%1").arg(r.error));
        return;
    }
    // Set before listing, so Print still has this build if reading the list fails.
    built_ = BuiltStatement{r.rows, dates->first, dates->second};
    listRows();
}

void frmCashInHand::listRows()
{
    try {
        model_->setQuery(DataEnv().Connection1(), CashInHandRows(), 100);
    } catch (const DbError& e) {
        Messages::error(e.text());
        return;
    }
    const QStringList titles = {QStringLiteral("Date"),   QStringLiteral("Opening Balance"), QStringLiteral("Debit"),
                                QStringLiteral("Credit"), QStringLiteral("Today Balance"),   QStringLiteral("Closing Balance")};
    // Titles, alignment and the formatter's cases go by position and must follow the column order
    // of CashInHandRows.
    for (int col = 0; col < titles.size(); ++col) {
        model_->setColumnTitle(col, titles[col]);
        model_->setColumnAlignment(col, (col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        lvDetail->setColumnWidth(col, kColumnWidth);
    }
    // The opening and closing balances (columns 1 and 5) take the default branch and show as the
    // query's own text; only the day's net in column 4 goes through FormatDrCr.
    model_->setFormatter([](int column, const QVariant& v) -> QString {
        switch (column) {
        case 0: return v.isNull() ? QString() : Dates::formatDdMmmYy(v.toDate());
        case 2:
        case 3: return FormatAmountText(v);
        case 4: return FormatDrCr(NullToCurrency(v));
        default: return NullToText(v);
        }
    });
}

void frmCashInHand::cmdPrint_Click()
{
    // The boxes must hold a valid period even when built_ supplies the dates that are printed.
    const auto dates = checkedDates();
    if (!dates)
        return;
    // The last OK's rows under its own dates; before one, an empty table
    // under the boxes' dates, never another opening's rows.
    PrintCashInHand(built_.value_or(BuiltStatement{{}, dates->first, dates->second}));
}

void frmCashInHand::openCashBookOnRow()
{
    const QModelIndex at = lvDetail->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0)
        return;
    const QVariant day = model_->value(at.row(), u"Date");
    if (!day.toDate().isValid())
        return;
    // Both dates are set before opening: with SDATE filled the cash book does not fall back to the
    // working date, and EDATE has to equal it. Being static, they also decide the day of later
    // openings.
    frmCashBook::SDATE = day.toDate();
    frmCashBook::EDATE = day.toDate();
    OpenCashBook(this);
}

bool frmCashInHand::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k->key()) && k->modifiers() == Qt::NoModifier) {
            // The date boxes get Enter first; what they do not take may belong to the list. There
            // the key is consumed even if no row could be opened, so the dialog does not act on it
            // as well.
            if (StepDatesOnEnter(o, txtDateFrom, txtDateTo, cmdOK))
                return true;
            if (o == lvDetail) {
                openCashBookOnRow();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowCashInHand(QWidget* parent)
{
    // The window lives only for this call, so each opening starts with built_ empty.
    frmCashInHand w(parent);
    w.exec();
}

} // namespace korvana
