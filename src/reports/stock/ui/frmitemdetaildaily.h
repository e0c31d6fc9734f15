#pragma once
// The item daily summary window (frmItemDetailDaily, caption "Daily
// Summary"): an item and a period; Show lists one row per date the item
// moved with its goods out and goods in and their unit (rptItemDaily, by the
// item's number); Preview and Print show the last Show's rows in
// rptItemDetailDaily (itemreports.h).
#include "reports/stock/itemreports.h"
#include "stockreportwindow.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace korvana {

class frmItemDetailDaily : public StockReportWindow {
    Q_OBJECT
public:
    explicit frmItemDetailDaily(QWidget* parent = nullptr);

    void cmdShow_Click();

    struct Shown {
        std::int32_t itemNo = 0;
        ItemReportHeading heading;
    };
    const std::optional<Shown>& shown() const { return shown_; }

protected:
    void showReport(bool preview) override;

private:
    QComboBox* txtName;
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    QPushButton* cmdShow;
    std::optional<Shown> shown_;
};

void ShowItemDetailDaily(QWidget* parent);

} // namespace korvana
