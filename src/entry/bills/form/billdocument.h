#pragma once
// What a bill form hands to the saving of a bill and takes from the loading
// of a stored one: the header fields as plain values, and the one place where
// the bill save installs both. The form reads its boxes into a BillHeader
// before a save and shows the header a load or a save left behind.
#include "billformcontroller.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

namespace korvana {

// The header and footer fields of a bill form, as their boxes hold them.
struct BillHeader {
    QString billNo;          // txtBILL
    QDate date;              // txtdate
    QDate interestDate;      // txtIDate
    QString type;            // the type box's entry ("" for the empty one)
    QString party;           // txtName: the party's look-up name
    QString account;         // txtBy
    QString vat36, formC;    // txtVat36, txtFormC
    QString transporter, vehicle, lrrr, transportDesc; // the transport frame
    QString narration;       // txtDesc
    bool deductTaxFromAmount = false;
    bool changeQuantity = false; // chkChangeQty (sale)
    bool vatInvoice = false;     // chkVatInvoice (purchase return)
};

// How a save ended.
enum class BillSaveOutcome {
    NotSaved,      // the form stays as it is (the cause was shown)
    SavedForNext,  // a new bill was saved: the header and grid hold the next bill
    SavedAndClose, // a stored bill was replaced: the form closes
};

// The saving of a bill and the loading of a stored one for change.
class BillDocumentHooks {
public:
    virtual ~BillDocumentHooks();
    // At the end of the form's load when a stored bill is opened for change:
    // fills the header and the controller's grid from stored bill `tId`.
    virtual void loadForModify(BillFormController& form, BillHeader& header, std::int32_t tId) = 0;
    // The Save button: saves the bill; for a new bill, on success, leaves the
    // header and the grid ready for the next one.
    virtual BillSaveOutcome save(BillFormController& form, BillHeader& header) = 0;
};

// Installed once by the program; nothing installed: the forms cannot save
// (their Save button is disabled) nor open a stored bill.
void SetBillDocumentHooks(std::shared_ptr<BillDocumentHooks> hooks);
std::shared_ptr<BillDocumentHooks> InstalledBillDocumentHooks();

} // namespace korvana
