/*
 * Asks for the trial balance's options, has it built and lists the result with its totals. OK
 * reads the boxes into a TrialBalanceOptions, BuildTrialBalance fills the temporary work table
 * from them, and listBuilt points the paged model at that table. The build kept in built_ is what
 * Print takes and, if it succeeded, what comes back when the user leaves a later build half-way.
 * Print is greyed by a changed group or From date and by a failed build, and is enabled again when
 * a build is listed. Account Detail runs the OK path once more when its window closes.
 */
#include "frmtrialbalance.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/linerefusal.h"
#include "reports/ledgers/ui/frmaccountdetail.h"
#include "reports/statements/ui/statementwindows.h"
#include "shell/ui/frmtools.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {

// The listed columns, in the list's query order, with their titles and widths.
const std::initializer_list<ListedColumn> kColumns = {
    {"Name", "Name", 250, false},       {"DebitInt", "Debit", 110, true}, {"CreditInt", "Credit", 110, true},
    {"Debit", "Balance Dr", 110, true}, {"Credit", "Balance Cr", 110, true},
};

QRadioButton* option(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* limitBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(100);
    TakeFiguresOnly(e, FigureKind::Amount);
    return e;
}

QString amountCell(const QVariant& v) { return u' ' + FormatAmountText(v); }

} // namespace

