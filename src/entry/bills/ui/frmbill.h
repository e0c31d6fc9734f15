#pragma once
// The bill form: one window for the four kinds of bill (frmSale,
// frmPurchase, frmSaleReturn, frmPurchaseReturn), shaped by the kind's
// traits. The header with the party's information, the bill grid FGrid1
// with its floating editors, the narration and the totals. The entry logic
// is the controller's; this window shows what it says and feeds it keys,
// clicks and focus changes.
//
// The grid is never typed into: when it gets the focus, an editor is laid
// over its current cell (or a pick list shown at its place) from a queued
// call, after the handler that gave the focus has returned. Leaving an editor
// for another control first commits it, and a refused commit keeps the focus
// where it was (an event filter sees the click, Tab or access key before it
// moves the focus). The grid itself never commits the editor that loses the
// focus to it.
#include "entry/bills/form/billdocument.h"
#include "entry/bills/form/billformcontroller.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace korvana {

struct RefusalPlace;

class frmBill : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the form: a new bill, or (flagModify) the stored bill
    // tId through the installed bill hooks. A failing read throws DbError.
    frmBill(BillKind kind, QWidget* parent = nullptr, bool flagModify = false, std::int32_t tId = 0);
    ~frmBill() override;

    // Set by the caller before the form loads (the constructor takes them).
    bool FlagModify = false;
    std::int32_t T_ID = 0;

    BillFormController& controller() { return ctl_; }
    BillKind kind() const { return ctl_.kind(); }

    // The header and footer fields as they stand, and shown from values;
    // showHeader gives a line for each name its list does not hold.
    BillHeader header() const;
    QStringList showHeader(const BillHeader& h);
    // The totals labels from the calculator's last totals.
    void showTotals();

    void FillItemList();
    void FillNarrationList();
    void FillLedgerCombos();
    void cmdExit_Click();
    void cmdSave_Click();
    void cmdNewNarration_Click();
    void chkVatInvoice_Click();

    // The floating editor shown now (nullptr: none).
    QWidget* openEditor() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void buildLayout();
    void setHeaderTabOrder();
    void Form_Load();
    // The form's own keys, seen before the focused control (never consumed).
    void Form_KeyDown(QKeyEvent* k);
    bool headerEnter(QWidget* field);
    // The focus is about to move from the bill number to `target` (nullptr:
    // by Tab): false, after saying why, when the number cannot be stored;
    // the number box then keeps the focus.
    bool leaveBillNumber(QWidget* target);
    bool editorKey(QKeyEvent* k);
    bool gridKey(QKeyEvent* k);
    // The line above (-1) or below (+1) the current one, its editor opened.
    void moveToRow(int delta);
    // Ctrl+Delete: the current cell's line removed.
    void removeLine();

    // ---- the grid and its editors
    void FGrid1_GotFocus(Qt::FocusReason reason);
    void openEditorNow();
    void showEditor(const EditorOpening& op);
    void hideEditors();
    void placeEditor();
    // The cell the editors stand on now, as a refusal in one names it: its
    // column's caption and its item ("Rate of Basmati Rice"), or its line.
    RefusalPlace cellPlace();
    void fillCombo(QComboBox* box, const PickCombo& c);
    void fillList(QListWidget* list, const QStringList& entries);
    QListWidget* listOf(BillEditor e) const;
    void syncGridView();
    void goToGrid();
    // The open editor's commit, by Enter.
    void commitByEnter();
    CommitResult commitOpenEditor();
    void afterCommit(CommitResult r);
    // The totals and the stock hint after a line changed.
    void showLineInfo();
    // The sale's description cell: the units in stock to choose from.
    void pickAvailableDescription();
    // F11 on a sale's rate.
    void lastSalePrice();
    // The focus is about to move from the open editor to `target` (nullptr:
    // no control takes it): commits the editor unless the target is the
    // grid; false when the commit refused, and the move must not happen.
    bool leaveEditor(QWidget* target);
    // A click on `under` is about to reach it; false refuses it.
    bool mousePressed(QWidget* under);
    QWidget* clickTarget(QWidget* w) const;
    QWidget* tabTarget(bool forward) const;
    bool inGrid(const QWidget* w) const;
    bool editorHasFocus() const;

    // ---- header handlers
    void txtdate_LostFocus(QWidget* newFocus);
    void txtName_LostFocus();
    // Runs `act`, showing a database failure as a message.
    template <class F> void guarded(F&& act);

    BillFormController ctl_;
    std::shared_ptr<BillDocumentHooks> hooks_;

    // header
    QLabel* BILL;
    QLineEdit* txtBILL;
    QLabel* lblInvoiceType = nullptr;
    QCheckBox* chkVatInvoice = nullptr;
    QLabel* Label5;
    QDateEdit* txtdate;
    QLabel* lblIDate;
    QDateEdit* txtIDate;
    QLabel* lblType;
    QComboBox* txtType;
    QLabel* Label4;
    QComboBox* txtName;
    QLabel* Label6;
    QComboBox* txtBy;
    QLabel* lblVAT;
    QLineEdit* txtVat36;
    QLabel* Label19;
    QLineEdit* txtFormC;
    QCheckBox* chkDeductTaxFromAmount;
    QCheckBox* chkChangeQty = nullptr;
    // party information
    QLabel *lblPhone, *lblAdd1, *lblArea, *lblGroup, *lblOpeningBal, *lblStock;
    // transport
    QGroupBox* FrameTransport;
    QLineEdit* txtTransporter;
    QComboBox* txtVehicle;
    QLineEdit* txtLRRR;
    QComboBox* txtVDesc;
    // grid
    QWidget* headings_;
    std::array<QLabel*, 9> headingLabels_{};
    QTableView* FGrid1;
    QLineEdit* Text1;
    QListWidget *List1, *List2, *List3;
    QComboBox *Combo1, *Combo2;
    // footer
    QLabel* Label2;
    QComboBox* txtDesc;
    QPushButton* cmdNewNarration;
    QLabel* lblHint = nullptr;
    QLabel* Label14;
    QPushButton *cmdSave, *cmdExit;
    QLabel *lblGAmount, *lblTaxes, *lblSurchargeText = nullptr, *lblSurcharge = nullptr, *Label22 = nullptr,
                                   *lblRoundOff = nullptr, *lblNetAmount;

    QPointer<QWidget> editor_;  // the editor shown
    BillEditor editorKind_ = BillEditor::None;
    bool openPending_ = false;  // a queued opening of the next editor
    bool parkInGrid_ = false;   // the next focus of the grid opens nothing
    bool syncingView_ = false;
};

// Shows the bill form of `kind` modally: a new bill, or the stored bill tId.
// A database failure is shown as a message.
void ShowBillForm(QWidget* parent, BillKind kind, bool flagModify = false, std::int32_t tId = 0);

} // namespace korvana
