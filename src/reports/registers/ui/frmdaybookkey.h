#pragma once
// The day-book codes window (frmDayBookKey, caption "Key Listing"): for every
// day of a range of at most 367 days, the day's security code (the sum of
// the ids of every transaction dated that day; empty for a day without
// any). The dates are typed as "dd/MM/yy"; the grid's rows are kept when a
// shorter range follows a longer one, emptied.
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvana {

class MaskedDateBox;

class frmDayBookKey : public QDialog {
    Q_OBJECT
public:
    explicit frmDayBookKey(QWidget* parent = nullptr);
    ~frmDayBookKey() override;

    // Lists the codes; false when a date was refused.
    bool cmdShow_Click();

private:
    QLabel* lblFrom;
    MaskedDateBox* txtDateFrom;
    QLabel* lblTo;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdShow;
    QTableWidget* FGrid1;
};

void ShowDayBookKey(QWidget* parent);

} // namespace korvana
