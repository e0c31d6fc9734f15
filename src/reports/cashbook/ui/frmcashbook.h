#pragma once
// The cash book window (frmCashBook, caption "Cash Book"): one day of the
// cash ledger, every line of the day's cash documents but the cash ledger's
// own, with the cash balance before the day and at its end. It is driven by
// keys, which it sees before the grid (the grid still moves by arrows):
// Ctrl+B / Ctrl+N the day before / after, Ctrl+D delete, Ctrl+M modify,
// Ctrl+V print the voucher, Ctrl+P print the day from "Page Number From";
// F2 the working date, F3 the period, F5-F7 a new voucher, F8 a new sale,
// F9 a new purchase (each hides the cash book first), F10 a new item, F11
// refill, F12 the features dialog, Esc closes.
//
// The day shown (SDATE, EDATE) belongs to the run: the next opening shows the
// day shown last, or the day an opener set (the cash in hand sets it). Each
// showing refills, so documents entered meanwhile show at once.
#include "core/windowcatalogue.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace korvana {

class PagedTableModel;

class frmCashBook : public QDialog {
    Q_OBJECT
public:
    explicit frmCashBook(QWidget* parent = nullptr);
    ~frmCashBook() override;

    // The first and last day shown, for the rest of the run (empty until the
    // first opening, which takes the working date). EDATE is kept equal to SDATE.
    static std::optional<QDate> SDATE;
    static QDate EDATE;

    // Refills the whole window for SDATE to EDATE.
    void ShowCashBook();

    PagedTableModel* rows() const { return model_; }
    // The day of the last refill.
    QDate shownFrom() const { return from_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Row {
        std::int32_t tId = 0;
        std::int32_t type = 0;
        QString typeName;
    };
    // The current row's document while it still exists.
    std::optional<Row> currentDocument() const;
    bool command(int key, Qt::KeyboardModifiers mods);
    void stepDays(int days);
    void deleteDocument();
    void modifyDocument();
    void printVoucher();
    void print();
    void workingDate();
    void period();
    // Hides the window, then opens the form by its opener.
    void newEntry(Window window, const QVariant& arg);
    void newVoucher();

    QLabel* lblOpenBal;
    QLabel* Label1;
    QLineEdit* txtPageFrom;
    QLabel* lblDate;
    QLabel* lblParticulars;
    QLabel* lblDebit;
    QLabel* lblCredit;
    QTableView* FGrid1;
    QLabel* lblCloseBal;
    QLabel* lblHint;

    PagedTableModel* model_;
    QDate from_, to_;
};

// Opens the cash book modally: on the working date the first time in a run,
// else on SDATE.
void OpenCashBook(QWidget* parent);

} // namespace korvana
