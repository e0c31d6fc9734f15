/*
 * Creates transaction rows, tells whether a transaction touches locked ledgers or items, and
 * carries the save of a whole document as one unit. A DocumentSave holds a guard from its
 * construction: it creates the new transaction, clears the ledger lines of a document being
 * replaced, and keeps everything pending until commit() removes the old document and checks the
 * day's totals. Leaving it uncommitted undoes the work. Most failures come back as false or -1
 * with the reason in one error text shared by the module, which success does not clear, so it is
 * to be read only after a failure.
 */
#include "transaction.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "internal.h"
#include "platform/messages.h"
#include "voucher.h"

#include <limits>

namespace korvana {

namespace posting_detail {

// Keeps "could not find out" apart from locked and free, so that each caller decides what a failed
// read means. The failure text is optional and is written only with Unknown.
LockState transactionLock(std::int32_t tId, QString* failure)
{
    try {
        db();
        // The same T_ID is bound three times, once each for the ledger lines, the Consumption
        // lines and the Production lines that the query counts.
        Recordset& rs = DataEnv().run(QStringLiteral("CountLockedInTransaction"), {tId, tId, tId});
        if (rs.isEOF())
            return LockState::Free;
        return rs.value(0).toLongLong() > 0 ? LockState::Locked : LockState::Free;
    } catch (const std::exception& e) {
        if (failure)
            *failure = describe(e);
        return LockState::Unknown;
    }
}

// Passes a step's result through and, on failure, copies the account module's text to where
// callers of this module look. Wrap the step's call directly, before another step can overwrite
// that text.
bool accountStep(bool ok)
{
    if (!ok)
        modTransaction::ErrorText() = modAccount::ErrorText();
    return ok;
}

// The same hand-over for steps of the inventory module.
bool inventoryStep(bool ok)
{
    if (!ok)
        modTransaction::ErrorText() = modInventory::ErrorText();
    return ok;
}

} // namespace posting_detail

namespace modTransaction {

using namespace posting_detail;

namespace {
struct TransactionModule {
    QString ErrorText;
    std::int16_t ErrorCode = 0;
};
// One instance, built at first use, serves the whole program; the accessors below return
// references into it, which is how other functions here set the error.
TransactionModule& module()
{
    static TransactionModule m;
    return m;
}

// The transaction's own failure text, with the cause behind it (a full disk,
// a damaged file, ...) so that the user can act on it.
QString cantCreate(const std::exception& e)
{
    const QString cause = describe(e);
    return cause.isEmpty() ? QStringLiteral("Can't create Transaction") : QStringLiteral("Can't create Transaction: ") + cause;
}
} // namespace

QString& ErrorText() { return module().ErrorText; }
std::int16_t& ErrorCode() { return module().ErrorCode; }

QDate OpeningDate() { return Dates::openingEntryDate(); }

// Returns the new T_ID, or -1 with the error text and code set. The date is required, while an
// invalid second date is stored as Null.
std::int32_t CreateTransaction(const QDate& date1, const QDate& iDate, std::int32_t transType)
{
    try {
        if (!date1.isValid())
            throw DbError(QStringLiteral("A transaction needs a valid date."));
        Connection& c = db();
        // Covers both the reading of the highest key and the insert that uses it. Under a
        // DocumentSave an outer guard is already open, and that one decides whether the row stays.
        SaveGuard g(c);
        const std::int32_t tId = nextKey(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")"),
                                         std::numeric_limits<std::int32_t>::max(), QStringLiteral("transaction"));
        c.execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?, ?, ?, ?, ?))"),
                  {tId, transType, date1, iDate.isValid() ? QVariant(iDate) : QVariant(), App().CurrentUserID});
        g.commit();
        return tId;
    } catch (const std::exception& e) {
        ErrorCode() = 3;
        ErrorText() = cantCreate(e);
        return -1;
    }
}

// Gives 0 for a transaction that does not exist and also for a failed read, and leaves the error
// text untouched.
std::int32_t GetTransactionTypeOf(std::int32_t tId)
{
    try {
        const QVariant v = db().scalar(QStringLiteral(R"(SELECT Trans_Type FROM "Transaction" WHERE T_ID = ?)"), {tId});
        return v.isNull() ? 0 : toInt32(v);
    } catch (const std::exception&) {
        return 0;
    }
}

// An unknown state counts as locked, so a failed read blocks a change instead of letting it
// through; the error text then holds the cause.
bool IsTransactionLocked(std::int32_t tId)
{
    QString failure;
    switch (transactionLock(tId, &failure)) {
    case LockState::Free: return false;
    case LockState::Locked: return true;
    case LockState::Unknown:
        ErrorText() = failure;
        return true;
    }
    return true;
}

