#pragma once
// The quotation window (caption "Sale"): the header of a quotation with the
// party's details, the grid of its lines with the three entry panels above
// it (item line, item tax, bill tax) and the two pickers (item, quantity),
// the five line buttons, the totals, the narration, Save and Exit.
//
// The line editor's logic is QuotationEditor's and the save is
// SaveQuotation's: before each action the window hands the editor what its
// fields hold, afterwards it shows what the editor says (fields, panel,
// pickers, selected row, totals) and moves the focus where the action sent
// it. The window sees every key first: Ctrl+I (a new item) and Ctrl+L (a new
// ledger) anywhere, Enter in each field as the editor wants it.
#include "documents/quotationeditor.h"
#include "documents/quotationlists.h"
#include "documents/quotationsave.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvana {

class frmQuotation : public QDialog {
    Q_OBJECT
public:
    // A new quotation (flagModify false), or the replacement of the stored
    // quotation tId: its save stores the new one and deletes tId. A failing
    // read of the lists throws DbError.
    explicit frmQuotation(QWidget* parent = nullptr, bool flagModify = false, std::int32_t tId = 0);
    ~frmQuotation() override;

    bool FlagModify = false;
    std::int32_t T_ID = 0;

    QuotationEditor& editor() { return editor_; }

    void FillQuotationLedgers();
    void FillItemList();
    void FillNarrationList();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdNewNarration_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void buildLayout();
    void Form_Load();
    bool Form_KeyDown(QKeyEvent* k);
    bool enterIn(QWidget* w);
    void focusIn(QWidget* w);
    void focusOut(QWidget* w, bool userMove);

    // Hands the editor what the fields hold, runs `act`, shows the outcome
    // and moves the focus where it says. A failing read or an amount out of
    // range is shown as a message.
    template <class F> void run(F&& act);
    void readFields();
    void showEditor();
    void showList(QComboBox* box, const QStringList& entries, int current);
    void moveFocus(QuotationField f);
    QWidget* widgetOf(QuotationField f) const;
    void showTotals();
    bool inItemPicker(const QWidget* w) const;
    bool inQuantityPicker(const QWidget* w) const;

    void txtName_LostFocus();
    void txtdate_Validate();
    QuotationHeader header() const;

    QuotationEditor editor_;
    QuotationLedgers ledgers_;
    bool moving_ = false;   // the window itself moves the focus
    bool painted_ = false;

    // header
    QLineEdit* txtBILL;
    QCheckBox* chkVatInvoice;
    QDateEdit *txtdate, *txtIDate;
    QLabel *lblIDate, *lblSaleType;
    QComboBox *txtSaleType, *txtName, *txtBy;
    QLabel *lblOpeningBal, *lblPhone, *lblAdd1, *lblArea, *lblGroup;
    QLineEdit* txtFormNo;
    QCheckBox* chkDeductTaxFromAmount;
    QFrame* PictureTransport;
    QLineEdit *txtTransporter, *txtLRRR;
    QComboBox *txtVehicle, *txtVDesc;
    // the line panels
    QFrame *PictureItemLine, *PictureItemTax, *PictureTotalTax;
    QLineEdit *txtItemName, *txtItemDescription, *txtItemQuantity, *txtRate, *txtDiscount, *txtAmount;
    QComboBox *txtItemTax, *txtItemTaxAddSubtract, *txtItemFixedPercent;
    QLineEdit* txtItemTaxValue;
    QComboBox *txtTotalTax, *txtTotalTaxAddSubtract, *txtTotalTaxFixedPercent;
    QLineEdit* txtTotalTaxValue;
    // the pickers
    QFrame *FrameItemName, *FrameItemQuantity;
    QLineEdit* txtID;
    QComboBox* txtItem;
    QLineEdit* txtQuantity;
    QComboBox* txtUnit;
    // the grid, its buttons and the totals
    QLabel* lblStock;
    QTableView* ItemGrid;
    QPushButton *cmdModifyLine, *cmdDeleteLine, *cmdAddItem, *cmdAddItemTax, *cmdAddTotalTax;
    QLabel *lblGAmount, *lblTaxes, *lblNetAmount;
    // footer
    QComboBox* txtDesc;
    QPushButton *cmdNewNarration, *cmdSave, *cmdExit;
};

// Shows the quotation window modally for a new quotation. A database failure
// is shown as a message.
void ShowQuotationForm(QWidget* parent);

} // namespace korvana
