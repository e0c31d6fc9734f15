#pragma once
// The free-quantity report window (frmFreeReport, caption "Free Report"): an
// item or "<All>" and a period (both days included); OK runs
// rptFree_Grouping and previews RptFree, from whose viewer the user prints:
// per item, the free goods given and received per kind of document and unit.
// A period whose last day comes before its first previews an empty report.
// A query that fails is shown with its cause and the window stays.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace korvana {

class frmFreeReport : public QDialog {
    Q_OBJECT
public:
    explicit frmFreeReport(QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    QLabel* Label1;
    QComboBox* txtItem;
    QLabel* Label2;
    QDateEdit* txtDateFrom;
    QLabel* Label3;
    QDateEdit* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

void ShowFreeReportWindow(QWidget* parent);

} // namespace korvana
