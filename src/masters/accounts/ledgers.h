#pragma once
// Ledgers without their windows: what the ledger form offers and shows, the
// checked save of a ledger with its opening balance (the ledger row and its
// dated opening entry are written together by the posting engine), the rows
// of the ledger list and the delete under its rules.
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// Ledger.Type and its entries in the type box (item data = the code).
namespace LedgerTypeCode {
enum : std::int32_t { WithinState = 0, OutsideState = 1, ImporterExporter = 2 };
}
const QStringList& LedgerTypeEntries(); // "Within State", "OutSide State", "Importer/Exporter"

// The ledger profit is transferred to; it is never edited.
inline constexpr std::int32_t kProfitTransferLedger = 4;

// ------------------------------------------------------------ the form's lists

// The names the group box offers: every group except the primary ones, in
// alphabetical order (letter case ignored). A failing read throws DbError.
QStringList LedgerGroupNames();
// A city the area box offers: its ID and name (two cities may share a name).
struct AreaChoice {
    std::int32_t id = -1;
    QString name;
};
// The cities the area box offers after its empty entry, in stored order.
// A failing read throws DbError.
std::vector<AreaChoice> AreaChoices();

// ---------------------------------------------------------------- the form

// What the ledger form holds, as typed.
struct LedgerForm {
    QString name;          // txtName; stored trimmed
    QString alias;         // txtName1 (the look-up name); stored as it stands
    QString group;         // the chosen group's name; "" for no choice
    QString openingAmount; // txtOpenBal
    bool debitSide = false;// txtDrCr: "Dr" true, "Cr" false
    QString address1, address2, address3;
    std::int32_t areaId = -1; // the chosen area's ID; -1 for the empty entry
    QString pin, phone, fax, email;
    QString contact, itn, cst;
    std::int32_t type = LedgerTypeCode::WithinState;
    QString groupAmount;   // txtGroupAmount
    bool locked = false;
    QString notes;         // txtDesc
};

// A stored ledger as the form shows it for change: the side is "Dr" with the
// debit whenever the debit is not 0 (a negative one too), else "Cr" with the
// credit, so saving it unchanged keeps its opening balance.
struct StoredLedger {
    LedgerForm form;
    bool mandatory = false;    // reserved: the group box is locked
    bool groupListed = true;   // false when its group is not among LedgerGroupNames()
    // The group box is locked: a reserved ledger whose group is stored. One
    // whose group row is gone takes its group again from the box.
    bool groupLocked() const { return mandatory && !form.group.isEmpty(); }
};
// Nothing when there is no such ledger. A failing read throws DbError.
std::optional<StoredLedger> LoadLedgerForEdit(std::int32_t ledgerId);

// Which box a refusal concerns.
enum class LedgerField { None, Name, OpeningBalance, Group, GroupAmount };

struct LedgerSaveResult {
    bool saved = false;
    std::int32_t ledgerId = -1;
    QString message;       // "Ledger Created", "Ledger Modified" or why not
    LedgerField focus = LedgerField::None;
};

inline const QString kLedgerCreatedMessage = QStringLiteral("Ledger Created");
inline const QString kLedgerModifiedMessage = QStringLiteral("Ledger Modified");
inline const QString kNotANumeralMessage = QStringLiteral("Opening Balance is not a numeral");
inline const QString kSelectGroupMessage = QStringLiteral("Select Group");
inline const QString kCantEditLedgerMessage = QStringLiteral("Can't Edit this Ledger");

// The amount of a text the way the group-amount box is read: its leading
// number, 0 when it has none. Nothing when it is beyond the money range.
std::optional<Currency> LeadingAmount(const QString& text);

// Saves the form as a new ledger (modify false) or as the ledger `ledgerId`.
// In this order: a blank name is refused; a blank alias takes the name as
// typed and a blank opening amount becomes "0" (both written back into
// `form`, as the boxes show them); an opening amount that is not a number, no
// group or an unknown group, and amounts beyond the money range are refused.
// Then the posting engine writes the ledger and its opening entry in one
// transaction; its refusal ("Duplicate Name", ...) comes back as the message.
LedgerSaveResult SaveLedger(LedgerForm& form, bool modify, std::int32_t ledgerId = -1);

// ------------------------------------------------------------ the ledger list

// Every ledger for the ledger list, read a page at a time: Ledger_ID, Name,
// Phone, CST (the VAT number), ITN (the PAN) and Address1 to Address3, in
// Ledger_ID order; sorting by Name ignores letter case (then by id).
PagedQuerySpec LedgerListQuery();

struct LedgerRow {
    std::int32_t id = 0;
    QString name, phone, vat, pan, address1, address2, address3; // Null as ""
};
// The same rows at once, in Ledger_ID order or, byName, in name order (letter
// case ignored, then by id), for short pick lists. A failing read throws DbError.
std::vector<LedgerRow> LoadLedgerRows(bool byName);

// ---------------------------------------------------------------- deleting

inline const QString kCantDeleteAccountMessage = QStringLiteral("Sorry This account can't be deleted");
inline const QString kCantDeleteInternalMessage = QStringLiteral("Sorry Can't delete! Some Internal Error");

struct LedgerDeleteResult {
    enum class Outcome { Deleted, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message; // Refused: "Sorry This account can't be deleted" (and why); Failed: the internal-error text
    bool deleted() const { return outcome == Outcome::Deleted; }
};
// Deletes a ledger that has no line besides its opening line, together with
// its opening transaction, in one transaction. Refused: a reserved ledger, a
// ledger with two or more lines, a ledger that a document, a tax type or the
// surcharge or round-off setting names. Failed: no such ledger, no opening
// entry, or the store refusing; nothing changes.
LedgerDeleteResult DeleteLedger(std::int32_t ledgerId);

} // namespace korvana
