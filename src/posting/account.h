#pragma once
// The account module of the posting engine: ledger lines and voucher rows of
// documents, ledger and group records, and the look-ups of ledgers, groups,
// areas and manual-interest accounts.
//
// Look-ups search the shared record set of their table command (opened when
// closed) from its first row, comparing the whole text without regard to
// letter case (a name with an apostrophe is found like any other), and leave
// it on the row found, so that a caller may read further columns of that row
// (rstblLedger's CST, Phone, Area); after a miss it stands past its last row.
#include "platform/currency.h"

#include <QString>
#include <cstdint>

namespace korvana {

// What an entry window shows about the party it names: its balance as
// "150.00 Dr" / "20.00 Cr" ("0.00 Dr" for none); for a ledger that has the
// name also "Phone " and its phone, its first address line, its area's and
// group's names, and whether it has a VAT / CST number.
struct PartyInfo {
    bool found = false; // false: no ledger has the name; only the balance is filled
    QString balance, phone, address, area, group;
    bool hasCst = false;
};

// The columns of a ledger row that the ledger writers store (Ledger_ID,
// Group_ID, Area and Mandatory are set apart).
struct LedgerFields {
    QString name;          // Name, shown everywhere
    Currency debit;        // opening balance, debit side
    Currency credit;       // opening balance, credit side
    QString address1, address2, address3, pin, phone, fax, email, description;
    QString cst;           // VAT / CST number
    QString name1;         // look-up name: unique among ledgers, letter case ignored
    QString contact, itn;
    Currency groupAmount;
    std::int32_t type = 0; // 0 within state, 1 outside state, 2 importer/exporter
    std::int16_t locked = 0;
};

namespace modAccount {

// The module's error text; nothing clears it.
QString& ErrorText();

// ---------------------------------------------------- ledger lines, voucher rows

// One Ledger_detail line (description cut to 250 characters); false on any
// failure (a ledger id no ledger has, a line that would take the ledger's
// kept sums or balance past what an amount holds (LedgerRangeMessage), a
// full disk, ...), with no row stored and the cause in ErrorText for the save
// that reports the failure. Every document's ledger lines pass through here.
bool AddLedgerEntry(std::int32_t ledgerId, const QString& description, Currency debit, Currency credit,
                    std::int32_t tId);
// One Voucher row (Desc cut to 250 characters); false on any failure, with no
// row stored and the failure's description in ErrorText.
bool AddVoucherRow(const QString& description, std::int32_t tId, Currency amount, std::int32_t vNo);
// Rewrites the first ledger line of a transaction (the one line of an opening
// entry); false, with the cause in ErrorText, when the transaction has no
// line, the ledger does not exist, the new amounts would take the ledger's
// sums or balance beyond what an amount holds, or the write fails.
bool UpdateLedgerEntryByTransaction(std::int32_t ledgerId, const QString& description, Currency debit,
                                    Currency credit, std::int32_t tId);
// Whether the ledger's sums of debits and of credits, and its balance, stay
// within what an amount holds once `debit` and `credit` are added to its
// stored lines, those of transaction `exceptTid` apart (the document a save
// replaces). A failing read throws DbError.
bool LedgerSumsFit(std::int32_t ledgerId, Currency debit, Currency credit, std::int32_t exceptTid = -1);
// What a save is told when a ledger line would take the ledger's kept sums
// (of a day, a month, all its lines) or its balance past what an amount
// holds: the ledger's name and the largest amount.
QString LedgerRangeMessage(const QString& ledgerName);
// Sets the ledger row's opening pair from one signed amount: positive gives
// Debit, otherwise Credit = -amount. False with the failure's description in
// ErrorText (also for an unknown id).
bool SetLedgerOpeningBalance(std::int32_t ledgerId, Currency amount);

// -------------------------------------------------------------- ledger records

// A new ledger (Ledger_ID = largest + 1, at most 32767; not Mandatory).
// -1 with "Duplicate Name" when name1 is taken, else the failure's description
// (a blank or all-space name or name1 is refused).
std::int32_t AddLedgerRecord(const LedgerFields& f, std::int32_t groupId, std::int32_t areaId);
// Rewrites a ledger (never its id or Mandatory). False with "Duplicate Name"
// when another ledger has name1, else the failure's description.
bool UpdateLedgerRecord(std::int32_t ledgerId, const LedgerFields& f, std::int32_t groupId, std::int32_t areaId);

// --------------------------------------------------------------- group records

// kind is the position in the type list: 0 liabilities, 1 assets, 2 expenses,
// 3 income; GroupType = kind + 1 and Type is the kind's word.
// A new group (Group_ID = largest + 1, at most 32767): -1 with "Duplicate Name"
// or the failure's description (a blank or all-space name is refused).
std::int32_t AddGroupRecord(const QString& name, const QString& description, std::int32_t kind, std::int32_t priority);
bool UpdateGroupRecord(std::int32_t groupId, const QString& name, const QString& description, std::int32_t kind,
                       std::int32_t priority);

// ----------------------------------------------------------------- look-ups
// Id look-ups give -1 and name look-ups "-1" (areas "") when nothing is found
// or anything fails; they never touch ErrorText.

std::int32_t GetLedgerIdByName(const QString& name1);  // by Name1
QString GetLedgerName(std::int32_t ledgerId);          // Name (not Name1)
std::int32_t GetGroupIdByName(const QString& name);
QString GetGroupName(std::int32_t groupId);
std::int32_t GetAreaId(const QString& name);
QString GetAreaName(std::int32_t areaId);
std::int32_t GetInterestLedgerId(const QString& name); // manual-interest account
// True when the ledger's Locked is 1; false for 0, Null or a missing ledger.
// A test whose query fails counts as locked, with the description in ErrorText.
bool IsLedgerLocked(std::int32_t ledgerId);

} // namespace modAccount
} // namespace korvana
