/*
 * Lists the items one ledger was sold, or supplied, between two days and prints that list. Each
 * successful OK leaves a complete set behind: the rows in rows_, the ledger's text and id, and
 * both days. Print reads this set and never the boxes. A run the user leaves keeps the set and
 * puts the boxes back to it, while a failed read drops the rows and turns Print off. book_ chooses
 * the captions and goes along to the query and the print.
 */
#include "frmledgersummary.h"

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
#include "platform/ui/datetyping.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
const QString kSelectNameText = QStringLiteral("Select Name from list.");
} // namespace

frmLedgerSummary::frmLedgerSummary(BillBook book, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      book_(book)
{
    const bool sale = book == BillBook::Sale;
    setObjectName(sale ? QStringLiteral("frmLedgerSaleSummary") : QStringLiteral("frmLedgerPurchaseSummary"));
    setWindowTitle(sale ? QStringLiteral("Sale Summary") : QStringLiteral("Purchase Summary"));

    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setEditable(false);
    txtName->setMinimumWidth(260);
    QLabel* Label1 = Caption(this, "Label1", QStringLiteral("&Name"), txtName);
    const DateRangeBoxes range = PeriodBoxes(this);
    txtDateFrom = range.txtDateFrom;
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = range.txtDateTo;
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    cmdPrint = DeclareAct(EntryButton(QStringLiteral("&Print"), "cmdPrint", this));
    lvDetail = new QTreeWidget(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setColumnCount(4);
    // The third heading is blank because that column holds the unit belonging to the quantity
    // beside it. Only columns 1 and 3 hold numbers, so only they are aligned right.
    lvDetail->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Quantity"), QString(), QStringLiteral("Amount")});
    lvDetail->setRootIsDecorated(false);
    lvDetail->setUniformRowHeights(true);
    lvDetail->setAllColumnsShowFocus(true);
    lvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c : {1, 3})
        lvDetail->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    lvDetail->setColumnWidth(0, 220);
    lvDetail->setColumnWidth(1, 100);
    lvDetail->setColumnWidth(2, 80);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtName, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(range.Label2);
    dates->addWidget(txtDateFrom);
    dates->addSpacing(10);
    dates->addWidget(range.Label3);
    dates->addWidget(txtDateTo);
    dates->addStretch();
    dates->addWidget(cmdOK);
    dates->addWidget(cmdPrint);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(dates);
    outer->addWidget(lvDetail, 1);
    setFixedSize(560, 440);
    SetTabOrder({txtName, txtDateFrom, txtDateTo, cmdOK, cmdPrint, lvDetail});

    connect(cmdOK, &QPushButton::clicked, this, &frmLedgerSummary::cmdOK_Click);
    // The boxes are not connected to anything that turns Print off: it uses the values remembered
    // by the last OK, so later edits cannot mix with the listed rows.
    connect(cmdPrint, &QPushButton::clicked, this, &frmLedgerSummary::cmdPrint_Click);

    // Load: every ledger by name, each carrying its id; the period.
    ApplySkin(this);
    try {
        FillSortedList(txtName, EntriesOf(QStringLiteral("SELECT Ledger_ID, Name FROM Ledger ORDER BY Ledger_ID")));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    txtName->setFocus();
}

// Defaulted here and not in the header, because rows_ is a unique_ptr to Recordset, which the
// header only declares; deleting it needs the full type.
frmLedgerSummary::~frmLedgerSummary() = default;

void frmLedgerSummary::cmdOK_Click()
{
    // The dates only have to parse. Unlike the daily summary, this window does not test them
    // against the period.
    const std::optional<QDate> from = Dates::parseDate(txtDateFrom->text());
    const std::optional<QDate> to = Dates::parseDate(txtDateTo->text());
    if (!from || !to) {
        Messages::show(WithReason(kEnterValidDateMessage, WhyNoDates(txtDateFrom->text(), txtDateTo->text())), MsgButtons::Ok);
        return;
    }
    // Equal days pass and give a summary of a single day.
    if (*to < *from) {
        SayOnMessageLine(kCheckDateMessage);
        return;
    }
    // An index of -1 means no ledger is chosen. This is also where OK ends when the ledger list
    // could not be read at opening.
    if (txtName->currentIndex() < 0) {
        SayOnMessageLine(kSelectNameText);
        txtName->setFocus();
        return;
    }
    // Read into a recordset of its own so that rows_ still matches the visible list if the read is
    // left halfway.
    auto rows = std::make_unique<Recordset>();
    try {
        OpenLedgerSummary(*rows, book_, txtName->currentData().toInt(), *from, *to);
    } catch (const WorkLeft&) {
        // Left by the user: the list and its print as they were, and the
        // boxes back to the ledger and days of that list, so that no name
        // stands above another ledger's rows.
        if (rows_) {
            // Found by id, not by name. Example: the list shows ledger 12 for 1 to 30 April, the
            // user picks ledger 40 and leaves the run; the boxes return to ledger 12 and those
            // days. Before any list exists, the boxes stay as they are.
            txtName->setCurrentIndex(txtName->findData(ledgerId_));
            txtDateFrom->setDate(from_);
            txtDateTo->setDate(to_);
        }
        return;
    } catch (const DbError& e) {
        // The last ledger's rows are neither shown nor printed for this one.
        rows_.reset();
        lvDetail->clear();
        cmdPrint->setEnabled(false);
        Messages::error(QStringLiteral("The summary could not be read:\n%1").arg(e.text()));
        return;
    }
    // Needed after a failed run, which had turned the button off.
    cmdPrint->setEnabled(true);
    // From here on the local pointer is null, so the code below must read through rows_. The five
    // remembered values change together with it.
    rows_ = std::move(rows);
    ledgerText_ = txtName->currentText();
    ledgerId_ = txtName->currentData();
    from_ = *from;
    to_ = *to;

    lvDetail->clear();
    QList<QTreeWidgetItem*> items;
    // The columns are looked up once by name before the loop, so their order in the query does not
    // matter here.
    const int name = rows_->fieldIndex(u"Name"), quantity = rows_->fieldIndex(u"Quantity"),
              unit = rows_->fieldIndex(u"Unit"), amount = rows_->fieldIndex(u"Amount");
    for (int r = 0; r < rows_->rowCount(); ++r) {
        auto* item = new QTreeWidgetItem({NullToText(rows_->valueAt(r, name)), NullToText(rows_->valueAt(r, quantity)),
                                          NullToText(rows_->valueAt(r, unit)),
                                          NullToCurrency(rows_->valueAt(r, amount)).toPlainString()});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvDetail->addTopLevelItems(items);
    if (!items.isEmpty())
        lvDetail->setCurrentItem(items.first());
}

void frmLedgerSummary::cmdPrint_Click()
{
    // rows_ is null before the first successful OK and after a failed one. A run that found no
    // rows leaves an empty recordset, which is not null and goes on to the print.
    if (!rows_) {
        SayOnMessageLine(kSelectNameText); // nothing listed yet
        txtName->setFocus();
        return;
    }
    PrintLedgerSummary(book_, ledgerText_, from_, to_, *rows_);
}

void ShowLedgerSummary(BillBook book, QWidget* parent)
{
    frmLedgerSummary w(book, parent);
    w.exec();
}

} // namespace korvana
