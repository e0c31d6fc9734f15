/*
 * Runs the free goods query for an item and a period, then previews the rows. OK works in two
 * steps that share one recordset of the data environment: RunFreeReport fills it, and
 * ShowFreeReport reports on whatever it holds. The second step must therefore follow a successful
 * first one, with the same dates.
 */
#include "frmfreereport.h"

#include "core/appstate.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "itemchoices.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "reports/batch/batchreports.h"
#include "reports/ledgers/ui/analysiswidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

frmFreeReport::frmFreeReport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmFreeReport"));
    setWindowTitle(QStringLiteral("Free Report"));
    RegisterBatchReportCommands();
    txtItem = new QComboBox(this);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    txtItem->setEditable(false);
    txtItem->setMinimumWidth(200);
    Label1 = Caption(this, "Label1", QStringLiteral("&Item"), txtItem);
    txtDateFrom = DatePicker("txtDateFrom", this);
    Label2 = Caption(this, "Label2", QStringLiteral("&From"), txtDateFrom);
    txtDateTo = DatePicker("txtDateTo", this);
    Label3 = Caption(this, "Label3", QStringLiteral("&To"), txtDateTo);
    const OkExit buttons = OkAndExit(this);
    cmdOK = buttons.ok;
    cmdExit = buttons.exit;

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(txtItem, 0, 1, 1, 3);
    form->addWidget(Label2, 1, 0);
    form->addWidget(txtDateFrom, 1, 1);
    form->addWidget(Label3, 1, 2);
    form->addWidget(txtDateTo, 1, 3);
    LayOut(this, form, buttons);
    setFixedSize(360, 160);
    SetTabOrder({txtItem, txtDateFrom, txtDateTo, cmdOK, cmdExit});

    connect(cmdOK, &QPushButton::clicked, this, &frmFreeReport::cmdOK_Click);

    // Load: "<All>" chosen, then every item; the period, without limits.
    ApplySkin(this);
    FillItemChoices(txtItem);
    const AppState& a = App();
    // Starting values only: cmdOK_Click reads the pickers, not the application's period.
    txtDateFrom->setDate(a.PeriodFrom);
    txtDateTo->setDate(a.PeriodTo);
    txtItem->setFocus();
}

void frmFreeReport::cmdOK_Click()
{
    const QString item = txtItem->currentText();
    if (item.isEmpty())
        return;
    // Read once for both steps, so the days in the preview's subtitle are the days the query used.
    const QDate from = txtDateFrom->date();
    const QDate to = txtDateTo->date();
    try {
        // The text goes along as displayed: exactly "<All>" sets the query's all-items flag to 1,
        // and other text sets it to 0 and must equal the item's name.
        RunFreeReport(from, to, item);
    } catch (const WorkLeft&) {
        return; // left by the user: nothing shown
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The free report could not be read:\n") + e.text());
        // Going on would preview a recordset that this run did not fill.
        return;
    }
    // ShowFreeReport reports its own failures, so its result is not needed here.
    ShowFreeReport(from, to);
    txtItem->setFocus();
}

void ShowFreeReportWindow(QWidget* parent)
{
    frmFreeReport w(parent);
    w.exec();
}

} // namespace korvana
