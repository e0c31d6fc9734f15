#pragma once
// The voucher window (frmVoucher, caption "Voucher"): receipts, payments,
// journal entries, debit and credit notes and the account-only bills, entered
// as ledger lines with a debit or a credit each, or a stored voucher opened
// for change. A new voucher's window stays open for the next voucher after
// each save; a changed voucher's window closes after its save. The window
// sees every key first: Enter walks ledger, narration, debit, credit and
// commits the line; F2 and F3 copy and paste a ledger; Ctrl+L makes a ledger.
#include "entry/vouchers/vouchers.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvana {

struct AccountChoice;

// The ledger name copied with F2; it outlives the window, so a name copied in
// one voucher can be pasted in the next.
QString& CopiedLedgerName();

class frmVoucher : public QDialog {
    Q_OBJECT
public:
    // The caller's members: FlagModify (false new, true change the stored
    // voucher tId) and VType; the window loads as it opens.
    frmVoucher(QWidget* parent, std::int32_t vType, bool flagModify = false, std::int32_t tId = 0);

    bool FlagModify = false;
    std::int32_t VType = 0;
    std::int32_t T_ID = 0;
    int LineCount = 0;     // lines in grid rows 0 .. LineCount - 1
    int ModifyRow = -1;    // the row a commit replaces; -1 appends

    void SetTypeFromVType();
    void SetColorFromType();
    void SetVTypeFromType();
    void FillLedgerList();
    void FillNarrationList();
    void ComputeVoucherTotals();
    void LoadVoucherForModify();
    // What the window shows about the ledger in txtName (the LostFocus of txtName).
    void ShowPartyInformation();
    // Enter in txtCredit: the entry row's line taken into the grid, then the
    // next line begun (the cash line a new receipt or payment proposes).
    void CommitLine();
    void cmdModify_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdNewNarration_Click();
    void NewLedger(); // Ctrl+L

    // The committed lines, as the grid holds them.
    std::vector<VoucherLine> lines() const;
    QColor currentColour() const { return colour_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The entry row as it stands, and what taking its line changes in the grid.
    struct EntryRow {
        QString ledger, narration, debit, credit;
        int lineCount = 0, modifyRow = -1;
        VoucherLine replaced; // the row a change replaces
    };
    EntryRow entryRow() const;
    // The line taken by a save that was then refused goes back to the entry row.
    void putBack(const EntryRow& e);
    // The entry row's line into the grid, as Enter takes it; false, and the
    // focus on the line, when it is refused ("Select Party name", "Enter Amount").
    bool takeLine();
    void build();
    void typeChanged();
    void clearForNextVoucher();
    bool keyPressed(QWidget* w, int key, Qt::KeyboardModifiers mods);
    void setLedger(const QString& name1); // an entry of the list, or the list unchanged
    void setLine(int row, const VoucherLine& line);
    void paintBackground();
    Currency totalOf(QLineEdit* box) const;

    QLineEdit* txtVNo;
    QComboBox* txtType;
    QDateEdit* txtDate;
    QDateEdit* txtIDate;
    QLabel* lblIDate;
    QComboBox* txtName;
    QComboBox* txtDesc;
    QPushButton* cmdNewNarration;
    QLineEdit* txtDebit;
    QLineEdit* txtCredit;
    QTableWidget* FGrid1;
    QLineEdit* txtDebitAmount;
    QLineEdit* txtCreditAmount;
    QLabel* lblBalance;
    QLabel* lblPhone;
    QLabel* lblAdd1;
    QLabel* lblArea;
    QLabel* lblGroup;
    QPushButton* cmdModify;
    QPushButton* cmdRemove;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    QColor colour_;
    std::int32_t cashLedger_ = 1;
    QString cashName_; // the cash ledger's look-up name
};

// The voucher type the last voucher window held when it closed, for the rest
// of the run (0 before the first): windows that open a new voucher without a
// type of their own (the cash book's F5 to F7) open it in that type.
std::int32_t LastVoucherType();

// Shows the voucher window modally: a new voucher of vType, or (modify) the
// stored voucher of transaction tId, whose own type the window loads.
void ShowVoucherForm(QWidget* parent, std::int32_t vType, bool modify = false, std::int32_t tId = 0);

} // namespace korvana
