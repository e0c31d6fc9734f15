#pragma once
// The interest window (frmInterest, caption "Interest"): interest on one
// ledger of the open company by the product method ("Normal") or by
// bill-wise settlement ("Cross"). The ledger list offers every ledger but 1,
// 2 and 3, each entry carrying its Ledger_ID, which the run takes; the dates
// are typed "dd/MM/yy" under a mask. The window stays open between runs.
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace korvana {

class InterestParameterForm;

class frmInterest : public QDialog {
    Q_OBJECT
public:
    explicit frmInterest(QWidget* parent = nullptr);

    QComboBox* txtName;
    QLineEdit* txtDateFrom;
    QLineEdit* txtDateTo;
    InterestParameterForm* form() const { return form_; }

private:
    void Form_Load();

    InterestParameterForm* form_;
};

// Shows the interest window modally.
void ShowInterestWindow(QWidget* parent);

} // namespace korvana
