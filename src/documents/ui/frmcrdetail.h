#pragma once
// The request list (frmCRDetail, "CR Detail"): the customer requests dated
// within a range, each followed by its lines, and Modify, which opens the
// chosen request in the request window for change and lists again after.
// It is the only road to changing a stored request.
#include <QDialog>

class QDateEdit;
class QPushButton;
class QTableView;

namespace korvana {

class PagedTableModel;

class frmCRDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmCRDetail(QWidget* parent);

    void cmdShow_Click();
    void cmdModify_Click();

private:
    QDateEdit* txtDateFrom;
    QDateEdit* txtDateTo;
    QPushButton* cmdShow;
    QPushButton* cmdModify;
    QTableView* lvDetail;
    PagedTableModel* model_;
};

void ShowCRDetail(QWidget* parent);

} // namespace korvana
