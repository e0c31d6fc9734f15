#pragma once
// Inactive ledgers (frmInactiveLedgers): the ledgers of all groups or of one
// that have no line dated on or after the From date and still carry a
// balance, each on its debit or credit side. It only reads.
#include <QDialog>
#include <cstdint>

class QComboBox;
class QDate;
class QDateEdit;
class QPushButton;
class QTableView;

namespace korvana {

class PagedTableModel;

class frmInactiveLedgers : public QDialog {
    Q_OBJECT
public:
    explicit frmInactiveLedgers(QWidget* parent = nullptr);
    void FillInactiveGroupCombo();
    void cmdGo_Click();

private:
    // Lists the inactive ledgers of the inputs; a failure is shown as a message.
    void list(const QDate& from, std::int32_t groupId);

    QComboBox* txtGroup;
    QDateEdit* txtDate;
    QPushButton* cmdGo;
    QTableView* lvDetail;
    PagedTableModel* model_;
};

void ShowInactiveLedgers(QWidget* parent);

} // namespace korvana
