#pragma once
// The daily summaries: frmSaleDaily (caption "Daily Sale") and
// frmPurchaseDaily (caption "Purchase") list, for a range of days within the
// period, the quantity of every item sold (bought) on each day, and preview
// or print the same rows as a data report. A day outside the period gives
// "Enter Valid Date"; a To day before the From day "Check Date" (a message
// box on the sale window, the message line on the purchase window).
#include "datareportwindow.h"
#include "platform/db/dataenvironment.h"
#include "reports/registers/billbooks.h"

class QPushButton;

namespace korvana {

class MaskedDateBox;

class frmDailySummary : public DataReportWindow {
    Q_OBJECT
public:
    // BillBook::Sale or BillBook::Purchase.
    frmDailySummary(BillBook book, QWidget* parent = nullptr);
    ~frmDailySummary() override;

    BillBook book() const { return book_; }
    void cmdOK_Click();

protected:
    void showReport(bool preview) override;

private:
    BillBook book_;
    MaskedDateBox* txtDateFrom;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    WorkTableBuild built_; // the stamp of the last OK's build
};

void ShowDailySummary(BillBook book, QWidget* parent);

} // namespace korvana
