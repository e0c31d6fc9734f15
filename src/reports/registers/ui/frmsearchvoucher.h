#pragma once
// The voucher search window (frmSearchVoucher, caption "Find Voucher"): the
// criteria of a VoucherSearch (type, ledger, text, days, voucher number,
// amount), Find lists the documents a page at a time, and a double-click (or
// Enter) on a row opens its document for change. Each opening starts from
// every type, no ledger, no text, all days (the pickers on the period, not
// before the books' start), all numbers and all amounts.
#include "platform/figures.h"
#include "reports/registers/vouchersearch.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace korvana {

class PagedTableModel;

class frmSearchVoucher : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchVoucher(QWidget* parent = nullptr);
    ~frmSearchVoucher() override;

    // The criteria as the controls hold them now.
    VoucherSearch criteria() const;
    void cmdSearch_Click();
    // Opens the selected row's document; nothing without one.
    void lvDetail_DblClick();
    PagedTableModel* rows() const { return model_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillVoucherTypeCombo();
    void FillSearchLedgerCombo();
    void SetDefaultSearchCriteria();
    void enableRanges();

    QComboBox* txtVoucherType;
    QComboBox* txtLedgerName;
    QLineEdit* txtDesc;
    QRadioButton* opnAllDates;
    QRadioButton* opnSpecifiedInterval;
    QLabel* lblDateFrom;
    QDateEdit* txtDateFrom;
    QLabel* lblDateTo;
    QDateEdit* txtDateTo;
    // A frame of three options (All, Specified, Range) with a From and a To
    // box: the voucher numbers (opnVoucherAll, txtVoucherFrom, ...) and the
    // amounts (opnAmountAll, txtAmountFrom, ...).
    struct RangeGroup {
        QGroupBox* box;
        QRadioButton *all, *one, *range;
        QLabel *lblFrom, *lblTo;
        QLineEdit *from, *to;
    };
    static RangeGroup rangeGroup(QWidget* parent, const QString& title, const char* what, FigureKind kind);
    RangeGroup numbers_;
    RangeGroup amounts_;
    QPushButton* cmdSearch;
    QTableView* lvDetail;
    PagedTableModel* model_;
};

void ShowSearchVoucher(QWidget* parent);

} // namespace korvana
