#pragma once
// The two VAT report setups: the tax types the Punjab returns (three lists)
// and the Rajasthan lists (two) report in columns of their own. Each list
// stores the ID of a tax type in a company setting and its program-wide
// copy, which the returns read at every run.
#include "core/appstate.h"
#include "core/windowcatalogue.h"

#include <QString>
#include <optional>
#include <vector>

namespace korvana {

inline const QString kSelectTax = QStringLiteral("Select Tax");

struct VatSetupList {
    const char* name;              // the list's control: "txt1stTax"
    QString caption;               // "First Tax"
    const char* key;               // the setting: "stVAT1stTax"
    std::int32_t AppState::*value; // its program-wide copy
};

struct VatSetupKind {
    Window window;      // Window::frmVATSetup
    QString caption;    // "VAT Report Setup"
    std::vector<VatSetupList> lists;
};

// The Punjab setup, then the Rajasthan one.
const std::vector<VatSetupKind>& VatSetups();
const VatSetupKind& VatSetupOf(Window window);

// Every tax type a list offers, payable or not, by ID.
struct VatTaxOption {
    int id = 0;
    QString name;
};
std::vector<VatTaxOption> VatTaxOptions();

struct VatSetupSaved {
    bool saved = false;
    QString message; // kSelectTax, or the cause of a failed write
    int list = -1;   // the list at fault
};
// Stores the chosen IDs (one per list, in order): a list without a choice
// refuses the save ("Select Tax", the first such list); otherwise every
// setting is written under one guard and only then the program-wide values
// change. The same type may stand in several lists, payable or not.
VatSetupSaved SaveVatSetup(const VatSetupKind& kind, const std::vector<std::optional<int>>& chosen);

} // namespace korvana
