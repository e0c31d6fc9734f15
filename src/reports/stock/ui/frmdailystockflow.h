#pragma once
// The daily stock flow window (frmDailyStockFlow, caption "Daily Stock
// Flow"): a date; Show lists every item that moved that day with its goods
// in and out, their values and item taxes (stockflow.h). A date without any
// stock line keeps the rows listed before. Preview and Print show this
// window's last listed rows in rpt_ItemDaily (none once another build has
// refilled the work table); a changed date disables them until a Show lists
// rows again.
#include "platform/db/dataenvironment.h"
#include "stockreportwindow.h"

class QDateEdit;
class QPushButton;

namespace korvana {

class frmDailyStockFlow : public StockReportWindow {
    Q_OBJECT
public:
    explicit frmDailyStockFlow(QWidget* parent = nullptr);

    void cmdShow_Click();
    // The stamp of the build listed last.
    const std::optional<WorkTableBuild>& built() const { return built_; }

protected:
    void showReport(bool preview) override;

private:
    QDateEdit* txtDateFrom;
    QPushButton* cmdShow;
    std::optional<WorkTableBuild> built_;
};

void ShowDailyStockFlow(QWidget* parent);

} // namespace korvana
