/*
 * Lists the ledger balances of one area as on one day and prints the rows it listed. OK checks the
 * date, runs the area balance query and copies its rows into the tree; Print then works from the
 * recordset named ReportAreaBalance together with the day and area text remembered by that OK. The
 * recordset belongs to the data environment and not to the window, which is why the destructor
 * closes it. An edit of the date or a choice of area turns Print off until an OK succeeds.
 */
#include "frmareabalance.h"

#include "analysiswidgets.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/analysisprints.h"
#include "reports/ledgers/analyses.h"
#include "shell/ui/frmtools.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
const QString kNoDataText = QStringLiteral("No Data");
const QString kAreaBalance = QStringLiteral("ReportAreaBalance");
} // namespace

frmAreaBalance::frmAreaBalance(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAreaBalance"));
    setWindowTitle(QStringLiteral("Area"));

    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setEditable(false);
    txtName->setMinimumWidth(240);
    txtDateTo = new MaskedDateBox(this);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    lvDetail = new QTreeWidget(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setColumnCount(3);
    lvDetail->setHeaderLabels({QStringLiteral("Ledger"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    lvDetail->setRootIsDecorated(false);
    lvDetail->setUniformRowHeights(true);
    lvDetail->setAllColumnsShowFocus(true);
    lvDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this the Credit column, being last, would take the spare width. Only the ledger name
    // is to stretch; both amount columns keep 110.
    lvDetail->header()->setStretchLastSection(false);
    lvDetail->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvDetail->setColumnWidth(1, 110);
    lvDetail->setColumnWidth(2, 110);
    for (int c : {1, 2})
        lvDetail->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    cmdPrint = DeclareAct(AnalysisPictureButton(this, "cmdPrint", "Print", QStringLiteral("Print (Alt+P)"), Qt::Key_P));
    cmdHelp = AnalysisPictureButton(this, "cmdHelp", "Help", QStringLiteral("Help (F1)"), Qt::Key_F1);

    QLabel* area = Caption(this, "lblArea", QStringLiteral("&Area"), txtName);
    QLabel* to = Caption(this, "lblTo", QStringLiteral("&To"), txtDateTo);
    auto* top = new QHBoxLayout;
    top->addWidget(area);
    top->addWidget(txtName, 1);
    top->addSpacing(10);
    top->addWidget(to);
    top->addWidget(txtDateTo);
    top->addWidget(cmdOK);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdHelp);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvDetail, 1);
    outer->addLayout(buttons);
    setFixedSize(560, 460);
    SetTabOrder({txtName, txtDateTo, cmdOK, lvDetail, cmdPrint, cmdHelp});

    connect(cmdOK, &QPushButton::clicked, this, &frmAreaBalance::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAreaBalance::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAreaBalance::cmdHelp_Click);
    // What Print would print is no longer what the boxes ask for.
    auto stale = [this] { cmdPrint->setEnabled(false); };
    // Qt sends textEdited for the user's typing and not for setText(), so a date put in that way
    // leaves Print alone.
    connect(txtDateTo, &QLineEdit::textEdited, this, stale);
    // activated also comes when the user picks the entry already chosen, so that turns Print off
    // too. currentIndexChanged adds the changes made by code.
    connect(txtName, &QComboBox::activated, this, stale);
    connect(txtName, &QComboBox::currentIndexChanged, this, stale);

    // Load: the ledgers without an area and every area, each by its id.
    RegisterAnalysisCommands();
    ApplySkin(this);
    try {
        // Each entry carries its id as item data and cmdOK_Click reads only that id, so the text
        // never decides which ledgers are listed. If the query throws, the box stays empty, its
        // index is -1, and OK falls back to kNoArea.
        std::vector<ListEntry> areas = EntriesOf(QStringLiteral("SELECT ID, Name FROM Area ORDER BY ID"));
        areas.push_back({kWithoutAreaText, kNoArea});
        FillSortedList(txtName, std::move(areas));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    txtDateTo->setDateText(Dates::formatShort(App().WorkingDate));
    // This has to come after the box is filled: a change of its index runs stale, which turns
    // Print off. A click before the first OK still prints nothing, because cmdPrint_Click finds
    // the recordset closed.
    cmdPrint->setEnabled(true);
    txtName->setFocus();
}

frmAreaBalance::~frmAreaBalance()
{
    // The rows belong to this window: a new opening prints nothing before its first OK.
    DataEnv().rs(kAreaBalance).Close();
}

void frmAreaBalance::cmdOK_Click()
{
    if (!IsDateInPeriod(txtDateTo->text())) {
        Messages::show(WithReason(kEnterValidDateMessage, WhyNotInPeriod(txtDateTo->text())), MsgButtons::Ok);
        return;
    }
    // The dereference has no check of its own; it relies on IsDateInPeriod having accepted the
    // same text just above.
    const QDate asOn = *Dates::parseDate(txtDateTo->text());
    // No choice lists the ledgers without an area, as "<Without Area>" does.
    const std::int32_t areaId = txtName->currentIndex() < 0 ? kNoArea : txtName->currentData().toInt();
    lvDetail->clear();
    try {
        // Held by reference: the recordset stays open after this method, and cmdPrint_Click looks
        // it up again by name to see whether there is anything to print.
        Recordset& rows = RunAreaBalance(asOn, areaId);
        QList<QTreeWidgetItem*> items;
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto* item = new QTreeWidgetItem({NullToText(rows.valueAt(r, rows.fieldIndex(u"Name"))),
                                              FormatAmountText(rows.valueAt(r, rows.fieldIndex(u"Dbt"))),
                                              FormatAmountText(rows.valueAt(r, rows.fieldIndex(u"Cdt")))});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The items are made without a parent and handed over in one call, from which point the
        // tree owns and deletes them.
        lvDetail->addTopLevelItems(items);
        if (!items.isEmpty())
            lvDetail->setCurrentItem(items.first());
    } catch (const DbError& e) {
        // Nothing of an earlier run stays to be printed as this one.
        lvDetail->clear();
        // A closed recordset also makes cmdPrint_Click return at its first test, so the print does
        // not depend on the disabled button alone.
        DataEnv().rs(kAreaBalance).Close();
        cmdPrint->setEnabled(false);
        Messages::error(e.text());
        return;
    }
    // Remembered only after the rows have arrived, so the heading of the print matches the list.
    // With no area chosen the text kept here is empty, though the list holds the ledgers without
    // an area.
    listedOn_ = asOn;
    listedArea_ = txtName->currentText();
    cmdPrint->setEnabled(true);
}

// Tells three states apart: a closed recordset returns in silence, an open one without rows gives
// the "No Data" box, and one with rows is printed under the remembered day and area.
void frmAreaBalance::cmdPrint_Click()
{
    Recordset& rows = DataEnv().rs(kAreaBalance);
    if (!rows.isOpen())
        return; // no OK since the window opened
    if (rows.RecordCount() == 0) {
        Messages::show(kNoDataText, MsgButtons::Ok);
        return;
    }
    PrintAreaBalance(listedOn_, listedArea_);
}

void frmAreaBalance::cmdHelp_Click() { OpenHelp(); }

// Stays silent both before a first successful OK, when the recordset is closed, and when rows were
// found.
void frmAreaBalance::ShowAreaNoData()
{
    Recordset& rows = DataEnv().rs(kAreaBalance);
    if (rows.isOpen() && rows.RecordCount() == 0)
        SayOnMessageLine(kNoDataText);
}

void ShowAreaBalance(QWidget* parent)
{
    // The window lives on the stack and exec() blocks, so its destructor closes the recordset as
    // soon as the user leaves.
    frmAreaBalance w(parent);
    w.exec();
}

} // namespace korvana
