#pragma once
// The capital account window (frmCapitalAccount, caption "Capital Account"):
// From and To (the accounting period at first); OK builds the account and
// lists each capital ledger's opening balance, additions, withdrawals and
// current balance with a "Grand Total" row, the whole grid bold under blue
// captions; Print previews the last OK's rows under its own dates (before
// any OK, an empty account under the boxes' dates). OK and Print need two
// valid dates, To not before From ("Enter Valid Dates"; nothing built or
// printed, the grid kept). Enter in From goes to To, in To to OK.
#include "reports/capital/capitalaccount.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

class frmCapitalAccount : public QDialog {
    Q_OBJECT
public:
    explicit frmCapitalAccount(QWidget* parent = nullptr);
    ~frmCapitalAccount() override;

    void cmdOK_Click();
    void cmdPrint_Click();

    // The last OK (nothing before the first).
    const std::optional<CapitalAccount>& built() const { return built_; }
    PagedTableModel* rows() const { return model_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* Label2;
    MaskedDateBox* txtDateFrom;
    QLabel* Label3;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdPrint;
    QTableView* FGrid;

    PagedTableModel* model_;
    // Lists the rows of the last OK (built_).
    void listRows();
    std::optional<CapitalAccount> built_;
};

// Shows the window modally.
void ShowCapitalAccount(QWidget* parent);

} // namespace korvana
