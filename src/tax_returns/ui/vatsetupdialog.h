#pragma once
// The VAT report setup: one drop-down list of the tax types per chosen tax
// ("First Tax", "Second Tax", and for Punjab "Third Tax"), opened on the
// stored choices; Save stores them ("Select Tax" and the focus on a list
// left without a choice) and closes, Exit closes writing nothing.
#include "tax_returns/vatsetup.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QPushButton;

namespace korvana {

class VatSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit VatSetupDialog(const VatSetupKind& kind, QWidget* parent = nullptr);

    std::vector<QComboBox*> lists; // txt1stTax, txt2ndTax[, txt3rdTax]
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    void cmdSave_Click();

private:
    void FillVATTaxCombos();
    const VatSetupKind& kind_;
};

void ShowVatSetup(Window window, QWidget* parent);

} // namespace korvana
