#pragma once
// The saving of a tax type from its windows (frmTax and frmTaxWizard) apart
// from them: what the windows hand over, the one check-and-write, and the
// texts of their messages.
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

// What a tax window hands over when the user saves.
struct TaxTypeForm {
    std::optional<std::int32_t> id; // the tax type being changed; none: a new one
    QString name;                   // as typed
    QString value;                  // as typed
    bool fixed = true;              // "Fixed" chosen, else "Percentage"
    bool onItem = false;            // "Item", else "Total"
    bool add = true;                // "Add", else "Subtract"
    std::int32_t ledgerSale = -1;   // the chosen entry's Ledger_ID; -1 for the empty entry
    std::int32_t ledgerPurchase = -1;
    bool payable = false;           // "Include in Tax Payable"
};

// The box a refusal concerns.
enum class TaxTypeField { Name, Value };

struct TaxTypeSaveResult {
    bool saved = false;
    QString message;      // "Tax Added", or why nothing was saved
    std::int32_t id = -1; // the tax type added or changed
    TaxTypeField field = TaxTypeField::Name;
};

inline const QString kEnterNameMessage = QStringLiteral("Enter Name");
inline const QString kTaxAddedMessage = QStringLiteral("Tax Added");

// The value box's number: the text read as a whole number (thousands
// separators allowed) to four decimals, 0 for an empty box.
// Nothing for a number too large to hold.
std::optional<double> TaxValueOf(const QString& typed);
// A stored value as the value box shows it: "12.5", "5", "0".
QString TaxValueText(double value);

// Refuses an empty name ("Enter Name"), a blank one ("Invalid Name"), a name
// another tax type has ("Duplicate Name" when adding, "Duplicate Entry" when
// changing), a value that is no number (naming the Value box), a value
// too large, and a percentage above the largest rate (999.99 %, naming it);
// otherwise adds or changes the tax type
// and answers "Tax Added". A ledger that no longer exists is stored as none.
TaxTypeSaveResult SaveTaxTypeForm(const TaxTypeForm& form);

} // namespace korvana
