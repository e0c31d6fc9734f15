#pragma once
// The batch report window (frmBatchReport, caption "Batch Report"): an item
// and one of its batches, each possibly "<All>", printed through the batch
// print (Batch.rpt in the report viewer): per batch, item and kind of
// document, the quantity that moved over all dates. Choosing an item refills
// the batch list with "<All>" and that item's batches. The period sits in
// two hidden date boxes that play no part: the print takes every date, so
// they are never read. Messages go to the main window's message line: "No
// Item Defined", "Select Item/Batch", or the print's failure with its cause.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvana {

class MaskedDateBox;

class frmBatchReport : public QDialog {
    Q_OBJECT
public:
    explicit frmBatchReport(QWidget* parent = nullptr);

    // The batch list: "<All>" chosen, then the chosen item's batches.
    void LoadItemBatches();
    void cmdOK_Click();

private:
    QLabel* Label1;
    QComboBox* txtItem;
    QLabel* Label2;
    QComboBox* txtBatch;
    QLabel* Label3;
    MaskedDateBox* txtDateFrom;
    QLabel* Label4;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

void ShowBatchReportWindow(QWidget* parent);

} // namespace korvana
