#pragma once
// The two windows of request-line statuses: "Update Status"
// (frmCRStatusUpdate) sets one line's status by its id with a date and a
// note, line after line; "CR Status Detail" (frmCRStatusDetail) lists the
// lines now in a chosen status.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace korvana {

class PagedTableModel;

// Empties a status box and offers "In Office", "In Process" and "Returned"
// with their codes; nothing is chosen.
void FillCRStatusChoices(QComboBox* txtStatus);

class frmCRStatusUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmCRStatusUpdate(QWidget* parent);
    void cmdSave_Click();

private:
    QDateEdit* txtDate;
    QLineEdit* txtItemIDNo;
    QComboBox* txtStatus;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdSave;
};

class frmCRStatusDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmCRStatusDetail(QWidget* parent);
    void cmdShow_Click();

private:
    QComboBox* txtStatus;
    QPushButton* cmdShow;
    QTableView* lvDetail;
    PagedTableModel* model_;
};

void ShowCRStatusUpdate(QWidget* parent);
void ShowCRStatusDetail(QWidget* parent);

} // namespace korvana
