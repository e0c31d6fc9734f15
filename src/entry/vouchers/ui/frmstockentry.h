#pragma once
// The two single-item stock entry dialogs, one design built twice:
// frmProduction books goods in, frmConsumption goods out. A new entry's
// dialog stays open for the next entry; a stored entry opened for change
// closes after its save. Messages go to the main window's message line.
#include "entry/vouchers/stockentry.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class frmStockEntry : public QDialog {
    Q_OBJECT
public:
    StockEntryKind kind() const { return kind_; }

    bool FlagModify = false;
    std::int32_t OLD_TID = 0;

    // The Validate of the item list: the units, the item number and the
    // batches of the chosen item. False when its reading failed (the focus
    // then stays on the list).
    bool ChooseItem();
    void txtItemNo_LostFocus();
    void ShowAmount();
    void cmdOK_Click();
    void cmdNewItem_Click();
    void LoadEntryForModify();

protected:
    frmStockEntry(StockEntryKind kind, QWidget* parent, bool flagModify, std::int32_t oldTid);
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override; // E&XIT and Escape empty the message line

private:
    void FillItemList();
    void say(const QString& text);

    StockEntryKind kind_;
    QString chosenItem_; // the item whose units and batches the lists hold
    QDateEdit* txtDate;
    QLineEdit* txtItemNo;
    QComboBox* txtName;
    QPushButton* cmdNewItem;
    QLineEdit* txtQuantity;
    QComboBox* txtUnit;
    QLabel* lblBatch;
    QComboBox* txtBatch;
    QLineEdit* txtRate;
    QLineEdit* txtAmount;
    QPushButton* cmdOK;
    QPushButton* cmdCancle;
};

class frmProduction : public frmStockEntry {
    Q_OBJECT
public:
    explicit frmProduction(QWidget* parent = nullptr, bool flagModify = false, std::int32_t oldTid = 0)
        : frmStockEntry(StockEntryKind::Production, parent, flagModify, oldTid)
    {
    }
};

class frmConsumption : public frmStockEntry {
    Q_OBJECT
public:
    explicit frmConsumption(QWidget* parent = nullptr, bool flagModify = false, std::int32_t oldTid = 0)
        : frmStockEntry(StockEntryKind::Consumption, parent, flagModify, oldTid)
    {
    }
};

// Shows the dialog of the kind modally: a new entry, or (modify) the stored
// entry of transaction oldTid.
void ShowStockEntry(StockEntryKind kind, QWidget* parent, bool modify = false, std::int32_t oldTid = 0);

} // namespace korvana
