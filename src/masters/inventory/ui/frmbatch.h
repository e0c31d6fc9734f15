#pragma once
// The batch windows: frm_NewBatch adds batches (an item, a number, an expiry
// date; the item and date stay for the next batch), frm_ListBatch lists every
// batch with its item and expiry. Messages go to the main window's message
// line and stay there after the window closes.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvana {

class frm_NewBatch : public QDialog {
    Q_OBJECT
public:
    // Reads the item names; a database failure throws DbError.
    explicit frm_NewBatch(QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    QComboBox* txtItem;
    QLineEdit* txtBatchNo;
    QDateEdit* txtDate;
    QPushButton *cmdOK, *cmdExit;
};

class frm_ListBatch : public QDialog {
    Q_OBJECT
public:
    // Reads the batches; a database failure throws DbError.
    explicit frm_ListBatch(QWidget* parent = nullptr);

private:
    QTableView* DataGrid1;
};

// Show the windows modally (Master > Batch, Ctrl+B of the purchase form); a
// database failure is shown as a message.
void ShowNewBatch(QWidget* parent);
void ShowBatchList(QWidget* parent);

} // namespace korvana
