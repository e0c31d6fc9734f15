#pragma once
// The item list (frmListItem, caption "Items"): every item by number in a
// striped list, a toolbar at the left and a File menu to add, change and
// delete items, print the list and open the help page. Clicking the "Name"
// heading sorts by name for the rest of the window's life. Enter on a row
// changes its item, Delete deletes it.
#include <QAbstractTableModel>
#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "itemform.h"

class QSortFilterProxyModel;
class QTableView;
class QToolBar;

namespace korvana {

// The rows of the item list; it is filled whole from ItemListRows.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ItemListModel(QObject* parent = nullptr);
    // Reads every item again. A failing read throws DbError.
    void reload();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<ItemListRow> rows_;
};

class frmListItem : public QDialog {
    Q_OBJECT
public:
    // Reads the items; a database failure throws DbError.
    explicit frmListItem(QWidget* parent = nullptr);

    void mnuNew_Click();
    void mnuModify_Click();
    void DeleteSelectedItem();
    void cmdPrint_Click();
    void cmdHelp_Click();
    void LoadItemList();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The selected row's item number and name; nothing without a selected row.
    std::optional<std::int32_t> selectedItem(QString* name = nullptr) const;
    void headerClicked(int section);

    QToolBar* tlBar;
    QTableView* lvDetail;
    ItemListModel* items_;
    QSortFilterProxyModel* shown_;
};

// Shows the item list modally (Master > Item); a database failure is shown
// as a message.
void ShowItemList(QWidget* parent);

} // namespace korvana
