#pragma once
// The profit and loss window (frmProfitLoss, caption "Profit Loss"): the
// two-sided statement window over ProfitLoss, income on the left, expenses
// on the right; OK computes with the detail switch (Show Detail / Hide
// Detail), Print previews the last OK (ProfitLoss.rpt).
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/statements/ui/twosidedwindow.h"

namespace korvana {

class frmProfitLoss : public TwoSidedStatementWindow {
    Q_OBJECT
public:
    explicit frmProfitLoss(QWidget* parent = nullptr);
    // The figures of the last OK.
    const FinalAccount& last() const { return last_; }

protected:
    StatementResult compute(const StatementDates& dates, BuiltStatement& built) override;
    std::vector<TwoSidedColumn> columns() const override;
    PrintResult print(const BuiltStatement& s) override;

private:
    FinalAccount last_;
};

// Shows the window modally.
void ShowProfitLoss(QWidget* parent);

} // namespace korvana
