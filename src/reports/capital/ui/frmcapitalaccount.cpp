/*
 * Shows the capital account in a fixed-size dialog that asks for two dates, builds on OK and
 * prints on request. OK reads the dates, empties the grid, runs ComputeCapitalAccount and keeps
 * the outcome in built_; listRows then points the paged model at the work table the build filled.
 * Print starts from built_ and not from the grid. The grid reads the shared work table, so it must
 * be cleared before a build and queried again after it.
 */
#include "frmcapitalaccount.h"

#include "core/converters.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/statements/ui/statementwindows.h"
#include "shell/ui/listviews.h"
#include "platform/ui/datetyping.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {

// The grid's columns: title, width (twips / 15) and whether on the right.
struct GridColumn {
    const char* name;
    const char* title;
    int width;
    bool right;
};
// The order must match the columns gridRows selects after RowNo, because listRows applies titles,
// alignment and widths by position and its formatter takes column 0 as the name.
const GridColumn kColumns[] = {
    {"Name", "Particulars", 187, false},  {"OpenBal", "Op. Bal.", 120, true},       {"Addition", "Additions", 100, true},
    {"Withdraw", "Withdrawal", 100, true}, {"Balance", "Current Bal.", 120, true},
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The ampersand in the text makes an Alt shortcut that moves the focus to the buddy: "&From" takes
// Alt+F to txtDateFrom.
QLabel* caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy, QFont font)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    l->setFont(font);
    return l;
}

// The work table's rows, then the grand total (four blank sums without
// ledgers) as the last row.
PagedQuerySpec gridRows()
{
    const QString table = StatementTableName(StatementTable::CapitalAccount);
    PagedQuerySpec s = StatementRowsSpec(StatementTable::CapitalAccount);
    // The total's RowNo is one above the highest rowid, which keeps it after the ledgers: with
    // rows 1 to 3 it gets 4, and in an empty table 1. The sums go without ifnull so that they stay
    // NULL, and blank, when there are no ledgers.
    s.sql = QStringLiteral(R"(SELECT rowid AS RowNo, Name, OpenBal, Addition, Withdraw, Balance FROM temp."%1"
        UNION ALL
        SELECT (SELECT ifnull(max(rowid), 0) + 1 FROM temp."%1"), 'Grand Total', sum(OpenBal), sum(Addition),
               sum(Withdraw), sum(Balance) FROM temp."%1")")
                .arg(table);
    for (const char* money : {"OpenBal", "Addition", "Withdraw", "Balance"})
        s.kinds.insert(QString::fromLatin1(money), ColumnKind::Money);
    return s;
}

} // namespace

frmCapitalAccount::frmCapitalAccount(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCapitalAccount"));
    setWindowTitle(QStringLiteral("Capital Account"));
    setStyleSheet(QStringLiteral("QDialog#frmCapitalAccount { background: white; }"));

    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    txtDateFrom = new MaskedDateBox("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = new MaskedDateBox("txtDateTo", this);
    for (MaskedDateBox* box : {txtDateFrom, txtDateTo}) {
        box->setFont(bold);
        box->setFixedWidth(105);
    }
    Label2 = caption(this, "Label2", QStringLiteral("&From"), txtDateFrom, bold);
    Label3 = caption(this, "Label3", QStringLiteral("&To"), txtDateTo, bold);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    cmdPrint = DeclareAct(EntryButton(QStringLiteral("&Print"), "cmdPrint", this));

    model_ = new PagedTableModel(this);
    FGrid = NewReportView(this, "FGrid", model_);
    QFont gridFont = FGrid->font();
    gridFont.setBold(true);
    FGrid->setFont(gridFont);
    FGrid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: rgb(0, 0, 255); font-weight: bold; }"));
    // Gives the bold font to every row through the model; the lambda holds its own copy, so it
    // does not depend on the constructor's local variable.
    model_->setRowRoles([gridFont](int, int role) -> QVariant {
        if (role == Qt::FontRole)
            return gridFont;
        return {};
    });

    auto* top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addWidget(txtDateFrom);
    top->addSpacing(8);
    top->addWidget(Label3);
    top->addWidget(txtDateTo);
    top->addSpacing(12);
    top->addWidget(cmdOK);
    top->addSpacing(8);
    top->addWidget(cmdPrint);
    top->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(FGrid, 1);
    setFixedSize(794, 465);
    // Each call goes on from the second widget of the one before, so a control put in between
    // needs both neighbouring calls changed.
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdOK);
    setTabOrder(cmdOK, cmdPrint);
    setTabOrder(cmdPrint, FGrid);

    connect(cmdOK, &QPushButton::clicked, this, &frmCapitalAccount::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCapitalAccount::cmdPrint_Click);
    // Lets eventFilter see a key before the date box handles it.
    for (MaskedDateBox* box : {txtDateFrom, txtDateTo})
        box->installEventFilter(this);

    // Loading: the period in the boxes, the grid empty until OK.
    ApplySkin(this);
    ProposePeriod(txtDateFrom, txtDateTo);
    // Needs the size set above, since rect() supplies half the window's width and height. On an
    // available area of 1920 by 1040 at the origin the centre is (959, 519); less (396, 232) for
    // the window, its corner goes to (563, 287). Without a primary screen the window is not moved.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    txtDateFrom->setFocus();
}

