#pragma once
// The twin windows of sale types (frmSaleType) and purchase types
// (frmPurchaseType): a name and its statutory form on the left, the types
// with their forms in the grid; Modify loads the type chosen in the grid,
// Save adds or changes one. Messages go to the main window's message line.
// Delete in the grid removes a type that no stored bill names.
#include "mastergrid.h"
#include "masters/inventory/saletypes.h"

class QComboBox;
class QLineEdit;

namespace korvana {

class frmTypeMaster : public MasterGridDialog {
    Q_OBJECT
public:
    // Reads the forms and types it lists; a database failure throws DbError.
    frmTypeMaster(QWidget* parent, TypeBook book);

    void cmdSave_Click();
    void cmdNew_Click();
    void cmdModify_Click();

protected:
    void gridEnter() override;
    void gridDelete() override;

private:
    void refreshGrid(std::int32_t current = -1);
    void chooseFirstForm();

    TypeBook book_;
    QLineEdit* txtName;
    QComboBox* txtForm;

    bool modify_ = false;
    std::int32_t modifyId_ = 0;
};

// Show the windows modally (Master > Sale Type, Master > Purchase Type); a
// database failure is shown as a message.
void ShowSaleTypes(QWidget* parent);
void ShowPurchaseTypes(QWidget* parent);

} // namespace korvana
