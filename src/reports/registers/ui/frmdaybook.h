#pragma once
// The day book window (frmDayBook, caption "Day Book"): the day book of a
// range of days as BuildDayBook leaves it in ReportTemplate, read a page at a
// time, with the cash ledger's balance before the first day and at the end
// of the last, their difference, the totals of the amount columns and, while
// ShowDayBookSecurity is 1, the first day's security code. From a row the
// document opens for change, is deleted, or has its voucher or bill (or a
// sale's release memo) previewed; the day book itself prints from a chosen
// page number. Keys: F2 the working date, then that day; Ctrl+B and Ctrl+N
// the day before or after the first day; Ctrl+D Delete, Ctrl+M Modify,
// Ctrl+P Print, Ctrl+V Print Voucher; Esc closes. It opens on the working
// date.
#include <QDate>
#include <QDialog>
#include <cstdint>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvana {

class PagedTableModel;

class frmDayBook : public QDialog {
    Q_OBJECT
public:
    explicit frmDayBook(QWidget* parent = nullptr);
    ~frmDayBook() override;

    // Builds the day book of the window's days and lists it with its
    // balances, totals and code. A build that fails lists what the table
    // holds and says that the day book is incomplete, with the cause.
    void FillDayBookList();
    void cmdGo_Click();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdPrintVoucher_Click();
    void cmdPrintReleaseMemo_Click();
    void cmdPrint_Click();
    void cmdConfig_Click();
    void cmdHelp_Click();

    QDate fromDate() const { return from_; }
    QDate toDate() const { return to_; }
    PagedTableModel* rows() const { return model_; }
    // The documents the last fill listed; -1 when it failed.
    std::int32_t lastResult() const { return result_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showBalancesWhole();
    // The document of the selected row, as far as the row carries it.
    struct Selected {
        std::optional<std::int32_t> tId;
        std::optional<std::int32_t> type;
    };
    Selected selected() const;
    void stepDays(int days);
    void changeWorkingDate();
    void layOut();

    QLabel* lblFrom;
    QDateEdit* txtDateFrom;
    QLabel* lblTo;
    QDateEdit* txtDateTo;
    QPushButton* cmdGo;
    QLabel* lblPageFrom;
    QLineEdit* txtPageFrom;
    QPushButton* cmdPrintReleaseMemo;
    QPushButton* cmdPrintVoucher;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdPrint;
    QPushButton* cmdConfig;
    QPushButton* cmdHelp;
    QLabel* lblOpenBal;
    QLabel* lblToday;
    QLabel* lblCloseBal;
    QLabel* lblDate;
    QLabel* lblKey;
    QTableView* lvDetail;
    QLabel* Label1;
    QLabel* lblTotal;
    QLabel* lblTotalDebit;
    QLabel* lblTotalCredit;

    PagedTableModel* model_;
    QDate from_, to_;
    bool filled_ = false;
    std::int32_t result_ = 0;
    qint64 rowCount_ = 0; // rows the last fill listed at first (0: none)
};

void ShowDayBook(QWidget* parent);

} // namespace korvana
