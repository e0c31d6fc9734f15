#pragma once
// The saving of the bill on a form and the loading of a stored bill into it,
// behind one seam: the program installs the stored-bill hooks (the bill save
// and reload of the bill computation) when it starts; a form opened without
// hooks cannot save nor load a stored bill. The form reads its boxes into
// the controller's document before a save and shows the header that a load
// or a save left there.
#include "billformcontroller.h"
#include "entry/bills/billreload.h"
#include "entry/bills/billsave.h"

#include <cstdint>
#include <memory>

namespace korvana {

class BillDocumentHooks {
public:
    virtual ~BillDocumentHooks();
    // At the end of the form's load when a stored bill is opened for change:
    // fills the controller's document (header, grid, totals) from stored bill `tId`.
    virtual BillLoadResult loadForModify(BillFormController& form, std::int32_t tId) = 0;
    // The Save button: saves the controller's document with the answers the
    // window has given so far; asks nothing.
    virtual BillSaveResult save(BillFormController& form, const BillSaveAnswers& answers) = 0;
    // After a new bill was saved and its print offered: the document (and the
    // grid's current cell) ready for the next bill; the status line's text.
    virtual QString startNextBill(BillFormController& form) = 0;
};

// Installed once by the program; nothing installed: the forms cannot save
// (their Save button is disabled) nor open a stored bill.
void SetBillDocumentHooks(std::shared_ptr<BillDocumentHooks> hooks);
std::shared_ptr<BillDocumentHooks> InstalledBillDocumentHooks();

// The hooks of the program: SaveBill and LoadBillForModify on the form's
// document, with the sale's bill type kept in the form's memory.
std::shared_ptr<BillDocumentHooks> StoredBillHooks();

} // namespace korvana
