#pragma once
// The manual-interest window (frmMInterestRpt, caption "Interest"): interest
// on the account the manual-interest book shows, by the product method
// ("Normal", report "mInterest.rpt") or by bill-wise settlement ("Cross",
// "CInterest.rpt"). The book fixes the account: its ID in LID, its name in
// the label across the top; the dates are picked, from the books' start on.
// The window stays open between runs, and after a failed run the focus stays
// where it was.
#include <QDialog>
#include <cstdint>

class QDateEdit;
class QLabel;

namespace korvana {

class InterestParameterForm;

class frmMInterestRpt : public QDialog {
    Q_OBJECT
public:
    explicit frmMInterestRpt(QWidget* parent = nullptr);

    // The account's mLedger.ID, set by the opener; -1: no account (the runs
    // then find no entries).
    std::int32_t LID = -1;
    QLabel* lblName;       // the account's name, set by the opener; printed as the account
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    InterestParameterForm* form() const { return form_; }

private:
    void Form_Load();

    InterestParameterForm* form_;
};

// Shows the manual-interest window modally for the account `lid` named `name`.
void ShowManualInterestWindow(QWidget* parent, std::int32_t lid, const QString& name);

} // namespace korvana
