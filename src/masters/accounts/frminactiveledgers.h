#pragma once
// Inactive ledgers (frmInactiveLedgers): the ledgers of all groups or of one
// that have no line dated on or after the From date and still carry a
// balance, each on its debit or credit side. It only reads.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace korvana {

class TextRowsModel;

class frmInactiveLedgers : public QDialog {
    Q_OBJECT
public:
    explicit frmInactiveLedgers(QWidget* parent = nullptr);
    void FillInactiveGroupCombo();
    void cmdGo_Click();

private:
    QComboBox* txtGroup;
    QDateEdit* txtDate;
    QPushButton* cmdGo;
    QTableView* lvDetail;
    TextRowsModel* model_;
};

void ShowInactiveLedgers(QWidget* parent);

} // namespace korvana
