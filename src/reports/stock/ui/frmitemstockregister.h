#pragma once
// The stock register window (form frmStockRegister, caption "Stock Register"):
// an item and a period; Show lists the item's days with their opening,
// inward, total, outward and closing stock (stockregister.h); Print prints
// the last Show's register through "StockRegister.rpt" (PrintStockRegister),
// built again first when another report has filled the work table since.
#include "reports/stock/stockregister.h"
#include "stockreportwindow.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace korvana {

class frmItemStockRegister : public StockReportWindow {
    Q_OBJECT
public:
    explicit frmItemStockRegister(QWidget* parent = nullptr);

    void cmdShow_Click();
    // The stamp of the last Show's build.
    const std::optional<WorkTableBuild>& built() const { return built_; }

protected:
    void showReport(bool preview) override;

private:
    QComboBox* txtName;
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    QPushButton* cmdShow;
    std::optional<StockRegisterRequest> shown_;
    std::optional<WorkTableBuild> built_; // the stamp of its build
    QString shownName_;
};

void ShowItemStockRegister(QWidget* parent);

} // namespace korvana
