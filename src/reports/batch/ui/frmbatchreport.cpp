/*
 * Lets the user pick an item and a batch and hands both names to the batch print. The constructor
 * builds the controls, fills the item list and loads the batches once; after that each change of
 * item runs LoadItemBatches, which turns the name into a number, reads that item's batches and
 * refills the second list. OK takes both choices from the lists as they stand at that moment, so
 * the widgets are the only state the methods share.
 */
#include "frmbatchreport.h"

#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "core/appstate.h"
#include "itemchoices.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "posting/inventory.h"
#include "posting/transaction.h"
#include "reports/batch/batchreports.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/registers/registerprints.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

namespace {
QComboBox* choiceList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setMinimumWidth(200);
    return list;
}
} // namespace

frmBatchReport::frmBatchReport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBatchReport"));
    setWindowTitle(QStringLiteral("Batch Report"));
    RegisterBatchReportCommands();
    txtItem = choiceList(this, "txtItem");
    Label1 = Caption(this, "Label1", QStringLiteral("&Item"), txtItem);
    txtBatch = choiceList(this, "txtBatch");
    Label2 = Caption(this, "Label2", QStringLiteral("&Batch"), txtBatch);
    // The period, kept out of sight: the print covers every date.
    const DateRangeBoxes period = PeriodBoxes(this);
    Label3 = period.Label2;
    txtDateFrom = period.txtDateFrom;
    Label4 = period.Label3;
    txtDateTo = period.txtDateTo;
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    // The casts give the braced list a single element type; from label and date box pointers mixed
    // together the loop could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(txtDateFrom), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(txtDateTo)})
        w->hide();
    const OkExit buttons = OkAndExit(this);
    cmdOK = buttons.ok;
    cmdExit = buttons.exit;

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(txtItem, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(txtBatch, 1, 1);
    LayOut(this, form, buttons);
    setFixedSize(330, 180);
    SetTabOrder({txtItem, txtBatch, cmdOK, cmdExit});

    connect(txtItem, &QComboBox::currentIndexChanged, this, &frmBatchReport::LoadItemBatches);
    connect(cmdOK, &QPushButton::clicked, this, &frmBatchReport::cmdOK_Click);

    // Load: "<All>" chosen with "<All>" as its only batch, then every item.
    ApplySkin(this);
    FillItemChoices(txtItem);
    // FillItemChoices works with the list's signals blocked, so the connection above does not fire
    // and the first load has to be called here.
    LoadItemBatches();
    txtItem->setFocus();
}

void frmBatchReport::LoadItemBatches()
{
    const QString item = txtItem->currentText();
    // "<All>" or a name no item bears finds no batch.
    const std::int32_t itemNo = item.isEmpty() || item == kAllChoice ? -1 : modInventory::GetItemNo(item);
    QStringList names;
    try {
        names = AttachedBatchNames(itemNo);
    } catch (const DbError& e) {
        // The item has already changed, so the previous item's batches must not stay on offer
        // beside it.
        FillAllFirst(txtBatch, {});
        Messages::error(QStringLiteral("The batches of the item could not be read:\n") + e.text());
        return;
    }
    FillAllFirst(txtBatch, names);
}

void frmBatchReport::cmdOK_Click()
{
    const QString item = txtItem->currentText();
    const QString batch = txtBatch->currentText();
    // Both lists are filled with "<All>" chosen, so this catches only a list left without a
    // current entry.
    if (item.isEmpty() || batch.isEmpty()) {
        SayOnMessageLine(QStringLiteral("Select Item/Batch"));
        return;
    }
    // The print takes every date; the period goes along as it stands.
    const AppState& a = App();
    // Failure comes back as false, and its cause is fetched separately from modTransaction.
    if (!PrintBatchReport(item, batch, a.PeriodFrom, a.PeriodTo))
        SayOnMessageLine(modTransaction::ErrorText());
    txtItem->setFocus();
}

void ShowBatchReportWindow(QWidget* parent)
{
    // exec returns only when the window is closed, so the dialog can live on the stack; its
    // destructor also removes it from the parent's children.
    frmBatchReport w(parent);
    w.exec();
}

} // namespace korvana