frmCapitalAccount::~frmCapitalAccount() = default;

void frmCapitalAccount::cmdOK_Click()
{
    const std::optional<StatementDates> d = ReadValidDates(txtDateFrom, txtDateTo);
    if (!d)
        return; // the grid and the work table keep what they had
    // The build refills the table this model pages through, so the grid lets go of the old rows
    // first.
    model_->clear();
    // Held apart from built_ so that a build the user leaves does not replace the last outcome.
    std::optional<CapitalAccount> c;
    try {
        c = ComputeCapitalAccount(d->from, d->to);
    } catch (const WorkLeft&) {
        // Left by the user: the table holds the last OK's rows again.
        if (built_ && built_->ok)
            listRows();
        return;
    }
    // A failed build is kept as well; its ok is false, so Print then gives an empty account and
    // does not refer to rows that are gone.
    built_ = c;
    if (!c->ok) {
        ShowStatementFailure(QStringLiteral("The capital account could not be built."), c->error);
        return;
    }
    listRows();
}

void frmCapitalAccount::listRows()
{
    try {
        // The query comes first because the titles, alignments and widths below belong to the
        // columns it brings. If it fails, the grid is left empty and the error shown.
        model_->setQuery(DataEnv().Connection1(), gridRows());
    } catch (const DbError& e) {
        model_->clear();
        Messages::error(e.text());
        return;
    }
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        model_->setColumnTitle(col, QString::fromLatin1(kColumns[col].title));
        model_->setColumnAlignment(col, (kColumns[col].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        FGrid->setColumnWidth(col, kColumns[col].width);
    }
    // Formats by position: the name as text, the four sums as amounts.
    model_->setFormatter([](int column, const QVariant& v) -> QString {
        return column == 0 ? NullToText(v) : FormatAmountText(v);
    });
}

// Valid dates are required even when an earlier build is printed, though that build's own dates
// then head the print.
void frmCapitalAccount::cmdPrint_Click()
{
    const std::optional<StatementDates> d = ReadValidDates(txtDateFrom, txtDateTo);
    if (!d)
        return;
    // The last OK's rows under its own dates; before one, an empty account
    // under the boxes' dates.
    PrintCapitalAccount(built_ && built_->ok ? CapitalAccountPrint(*built_) : EmptyCapitalAccountPrint(d->from, d->to));
}

bool frmCapitalAccount::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // StepDatesOnEnter stands last so that it runs for a plain Enter only, as it acts on the
        // focus. When it takes the key, returning true stops the event there, and the dialog does
        // not also treat Enter as a press of its default button.
        if (isEnter(k->key()) && k->modifiers() == Qt::NoModifier && StepDatesOnEnter(o, txtDateFrom, txtDateTo, cmdOK))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

// Blocks until the window is closed. The window and its built_ end here, so the next opening
// starts without a build.
void ShowCapitalAccount(QWidget* parent)
{
    frmCapitalAccount w(parent);
    w.exec();
}

} // namespace korvana