// The order matters: the widgets exist before the layouts and connections that use them, the
// connections before the opening values so that their handlers run, and Print is enabled last,
// after whatever greyed it on the way.
frmTrialBalance::frmTrialBalance(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTrialBalance"));
    setWindowTitle(QStringLiteral("Trial Balance"));

    auto* balance = new QGroupBox(QStringLiteral("Show Balance"), this);
    opnOpeningBal = option(QStringLiteral("Op&ening"), "opnOpeningBal", balance);
    opnClosingBal = option(QStringLiteral("&Closing"), "opnClosingBal", balance);
    OpnInterval = option(QStringLiteral("Date &Interval"), "OpnInterval", balance);
    auto* balanceRow = new QHBoxLayout(balance);
    for (QRadioButton* b : {opnOpeningBal, opnClosingBal, OpnInterval})
        balanceRow->addWidget(b);

    auto* detail = new QGroupBox(QStringLiteral("Detail"), this);
    opnOnlyGroup = option(QStringLiteral("G&roups"), "opnOnlyGroup", detail);
    opnLedger = option(QStringLiteral("&Ledgers"), "opnLedger", detail);
    lblGroup = new QLabel(QStringLiteral("&Group"), detail);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    txtGroup = new QComboBox(detail);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtGroup->setEditable(false);
    txtGroup->setMinimumWidth(190);
    lblGroup->setBuddy(txtGroup);
    auto* detailGrid = new QGridLayout(detail);
    detailGrid->addWidget(opnOnlyGroup, 0, 1);
    detailGrid->addWidget(opnLedger, 0, 2);
    detailGrid->addWidget(lblGroup, 1, 0);
    detailGrid->addWidget(txtGroup, 1, 1, 1, 2);
    // Each frame's options are one group of their own.
    for (auto buttons : {std::initializer_list<QRadioButton*>{opnOpeningBal, opnClosingBal, OpnInterval},
                         std::initializer_list<QRadioButton*>{opnOnlyGroup, opnLedger}}) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons)
            g->addButton(b);
    }

    cmdOk = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOk", this));
    txtMaxDrAmount = limitBox("txtMaxDrAmount", this);
    txtMaxCrAmount = limitBox("txtMaxCrAmount", this);
    txtMinDrAmount = limitBox("txtMinDrAmount", this);
    txtMinCrAmount = limitBox("txtMinCrAmount", this);
    txtDateFrom = new MaskedDateBox("txtDateFrom", this);
    txtDateTo = new MaskedDateBox("txtDateTo", this);
    chkShowNullAccount = new QCheckBox(QStringLiteral("&Show Nill Accounts"), this);
    chkShowNullAccount->setObjectName(QStringLiteral("chkShowNullAccount"));
    chkShowPhone = new QCheckBox(QStringLiteral("Show P&hone Number"), this);
    chkShowPhone->setObjectName(QStringLiteral("chkShowPhone"));
    lblOpenDiff = new QLabel(this);
    lblOpenDiff->setObjectName(QStringLiteral("lblOpenDiff"));
    cmdPrint = DeclareAct(PictureButton(this, "cmdPrint", QStringLiteral("Print"), 24, QSize(30, 30),
                                        QStringLiteral("Print (Alt+P)"), QKeySequence(Qt::ALT | Qt::Key_P)));
    cmdHelp = PictureButton(this, "cmdHelp", QStringLiteral("Help"), 24, QSize(30, 30), QStringLiteral("Help (F1)"),
                            QKeySequence(Qt::Key_F1));

    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);
    QFont bold = font();
    bold.setBold(true);
    // Heading rows (a group, the heading of a pair) bold in every column.
    model_->setRowRoles([this, bold](int row, int role) -> QVariant {
        // Group is fetched by the list's query but hidden from view, so it is read by name; 1
        // marks a heading row. The font is captured by value because the constructor's local is
        // gone when the list paints.
        if (role == Qt::FontRole && model_->value(row, u"Group").toInt() == 1)
            return bold;
        return {};
    });
    auto* totalCaption = new QLabel(QStringLiteral("Total"), this);
    totalCaption->setObjectName(QStringLiteral("Label1"));
    totalCaption->setFont(bold);
    lblTotalDebit = new QLabel(QStringLiteral("Dr"), this);
    lblTotalDebit->setObjectName(QStringLiteral("lblTotalDebit"));
    lblTotalCredit = new QLabel(QStringLiteral("Cr"), this);
    lblTotalCredit->setObjectName(QStringLiteral("lblTotalCredit"));
    for (QLabel* l : {lblTotalDebit, lblTotalCredit}) {
        l->setFont(bold);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Equal to the widths of Debit and Credit in kColumns; change them together or the totals
        // no longer stand under their columns.
        l->setFixedWidth(110);
    }

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Menu"));
    menu->setObjectName(QStringLiteral("mnuOptions"));
    mnuTBAccountDetails = menu->addAction(QStringLiteral("&Account Detail"));
    mnuTBAccountDetails->setObjectName(QStringLiteral("mnuTBAccountDetails"));

    auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* limits = new QGridLayout;
    limits->addWidget(cmdOk, 0, 1);
    limits->addWidget(caption(QStringLiteral("Ma&x Debit Amount"), txtMaxDrAmount), 1, 0);
    limits->addWidget(txtMaxDrAmount, 1, 1);
    limits->addWidget(caption(QStringLiteral("Max Credit &Amount"), txtMaxCrAmount), 1, 2);
    limits->addWidget(txtMaxCrAmount, 1, 3);
    limits->addWidget(caption(QStringLiteral("Min &Debit Amount"), txtMinDrAmount), 2, 0);
    limits->addWidget(txtMinDrAmount, 2, 1);
    limits->addWidget(caption(QStringLiteral("Mi&n Credit Amount"), txtMinCrAmount), 2, 2);
    limits->addWidget(txtMinCrAmount, 2, 3);
    auto* left = new QVBoxLayout;
    left->addWidget(balance);
    left->addWidget(detail);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addLayout(limits);
    top->addStretch();
    auto* dates = new QHBoxLayout;
    dates->addWidget(caption(QStringLiteral("&From"), txtDateFrom));
    dates->addWidget(txtDateFrom);
    dates->addSpacing(8);
    dates->addWidget(caption(QStringLiteral("&To"), txtDateTo));
    dates->addWidget(txtDateTo);
    dates->addSpacing(16);
    dates->addWidget(chkShowNullAccount);
    dates->addWidget(chkShowPhone);
    dates->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblOpenDiff, 1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdHelp);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(totalCaption);
    totals->addSpacing(12);
    // Without spacing the two total labels touch, as the two balance columns do. With a scroll bar
    // of 17 and a frame of 1, the gap added below is 17 + 2 * 1 + 4 = 23 pixels.
    totals->setSpacing(0);
    totals->addWidget(lblTotalDebit);
    totals->addWidget(lblTotalCredit);
    // The list's frame and scroll bar beside its last column.
    totals->addSpacing(lvDetail->verticalScrollBar()->sizeHint().width() + 2 * lvDetail->frameWidth() + 4);
    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(menuBar);
    outer->addLayout(top);
    outer->addLayout(dates);
    outer->addLayout(buttons);
    outer->addWidget(lvDetail, 1);
    outer->addLayout(totals);
    setFixedSize(780, 580);

    connect(cmdOk, &QPushButton::clicked, this, &frmTrialBalance::cmdOk_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTrialBalance::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTrialBalance::cmdHelp_Click);
    connect(mnuTBAccountDetails, &QAction::triggered, this, &frmTrialBalance::mnuTBAccountDetails_Click);
    // toggled comes both when Ledgers is checked and when Groups unchecks it, so this one
    // connection greys and wakes the group box with its label.
    connect(opnLedger, &QRadioButton::toggled, this, [this](bool on) {
        lblGroup->setEnabled(on);
        txtGroup->setEnabled(on);
    });
    // A group chosen, or another From date, and Print waits for the next OK.
    connect(txtGroup, &QComboBox::activated, this, [this] { cmdPrint->setEnabled(false); });
    // activated comes from the user alone, even when the same entry is picked again;
    // currentIndexChanged also catches an index moved by code.
    connect(txtGroup, &QComboBox::currentIndexChanged, this, [this] { cmdPrint->setEnabled(false); });
    connect(txtDateFrom, &QLineEdit::textEdited, this, [this] { cmdPrint->setEnabled(false); });

    // Opening: Closing balances, ledgers of every group, the period, nothing built.
    ApplySkin(this);
    opnClosingBal->setChecked(true);
    opnLedger->setChecked(true);
    chkShowNullAccount->setChecked(true);
    {
        // The first item moves the box's index from -1 to 0, which would run the handler that
        // greys Print; the blocker holds the signals until the block ends.
        const QSignalBlocker quiet(txtGroup);
        txtGroup->addItem(QString());
        try {
            // A failed read throws before any name is added, so the box then holds just the blank
            // entry, which stands for every group, and the window still opens.
            QStringList names = DataEnv().Connection1().texts(QStringLiteral("SELECT Name FROM Group1 WHERE Name IS NOT NULL"));
            names.sort(Qt::CaseInsensitive);
            txtGroup->addItems(names);
        } catch (const DbError& e) {
            Messages::error(e.text());
        }
        txtGroup->setCurrentIndex(0);
    }
    ProposePeriod(txtDateFrom, txtDateTo);
    // Print works before the first OK: with built_ still empty it shows an empty trial balance
    // headed with the boxes' mode and dates.
    cmdPrint->setEnabled(true);
}

