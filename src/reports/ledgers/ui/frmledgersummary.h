#pragma once
// The ledger-wise summaries: frmLedgerSaleSummary (caption "Sale Summary")
// and frmLedgerPurchaseSummary (caption "Purchase Summary") list what was
// sold to (bought from) one ledger in a range of days, item by item: the
// quantity in the item's primary unit, the unit and the amount. Print
// previews the rows, ledger and days of the last OK, whatever the boxes
// hold since.
#include "reports/registers/billbooks.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace korvana {

class MaskedDateBox;
class Recordset;

class frmLedgerSummary : public QDialog {
    Q_OBJECT
public:
    // BillBook::Sale or BillBook::Purchase.
    frmLedgerSummary(BillBook book, QWidget* parent = nullptr);
    ~frmLedgerSummary() override;

    BillBook book() const { return book_; }
    void cmdOK_Click();
    void cmdPrint_Click();

private:
    BillBook book_;
    QComboBox* txtName;
    MaskedDateBox* txtDateFrom;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QPushButton* cmdPrint;
    QTreeWidget* lvDetail;
    // The last OK's rows, the ledger's text and the days (no rows before it).
    std::unique_ptr<Recordset> rows_;
    QString ledgerText_;
    QVariant ledgerId_;
    QDate from_, to_;
};

void ShowLedgerSummary(BillBook book, QWidget* parent);

} // namespace korvana
