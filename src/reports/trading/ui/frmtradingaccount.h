#pragma once
// The trading account window (frmTradingAccount, caption "Trading Account")
// on the two-sided statement window: From and To (the accounting period at
// first), "By Sale Group" (the account by sale and purchase accounts) or "By
// Item", and which tax numbers the print shows ("Show VAT in Print", "Show
// PAN in Print", "Show Both"). OK builds by the mode chosen and lists the
// ten columns (each side's group, name, quantity, amount and group amount,
// the C side on the left under "Liabilities", its group amount under
// "Assets") with the side totals; Print prints the last OK's rows and dates
// with the tax numbers chosen when Print is pressed.
#include "reports/statements/ui/twosidedwindow.h"
#include "reports/trading/tradingaccount.h"

class QRadioButton;

namespace korvana {

class frmTradingAccount : public TwoSidedStatementWindow {
    Q_OBJECT
public:
    explicit frmTradingAccount(QWidget* parent = nullptr);

    // The last OK's build (nothing before the first).
    const std::optional<TradingAccount>& trading() const { return trading_; }
    // The tax numbers the print would show now.
    TaxNumberChoice taxNumbers() const;

protected:
    StatementResult compute(const StatementDates& dates, BuiltStatement& built) override;
    std::vector<TwoSidedColumn> columns() const override;
    PrintResult print(const BuiltStatement& s) override;

private:
    QRadioButton* OpnSaleGroup;
    QRadioButton* OpnByItem;
    QRadioButton* OpnVAT;
    QRadioButton* OpnTIN;
    QRadioButton* OpnBOTH;

    std::optional<TradingAccount> trading_;
};

// Shows the window modally.
void ShowTradingAccount(QWidget* parent);

} // namespace korvana
