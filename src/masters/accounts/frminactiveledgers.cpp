/*
 * Runs a fixed-size modal window whose grid is replaced as a whole at each press of Go. The
 * constructor builds the boxes, the text model and the view, then presets the date from the
 * application's working date and fills the group box, so that Go can be pressed at once. Go hands
 * the date and the group id kept as item data to FindInactiveLedgers and copies the answer into
 * the model as text. Database errors are shown and leave the window open.
 */
#include "frminactiveledgers.h"

#include "core/appstate.h"
#include "entrykeys.h"
#include "inactiveledgers.h"
#include "masterlist.h"
#include "platform/db/connection.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmInactiveLedgers::frmInactiveLedgers(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInactiveLedgers"));
    setWindowTitle(QStringLiteral("Inactive Ledgers"));

    txtGroup = new QComboBox(this);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtDate = new QDateEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    txtDate->setCalendarPopup(true);
    txtDate->setMinimumWidth(130);
    txtDate->setLocale(QLocale::c()); // English month names whatever the machine says
    cmdGo = new QPushButton(QStringLiteral("Go"), this);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    // Push buttons in a QDialog are auto-default, so without this Enter in another box could press
    // Go.
    cmdGo->setAutoDefault(false);
    model_ = new TextRowsModel({QStringLiteral("Ledger Name"), QStringLiteral("Debit"), QStringLiteral("Credit")}, this);
    model_->setAlignment(1, Qt::AlignRight);
    model_->setAlignment(2, Qt::AlignRight);
    lvDetail = new QTableView(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setModel(model_);
    SetUpReportView(lvDetail);
    lvDetail->setColumnWidth(0, 300);
    lvDetail->setColumnWidth(1, 120);

    auto* top = new QGridLayout;
    auto* groupLabel = new QLabel(QStringLiteral("&Group"), this);
    groupLabel->setBuddy(txtGroup);
    auto* dateLabel = new QLabel(QStringLiteral("From"), this);
    dateLabel->setBuddy(txtDate);
    top->addWidget(groupLabel, 0, 0);
    top->addWidget(txtGroup, 0, 1);
    top->addWidget(dateLabel, 0, 2);
    top->addWidget(txtDate, 0, 3);
    top->addWidget(cmdGo, 0, 4);
    top->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvDetail, 1);
    setFixedSize(600, 460);

    connect(cmdGo, &QPushButton::clicked, this, &frmInactiveLedgers::cmdGo_Click);
    auto* enter = new EnterOrder(this);
    enter->setOrder({txtGroup, txtDate, cmdGo});

    // Working date 31-May-2024 gives 29-Feb-2024, the last day of the shorter month.
    txtDate->setDate(DefaultInactiveFromDate(App().WorkingDate));
    FillInactiveGroupCombo();
    txtGroup->setFocus();
}

void frmInactiveLedgers::FillInactiveGroupCombo()
{
    txtGroup->clear();
    try {
        for (const GroupChoice& g : InactiveGroupChoices())
            txtGroup->addItem(g.text, g.groupId);
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    // When the read failed the box is empty and has no current item; its data then reads as 0, the
    // same id "<ALL GROUPS>" carries.
    txtGroup->setCurrentIndex(0); // "<ALL GROUPS>"
}

void frmInactiveLedgers::cmdGo_Click()
{
    std::vector<QStringList> rows;
    try {
        for (const InactiveLedgerRow& r : FindInactiveLedgers(txtDate->date(), txtGroup->currentData().toInt()))
            rows.push_back({r.name, r.debit, r.credit});
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The inactive ledgers could not be read: %1").arg(e.text()));
    }
    // Runs after a failure too, so the previous result does not stay under a newly chosen date or
    // group.
    model_->setRows(std::move(rows));
}

void ShowInactiveLedgers(QWidget* parent)
{
    // The window is built anew for each call, so an earlier date or group choice is not kept.
    frmInactiveLedgers w(parent);
    w.exec();
}

} // namespace korvana
