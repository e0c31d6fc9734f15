#pragma once
// The cash-in-hand window (frmCashInHand, caption "Cash In Hand"): for each
// day from From to To, the cash balance before the day, the day's cash debits
// and credits, its net and the balance at its end, listed a page at a time
// from the work table CashInHand (rows whose closing balance is below zero in
// red). OK builds; Print previews this window's last OK under its dates (an
// empty table under the boxes' dates before one); Enter on a row opens the
// cash book on that day.
#include "reports/statements/statementprints.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

class frmCashInHand : public QDialog {
    Q_OBJECT
public:
    explicit frmCashInHand(QWidget* parent = nullptr);
    ~frmCashInHand() override;

    void cmdOK_Click();
    void cmdPrint_Click();
    PagedTableModel* rows() const { return model_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The boxes' dates after OK's checks (their messages shown, the focus moved).
    std::optional<std::pair<QDate, QDate>> checkedDates();
    void openCashBookOnRow();

    QLabel* lblFrom;
    MaskedDateBox* txtDateFrom;
    QLabel* lblTo;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    QPushButton* cmdGraph;
    QTableView* lvDetail;

    PagedTableModel* model_;
    // Lists the rows of the last OK (built_).
    void listRows();
    std::optional<BuiltStatement> built_; // this window's last OK
};

void ShowCashInHand(QWidget* parent);

} // namespace korvana
