#pragma once
// The item detail window (frmItemDetail, caption "Item Detail"): one item,
// chosen by name or by its number typed in txtID, over a period, on the sale
// side, the purchase side or both. Show lists each stock line of the item's
// party documents of that side and of its production and consumption, with
// the running net stock from the opening stock, between the opening and the
// closing stock lines (itemreports.h). Modify opens the selected row's
// document for change; Preview and Print show the last Show's rows in
// rpt_ItemDetail.
#include "reports/stock/itemreports.h"
#include "stockreportwindow.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvana {

class frmItemDetail : public StockReportWindow {
    Q_OBJECT
public:
    explicit frmItemDetail(QWidget* parent = nullptr);

    void cmdShow_Click();
    void cmdModify_Click();
    // The look-up of the number typed in txtID (when it loses the focus).
    void txtID_LostFocus();

    struct Shown {
        std::int32_t itemNo = 0;
        ItemDetailSide side = ItemDetailSide::Both;
        ItemReportHeading heading;
    };
    const std::optional<Shown>& shown() const { return shown_; }

protected:
    void showReport(bool preview) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeColumns();

    QComboBox* txtName;
    QLineEdit* txtID;
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    QRadioButton* OpnSale;
    QRadioButton* OpnPurchase;
    QRadioButton* OpnBoth;
    QPushButton* cmdShow;
    QLabel* lblOpen;
    QLabel* lblClose;
    QPushButton* cmdModify;
    std::optional<Shown> shown_;
};

// The item number a typed text names: its leading number rounded to the
// nearest integer (0 when there is none); nothing when it lies beyond 32 bits.
std::optional<std::int32_t> TypedItemNumber(const QString& text);

void ShowItemDetail(QWidget* parent);

} // namespace korvana
