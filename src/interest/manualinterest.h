#pragma once
// The manual-interest book without its window: accounts that are not ledgers
// (table mLedger) and the dated debit and credit entries typed for each of
// them (table mInterest), on which interest is computed like on a ledger.
// Nothing here touches transactions, ledgers or ledger lines.
//
// Every account is kept by its ID, never looked up by its name: two accounts
// may bear one name, and a name may hold any character, an apostrophe too.
// An entry always belongs to a stored account (mInterest.LID references
// mLedger.ID), and deleting an account deletes its entries with it, so an
// account given a freed ID later starts empty.
//
// Reads and writes throw DbError with the cause; the two saves return what
// the window shows instead.
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

class Connection;

struct ManualAccount {
    std::int32_t id = -1;
    QString name;
};

// One entry of an account.
struct ManualEntry {
    std::int32_t tid = -1;
    QDate date;
    QString narration; // a Null narration reads as ""
    Currency debit;
    Currency credit;
};

// ------------------------------------------------------------------ accounts

// The book's accounts walked in ID order.
enum class ManualBrowse {
    First,
    Previous, // the account before `fromId`
    Next,     // the account after `fromId`
    Last,
};
// The account the step reaches from the account `fromId` (which need not be
// stored any more); nothing when there is none that way.
std::optional<ManualAccount> BrowseManualAccounts(Connection& c, ManualBrowse step, std::int32_t fromId = 0);
// The stored account of that ID, if there is one.
std::optional<ManualAccount> GetManualAccount(Connection& c, std::int32_t id);

// Adds an account under the highest ID plus one (1 for the first) and
// returns its ID. The name is stored as typed; another account may bear it.
std::int32_t AddManualAccount(Connection& c, const QString& name);
// Renames the account; false when it is not stored.
bool UpdateManualAccountName(Connection& c, std::int32_t id, const QString& name);
// Deletes the account and every entry of it, all or nothing; false when it
// is not stored.
bool DeleteManualAccount(Connection& c, std::int32_t id);

inline const QString kManualNameMessage = QStringLiteral("Enter Valid Name");

// What an account save came to.
struct ManualAccountSave {
    enum class Outcome {
        Saved,
        Refused, // an empty name: `message` is "Enter Valid Name", the focus goes to the name
        Failed,  // `message` is the cause; nothing was written
    };
    Outcome outcome = Outcome::Failed;
    QString message;
    std::int32_t id = -1; // Saved: the account's ID (a new one when added)
};
// Adds an account named `name` (`id` -1) or renames the account `id`. A name
// of blanks alone is refused like an empty one. Renaming an account that is
// no longer stored fails. Never throws.
ManualAccountSave SaveManualAccount(Connection& c, std::int32_t id, const QString& name);

// ------------------------------------------------------------------ entries

// The account's entries by date, one day's by TID.
std::vector<ManualEntry> GetManualEntries(Connection& c, std::int32_t accountId);
// Adds the entry under the highest TID of the whole book plus one (1 for the
// first) and returns its TID; fails (DbError) when the account is not
// stored, and with kManualDateMessage when the entry's date is one the
// window's "dd/MM/yy" box cannot hold (years 1969 to 2068).
std::int32_t AddManualEntry(Connection& c, std::int32_t accountId, const ManualEntry& e);
// Rewrites the entry e.tid and files it under the account; false when the
// entry is not stored. Fails as AddManualEntry.
bool UpdateManualEntry(Connection& c, std::int32_t accountId, const ManualEntry& e);
// Deletes the entry; false when it is not stored.
bool DeleteManualEntry(Connection& c, std::int32_t tid);

inline const QString kManualDateMessage = QStringLiteral("Enter Valid Date");
inline const QString kManualAmountMessage = QStringLiteral("Enter Amount");

// The entry boxes as they hold it.
struct ManualEntryForm {
    QString date;      // "dd/MM/yy" under the date box's mask
    QString narration;
    QString debit;     // read as the number the text begins with; none is 0
    QString credit;
};

enum class ManualEntryField { Stays, Date, Debit };

struct ManualEntrySave {
    enum class Outcome {
        Saved,
        Refused, // `message` shown in a box, the focus to `focus`
        Gone,    // the entry being changed is no longer stored: nothing written, nothing said
        Failed,  // `message` is the cause; nothing was written
    };
    Outcome outcome = Outcome::Failed;
    QString message;
    ManualEntryField focus = ManualEntryField::Stays;
    ManualEntry entry; // Saved: as stored, with its TID
};
// Checks the boxes (a date, then an amount: both amounts 0 are refused, an
// amount beyond what money holds too) and adds the entry to the account
// (`tid` -1) or rewrites the entry `tid` under it. Never throws.
ManualEntrySave SaveManualEntry(Connection& c, std::int32_t accountId, std::int32_t tid, const ManualEntryForm& f);

} // namespace korvana
