#pragma once
// The company dialog: creates a company (FlagModify 0) or edits the open
// company's details (FlagModify -1).
#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class frm_New_Company : public QDialog {
    Q_OBJECT
public:
    // 0 creates a company, -1 edits the open company's details.
    explicit frm_New_Company(int flagModify = 0, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void save();
    QLineEdit* addBox(const char* name);

    int FlagModify;
    QLineEdit *txtName, *txtAlias, *txtFileName, *txtITN, *txtVAT, *txtSTN, *txtTOT, *txtLicense, *txtLicenseDate;
    QLineEdit *txtAddress1, *txtAddress2, *txtPin, *txtContactPerson, *txtPhone, *txtMobile, *txtFax, *txtEMail;
    QComboBox* txtAddress3;
    QDateEdit* txtDate;
    QLabel* lblMsg;
    QPushButton* cmdOK;
    QList<QWidget*> enterOrder_;
    bool painted_ = false;
};

} // namespace korvana
