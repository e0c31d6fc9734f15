/*
 * Lets the user pick an item and a range of days, lists the parties under their account groups,
 * and previews or prints that list. OK runs the query, fills the tree and records in run_ what was
 * asked and how many rows came. Preview and Print go by run_ and not by the boxes, and they are
 * switched off as soon as a box changes, so a report matches the list on screen. The rows live in
 * the shared recordset of the named command until the next run or until the window goes.
 */
#include "frmitemanalysis.h"

#include "core/appstate.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/itemanalysis/itemanalysis.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "shell/ui/frmtools.h"
#include "platform/ui/datetyping.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

frmItemAnalysis::frmItemAnalysis(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmItemAnalysis"));
    setWindowTitle(QStringLiteral("Item Analysis"));
    RegisterItemAnalysisCommands();
    txtDateFrom = DatePicker("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    Label1 = Caption(this, "Label1", QStringLiteral("&From"), txtDateFrom);
    txtDateTo = DatePicker("txtDateTo", this);
    Label2 = Caption(this, "Label2", QStringLiteral("&To"), txtDateTo);
    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setEditable(false);
    txtName->setMinimumWidth(240);
    Label3 = Caption(this, "Label3", QStringLiteral("&Item"), txtName);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    cmdPrint = DeclareAct(AnalysisPictureButton(this, "cmdPrint", "Print", QStringLiteral("Print (Alt+P)"), Qt::Key_P));
    cmdPreview = DeclareAct(
        AnalysisPictureButton(this, "cmdPreview", "LedgerDetail", QStringLiteral("Preview (Alt+V)"), Qt::Key_V));
    cmdHelp = AnalysisPictureButton(this, "cmdHelp", "Help", QStringLiteral("Help (F1)"), Qt::Key_F1);

    // Group rows with their ledger rows under them.
    FGrid1 = new QTreeWidget(this);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->setColumnCount(4);
    FGrid1->setHeaderLabels({QStringLiteral("Group"), QStringLiteral("Ledger"), QStringLiteral("Outward"),
                             QStringLiteral("Inward")});
    FGrid1->setRootIsDecorated(true);
    FGrid1->setUniformRowHeights(true);
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = FGrid1->font();
    bold.setBold(true);
    FGrid1->setFont(bold);
    FGrid1->header()->setStretchLastSection(false);
    // Columns 2 and 3 hold the quantities, set to the right here and again on each party row,
    // since the header's alignment does not carry over to the rows.
    for (int c : {2, 3})
        FGrid1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    FGrid1->setColumnWidth(0, 150);
    FGrid1->setColumnWidth(1, 190);
    FGrid1->setColumnWidth(2, 100);
    FGrid1->setColumnWidth(3, 100);

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(txtDateFrom, 0, 1);
    form->addWidget(Label2, 0, 2);
    form->addWidget(txtDateTo, 0, 3);
    form->addWidget(Label3, 1, 0);
    form->addWidget(txtName, 1, 1, 1, 3);
    // Column 4 holds no widget; it takes up the spare width so that the boxes stay together on the
    // left.
    form->setColumnStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addSpacing(12);
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(FGrid1, 1);
    setFixedSize(570, 420);
    SetTabOrder({txtDateFrom, txtDateTo, txtName, cmdOK, cmdPreview, cmdPrint, cmdHelp, FGrid1});

    connect(cmdOK, &QPushButton::clicked, this, &frmItemAnalysis::cmdOK_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmItemAnalysis::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmItemAnalysis::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { OpenHelp(); });
    connect(txtDateFrom, &QDateEdit::dateChanged, this, &frmItemAnalysis::stale);
    connect(txtDateTo, &QDateEdit::dateChanged, this, &frmItemAnalysis::stale);
    connect(txtName, &QComboBox::activated, this, &frmItemAnalysis::stale);
    // Needed beside activated, which Qt sends only for a choice by the user, even of the same item
    // again; this one also catches an index changed by code.
    connect(txtName, &QComboBox::currentIndexChanged, this, &frmItemAnalysis::stale);

    // Load: every item, none chosen; the period, the first day no earlier
    // than its start and the last no later than its end.
    ApplySkin(this);
    std::vector<ListEntry> items;
    // A failed read is reported and the window still opens, with no items in its list.
    try {
        for (const QString& name : DataEnv().Connection1().texts(QStringLiteral("SELECT Name FROM Item WHERE Name IS NOT NULL")))
            items.push_back({name, QVariant()});
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The items could not be read:\n") + e.text());
    }
    FillSortedList(txtName, std::move(items));
    const AppState& a = App();
    txtDateFrom->setMinimumDate(a.PeriodFrom);
    txtDateTo->setMaximumDate(a.PeriodTo);
    txtDateFrom->setDate(a.PeriodFrom);
    txtDateTo->setDate(a.PeriodTo);
    // Filling the list and setting the dates above can already have called stale, so both buttons
    // are switched on again here. Until a first OK has listed something, report() returns without
    // doing anything.
    cmdPreview->setEnabled(true);
    cmdPrint->setEnabled(true);
    txtDateFrom->setFocus();
}

frmItemAnalysis::~frmItemAnalysis()
{
    // The rows are of no use once the window is gone.
    CloseItemAnalysis();
}

// Only the buttons change: the tree and run_ stay, because they still describe the last list and
// are needed if the next run is left halfway.
void frmItemAnalysis::stale()
{
    cmdPreview->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void frmItemAnalysis::cmdOK_Click()
{
    const QDate from = txtDateFrom->date();
    const QDate to = txtDateTo->date();
    // Returns before anything is run, so the list, run_ and the buttons keep their state.
    if (to < from) {
        SayOnMessageLine(kCheckDateMessage);
        return;
    }
    // No item chosen asks for no item: nothing is listed.
    const QString item = txtName->currentIndex() < 0 ? QString() : txtName->currentText();
    Recordset* rows = nullptr;
    try {
        rows = &RunItemAnalysis(from, to, item);
    } catch (const WorkLeft&) {
        // Left by the user: the list and its print as they were, and the
        // boxes back to the item and days of that list, so that no name
        // stands above another item's rows.
        if (run_) {
            // Setting the boxes back fires the same change signals as typing, and so calls stale.
            // The buttons therefore have to be switched on after all three boxes are set, not
            // before. Without an earlier run there is nothing to go back to, and the boxes stay as
            // the user left them.
            txtName->setCurrentIndex(txtName->findText(run_->item));
            txtDateFrom->setDate(run_->from);
            txtDateTo->setDate(run_->to);
            cmdPreview->setEnabled(true);
            cmdPrint->setEnabled(true);
        }
        return;
    } catch (const DbError& e) {
        // Unlike a run left by the user, a failed one drops the earlier result altogether: with
        // run_ empty and the tree cleared, no report can be made from rows that may be gone.
        run_.reset();
        FGrid1->clear();
        stale();
        Messages::error(QStringLiteral("The item analysis could not be read:\n") + e.text());
        return;
    }
    // Cleared only now that the new rows are in hand, which is what lets a run left by the user
    // keep its old list.
    FGrid1->clear();
    QTreeWidgetItem* group = nullptr;
    QString groupName;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString g = rows->valueAt(r, rows->fieldIndex(u"GNAME")).toString();
        // The query sorts by group, so a change of name starts a new group row: Creditors,
        // Creditors, Debtors gives two group rows, with two parties and one. The test of group is
        // needed for the first row, whose group name may be empty and so equal to the starting
        // groupName.
        if (!group || g != groupName) {
            group = new QTreeWidgetItem(FGrid1, QStringList{g});
            groupName = g;
        }
        auto* party = new QTreeWidgetItem(group, QStringList{QString(), rows->valueAt(r, rows->fieldIndex(u"Name")).toString(),
                                                              rows->valueAt(r, rows->fieldIndex(u"USale")).toString(),
                                                              rows->valueAt(r, rows->fieldIndex(u"UPurchase")).toString()});
        for (int c : {2, 3})
            party->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    FGrid1->expandAll();
    // Keeps the values the query was run with, read from the boxes at the start. A count of 0 is
    // kept too: the buttons come on below even for an empty list, and report() uses the count to
    // do nothing then.
    run_ = Run{from, to, item, rows->rowCount()};
    cmdPreview->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmItemAnalysis::report(bool preview)
{
    if (!run_ || run_->rows == 0)
        return; // nothing listed: no message
    // The recorded values are passed, so the report's heading names the item and days its rows
    // were read for.
    ShowItemAnalysisReport(run_->from, run_->to, run_->item, preview, this);
}

void frmItemAnalysis::cmdPreview_Click() { report(true); }

void frmItemAnalysis::cmdPrint_Click() { report(false); }

void ShowItemAnalysisWindow(QWidget* parent)
{
    // The window lives on the stack, so it is destroyed when exec returns, and its destructor
    // closes the recordset. A preview or print has to be asked for while it is open.
    frmItemAnalysis w(parent);
    w.exec();
}

} // namespace korvana
