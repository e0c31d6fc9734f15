/*
 * Runs the dialog of a two-sided statement, credit half on the left and debit half on the right,
 * from choosing dates to building, listing and printing. OK checks the dates, has compute fill the
 * statement's temporary table, and then list() reads that table into the grid and sets the totals.
 * The last successful build is kept in built_, which decides what Print hands on, what returns
 * when the user leaves a build midway, and whether closing empties the table. The window starts at
 * a fixed size and is widened whenever its columns need more room.
 */
#include "twosidedwindow.h"

#include "core/converters.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "shell/ui/listviews.h"
#include "platform/ui/datetyping.h"

#include <QColor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace korvana {

namespace {

// The windows are laid out in twips; 15 to a pixel.
constexpr int px(int twips) { return twips / 15; }

// The keypad's Enter carries KeypadModifier, so that bit is masked out before the test. Enter with
// Shift, Ctrl or Alt does not count and goes its usual way.
bool isEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == 0;
}

QLabel* totalLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The buddy is what makes the caption's & letter work: Alt+F and Alt+T put the focus in the date
// box beside it.
QLabel* dateCaption(const char* name, const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(9.75);
    l->setFont(f);
    l->setBuddy(buddy);
    return l;
}

// Makes an SQL identifier of a field or table name. A quote inside it is doubled, so a"b becomes
// "a""b" and cannot end the identifier early.
QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

} // namespace

// Only the first column of each half has a heading; the others get an empty title. Each half is
// 120 + 120 + 73 + 73 pixels wide, as 1100 twips cut down to 73, so the eight columns take 772
// pixels.
std::vector<TwoSidedColumn> StandardTwoSidedColumns(const char* creditHeading, const char* debitHeading)
{
    return {
        {"CGroup", px(1800), false, creditHeading}, {"CName", px(1800)}, {"CAmount", px(1100), true},
        {"CGAmount", px(1100), true},               {"DGroup", px(1800), false, debitHeading},
        {"DName", px(1800)},                        {"DAmount", px(1100), true},
        {"DGAmount", px(1100), true},
    };
}

