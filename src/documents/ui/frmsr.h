#pragma once
// The service-request window (frmSR, "SR"): a vendor, a description and the
// request lines now "In Office", of which the ticked ones are sent; Save
// stores the request and lists the lines still in the office. It stays open
// for the next request.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvana {

class frmSR : public QDialog {
    Q_OBJECT
public:
    // A failing read of the lists throws DbError.
    explicit frmSR(QWidget* parent);

    void cmdSave_Click();

private:
    void ListInOfficeCRLines();
    void FillSRLedgers();
    void showNextId();

    QLineEdit* txtSRID;
    QDateEdit* txtDate;
    QComboBox* txtName;
    QLineEdit* txtDesc;
    QTreeWidget* lvDetail;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
};

void ShowServiceRequest(QWidget* parent);

} // namespace korvana
