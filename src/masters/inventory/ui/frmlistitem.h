#pragma once
// The item list (frmListItem, caption "Items"): every item by number in the
// master lists' window, a toolbar at the left and a File menu to add, change
// and delete items, print the list and open the help page. Clicking the
// "Name" heading sorts by name for the rest of the window's life. Enter on a
// row changes its item, Delete deletes it.
#include "shell/ui/masterlist.h"

namespace korvana {

class frmListItem : public MasterListWindow {
    Q_OBJECT
public:
    explicit frmListItem(QWidget* parent = nullptr);

    void LoadItemList() { reloadList(); }
    void DeleteSelectedItem();

protected:
    void newEntry() override;
    void modifyEntry() override;
    void deleteEntry() override { DeleteSelectedItem(); }
    void printList() override;
};

// Shows the item list modally (Master > Item).
void ShowItemList(QWidget* parent);

} // namespace korvana
