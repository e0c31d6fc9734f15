/*
 * Turns a group and a From date into one query and shows its rows in a paged table. The
 * constructor builds the widgets, fills the inputs and runs list() once with a null date and group
 * 0, so the headings stand before the first Go. Go then runs the same list() with the inputs as
 * they are at that moment. A failed read ends in a message box and leaves the dialog open.
 */
#include "frminactiveledgers.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "entrykeys.h"
#include "masters/accounts/inactiveledgers.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "shell/ui/listviews.h"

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
    cmdGo = DeclareAct(new QPushButton(QStringLiteral("G&o"), this)); // lists the ledgers from their lines
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    // Push buttons in a QDialog are auto-default, so Enter in an input could press Go at once;
    // EnterOrder below is given the order of the inputs instead.
    cmdGo->setAutoDefault(false);
    model_ = new PagedTableModel(this);
    lvDetail = new QTableView(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setModel(model_);
    SetUpReportView(lvDetail);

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

    txtDate->setDate(DefaultInactiveFromDate(App().WorkingDate));
    FillInactiveGroupCombo();
    list(QDate(), 0); // the headings, no rows before Go
    txtGroup->setFocus();
}

void frmInactiveLedgers::list(const QDate& from, std::int32_t groupId)
{
    try {
        model_->setQuery(DataEnv().Connection1(), InactiveLedgersQuery(from, groupId));
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The inactive ledgers could not be read: %1").arg(e.text()));
        // Leaves before the titles, alignments and formatter are set, since these belong to a
        // query that was accepted.
        return;
    }
    const char* titles[] = {"Ledger Name", "Debit", "Credit"};
    for (int c = 0; c < 3; ++c) {
        model_->setColumnTitle(c, QString::fromLatin1(titles[c]));
        model_->setColumnAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    // Column 0 holds the ledger's name and is shown as plain text; the debit and credit columns go
    // through the amount text.
    model_->setFormatter([](int column, const QVariant& v) { return column == 0 ? NullToText(v) : InactiveAmountText(v); });
    lvDetail->setColumnWidth(0, 300);
    lvDetail->setColumnWidth(1, 120);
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
    // On an empty list, as after a failed read, this has no effect and the box stays without a
    // choice.
    txtGroup->setCurrentIndex(0); // "<ALL GROUPS>"
}

// With no choice, currentData() is an invalid QVariant and toInt() gives 0, the same group the
// constructor passes for its first list.
void frmInactiveLedgers::cmdGo_Click() { list(txtDate->date(), txtGroup->currentData().toInt()); }

void ShowInactiveLedgers(QWidget* parent)
{
    frmInactiveLedgers w(parent);
    w.exec();
}

} // namespace korvana
