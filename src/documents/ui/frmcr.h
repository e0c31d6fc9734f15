#pragma once
// The customer-request window (frmCR, "CR"): the request's header, a line
// entry row that puts lines into the list (or changes a listed one after
// Modify), the total of the expected charges, and Save CR, which stores the
// request. For a new request it stays open for the next one; opened on a
// stored request (FlagModify) it serves that one and closes after Save CR.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvana {

class frmCR : public QDialog {
    Q_OBJECT
public:
    // Change mode (flagModify) loads the request of transaction tId. A
    // failing read of the lists throws DbError.
    frmCR(QWidget* parent, bool flagModify = false, std::int32_t tId = 0);

    // Change mode: whether the request could be loaded (else it must not be shown).
    bool loaded() const { return loaded_; }

    void cmdSave_Click();
    void cmdModify_Click();
    void cmdRemove_Click();
    void cmdSaveCR_Click();
    void UpdateTotalCharges();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FillCRLookups();
    bool LoadCRForModify();
    void addListRow(const QStringList& texts);
    QStringList entryTexts() const;
    void clearLineEntry();
    void proposeLineId();
    void selectItem(std::int32_t itemNo);
    void txtItemID_LostFocus();
    void proposeRequestId();

    bool FlagModify;
    std::int32_t T_ID;
    std::int32_t loadedId_ = 0, loadedTransId_ = 0;
    bool loaded_ = true;
    bool changing_ = false;
    QTreeWidgetItem* changingRow_ = nullptr;
    bool painted_ = false;

    QLineEdit* txtCRID;
    QComboBox* txtCRType;
    QDateEdit* txtDate;
    QComboBox* txtName;
    QLineEdit* txtDesc;
    QLineEdit* txtItemIDNo;
    QLineEdit* txtItemID;
    QComboBox* txtItemName;
    QLineEdit* txtSrNo;
    QLineEdit* txtBillNo;
    QPlainTextEdit* txtProblemDesc;
    QLineEdit* txtExpCharge;
    QPushButton* cmdSave;
    QTreeWidget* lvDetail;
    QPushButton* cmdModify;
    QPushButton* cmdRemove;
    QLabel* lblTotalCharges;
    QCheckBox* chkPrintAfterSave;
    QPushButton* cmdSaveCR;
    QPushButton* cmdExit;
};

// Shows the window modally: a new request, or the stored request of
// transaction tId for change ("Error" when it cannot be loaded). A database
// failure is shown as a message.
void ShowCustomerRequest(QWidget* parent, bool flagModify = false, std::int32_t tId = 0);

} // namespace korvana
