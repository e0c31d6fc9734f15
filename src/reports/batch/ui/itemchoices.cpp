#include "itemchoices.h"

#include "masters/inventory/inventorycommands.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "reports/batch/batchreports.h"
#include "reports/ledgers/ui/analysiswidgets.h"

#include <QComboBox>

namespace korvana {

void FillAllFirst(QComboBox* list, QStringList names)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(kAllChoice);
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
    if (names.isEmpty())
        SayOnMessageLine(QStringLiteral("No Item Defined"));
}

} // namespace korvana
