#pragma once
// The save of a bill of any kind, one code path for the four: the checks of
// its header, the duplicate-number test, then in one database transaction
// the transaction record, voucher row, a stock line per item line, a tax row
// with its ledger line per tax line, surcharge and round-off lines, party and
// account lines and the detail row; a modification also deletes the stored
// bill in that transaction. Then, for a new bill, the form made ready for
// the next bill.
#include "billdocument.h"
#include "core/workingdate.h"  // kEnterValidDateMessage
#include "posting/saveoutcome.h"
#include "posting/transaction.h" // kDuplicateBillNumberMessage

#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

// The field of the bill form that takes the focus after a save.
enum class BillField { Unchanged, Party, BillNumber };

// What a bill save did (the document save's shape): saved, refused with the
// text to show and the field at fault, or failed with the cause. The save
// never asks and never prints; its window does.
struct BillSaveResult : DocumentSaveResult<BillField> {
    // A refusal's text goes into a message box with an OK button ("Enter
    // Valid Date", "Duplicate Bill Number", a bill number that cannot be
    // stored); any other text into panel 1 of the main window's status bar.
    bool messageInBox = false;
    // Refused only to ask: the net amount is zero. The window asks
    // kZeroNetQuestion and, on Yes, saves again with that answer.
    bool asksZeroNet = false;
    // A modified bill replaced the stored one: the form closes.
    bool closeForm = false;
};

// The answers the window has given to the save's questions.
struct BillSaveAnswers {
    bool saveZeroNet = false; // Yes to kZeroNetQuestion
};

inline const QString kSelectLedgerStatus = QStringLiteral("Select Ledger");
inline const QString kZeroNetQuestion = QStringLiteral("Net Amount is Zero. Do you want to save?");
inline const QString kPrintVoucherQuestion = QStringLiteral("Print Voucher?");

// Why `text` cannot be the number of a bill of `kind`; nothing when it can.
// The number is stored as a whole number (Voucher.VNo): text with letters or
// a fraction ("HF/2231", "12.5") is refused, as is a number beyond the
// stored range; on the kinds whose next number the form proposes (sale,
// purchase return) the largest number is refused too, since no number could
// follow it. A blank box is a bill without a number (0).
std::optional<QString> BillNumberRefusal(BillKind kind, const QString& text);

// Saves the bill (the Save button of a bill form). The totals are computed
// first; then, with nothing written on a refusal:
//  - a form whose stored bill did not load completely, or amounts too large
//    to add up: refused with the reason (status line);
//  - a bill number that cannot be stored (BillNumberRefusal): refused in a
//    box, focus on the number;
//  - the bill date, or the interest date the bill stores, outside the
//    period (purchase and sale return: either date, even an interest date
//    the bill does not use): "Enter Valid Date" (box);
//  - party or account not a ledger's look-up name: "Select Ledger" (status
//    line), focus on the party;
//  - a zero net amount: refused with asksZeroNet unless answers.saveZeroNet;
//  - sale (while duplicates are not allowed) and purchase return: a positive
//    number another bill of the kind holds (in the period only, while
//    AllowDuplicateBillsAcrossPeriod is 1): "Duplicate Bill Number" (box).
// Then the rows are written in one transaction. Any writer's failure, a cell
// that must be a number and is not, or the store's failure keeps nothing of
// the new bill (nor changes the stored one): failed, with the text for the
// status line and its cause; the form stays as the user left it.
// After the commit a modification closes the form (closeForm, no message).
// A new bill is saved with offerPrint set while PrintAfterVoucherEntry is 1;
// the window then asks kPrintVoucherQuestion, prints the bill on Yes with
// the kind's printBill, and calls StartNextBill.
BillSaveResult SaveBill(BillDocument& bill, const BillSaveAnswers& answers = {});

// After a new bill was saved (and printed when asked): the form emptied for
// the next bill of its kind, with the number the kind proposes. Returns the
// text for the status line: "Sale Added" (or the kind's own words), with why
// the next number could not be proposed if it could not. It never touches
// the stored bill.
QString StartNextBill(BillDocument& bill);

} // namespace korvana
