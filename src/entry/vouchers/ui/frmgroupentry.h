#pragma once
// The group-entry window (frmGroupEntry, caption "Group Entry"): one receipt
// or payment for every ledger of an account group against one ledger (the
// cash ledger at first), with one typed amount for all or each ledger's own.
// The window stays open, so the same run can be repeated with another amount.
#include "maskeddatebox.h"

#include <QDialog>
#include <QLineEdit>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvana {

class frmGroupEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmGroupEntry(QWidget* parent = nullptr);
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    MaskedDateBox* txtDate;
    MaskedDateBox* txtIDate;
    QLabel* lblIDate;
    QComboBox* txtGroup;
    QRadioButton* opnPayment;
    QRadioButton* opnReciept;
    QCheckBox* chkGetPreAmount;
    QLineEdit* txtAmount;
    QComboBox* txtName;
    QLineEdit* txtDesc;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

void ShowGroupEntry(QWidget* parent);

} // namespace korvana
