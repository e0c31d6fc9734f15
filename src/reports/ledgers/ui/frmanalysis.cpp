/*
 * Serves two analyses with one dialog class; the AnalysisKind given to the constructor decides the
 * caption, the filter lists and what is built. OK turns the visible list into an AnalysisFilter,
 * runs BuildAnalysis, points the base class's model at AnalysisRows() and calls listed(), which
 * lets Preview and Print through. The base class then calls showReport, which uses the stored days
 * and build stamp, not the boxes. Changed dates or list choices call stale(), and a database error
 * calls failed().
 */
#include "frmanalysis.h"

#include "analysiswidgets.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/analysisprints.h"
#include "platform/ui/datetyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
const QString kAllText = QStringLiteral("<All>");

QComboBox* filterList(QWidget* parent, const char* name, const QString& sql)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setMinimumWidth(240);
    std::vector<ListEntry> entries;
    try {
        // If the read fails, entries stays empty and the list offers "<All>" alone.
        entries = EntriesOf(sql);
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    entries.push_back({kAllText, QVariant()}); // the only entry without an id
    FillSortedList(list, std::move(entries));
    return list;
}
} // namespace

frmAnalysis::frmAnalysis(AnalysisKind kind, QWidget* parent)
    : DataReportWindow(parent, kind == AnalysisKind::Ledger ? "frmLedgerAnalysis" : "frmGroupAnalysis",
                       kind == AnalysisKind::Ledger ? QStringLiteral("Ledger") : QStringLiteral("Group Analysis"), "FGrid1"),
      kind_(kind)
{
    const bool byLedger = kind == AnalysisKind::Ledger;

    txtDateFrom = DatePicker("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    Label2 = Caption(this, "Label2", QStringLiteral("&From"), txtDateFrom);
    txtDateTo = DatePicker("txtDateTo", this);
    Label3 = Caption(this, "Label3", QStringLiteral("&To"), txtDateTo);
    const QString groups = QStringLiteral("SELECT Group_ID, Name FROM Group1 ORDER BY Group_ID");
    // The ledger analysis's two lists share one place; one is shown at a time.
    QList<QComboBox*> lists;
    // The widgets of the other kind keep their null pointers from the header, so later code tests
    // a pointer or kind_ before using them.
    if (byLedger) {
        Option1 = new QCheckBox(QStringLiteral("Group"), this);
        Option1->setObjectName(QStringLiteral("Option1"));
        txtGroup = filterList(this, "txtGroup", groups);
        txtLedger = filterList(this, "txtLedger", QStringLiteral("SELECT Ledger_ID, Name FROM Ledger ORDER BY Ledger_ID"));
        lists = {txtGroup, txtLedger};
    } else {
        txtName = filterList(this, "txtName", groups);
        Label1 = Caption(this, "Label1", QStringLiteral("&Group"), txtName);
        lists = {txtName};
    }
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    QFont bold = grid_->font();
    bold.setBold(true);
    grid_->setFont(bold);
    grid_->horizontalHeader()->setFont(bold);

    auto* form = new QGridLayout;
    form->addWidget(Label2, 0, 0);
    form->addWidget(txtDateFrom, 0, 1);
    form->addWidget(Label3, 0, 2);
    form->addWidget(txtDateTo, 0, 3);
    form->addWidget(byLedger ? static_cast<QWidget*>(Option1) : Label1, 1, 0);
    // Both lists of the ledger analysis go into the same cells, row 1 from column 1 across three.
    // Option1_Click hides one of them, or they would lie on top of each other.
    for (QComboBox* list : lists)
        form->addWidget(list, 1, 1, 1, 3);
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
    outer->addWidget(grid_, 1);
    setFixedSize(640, 520);
    SetTabOrder({txtDateFrom, txtDateTo, Option1, txtGroup, txtLedger, txtName, cmdOK, cmdPreview, cmdPrint, cmdHelp, grid_});

    connect(cmdOK, &QPushButton::clicked, this, &frmAnalysis::cmdOK_Click);
    // The this-> is needed: inside the lambda a bare stale would name the variable being declared,
    // not the base class's method.
    auto stale = [this] { this->stale(); };
    connect(txtDateFrom, &QDateEdit::dateChanged, this, stale);
    connect(txtDateTo, &QDateEdit::dateChanged, this, stale);
    for (QComboBox* list : {txtGroup, txtLedger, txtName})
        if (list) {
            // activated also fires when the user picks the entry already shown, and
            // currentIndexChanged when the index changes by other means. Either one turns Preview
            // and Print off.
            connect(list, &QComboBox::activated, this, stale);
            connect(list, &QComboBox::currentIndexChanged, this, stale);
        }
    if (Option1)
        connect(Option1, &QCheckBox::toggled, this, &frmAnalysis::Option1_Click);

    // Load: the period, no earlier day than the books' start; no run yet.
    ApplySkin(this);
    const AppState& a = App();
    if (a.BooksFrom.isValid()) {
        txtDateFrom->setMinimumDate(a.BooksFrom);
        txtDateTo->setMinimumDate(a.BooksFrom);
    }
    txtDateFrom->setDate(a.PeriodFrom);
    txtDateTo->setDate(a.PeriodTo);
    // Setting the dates above fires dateChanged, and so stale(), which had turned both buttons
    // off. They may be on before the first run because report() does nothing until listed() has
    // been called.
    cmdPreview->setEnabled(true);
    cmdPrint->setEnabled(true);
    // An unticked box sends no toggled signal at the start, so this call sets the first caption
    // and hides the ledger list.
    if (Option1)
        Option1_Click();
    txtDateFrom->setFocus();
}

frmAnalysis::~frmAnalysis() = default;

QComboBox* frmAnalysis::shownList() const
{
    if (kind_ == AnalysisKind::Group)
        return txtName;
    return Option1->isChecked() ? txtLedger : txtGroup;
}

void frmAnalysis::Option1_Click()
{
    // Which list narrows the next run; neither list's choice is forgotten.
    const bool ledger = Option1->isChecked();
    Option1->setText(ledger ? QStringLiteral("Ledger") : QStringLiteral("Group"));
    txtGroup->setVisible(!ledger);
    txtLedger->setVisible(ledger);
}

AnalysisFilter frmAnalysis::filter() const
{
    QComboBox* list = shownList();
    // Index -1 means no choice and becomes By::Nothing, which differs from "<All>", whose entry
    // exists but carries no id.
    if (list->currentIndex() < 0)
        return {AnalysisFilter::By::Nothing, 0};
    const QVariant id = list->currentData();
    if (!id.isValid())
        return {AnalysisFilter::By::All, 0};
    // txtGroup and the group analysis's txtName both filter by group. An entry with id 7 gives
    // {Ledger, 7} from txtLedger and {Group, 7} from the other two.
    return {list == txtLedger ? AnalysisFilter::By::Ledger : AnalysisFilter::By::Group, id.toInt()};
}

void frmAnalysis::cmdOK_Click()
{
    const QDate from = txtDateFrom->date();
    const QDate to = txtDateTo->date();
    if (to < from) {
        SayOnMessageLine(kCheckDateMessage);
        return;
    }
    try {
        // The build comes first, as the rows are then read through AnalysisRows(). Its stamp is
        // kept so that showReport can pass it on with the same query. If the build throws, built_
        // keeps its old value.
        built_ = BuildAnalysis(kind_, from, to, filter()).build;
        model_->setQuery(DataEnv().Connection1(), AnalysisRows());
    } catch (const WorkLeft&) {
        return; // left by the user: the list and its print as they were
    } catch (const DbError& e) {
        failed();
        Messages::error(QStringLiteral("The analysis could not be read:\n%1").arg(e.text()));
        return;
    }
    showColumns({{"Name", 200}, {"Item", 200}, {"Outward", 100, true}, {"Inward", 100, true}});
    // This is the window's own pair of days, which hides the base class's private flag of the same
    // name. listed() sets that flag.
    run_ = {from, to};
    listed();
}

void frmAnalysis::showReport(bool preview)
{
    // The heading takes the days of the last run, since the date boxes may have been changed after
    // it.
    const QString period = Dates::formatDdMmmYyyy(run_.first) + QStringLiteral(" To ") + Dates::formatDdMmmYyyy(run_.second);
    ShowAnalysisReport(kind_, period, AnalysisRows(), built_, preview, this);
}

void ShowLedgerAnalysis(QWidget* parent)
{
    frmAnalysis w(AnalysisKind::Ledger, parent);
    w.exec();
}

void ShowGroupAnalysis(QWidget* parent)
{
    frmAnalysis w(AnalysisKind::Group, parent);
    w.exec();
}

} // namespace korvana
