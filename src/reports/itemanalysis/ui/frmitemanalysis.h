#pragma once
// The item analysis window (frmItemAnalysis, caption "Item Analysis"): for
// the item chosen and the days from..to (within the period), a tree of the
// parties' account groups, each with its party ledgers and the quantities
// that went out to them (Outward) and came in from them (Inward). OK lists;
// a To day before the From day gives "Check Date" on the message line and
// changes nothing. Preview and Print show rptItemAnalysis over the rows
// listed; they do nothing before an OK or when it listed no row, and a
// changed day or item disables them until the next OK (the tree keeps the
// earlier rows). A query that fails is shown with its cause; the window
// stays. The menu entry is hidden: the window opens from code only.
#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvana {

class frmItemAnalysis : public QDialog {
    Q_OBJECT
public:
    explicit frmItemAnalysis(QWidget* parent = nullptr);
    ~frmItemAnalysis() override;

    void cmdOK_Click();
    void cmdPreview_Click();
    void cmdPrint_Click();

private:
    void stale();
    void report(bool preview);

    QLabel* Label1;
    QDateEdit* txtDateFrom;
    QLabel* Label2;
    QDateEdit* txtDateTo;
    QLabel* Label3;
    QComboBox* txtName;
    QPushButton* cmdOK;
    QTreeWidget* FGrid1;
    QPushButton* cmdPrint;
    QPushButton* cmdPreview;
    QPushButton* cmdHelp;

    // What the last OK listed.
    struct Run {
        QDate from, to;
        QString item;
        int rows = 0;
    };
    std::optional<Run> run_;
};

void ShowItemAnalysisWindow(QWidget* parent);

} // namespace korvana
