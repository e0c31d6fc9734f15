/*
 * Builds the window that adds batches and the one that lists them. The adding window gathers its
 * boxes into a BatchForm, lets SaveBatch check and store it, and uses the field named in the
 * answer to decide where the cursor goes and whether the number is cleared. The list window hands
 * a query to a paged model and only displays the result. Both read the database in their
 * constructors, so both are opened through ShowModal, which catches the failure.
 */
#include "frmbatch.h"

#include "masters/inventory/batches.h"
#include "dialoghelpers.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "masters/inventory/inventorycommands.h"
#include "core/ui/textlimit.h"
#include "platform/ui/acts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
void say(const QString& text) { MainWindow().setStatusPanel(1, text); }
const QString kExpiryFormat = QStringLiteral("dd-MMM-yyyy");
} // namespace

// ---------------------------------------------------------------- new batch

frm_NewBatch::frm_NewBatch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_NewBatch"));
    setWindowTitle(QStringLiteral("New Batch"));

    // The window has no title bar: a blue frame line and a heading stand for it.
    auto* Shape1 = new QFrame(this);
    // The style rule is tied to this object name. Renaming the frame without the rule loses the
    // blue line, and a rule without the name would also reach the labels inside, which are frames
    // too.
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 2px solid #0000C0; }"));
    auto* Label1 = new QLabel(QStringLiteral("New Batch"), Shape1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: #0000C0;"));

    txtItem = new QComboBox(Shape1);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    txtItem->setEditable(false);
    txtItem->setMinimumWidth(220);
    txtBatchNo = new QLineEdit(Shape1);
    txtBatchNo->setObjectName(QStringLiteral("txtBatchNo"));
    LimitText(txtBatchNo);
    txtDate = new QDateEdit(Shape1);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setDisplayFormat(kExpiryFormat);
    txtDate->setCalendarPopup(true);
    auto* Label2 = new QLabel(QStringLiteral("&Item"), Shape1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(txtItem);
    auto* Label3 = new QLabel(QStringLiteral("&Batch No"), Shape1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setBuddy(txtBatchNo);
    auto* Label4 = new QLabel(QStringLiteral("Ex&piry"), Shape1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setBuddy(txtDate);
    cmdOK = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), Shape1));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("E&XIT"), Shape1);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Buttons in a dialog answer Enter by default. With that off, Enter typed in the batch number
    // box does not press SAVE.
    for (QPushButton* b : {cmdOK, cmdExit})
        b->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(Label2, 0, 0);
    g->addWidget(txtItem, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(txtBatchNo, 1, 1);
    g->addWidget(Label4, 2, 0);
    g->addWidget(txtDate, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    auto* inner = new QVBoxLayout(Shape1);
    inner->addWidget(Label1, 0, Qt::AlignHCenter);
    inner->addLayout(g);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Shape1);

    setTabOrder(txtItem, txtBatchNo);
    setTabOrder(txtBatchNo, txtDate);
    setTabOrder(txtDate, cmdOK);
    setTabOrder(cmdOK, cmdExit);
    connect(cmdOK, &QPushButton::clicked, this, &frm_NewBatch::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    ApplySkin(this);
    // A DbError thrown here leaves the constructor, so the window is never shown; the widgets made
    // so far are its children and are deleted with it.
    txtItem->addItems(BatchItemNames());
    // Filling an empty combo box selects its first entry. Going back to -1 makes the user choose
    // an item instead of saving under the first one unnoticed.
    txtItem->setCurrentIndex(-1);
    txtDate->setDate(DefaultBatchExpiry());
    // The size is fixed only after the skin and the item names are in, as both can change the size
    // hint.
    setFixedSize(sizeHint());
    txtItem->setFocus();
}

void frm_NewBatch::cmdOK_Click()
{
    BatchForm f;
    // With nothing chosen the name goes out empty, and SaveBatch has to judge it.
    f.itemName = txtItem->currentIndex() >= 0 ? txtItem->currentText() : QString();
    f.batchNo = txtBatchNo->text();
    f.expiry = txtDate->date();
    const BatchSaveResult r = SaveBatch(f);
    say(r.message);
    // The message is already on the message line whatever the outcome. A refusal that names a box
    // returns from the switch, so only Field::None reaches the clearing below.
    switch (r.field) {
    case BatchSaveResult::Field::Item: txtItem->setFocus(); return;
    case BatchSaveResult::Field::BatchNo: txtBatchNo->setFocus(); return; // the number stays for correction
    case BatchSaveResult::Field::None: break;
    }
    // The item and the expiry stay for the next batch of the same item.
    txtBatchNo->clear();
    txtItem->setFocus();
}

// --------------------------------------------------------------- batch list

frm_ListBatch::frm_ListBatch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_ListBatch"));
    setWindowTitle(QStringLiteral("Batch"));
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    // A pharmacy keeps thousands of batches: the grid reads them a page at a time.
    auto* model = new PagedTableModel(DataGrid1);
    DataGrid1->setModel(model);
    // No window changes a batch: the grid only shows them.
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DataGrid1);
    setFixedSize(520, 340);

    ApplySkin(this);
    model->setQuery(InventoryDb(), BatchListQuery());
    // The titles go by position and must keep the order of the columns that BatchListQuery
    // selects.
    const char* titles[] = {"Item", "Batch No", "Expiry Date"};
    for (int c = 0; c < 3; ++c)
        model->setColumnTitle(c, QString::fromLatin1(titles[c]));
    // Widths are set after the query, since a header ignores a width for a column it does not have
    // yet.
    DataGrid1->setColumnWidth(0, 220);
    DataGrid1->setColumnWidth(1, 130);
    // An empty list has no row 0 to select, so the grid is then left without a current cell.
    if (model->rowCount() > 0)
        DataGrid1->setCurrentIndex(model->index(0, 0));
    DataGrid1->setFocus();
}

void ShowNewBatch(QWidget* parent) { ShowModal<frm_NewBatch>(parent); }
void ShowBatchList(QWidget* parent) { ShowModal<frm_ListBatch>(parent); }

} // namespace korvana
