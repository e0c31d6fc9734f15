#pragma once
// Group entry without its window: one receipt or payment for every ledger of
// an account group against one chosen ledger, each voucher in a transaction
// of its own.
#include "core/workingdate.h"         // kEnterValidDateMessage
#include "masters/accounts/ledgers.h" // kSelectGroupMessage
#include "posting/saveoutcome.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace korvana {

// What the group-entry window hands over when the user presses OK.
struct GroupEntryForm {
    QString date;    // txtDate as it stands ("dd/MM/yy" or "dd/MMM/yyyy")
    QString iDate;   // txtIDate
    std::optional<std::int32_t> groupId;  // nothing: no group chosen
    bool payment = true;                  // opnPayment, else opnReciept
    bool predefinedAmount = false;        // chkGetPreAmount
    QString amount;                       // txtAmount
    std::optional<std::int32_t> ledgerId; // the other side of every voucher
    QString description;                  // txtDesc
};

enum class GroupEntryField { None, Date, Amount, Group, Name };

// Refused: the refusal's text and its field. Failed: the group's ledgers
// could not be read (the cause). Saved: the run went through the group, and
// says how many vouchers it stored and which it could not. No print is offered.
struct GroupEntryResult : DocumentSaveResult<GroupEntryField> {
    int posted = 0;         // vouchers stored
    // Ledgers whose voucher could not be stored (nothing of it stays), each
    // with the cause: "Kapoor & Sons: <cause>".
    QStringList failures;
};

inline const QString kEnterValidAmountMessage = QStringLiteral("Enter Valid Amount");
inline const QString kSelectNameMessage = QStringLiteral("Select Name");

// The amount box's text once left: "" for zero or text that is not a number,
// else the amount rounded half to even to two decimals ("7.50").
QString GroupEntryAmountText(const QString& typed);

// Refuses, with nothing written, in this order: a date or interest date that
// is no date or one the window's "dd/MM/yy" boxes cannot hold ("Enter Valid
// Date"; any other date is accepted, the period does not bound it), a typed
// amount of 0 or no number unless the predefined amounts are used ("Enter
// Valid Amount"), no group ("Select Group"), no ledger ("Select Name").
// Then for each ledger of the group (Ledger_ID order): its amount (the typed
// one, or its GroupAmount, Null as 0); an amount not above 0 skips the ledger.
// Otherwise a transaction (type 3 payment, 2 receipt), a voucher row (number
// 0, the description, the amount) and two ledger lines (payment: the ledger
// debited, the chosen ledger credited; receipt the other way round) are
// stored in one transaction; when any of them fails nothing of that voucher
// stays, the ledger is listed in `failures`, and the run goes on.
GroupEntryResult PostGroupEntry(const GroupEntryForm& form);

} // namespace korvana
