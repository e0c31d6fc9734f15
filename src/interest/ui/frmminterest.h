#pragma once
// The manual-interest book (frmMInterest, caption "Manual Interest"):
// accounts that are not ledgers, each with dated debit and credit entries
// typed by hand, and the "Interest" button that opens the manual-interest
// window for the account shown.
//
// The window keeps the account it shows by its ID and walks the accounts in
// ID order with "<<", "&<", "&>" and ">>"; that ID fills the grid, files new
// and changed entries and goes to the interest window, so accounts of one
// name, or with an apostrophe in it, keep their own entries. Three states:
// browsing (the entry part usable), adding an account and renaming the
// shown one (the name box alone, with "Save" and "Cancel"). The entry
// "&Modify" remembers the entry it took; "&Save" rewrites that entry and its
// own grid row. Esc does not close the book; its title bar's close button does.
#include "interest/manualinterest.h"

#include <QDialog>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvana {

class EnterOrder;

class frmMInterest : public QDialog {
    Q_OBJECT
public:
    explicit frmMInterest(QWidget* parent = nullptr);

    enum class State { Browse, Adding, Renaming };
    State state() const { return state_; }
    // The account shown (while one is added: the one shown before, which
    // Cancel goes back to); none when the book has no account.
    std::optional<ManualAccount> shownAccount() const { return shown_; }

    QLineEdit* txtName;
    QFrame* Frame1; // the entry part
    QLineEdit* txtDate;
    QLineEdit* txtDesc;
    QLineEdit* txtDebit;
    QLineEdit* txtCredit;
    QPushButton* cmdSaveEntry;
    QTableWidget* FGrid1; // Date, Narration, Debit, Credit; each row's TID under Qt::UserRole
    QPushButton* cmdModifyEntry;
    QPushButton* cmdRemove;
    QPushButton* cmdInterest;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdAdd;
    QPushButton* cmdModify;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdDelete;

    // The handlers of the buttons.
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdSaveEntry_Click();
    void cmdModifyEntry_Click();
    void cmdRemove_Click();
    void cmdInterest_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    // Shows `a` (its name and its entries); none: an empty name box and grid.
    void ShowManualAccount(const std::optional<ManualAccount>& a);
    // Fills the grid with the shown account's entries.
    void LoadManualEntries();
    void ClearManualAccountName();
    void clearGrid();
    void setState(State s);
    void browse(ManualBrowse step);
    // Writes an entry into grid row `row`.
    void showEntry(int row, const ManualEntry& e);
    int rowOfEntry(std::int32_t tid) const;
    // A failure the user is told of in a box.
    void showFailure(const QString& cause);

    State state_ = State::Browse;
    std::optional<ManualAccount> shown_;
    std::int32_t modifyTid_ = -1; // the entry "&Modify" took; -1: the next "&Save" adds one
    EnterOrder* enterOrder_;
};

// Shows the manual-interest book modally.
void ShowManualInterestBook(QWidget* parent);

} // namespace korvana
