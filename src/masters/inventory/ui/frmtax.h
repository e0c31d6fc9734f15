#pragma once
// The tax type master form (frmTax, caption "Tax"): the fields on the left
// edit one tax type, the grid on the right lists them all; Modify loads the
// tax type chosen in the grid, Save adds or changes it. Messages go to the
// main window's message line. Delete in the grid removes a tax type that no
// bill or item uses, after a question.
#include "mastergrid.h"
#include "taxcontrols.h"

class QToolButton;

namespace korvana {

class frmTax : public MasterGridDialog {
    Q_OBJECT
public:
    // Reads the ledgers and tax types it lists; a database failure throws DbError.
    explicit frmTax(QWidget* parent = nullptr);

    void cmdSave_Click();
    void cmdNew_Click();
    void cmdModify_Click();
    void cmdNewLedger_Click();

protected:
    void gridEnter() override;
    void gridDelete() override;

private:
    void FillTaxLedgerCombos();
    void refreshGrid(std::int32_t current = -1);

    TaxTypeControls fields_;
    QLineEdit* txtName;
    QToolButton* cmdNewLedger;
    QComboBox* txtUseOn;

    bool modify_ = false;
    std::int32_t modifyId_ = 0;
};

// Shows the tax type master form modally (Master > Tax, the item form's
// new-tax button); a database failure is shown as a message.
void ShowTaxMaster(QWidget* parent);

} // namespace korvana