frmTrialBalance::~frmTrialBalance() = default;

void frmTrialBalance::say(const QString& text) { MainWindow().setStatusPanel(1, text); }

TrialBalanceMode frmTrialBalance::mode() const
{
    if (opnOpeningBal->isChecked())
        return TrialBalanceMode::Opening;
    if (opnClosingBal->isChecked())
        return TrialBalanceMode::Closing;
    return TrialBalanceMode::Interval;
}

// Stops at the first box at fault: the figure boxes, then From, then To. From after To is not
// refused; the interval columns then show no movement. Callers do nothing when no options come
// back.
std::optional<TrialBalanceOptions> frmTrialBalance::readOptions()
{
    TrialBalanceOptions o;
    if (RefuseBoxWithoutFigure(this, [this](const QString& m) { say(m); }))
        return std::nullopt;
    for (MaskedDateBox* box : {txtDateFrom, txtDateTo}) {
        const std::optional<QDate> d = box->date();
        if (!d || !IsDateInPeriod(*d)) {
            // Not a date, or one outside the period (named), as every report's period boxes.
            box->setFocus();
            // Held until a date of the period is typed, or the window closes.
            HoldRefusal(box, WithReasonInLine(kEnterValidDateMessage, WhyNotInPeriod(box->text())), [box] {
                // Reads the box anew each time it is asked, because the outer d is the date at the
                // moment of the refusal.
                const std::optional<QDate> d = box->date();
                return d && IsDateInPeriod(*d);
            });
            return std::nullopt;
        }
        (box == txtDateFrom ? o.from : o.to) = *d;
    }
    o.mode = mode();
    o.detail = opnOnlyGroup->isChecked() ? TrialBalanceDetail::Groups : TrialBalanceDetail::Ledgers;
    o.group = txtGroup->currentText();
    o.maxDebit = txtMaxDrAmount->text();
    o.maxCredit = txtMaxCrAmount->text();
    o.minDebit = txtMinDrAmount->text();
    o.minCredit = txtMinCrAmount->text();
    o.showNil = chkShowNullAccount->isChecked();
    o.showPhone = chkShowPhone->isChecked();
    return o;
}

void frmTrialBalance::cmdOk_Click()
{
    if (const std::optional<TrialBalanceOptions> o = readOptions())
        buildAndList(*o);
}

