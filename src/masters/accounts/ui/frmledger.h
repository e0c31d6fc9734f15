#pragma once
// The ledger master form (frmLedger, caption "Ledger"): a new ledger with its
// opening balance, or a stored one changed, on four pages (ledger, contact and
// account details, notes). New mode stays open for the next ledger after each
// save; change mode closes after a save that went through. Every message goes
// to the main window's message line.
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace korvana {

class EnterOrder;
struct LedgerForm;

class frmLedger : public QDialog {
    Q_OBJECT
public:
    // Set by the opener before the window is shown: false new, true change ID.
    explicit frmLedger(QWidget* parent = nullptr, bool flagModify = false, std::int32_t id = 0);

    bool FlagModify = false;
    std::int32_t ID = 0;

    enum Page { LedgerDetail, ContactDetail, AccountDetail, Notes };
    void showPage(int page);
    void markPage(int page);
    int currentPage() const;
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdAccept_Click();
    void cmdNewGroup_Click();
    void cmdArea_Click();
    void FillLedgerGroupCombo();
    void FillLedgerAreaCombo();

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void turnTo(int page); // by Next or Back
    void LoadLedgerForEdit();
    LedgerForm form() const;
    void clearForNext();
    QWidget* pageOf(QWidget* w) const;

    QWidget* picLeftFrame;
    std::array<QLabel*, 4> pageLabels_{};
    QStackedWidget* pages_;
    std::array<QFrame*, 4> frames_{};
    QLineEdit* txtName;
    QLineEdit* txtName1;
    QComboBox* txtGroup;
    QPushButton* cmdNewGroup;
    QLineEdit* txtOpenBal;
    QComboBox* txtDrCr;
    QLineEdit* txtNameDup;
    QLineEdit* txtAdd1;
    QPlainTextEdit* txtAdd2;
    QLineEdit* txtAdd3;
    QComboBox* txtArea;
    QPushButton* cmdArea;
    QLineEdit* txtPin;
    QLineEdit* txtPhone;
    QLineEdit* txtFax;
    QLineEdit* txtEMail;
    QLineEdit* txtContact;
    QLineEdit* txtITN;
    QLineEdit* txtCST;
    QComboBox* cmbLedgerType;
    QLineEdit* txtGroupAmount;
    QCheckBox* chkLocked;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdAccept;
    EnterOrder* enter_;
};

// Shows the ledger form modally: a new ledger, or (modify) the ledger `id`.
void ShowLedgerForm(QWidget* parent, bool modify = false, std::int32_t id = 0);

} // namespace korvana
