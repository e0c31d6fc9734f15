/*
 * Asks for an account group and shows its collection report as on the working date. The dialog
 * only supplies the group's id; PrintCollectionReport does the work and can be called without the
 * dialog. It first builds the report's rows and then shows them. A run the user leaves arrives as
 * WorkLeft and keeps the dialog open, while any other outcome closes it.
 */
#include "frmugrahi.h"

#include "analysiswidgets.h"
#include "core/appstate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/analysisprints.h"
#include "reports/ledgers/collection.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

frmUgrahi::frmUgrahi(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUgrahi"));
    setWindowTitle(QStringLiteral("Ugrahi"));
    setWindowIcon(QApplication::windowIcon());

    auto* Label4 = new QLabel(QStringLiteral("&Group"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    txtGroup = new QComboBox(this);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtGroup->setEditable(false);
    txtGroup->setMinimumWidth(240);
    Label4->setBuddy(txtGroup);
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this)); // prints the report
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);

    auto* row = new QHBoxLayout;
    row->addWidget(Label4);
    row->addWidget(txtGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(row);
    outer->addLayout(buttons);
    setFixedSize(360, 110);
    SetTabOrder({txtGroup, cmdOK, cmdExit});

    connect(cmdOK, &QPushButton::clicked, this, &frmUgrahi::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmUgrahi::cmdExit_Click);

    // Every group but the primary ones (a group without a type is left out too).
    try {
        // In SQL a null GroupType compared with 5 gives null, not true, which is why groups
        // without a type drop out.
        FillSortedList(txtGroup, EntriesOf(QStringLiteral("SELECT Group_ID, Name FROM Group1 WHERE GroupType <> 5 ORDER BY Group_ID")));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    txtGroup->setFocus();
}

frmUgrahi::~frmUgrahi() = default;

void frmUgrahi::cmdOK_Click()
{
    if (txtGroup->currentIndex() < 0)
        return; // no group chosen
    try {
        // The returned bool is not used: on false the user has already been told why, and the
        // dialog closes as it does after a success.
        PrintCollectionReport(App().WorkingDate, txtGroup->currentData().toInt());
    } catch (const WorkLeft&) {
        return; // left by the user: nothing printed, the window stays
    }
    accept();
}

void frmUgrahi::cmdExit_Click() { reject(); }

bool PrintCollectionReport(const QDate& asOn, std::int32_t groupId)
{
    try {
        // The build must come first. CollectionDetailRows() below takes no day and no group, so
        // both reach the report only through what is built here.
        BuildCollectionReport(asOn, groupId, App().PeriodFrom);
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The collection report could not be read:\n%1").arg(e.text()));
        return false;
    }
    const PrintResult printed = ShowCollectionReport(CollectionDetailRows());
    // Leaving the report comes back as a flag; turning it into WorkLeft gives the caller one
    // signal to catch, whichever step was left.
    if (printed.left)
        throw WorkLeft();
    return printed.ok;
}

void ShowCollectionDialog(QWidget* parent)
{
    frmUgrahi w(parent);
    w.exec();
}

} // namespace korvana
