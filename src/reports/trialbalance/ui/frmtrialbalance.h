#pragma once
// The trial balance window (frmTrialBalance, caption "Trial Balance"): the
// balance mode, the dates, the detail, a group, the limits and the two
// switches; OK builds and lists the trial balance with its totals (heading
// rows bold), Print previews the last build, Menu > Account Detail opens the
// ledger statement and builds again when it closes. OK, Print and that
// rebuild need two valid dates ("Enter Valid Date" in the status bar, the
// focus to the box at fault, nothing built or printed).
#include "reports/trialbalance/trialbalance.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace korvana {

class MaskedDateBox;
class PagedTableModel;

class frmTrialBalance : public QDialog {
    Q_OBJECT
public:
    explicit frmTrialBalance(QWidget* parent = nullptr);
    ~frmTrialBalance() override;

    void cmdOk_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();
    void mnuTBAccountDetails_Click();

    // The last build (nothing before the first OK).
    const std::optional<TrialBalance>& built() const { return built_; }
    PagedTableModel* rows() const { return model_; }

private:
    // The options as the boxes hold them; nothing when a date box holds no
    // date (the status bar then says so and the box has the focus).
    std::optional<TrialBalanceOptions> readOptions();
    TrialBalanceMode mode() const;
    void buildAndList(const TrialBalanceOptions& o);
    // Lists a build's rows and totals and keeps it as the last OK's.
    void listBuilt(TrialBalance tb);
    void say(const QString& text);

    QRadioButton* opnOpeningBal;
    QRadioButton* opnClosingBal;
    QRadioButton* OpnInterval;
    QRadioButton* opnOnlyGroup;
    QRadioButton* opnLedger;
    QLabel* lblGroup;
    QComboBox* txtGroup;
    QPushButton* cmdOk;
    QLineEdit* txtMaxDrAmount;
    QLineEdit* txtMaxCrAmount;
    QLineEdit* txtMinDrAmount;
    QLineEdit* txtMinCrAmount;
    MaskedDateBox* txtDateFrom;
    MaskedDateBox* txtDateTo;
    QCheckBox* chkShowNullAccount;
    QCheckBox* chkShowPhone;
    QLabel* lblOpenDiff;
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    QTableView* lvDetail;
    QLabel* lblTotalDebit;
    QLabel* lblTotalCredit;
    QAction* mnuTBAccountDetails;

    PagedTableModel* model_;
    std::optional<TrialBalance> built_;
};

// Shows the window modally.
void ShowTrialBalance(QWidget* parent);

} // namespace korvana