// Unlike IsTransactionLocked, reports a failed read as no value and leaves the module's error text
// alone; the cause goes to the caller's string.
std::optional<bool> TestTransactionLock(std::int32_t tId, QString* failure)
{
    switch (transactionLock(tId, failure)) {
    case LockState::Free: return false;
    case LockState::Locked: return true;
    case LockState::Unknown: break;
    }
    return std::nullopt;
}

// False means the user declined. A database failure leaves as an exception, since nothing here
// catches it.
bool DeleteAllTransactions(bool ask)
{
    if (ask && !Messages::askBeforeDestroying(QStringLiteral("Do you want to delete all the data?\rIf deleted data can't be recovered.")))
        return false;
    Connection& c = db();
    SaveGuard g(c);
    // The opening balances (8) and opening stock (13) stay with their lines.
    c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type <> 8 AND Trans_Type <> 13)"));
    g.commit();
    return true;
}

// ------------------------------------------------------------------ DocumentSave

DocumentSave::DocumentSave(const QDate& date1, const QDate& iDate, std::int32_t transType, std::int32_t replacedTid)
    : replacedTid_(replacedTid)
{
    // Errors are caught here, so a caller learns of a failed start from the object's state and the
    // error text, not from an exception.
    try {
        guard_ = std::make_unique<SaveGuard>(db());
    } catch (const std::exception& e) {
        ErrorCode() = 3;
        ErrorText() = cantCreate(e);
        return;
    }
    tid_ = CreateTransaction(date1, iDate, transType);
    if (tid_ == -1) {
        guard_.reset(); // rolls back
        return;
    }
    // Zero or a negative number means a new document, with nothing to replace.
    if (replacedTid_ <= 0)
        return;
    try {
        // The old document's transaction row stays until commit(), so the
        // new one's T_ID is what it would have been.
        db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE T_ID = ?"), {replacedTid_});
    } catch (const std::exception& e) {
        ErrorText() = QStringLiteral("The old document could not be replaced: ") + describe(e);
        // Back to the value a failed creation gives, so both failures look alike to the caller.
        tid_ = -1;
        guard_.reset();
    }
}

DocumentSave::~DocumentSave() = default; // an uncommitted guard rolls back

// Makes the save final or undoes all of it: every path past the first check drops the guard, so a
// refusal also brings the old document back.
bool DocumentSave::commit()
{
    if (!ok())
        return false;
    try {
        // The old document goes before the totals are looked at, so that the check sees the day as
        // it would be kept.
        if (replacedTid_ > 0 && !modVoucher::DeleteTransaction(replacedTid_)) {
            ErrorText() = QStringLiteral("The old document could not be deleted; nothing was saved.");
            guard_.reset();
            return false;
        }
        // The day book keeps the documents' amounts summed by day and kind;
        // a sum past what an amount holds would be kept as an inexact float.
        const QVariant kind = db().scalar(QStringLiteral(R"(SELECT T.Trans_Type FROM "Transaction" T
                                                             JOIN DayBookDayTotal D ON D.Date1 = T.Date1 AND D.Trans_Type = T.Trans_Type
                                                             WHERE T.T_ID = ? AND (typeof(D.Debit) <> 'integer' OR typeof(D.Credit) <> 'integer'))"),
                                          {tid_});
        // No row found means the totals are still whole numbers. SQLite turns an integer addition
        // that passes 64 bits into a float, which typeof reveals; in ten-thousandths that limit is
        // 922337203685477.5807.
        if (!kind.isNull()) {
            ErrorText() = QStringLiteral("The amounts of the day's %1 documents would add up beyond the largest amount that can "
                                         "be kept (%2); nothing was saved.")
                              .arg(modVoucher::GetTransTypeName(toInt32(kind)),
                                   Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toString2());
            guard_.reset();
            return false;
        }
        guard_->commit();
        guard_.reset();
        return true;
    } catch (const std::exception& e) {
        ErrorText() = describe(e);
        guard_.reset();
        return false;
    }
}

// Does nothing once commit() has dropped the guard.
void DocumentSave::rollback()
{
    guard_.reset();
}

// --------------------------------------------------------------- opening entries

bool SetLedgerOpeningEntry(std::int32_t ledgerId, Currency amount)
{
    // The opening amount is kept twice, in the ledger's record and as a line of its opening
    // transaction. One guard spans both writes, and each early return leaves without a commit, so
    // the two cannot drift apart.
    return reporting(ErrorText(), false, [&] {
        Connection& c = db();
        SaveGuard g(c);
        const std::int32_t tId = openingTransaction("GetTransactionID", ledgerId);
        if (tId == -1)
            return false;
        if (!accountStep(modAccount::SetLedgerOpeningBalance(ledgerId, amount)))
            return false;
        const OpeningSides sides = openingSides(amount);
        if (!accountStep(modAccount::UpdateLedgerEntryByTransaction(ledgerId, QStringLiteral("New Ledger"), sides.debit,
                                                                    sides.credit, tId)))
            return false;
        g.commit();
        return true;
    });
}

} // namespace modTransaction
} // namespace korvana
