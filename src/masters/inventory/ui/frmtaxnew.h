#pragma once
// The tax list (frmTaxNew, caption "Tax"): every tax type in a list whose
// columns are laid out by the company's settings (list name "TaxList"), with
// a menu that starts the tax wizard for a tax on item lines or on the bill
// total and opens the column layout dialog.
#include "platform/db/recordset.h"

#include <QDialog>

class QAction;
class QMenuBar;
class QTreeWidget;

namespace korvana {

class frmTaxNew : public QDialog {
    Q_OBJECT
public:
    // Reads the tax types; a database failure throws DbError.
    explicit frmTaxNew(QWidget* parent = nullptr);

    void mnuTaxItem_Click();
    void mnuTaxTotal_Click();
    void mnuConfig_Click();

private:
    void fillList();
    void startWizard(bool onItem);

    Recordset taxTypes_{QStringLiteral("TaxList")}; // "Select * From TaxType", kept while open
    QMenuBar* menu_;
    QTreeWidget* lvDetail;
};

// Shows the tax list modally; a database failure is shown as a message.
void ShowTaxList(QWidget* parent);

} // namespace korvana