TwoSidedStatementWindow::TwoSidedStatementWindow(const TwoSidedWindowSetup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      setup_(setup)
{
    setObjectName(QString::fromLatin1(setup.name));
    setWindowTitle(setup.caption);
    setAttribute(Qt::WA_StyledBackground);
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }

    txtDateFrom = new MaskedDateBox("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = new MaskedDateBox("txtDateTo", this);
    for (MaskedDateBox* b : {txtDateFrom, txtDateTo}) {
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(9.75);
        b->setFont(f);
        b->setFixedWidth(px(1575));
    }
    Label2 = dateCaption("Label2", QStringLiteral("&From"), txtDateFrom, this);
    Label3 = dateCaption("Label3", QStringLiteral("&To"), txtDateTo, this);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    cmdPrint = DeclareAct(EntryButton(QStringLiteral("&Print"), "cmdPrint", this));
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);
    // Without a caption in the setup there is no detail button, so each later use of cmdShowDetail
    // tests it for null first.
    if (!setup.showDetail.isEmpty())
        cmdShowDetail = EntryButton(setup.showDetail, "cmdShowDetail", this);
    // Enter on a button presses it: the chain ends on OK.
    for (QPushButton* b : {cmdOK, cmdPrint, cmdExit, cmdShowDetail})
        if (b) {
            b->setAutoDefault(true);
            b->setFixedWidth(px(1335));
        }

    model_ = new PagedTableModel(this);
    FGrid = NewReportView(this, "FGrid", model_);
    {
        QFont bold = FGrid->font();
        bold.setBold(true);
        FGrid->setFont(bold);
        FGrid->horizontalHeader()->setFont(bold);
        FGrid->setShowGrid(true);
        FGrid->horizontalHeader()->setStretchLastSection(false);
        QPalette p = FGrid->palette();
        p.setColor(QPalette::Base, Qt::white);
        FGrid->setPalette(p);
    }
    lblCredit = totalLabel("lblCredit", this);
    lblDebit = totalLabel("lblDebit", this);

    auto* dates = new QHBoxLayout;
    dates->addWidget(Label2);
    dates->addWidget(txtDateFrom);
    dates->addSpacing(8);
    dates->addWidget(Label3);
    dates->addWidget(txtDateTo);
    dates->addSpacing(8);
    dates->addWidget(cmdOK);
    dates->addStretch();
    buttons_ = new QGridLayout;
    buttons_->setVerticalSpacing(4);
    buttons_->addWidget(cmdPrint, 0, 0);
    buttons_->addWidget(cmdExit, 0, 1);
    if (cmdShowDetail)
        buttons_->addWidget(cmdShowDetail, 1, 0);
    options_ = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(dates);
    left->addLayout(options_);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons_);
    top->addSpacing(px(1800));
    // The totals under the two halves: the credit side's under the left
    // half, the debit side's under the right half.
    auto* totals = new QHBoxLayout;
    totals->addSpacing(px(1920));
    lblCredit->setFixedWidth(px(3495));
    totals->addWidget(lblCredit);
    // The gap is what remains up to twip 7800 after the leading space and the credit label: 2385
    // twips, or 159 pixels. A change to either of those widths has to be made here too, or the
    // debit total moves away from its half.
    totals->addSpacing(px(7800 - 1920 - 3495));
    lblDebit->setFixedWidth(px(3255));
    totals->addWidget(lblDebit);
    totals->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 6);
    outer->addLayout(top);
    outer->addWidget(FGrid, 1);
    outer->addLayout(totals);
    // This is 793 by 465 pixels. The user cannot resize the window; fitToColumns alone widens it
    // later, by setting a new fixed width.
    setFixedSize(px(11895), px(6975));

    // Each call puts its second widget right after its first, so the pairs have to follow on from
    // one another to form a single chain from the From box to the grid.
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdOK);
    setTabOrder(cmdOK, cmdPrint);
    if (cmdShowDetail) {
        setTabOrder(cmdPrint, cmdShowDetail);
        setTabOrder(cmdShowDetail, cmdExit);
    } else {
        setTabOrder(cmdPrint, cmdExit);
    }
    setTabOrder(cmdExit, FGrid);

    connect(cmdOK, &QPushButton::clicked, this, &TwoSidedStatementWindow::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &TwoSidedStatementWindow::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &TwoSidedStatementWindow::cmdExit_Click);
    if (cmdShowDetail)
        connect(cmdShowDetail, &QPushButton::clicked, this, &TwoSidedStatementWindow::cmdShowDetail_Click);
    for (MaskedDateBox* b : {txtDateFrom, txtDateTo})
        b->installEventFilter(this);

    // Loading: the period in the boxes, detail off, nothing listed.
    ApplySkin(this);
    clearTotals();
    ProposePeriod(txtDateFrom, txtDateTo);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    txtDateFrom->setFocus();
}

TwoSidedStatementWindow::~TwoSidedStatementWindow() = default;

QString TwoSidedStatementWindow::debitTotalText() const { return lblDebit->text(); }
QString TwoSidedStatementWindow::creditTotalText() const { return lblCredit->text(); }

void TwoSidedStatementWindow::clearTotals()
{
    lblDebit->clear();
    lblCredit->clear();
}

// Sees the date boxes' key presses before the boxes do. Returning true swallows the Enter once the
// focus has moved; passed on, it could reach the dialog, which answers Enter by pressing its
// default button.
bool TwoSidedStatementWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e)) &&
        StepDatesOnEnter(o, txtDateFrom, txtDateTo, cmdOK))
        return true;
    return QDialog::eventFilter(o, e);
}

// Builds the statement for the boxes' dates and lists it. There are four ways out: bad dates
// change nothing, a build the user leaves brings back the previous statement, a failed build
// leaves the window empty, and a good one replaces built_ and is listed.
void TwoSidedStatementWindow::cmdOK_Click()
{
    const std::optional<StatementDates> d = ReadValidDates(txtDateFrom, txtDateTo);
    if (!d)
        return; // the grid keeps what it had
    model_->clear();
    clearTotals();
    // built_ is emptied before the build starts, so after a failure Print cannot hand on the
    // earlier statement as if it were current. The copy in before serves the one case where the
    // earlier statement comes back.
    const std::optional<BuiltStatement> before = std::exchange(built_, std::nullopt);
    BuiltStatement b;
    b.from = d->from;
    b.to = d->to;
    StatementResult r;
    try {
        r = compute(*d, b);
    } catch (const WorkLeft&) {
        // Left by the user: the table holds the last OK's rows again.
        built_ = before;
        // If no statement had been built before, there is nothing to list and the grid stays
        // empty.
        if (built_)
            list();
        return;
    }
    if (!r.ok) {
        ShowStatementFailure(setup_.failure, r.error);
        return;
    }
    b.rows = r.rows;
    // Set only now, with the dates and the rows both filled in, and before list(), so a failure to
    // read the rows for the grid does not undo the build.
    built_ = b;
    list();
}

