#pragma once
// The save of a bill of any kind, one code path for the four: the checks of
// its header, the duplicate-number test, then in one database transaction
// the transaction record, voucher row, a stock line per item line, a tax row
// with its ledger line per tax line, surcharge and round-off lines, party and
// account lines and the detail row; a modification also deletes the stored
// bill in that transaction. Then, for a new bill, the print offer and the
// form made ready for the next bill.
#include "billdocument.h"
#include "core/workingdate.h"  // kEnterValidDateMessage
#include "posting/transaction.h" // kDuplicateBillNumberMessage

#include <QString>
#include <cstdint>

namespace korvana {

// The field of the bill form that takes the focus after a save.
enum class BillField { Unchanged, Party, BillNumber };

struct BillSaveResult {
    bool saved = false;
    std::int32_t tId = -1; // the stored bill's transaction
    // The text for panel 1 of the main window's status bar ("Sale Added", why
    // the bill was not saved); empty: the panel keeps its text.
    QString status;
    BillField focus = BillField::Unchanged;
    // A modified bill replaced the stored one: the form closes.
    bool closeForm = false;
};

inline const QString kSelectLedgerStatus = QStringLiteral("Select Ledger");
inline const QString kZeroNetQuestion = QStringLiteral("Net Amount is Zero. Do you want to save?");
inline const QString kPrintVoucherQuestion = QStringLiteral("Print Voucher?");

// Saves the bill (the Save button of a bill form). The totals are computed
// first; then, with nothing written on a refusal:
//  - a form whose stored bill did not load completely, or amounts too large
//    to add up: refused with the reason in `status`;
//  - purchase and sale return: either date outside the period: "Enter Valid Date";
//  - party or account not a ledger's look-up name: "Select Ledger", focus on the party;
//  - a zero net amount: saved only after Yes to "Net Amount is Zero. Do you want to save?";
//  - sale (while duplicates are not allowed) and purchase return: a positive
//    number another bill of the kind holds (in the period only, while
//    AllowDuplicateBillsAcrossPeriod is 1): "Duplicate Bill Number".
// Then the rows are written in one transaction. Any writer's failure, a cell
// that must be a number and is not, or the store's failure keeps nothing of
// the new bill (nor changes the stored one) and puts the cause in `status`;
// the form stays as the user left it.
// After the commit a modification closes the form. A new bill is offered for
// printing (PrintAfterVoucherEntry 1), the form is emptied for the next bill
// of its kind with the number the kind proposes, and `status` says "Sale
// Added" (or the kind's own words). A failure after the commit (the print,
// the next number) is reported and never touches the stored bill.
BillSaveResult SaveBill(BillDocument& bill);

} // namespace korvana
