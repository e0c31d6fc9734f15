#pragma once
// The balance sheet window (frmBalanceSheet, caption "Balance Sheet"): the
// two-sided statement window over BalanceSheet. OK computes with the detail
// switch (&Show Detail / &Hide Detail) in the layout VerticalBalanceSheet
// chooses then: liabilities left and assets right with their totals, or the
// vertical statement in four columns without totals. Setup opens the
// company's features dialog; a layout changed there applies from the next
// OK. Print previews the last OK in its own layout (BalanceSheet.rpt or
// VBalanceSheet.rpt).
#include "reports/finalaccounts/finalaccounts.h"
#include "reports/statements/ui/twosidedwindow.h"

class QPushButton;

namespace korvana {

class frmBalanceSheet : public TwoSidedStatementWindow {
    Q_OBJECT
public:
    explicit frmBalanceSheet(QWidget* parent = nullptr);
    void cmdConfig_Click();
    // The figures of the last OK.
    const FinalAccount& last() const { return last_; }

protected:
    StatementResult compute(const StatementDates& dates, BuiltStatement& built) override;
    std::vector<TwoSidedColumn> columns() const override;
    bool listsTotals() const override { return !last_.vertical; }
    PrintResult print(const BuiltStatement& s) override;

private:
    QPushButton* cmdConfig;
    FinalAccount last_;
};

// Shows the window modally.
void ShowBalanceSheet(QWidget* parent);

} // namespace korvana
