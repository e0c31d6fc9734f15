#pragma once
// What the two tax windows (frmTax, frmTaxWizard) share: their drop-down
// lists - the ledger lists of the sale and purchase side (an empty entry,
// then every ledger, each entry carrying its Ledger_ID) and the lists of
// fixed words - and the reading and showing of a tax type in their controls.
#include "masters/inventory/taxes.h"
#include "masters/inventory/taxtypeform.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace korvana {

// A drop-down list (no typing) holding `words`, named `name`.
QComboBox* NewWordList(QWidget* parent, const char* name, const QStringList& words);
// A sorted drop-down list of ledgers, named `name`, filled by FillLedgerList.
QComboBox* NewLedgerList(QWidget* parent, const char* name);
// Empties the list, adds the empty entry (-1) and every ledger by its
// look-up name; no entry is chosen afterwards. A failing read throws DbError.
void FillLedgerList(QComboBox* list);

// The controls of one tax type; where it applies (item lines or the bill
// total) is kept by each window in its own way.
struct TaxTypeControls {
    QLineEdit* name = nullptr;
    QLineEdit* value = nullptr;
    QComboBox* sale = nullptr;
    QComboBox* purchase = nullptr;
    QComboBox* type = nullptr; // "Fixed", "Percentage"
    QComboBox* mode = nullptr; // "Add", "Subtract"
    QCheckBox* payable = nullptr;

    // Both ledger lists filled again, nothing chosen. Throws DbError.
    void fillLedgers() const;
    // A stored tax type; its ledgers chosen by id (the empty entry for a
    // ledger that is gone).
    void show(const TaxType& t) const;
    TaxTypeForm read(bool onItem) const;
    // After a save: name and value emptied, the empty ledger entries chosen;
    // kind, mode and the payable flag stay for the next tax type.
    void clearForNext() const;
};

} // namespace korvana