// Ends in one of three ways: a finished build is listed, a failed one is kept with its error and
// blocks Print, and one left by the user puts back the last good list, or leaves the list empty
// when there is none.
void frmTrialBalance::buildAndList(const TrialBalanceOptions& o)
{
    // The model reads its pages from the work table that the build is about to rewrite, so it lets
    // go of the old rows first.
    model_->clear();
    TrialBalance tb;
    try {
        tb = BuildTrialBalance(o);
    } catch (const WorkLeft&) {
        // Left by the user: the table holds the last OK's rows again.
        if (built_ && built_->ok) {
            // A copy, because listBuilt assigns its argument to built_ at the end.
            TrialBalance last = *built_;
            listBuilt(std::move(last));
        }
        return;
    }
    if (!tb.ok) {
        // Nothing of a half statement stays up or prints.
        lblTotalDebit->clear();
        lblTotalCredit->clear();
        // Kept even though it failed, so that a build left later does not bring back an older
        // one's totals. tb is moved from here, hence built_->error below.
        built_ = std::move(tb);
        cmdPrint->setEnabled(false);
        ShowStatementFailure(QStringLiteral("The trial balance could not be built."), built_->error);
        return;
    }
    listBuilt(std::move(tb));
}

// Expects the work table to hold the rows of tb, as the list is read from the table but the totals
// from tb. After the constructor, this is the one place that enables Print.
void frmTrialBalance::listBuilt(TrialBalance tb)
{
    try {
        PagedQuerySpec spec = StatementRowsSpec(StatementTable::TrialBalance);
        // Replaces the general statement query to choose the columns and their order, which is
        // that of kColumns. Group is quoted because it is an SQL keyword. The table is temporary,
        // so it can be read only on the connection that made it.
        spec.sql = QStringLiteral(R"(SELECT rowid AS RowNo, "Group", Name, DebitInt, CreditInt, Debit, Credit FROM temp."%1")")
                       .arg(StatementTableName(StatementTable::TrialBalance));
        spec.hidden << QStringLiteral("Group");
        model_->setQuery(DataEnv().Connection1(), spec);
        SetListedColumns(lvDetail, model_, kColumns);
        // The name takes what the four amounts leave, so that the totals
        // stand under the two balance columns.
        QHeaderView* header = lvDetail->horizontalHeader();
        // Otherwise the last column could grow past its 110 and the credit total would no longer
        // stand under it. Section 0 is Name, the first entry of kColumns.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        const QStringList names = model_->columnNames();
        model_->setFormatter([names](int column, const QVariant& v) -> QString {
            // Every column but Name is treated as an amount, so another text column in kColumns
            // would need its own case here.
            return names[column] == u"Name" ? NullToText(v) : amountCell(v);
        });
    } catch (const DbError& e) {
        model_->clear();
        Messages::error(e.text());
    }
    lblTotalDebit->setText(FormatAmountText(QVariant::fromValue(tb.debitTotal)));
    lblTotalCredit->setText(FormatAmountText(QVariant::fromValue(tb.creditTotal)));
    built_ = std::move(tb);
    cmdPrint->setEnabled(true);
    if (model_->rowCount() > 0) {
        lvDetail->setCurrentIndex(model_->index(0, 0));
        lvDetail->setFocus();
    }
}

// The boxes must pass the same checks as for OK even when a build exists, but their values are
// used only when there is none. Changed limits or switches therefore do not show in the print
// until the next OK.
void frmTrialBalance::cmdPrint_Click()
{
    const std::optional<TrialBalanceOptions> o = readOptions();
    if (!o)
        return;
    // What prints is the last build under its own mode and dates; before
    // any build, an empty trial balance under the boxes'.
    PrintTrialBalance(built_ ? TrialBalancePrint(*built_) : EmptyTrialBalancePrint(o->mode, o->from, o->to));
}

void frmTrialBalance::cmdHelp_Click() { OpenHelp(); }

// The rebuild goes through cmdOk_Click and so takes the boxes as they stand when the other window
// closes; if one is refused, the old list stays.
void frmTrialBalance::mnuTBAccountDetails_Click()
{
    ShowAccountDetail(this);
    // Documents changed or deleted there change the balances.
    cmdOk_Click();
}

void ShowTrialBalance(QWidget* parent)
{
    frmTrialBalance w(parent);
    w.exec();
}

} // namespace korvana
