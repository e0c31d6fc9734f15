#pragma once
// The voucher window's logic without the window: the nine voucher types with
// their texts and colours, the totals of the lines, the information shown for
// a ledger, the loading of a stored voucher and the checked save of a new or
// modified one (transaction, voucher row and one ledger line per line, all in
// one transaction).
#include "core/workingdate.h" // kEnterValidDateMessage
#include "platform/currency.h"
#include "posting/account.h" // PartyInfo
#include "posting/saveoutcome.h"
#include "posting/transaction.h" // kDuplicateBillNumberMessage

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// ------------------------------------------------------------------- types

// The texts of the type list, in the order it offers them: "Reciept",
// "Payment", "Journal", "Sale", "Purchase", "Dr Note", "Cr Note",
// "Sale Return", "Purchase Return".
const QStringList& VoucherTypeTexts();
// True for the nine types the voucher form enters (2, 3, 4, 11, 12, 14 to 17).
bool IsVoucherType(std::int32_t vType);
// The type text of a voucher type (2, 3, 4, 11, 12, 14 to 17); "" for any other.
QString VoucherTypeText(std::int32_t vType);
// The voucher type of a type text (exact); 0 for any other text.
std::int32_t VoucherTypeOf(const QString& typeText);
// The window colour of a voucher type from its colour setting (0x00BBGGRR);
// nothing for a type the window does not know.
std::optional<QColor> VoucherColour(std::int32_t vType);

// ------------------------------------------------------------------- lines

// One line as the grid holds it: texts as typed or loaded.
struct VoucherLine {
    QString ledger;    // the ledger's look-up name (Name1)
    QString narration;
    QString debit;
    QString credit;
};

// The sums of the debit and credit texts; a text that is not a number counts 0.
// Throws CurrencyOverflow when a sum passes what an amount holds.
struct VoucherTotals {
    Currency debit;
    Currency credit;
};
VoucherTotals ComputeVoucherTotals(const std::vector<VoucherLine>& lines);

// What the window shows about the ledger last chosen: the balance of all its
// lines as "150.00 Dr" / "20.00 Cr" ("0.00 Dr" for a ledger without lines),
// "Phone " and its phone, its first address line, its area and group names.
// A failing read throws DbError.
PartyInfo LoadPartyInfo(const QString& name1);

// ---------------------------------------------------------------- loading

struct StoredVoucher {
    QString vNo;           // "" when Null
    QDate date, iDate;
    std::int32_t vType = 0;
    std::vector<VoucherLine> lines; // amounts "#0.00", blank for zero
};
// The stored voucher of a transaction; nothing when it has no voucher row.
// A failing read throws DbError.
std::optional<StoredVoucher> LoadVoucherForModify(std::int32_t tId);
// Why a stored voucher cannot be changed: its date or interest date lies
// outside the period ("The voucher's date 10-Mar-2026 lies outside the period
// 01-Apr-2026 to 31-Mar-2027; it cannot be changed here."); "" when both lie within.
QString VoucherOutsidePeriodMessage(const StoredVoucher& v);

// ----------------------------------------------------------------- saving

// What the window hands over when the user saves.
struct VoucherForm {
    bool modify = false;   // FlagModify: replace the stored voucher tId
    std::int32_t tId = 0;
    std::int32_t vType = 0;
    QString vNo;           // txtVNo as typed
    QDate date, iDate;
    std::vector<VoucherLine> lines;
};

enum class VoucherField { None, VNo, Type, Date, Name };

// Refused or failed: the message ("Error", "3: Can't create Transaction")
// and the cause behind it. Saved: the new transaction, and offerPrint when a
// new voucher is to be offered for printing ("Print Voucher?", asked by the
// window).
using VoucherSaveResult = DocumentSaveResult<VoucherField>;

inline const QString kNotBalancedMessage = QStringLiteral("Debit & Credit Amount Not Equal");
inline const QString kErrorInVTypeMessage = QStringLiteral("Error In VType");
inline const QString kErrorMessage = QStringLiteral("Error");

// The voucher number of the number box: its leading number rounded half to
// even; 0 for a text that does not start with a number. Nothing when it is
// beyond a 32-bit number.
std::optional<std::int32_t> VoucherNumberOf(const QString& vNo);

// The refusal of lines whose amounts are too large to add up, with the cause
// ("Overflow"), in the words a bill uses.
QString VoucherTotalsOverflowMessage(const QString& cause);
// The refusal of a voucher that would take a ledger's sums or balance beyond
// what an amount holds.
QString LedgerBalanceOverflowMessage(const QString& ledger);

// Saves the voucher. Refused, with nothing written, in this order: a change of
// a stored voucher dated outside the period (VoucherOutsidePeriodMessage),
// amounts too large to add up (VoucherTotalsOverflowMessage), totals
// (recomputed from the lines) that are zero or unequal, a date or interest
// date outside the period, an unknown type, a positive number another voucher
// of the type holds (with AllowDuplicateBillsAcrossPeriod 1 only one dated
// within the period counts; a modification's own voucher never does), a
// number beyond a 32-bit number, a line whose ledger no longer exists, and
// lines that would take a ledger's sums or balance beyond what an amount
// holds (LedgerBalanceOverflowMessage; a modification's own stored lines do
// not count). Then the transaction, the voucher row (the first line's narration, the
// debit total, the number) and the ledger lines are written in one
// transaction; a modification deletes the stored voucher in the same
// transaction. Any failure stores nothing and keeps the stored voucher.
// Saved, a new voucher offers its print while PrintAfterVoucherEntry is 1;
// the save itself never asks and never prints.
VoucherSaveResult SaveVoucher(const VoucherForm& form);

// The message line after a modified voucher is saved: "Dr Note Modified".
QString VoucherModifiedMessage(std::int32_t vType);

} // namespace korvana