// Shows what the statement's table holds now, without building anything, which is why it serves
// both a fresh build and the return to an earlier one. The columns' order in cols fixes the order
// of the selected fields, and so the index used for titles, widths and formats.
void TwoSidedStatementWindow::list()
{
    const std::vector<TwoSidedColumn> cols = columns();
    try {
        QStringList fields;
        for (const TwoSidedColumn& c : cols)
            fields << quoted(QString::fromLatin1(c.field));
        PagedQuerySpec spec = StatementRowsSpec(setup_.table);
        spec.sql = QStringLiteral("SELECT rowid AS RowNo, %1 FROM temp.%2")
                       .arg(fields.join(u", "), quoted(StatementTableName(setup_.table)));
        // Money columns are read as money whatever the table stores.
        for (const TwoSidedColumn& c : cols)
            if (c.amount && !c.quantity)
                spec.kinds.insert(QString::fromLatin1(c.field), ColumnKind::Money);
        model_->setQuery(DataEnv().Connection1(), spec);
        for (int i = 0; i < int(cols.size()); ++i) {
            const TwoSidedColumn& c = cols[size_t(i)];
            model_->setColumnTitle(i, c.heading ? QString::fromLatin1(c.heading) : QString());
            // Amounts stand on the right unless their column asks for the left; everything else
            // stands on the left.
            model_->setColumnAlignment(i, ((c.amount && !c.left) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            FGrid->setColumnWidth(i, c.width);
        }
        // An amount column is as wide as its longest amount at least: the
        // books of a large firm run to crores, which the set widths cut.
        {
            QStringList widest;
            // The largest absolute value is negated so that the measured text includes a minus
            // sign: amounts of 120 and -4500 are measured as -4500, and so are 120 and 4500. A
            // Null counts as 0.
            for (const TwoSidedColumn& c : cols)
                if (c.amount)
                    widest << QStringLiteral("-max(abs(ifnull(%1, 0)))").arg(quoted(QString::fromLatin1(c.field)));
            if (!widest.isEmpty()) {
                auto st = DataEnv().Connection1().prepare(
                    QStringLiteral("SELECT %1 FROM temp.%2").arg(widest.join(u", "), quoted(StatementTableName(setup_.table))));
                st->bindAll({});
                // An aggregate without GROUP BY gives one row even for an empty table. Its values
                // are then Null, which the money columns below turn into 0.
                if (st->step()) {
                    const QFontMetrics fm(FGrid->font());
                    int k = 0;
                    for (int i = 0; i < int(cols.size()); ++i) {
                        if (!cols[size_t(i)].amount)
                            continue;
                        // The query returns amount columns only, so k counts those while i counts
                        // all columns. With the standard columns, i = 2, 3, 6 and 7 read k = 0, 1,
                        // 2 and 3.
                        QVariant v = st->value(k++);
                        // This query does not go through the model and its column kinds, so the
                        // stored integer of a money column is made into Currency here. Quantities
                        // are formatted as read.
                        if (!cols[size_t(i)].quantity)
                            v = QVariant::fromValue(Currency::fromRaw(v.toLongLong()));
                        // Measured in the grid's own bold font and with the same formatter the
                        // cells use; the 16 pixels leave room around the text.
                        const int need = fm.horizontalAdvance(FormatAmountText(v)) + 16;
                        // Only widens: a column whose amounts are short keeps the width set above.
                        FGrid->setColumnWidth(i, std::max(FGrid->columnWidth(i), need));
                    }
                }
                // Ends the read, as a statement left on its row would keep the table in use for
                // the next build.
                st->reset();
            }
        }
        // Both functions outlive this call inside the model, so they hold their own copy of cols.
        // The blue colour goes only to columns that have a heading.
        model_->setHeaderRoles([cols](int column, int role) -> QVariant {
            if (role == Qt::ForegroundRole && column < int(cols.size()) && cols[size_t(column)].heading)
                return QColor(0, 0, 255);
            return {};
        });
        model_->setFormatter([cols](int column, const QVariant& v) -> QString {
            if (column < int(cols.size()) && cols[size_t(column)].amount)
                return FormatAmountText(v);
            return NullToText(v);
        });
    } catch (const DbError& e) {
        // The half-prepared list is dropped and the totals are not read; the labels were already
        // blanked when OK was pressed.
        model_->clear();
        Messages::error(e.text());
        return;
    }
    // The header's length is the sum of the column widths after the widening above, so long
    // amounts can widen the window as well.
    fitToColumns(FGrid->horizontalHeader()->length());
    if (listsTotals()) {
        try {
            const StatementSideTotals t = SideTotals(setup_.table);
            lblDebit->setText(QStringLiteral("Total ") + FormatAmountText(QVariant::fromValue(t.debit)));
            lblCredit->setText(QStringLiteral("Total ") + FormatAmountText(QVariant::fromValue(t.credit)));
        } catch (const DbError& e) {
            // The rows stay listed when only the totals cannot be read; their labels remain blank.
            Messages::error(e.text());
        }
    }
}

void TwoSidedStatementWindow::showEvent(QShowEvent* e)
{
    // Opened as wide as its columns are set: none lies behind a scroll bar.
    if (!e->spontaneous() && !shownOnce_) {
        // Done at the first showing only, so that a later one does not undo a width fitted to real
        // amounts. Spontaneous events, which come from the window system, as on restoring a
        // minimized window, are passed over.
        shownOnce_ = true;
        int width = 0;
        for (const TwoSidedColumn& c : columns())
            width += c.width;
        fitToColumns(width);
    }
    QDialog::showEvent(e);
}

// The window grows (never shrinks, never past the screen) until the grid
// shows `columnsWidth` whole beside its vertical scroll bar.
void TwoSidedStatementWindow::fitToColumns(int columnsWidth)
{
    const QMargins m = layout()->contentsMargins();
    // With a frame of 1 pixel, a scroll bar of 17 and no side margins, the standard columns need
    // 772 + 2 + 17 = 791 pixels, which the initial 793 already hold. One amount column widened by
    // 10 makes it 801, and the window grows.
    const int need = columnsWidth + 2 * FGrid->frameWidth() + FGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                     m.left() + m.right();
    int room = need;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        room = std::min(need, s->availableGeometry().width());
    if (room <= width())
        return;
    // Taken before the width changes, since the window then grows to the right. A visible window
    // is moved so that it widens evenly about this point and keeps its height on the screen; one
    // not yet visible is centred on the primary screen.
    const QPoint centre = geometry().center();
    setFixedWidth(room);
    if (!isVisible()) {
        if (const QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    } else {
        move(centre.x() - width() / 2, y());
    }
}

// The boxes must hold valid dates in any case, but a built statement is printed with the dates it
// was built for. The boxes' dates are used only when nothing is built, for a statement without
// rows.
void TwoSidedStatementWindow::cmdPrint_Click()
{
    const std::optional<StatementDates> d = ReadValidDates(txtDateFrom, txtDateTo);
    if (!d)
        return;
    if (built_) {
        print(*built_);
        return;
    }
    BuiltStatement empty;
    empty.from = d->from;
    empty.to = d->to;
    print(empty);
}

// Only the flag and the caption change here; the listed rows stay as they are. The caption names
// what the next press does, so it reads as hiding while detail is on.
void TwoSidedStatementWindow::cmdShowDetail_Click()
{
    detail_ = !detail_;
    if (cmdShowDetail)
        cmdShowDetail->setText(detail_ ? setup_.hideDetail : setup_.showDetail);
}

void TwoSidedStatementWindow::cmdExit_Click() { reject(); }

// QDialog brings Exit, Escape and the close button here through reject(), so the clean-up stands
// in this one place.
void TwoSidedStatementWindow::done(int r)
{
    // Closing drops the rows: the next opening starts empty.
    model_->clear();
    // The table is emptied only if it is still this build's rows that are held there; rows put
    // there since by another build are left alone.
    if (built_ && DataEnv().holds(built_->rows)) {
        // A failure to empty the table is passed over without a message, so that it cannot keep
        // the window from closing.
        try {
            DataEnv().clearWorkTable(QString::fromLatin1(TableTraits(setup_.table).command));
        } catch (const DbError&) {
        }
    }
    QDialog::done(r);
}

} // namespace korvana
