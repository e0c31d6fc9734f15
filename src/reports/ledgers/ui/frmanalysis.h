#pragma once
// The ledger analysis (frmLedgerAnalysis, caption "Ledger") and the group
// analysis (frmGroupAnalysis, caption "Group Analysis"): for a range of days,
// each party ledger (or account group of parties) with the quantity of each
// item that went out to it and came in from it, listed under the party; the
// same rows previewed or printed as a data report. The ledger analysis
// narrows by a group or, with its check box ticked, by a ledger; the group
// analysis by a group; "<All>" keeps every party, and nothing chosen keeps
// none. A To day before the From day gives "Check Date" on the message line.
#include "datareportwindow.h"
#include "reports/ledgers/analyses.h"

#include <QDate>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace korvana {

class frmAnalysis : public DataReportWindow {
    Q_OBJECT
public:
    frmAnalysis(AnalysisKind kind, QWidget* parent = nullptr);
    ~frmAnalysis() override;

    AnalysisKind kind() const { return kind_; }
    void cmdOK_Click();
    void Option1_Click();

protected:
    void showReport(bool preview) override;

private:
    AnalysisFilter filter() const;
    QComboBox* shownList() const;

    AnalysisKind kind_;
    QLabel* Label2;
    QDateEdit* txtDateFrom;
    QLabel* Label3;
    QDateEdit* txtDateTo;
    QCheckBox* Option1 = nullptr;   // ledger analysis
    QComboBox* txtGroup = nullptr;  // ledger analysis
    QComboBox* txtLedger = nullptr; // ledger analysis
    QLabel* Label1 = nullptr;       // group analysis
    QComboBox* txtName = nullptr;   // group analysis
    QPushButton* cmdOK;
    std::pair<QDate, QDate> run_; // the days of the last run
    WorkTableBuild built_;        // the stamp of its build
};

void ShowLedgerAnalysis(QWidget* parent);
void ShowGroupAnalysis(QWidget* parent);

} // namespace korvana
