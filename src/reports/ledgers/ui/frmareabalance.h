#pragma once
// The area balances window (frmAreaBalance, caption "Area"): the balance of
// every ledger of one area (or of the ledgers saved without one, the entry
// "<Without Area>") as on a day, one row per ledger with a debit or a credit
// balance, by name; Print previews the rows of the last OK with the date and
// the area of that OK. The areas are told apart by their ids, so an area
// whose name holds an apostrophe, or reads like "<Without Area>", lists its
// own ledgers. A changed date or area disables Print until the next OK.
#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace korvana {

class MaskedDateBox;

class frmAreaBalance : public QDialog {
    Q_OBJECT
public:
    explicit frmAreaBalance(QWidget* parent = nullptr);
    ~frmAreaBalance() override;

    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();
    // "No Data" on the message line when the last OK found no ledger.
    void ShowAreaNoData();

private:
    QComboBox* txtName;
    MaskedDateBox* txtDateTo;
    QPushButton* cmdOK;
    QTreeWidget* lvDetail;
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    // What the last OK listed: its day and the area's text.
    QDate listedOn_;
    QString listedArea_;
};

void ShowAreaBalance(QWidget* parent);

} // namespace korvana
