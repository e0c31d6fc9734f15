#pragma once
// The item master form (frmItem, caption "Item"): a new item, or a change of
// one, with its units, prices, tax and opening stock on the tabs "Name" and
// "Units". A new item leaves the form open for the next one; a change closes
// it. Messages go to the main window's message line.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace korvana {

struct ItemForm;

class frmItem : public QDialog {
    Q_OBJECT
public:
    // A new item, or with `modifyItem` the change of that item. Reads the
    // groups, tax types and the item; a database failure throws DbError.
    explicit frmItem(QWidget* parent = nullptr, std::optional<std::int32_t> modifyItem = std::nullopt);

    const bool FlagModify;
    const std::int32_t ItemID;

    void cmdAccept_Click();
    void cmdExit_Click();
    void cmdNewGroup_Click();
    void cmdNewTax_Click();
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillItemGroupList();
    void FillItemTaxCombo();
    void loadItem();
    ItemForm read() const;
    void clearForNext();
    // Leaving a box of the opening-stock arithmetic: a text that is not a
    // number is refused with `message` and the focus goes back to the box;
    // a number runs `then`, which works out the box it changes.
    void leaveNumberBox(QLineEdit* box, const QString& message, const std::function<void()>& then);
    void refocus(QLineEdit* box);

    QTabWidget* SSTab1;
    QLineEdit *txtName, *txtDesc, *txtOpenStock, *txtUnit, *txtPrice, *txtTotalPrice, *txtGP;
    QLineEdit *txtOpnStockPrice, *txtClosStockPrice, *txtDescLabel, *txtPacking, *txtMRP;
    QComboBox *txtItemGroup, *cmbItemType, *cmbTax;
    QToolButton *cmdNewGroup, *cmdNewTax;
    QCheckBox* chkLocked;
    std::array<QLineEdit*, 3> AltUnit{}, UnitConv{};
    QPushButton *cmdAccept, *cmdExit;
};

// Shows the item form modally for a new item (the item list's New, Ctrl+I
// of the document forms) and returns when it closes; a database failure is
// shown as a message.
void ShowNewItemForm(QWidget* parent = nullptr);
// Shows the item form for a change of item `itemId`.
void ShowItemForm(QWidget* parent, std::int32_t itemId);

} // namespace korvana
