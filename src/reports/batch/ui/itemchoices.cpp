/*
 * Fills the choice lists and builds the button row and layout for both report windows.
 * FillItemChoices reads the names and leaves the filling to FillAllFirst, on failure too, so a
 * list always ends with "<All>" chosen.
 */
#include "itemchoices.h"

#include "masters/inventory/inventorycommands.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/batch/batchreports.h"
#include "reports/ledgers/ui/analysiswidgets.h"

#include "entry/vouchers/ui/entrycontrols.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

void FillAllFirst(QComboBox* list, QStringList names)
{
    // Blocks currentIndexChanged until the function returns; a caller whose other controls depend
    // on the choice must refresh them itself.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(kAllChoice);
    // Sorted apart from "<All>", which so stays first whatever the names are.
    names.sort(Qt::CaseInsensitive);
    list->addItems(names);
    list->setCurrentIndex(0);
}

void FillItemChoices(QComboBox* list)
{
    QStringList names;
    try {
        names = SortedNames("Item");
    } catch (const DbError& e) {
        FillAllFirst(list, {});
        Messages::error(QStringLiteral("The items could not be read:\n") + e.text());
        return;
    }
    FillAllFirst(list, names);
    // Tests the names read, not the list, which holds "<All>" in either case.
    if (names.isEmpty())
        SayOnMessageLine(QStringLiteral("No Item Defined"));
}

OkExit OkAndExit(QDialog* window)
{
    OkExit b{DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", window)), // prints the report
             EntryButton(QStringLiteral("E&xit"), "cmdExit", window)};
    b.ok->setDefault(true);
    QObject::connect(b.exit, &QPushButton::clicked, window, &QDialog::reject);
    return b;
}

void LayOut(QDialog* window, QGridLayout* form, const OkExit& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.exit);
    // Constructed on the window, this becomes its layout and takes ownership of the form and the
    // row added to it.
    auto* outer = new QVBoxLayout(window);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(row);
}

} // namespace korvana
