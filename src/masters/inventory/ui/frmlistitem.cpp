/*
 * Supplies the item list's query, columns and actions to the general master list window, and
 * reloads the rows after each action that may have changed them.
 */
#include "frmlistitem.h"

#include "frmitem.h"
#include "masters/inventory/itemform.h"
#include "platform/messages.h"
#include "masters/inventory/listprints.h"

namespace korvana {

frmListItem::frmListItem(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmListItem"), QStringLiteral("Items"), QSize(1010, 460), Border::Fixed, parent)
{
    setList(ItemListQuery(), QStringLiteral("Item_No"),
            {{"ID", 50, Qt::AlignRight}, {"Name", 200}, {"Description", 150}, {"Unit", 60}, {"Price", 85, Qt::AlignRight},
             {"Opening Stock", 105, Qt::AlignRight}, {"Opening Stock Price", 135, Qt::AlignRight},
             {"Closing Stock Price", 120, Qt::AlignRight}},
            1);
}

// The item form stays open for several new items, so one reload after it closes picks up all of
// them.
void frmListItem::newEntry()
{
    ShowNewItemForm(this);
    LoadItemList();
}

void frmListItem::modifyEntry()
{
    const auto item = selectedId();
    if (!item)
        return;
    ShowItemForm(this, *item);
    LoadItemList();
}

// Asks first, naming the item by column 1, "Name". DeleteItem gives a reason when it refuses; the
// reason is shown and the list is left as it is.
void frmListItem::DeleteSelectedItem()
{
    const auto item = selectedId();
    if (!item) {
        Messages::show(kCannotDeleteItemMessage);
        return;
    }
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete item ") + selectedText(1)))
        return;
    if (const auto why = DeleteItem(*item)) {
        Messages::show(*why);
        return;
    }
    LoadItemList();
}

void frmListItem::printList() { PrintItemList(); }

void ShowItemList(QWidget* parent)
{
    frmListItem w(parent);
    w.exec();
}

} // namespace korvana
