#pragma once
// The stock summary window (frmStockSummary, caption "Stock Summary"): the
// goods in, goods out, net quantity, unit and amount of every item, as on a
// date (both date boxes equal, as they open with the working date) valued by
// the closing-stock method, or over a period with the value of its movement;
// narrowed by an item group, "Show Nill Item" and a maximum net quantity.
// A header click (but ID's) sorts the list by that column's text, ascending.
// Preview shows the last Show's rows in rptStockSummary or
// rptStockSummaryDate (stocksummaryprint.h).
#include "reports/stock/stocksummary.h"
#include "stockreportwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class frmStockSummary : public StockReportWindow {
    Q_OBJECT
public:
    explicit frmStockSummary(QWidget* parent = nullptr);
    ~frmStockSummary() override;

    void cmdShow_Click();
    // What the last Show listed (nothing before the first).
    const std::optional<StockSummaryResult>& shown() const { return shown_; }

protected:
    void showReport(bool preview) override;

private:
    void sortBy(int column);

    QComboBox* txtGroup;
    QLineEdit* txtMax;
    MaskedDateBox* txtDate;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdShow;
    QCheckBox* chkShowNillItem;
    QLabel* lblHeading;
    std::optional<StockSummaryResult> shown_;
};

void ShowStockSummary(QWidget* parent);

} // namespace korvana
