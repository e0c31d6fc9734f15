/*
 * Runs the SQL behind the manual-interest book's accounts and entries, and turns typed boxes into
 * stored rows. The lower-level functions let database errors escape as DbError, while the two save
 * functions check the input, choose between adding and rewriting by the sign of the key, and turn
 * that error into an outcome with a message. Adding a row, or rewriting an entry, reads and writes
 * under one SaveGuard, and leaving before commit() abandons the save. No state is kept between
 * calls: everything lives in the two tables reached through the connection.
 */
#include "manualinterest.h"

#include "core/converters.h"
#include "core/dates.h"
#include "masters/accounts/ledgers.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"

#include <limits>

namespace korvana {

namespace {

// Takes the first row only, so the query must select ID and then Name, in that order, and narrow
// or sort itself to the row wanted. No row gives an empty optional, which is how callers learn
// that an account is not stored.
std::optional<ManualAccount> accountFrom(Connection& c, const QString& sql, const QVariantList& params)
{
    auto st = c.prepare(sql);
    st->bindAll(params);
    std::optional<ManualAccount> out;
    if (st->step())
        out = ManualAccount{std::int32_t(st->int64(0)), NullToText(st->value(1))};
    st->reset();
    return out;
}

// The highest key of the table plus one; a key past 32 bits is refused.
std::int32_t nextKey(Connection& c, const QString& sql, const QString& what)
{
    // The query adds the one in SQL and the result is held in 64 bits, so a highest key of
    // 2147483647 arrives here as 2147483648 and is refused; narrowed first, it would no longer fit
    // the key type.
    const qint64 key = c.scalar(sql).toLongLong();
    if (key > std::numeric_limits<std::int32_t>::max())
        throw DbError(QStringLiteral("The manual-interest book holds no more %1").arg(what));
    return std::int32_t(key);
}

// The narration as typed; an empty one is stored empty, not Null.
QString narrationOf(const ManualEntry& e) { return e.narration.isNull() ? QStringLiteral("") : e.narration; }

// The amount a box holds: the number its text begins with, 0 for none;
// nothing when it is beyond what money holds.
std::optional<Currency> amountOf(const QString& text) { return LeadingAmount(text); }

// An entry's date the window's "dd/MM/yy" box can hold; any other is
// refused with the window's message (DbError).
void requireBoxDate(const QDate& d)
{
    if (!Dates::fitsShortDate(d))
        throw DbError(kManualDateMessage);
}

} // namespace

// ------------------------------------------------------------------ accounts

std::optional<ManualAccount> BrowseManualAccounts(Connection& c, ManualBrowse step, std::int32_t fromId)
{
    // The comparisons are strict and the sort puts the nearest ID first. With accounts 2, 5 and 9,
    // Next from 5 gives 9 and Previous gives 2; from a deleted 6, Next gives 9 and Previous gives
    // 5. First and Last ignore `fromId`.
    switch (step) {
    case ManualBrowse::First:
        return accountFrom(c, QStringLiteral(R"(SELECT ID, Name FROM "mLedger" ORDER BY ID LIMIT 1)"), {});
    case ManualBrowse::Last:
        return accountFrom(c, QStringLiteral(R"(SELECT ID, Name FROM "mLedger" ORDER BY ID DESC LIMIT 1)"), {});
    case ManualBrowse::Next:
        return accountFrom(c, QStringLiteral(R"(SELECT ID, Name FROM "mLedger" WHERE ID > ? ORDER BY ID LIMIT 1)"),
                           {fromId});
    case ManualBrowse::Previous:
        return accountFrom(c, QStringLiteral(R"(SELECT ID, Name FROM "mLedger" WHERE ID < ? ORDER BY ID DESC LIMIT 1)"),
                           {fromId});
    }
    return std::nullopt;
}

std::optional<ManualAccount> GetManualAccount(Connection& c, std::int32_t id)
{
    return accountFrom(c, QStringLiteral(R"(SELECT ID, Name FROM "mLedger" WHERE ID = ?)"), {id});
}

std::int32_t AddManualAccount(Connection& c, const QString& name)
{
    // Opened before the highest ID is read, so that choosing the key and inserting under it belong
    // to one save.
    SaveGuard guard(c);
    const std::int32_t id =
        nextKey(c, QStringLiteral(R"(SELECT coalesce(max(ID), 0) + 1 FROM "mLedger")"), QStringLiteral("accounts"));
    c.execute(QStringLiteral(R"(INSERT INTO "mLedger" (ID, Name) VALUES (?, ?))"), {id, name});
    guard.commit();
    return id;
}

bool UpdateManualAccountName(Connection& c, std::int32_t id, const QString& name)
{
    return c.execute(QStringLiteral(R"(UPDATE "mLedger" SET Name = ? WHERE ID = ?)"), {name, id}) == 1;
}

bool DeleteManualAccount(Connection& c, std::int32_t id)
{
    // One statement: its entries go with it (mInterest.LID cascades).
    return c.execute(QStringLiteral(R"(DELETE FROM "mLedger" WHERE ID = ?)"), {id}) == 1;
}

ManualAccountSave SaveManualAccount(Connection& c, std::int32_t id, const QString& name)
{
    // Starts out as Failed with ID -1, so the failing paths below need to set only the message.
    ManualAccountSave r;
    // Trimming serves this test alone: a name with blanks around it is stored with them.
    if (name.trimmed().isEmpty()) {
        r.outcome = ManualAccountSave::Outcome::Refused;
        r.message = kManualNameMessage;
        return r;
    }
    try {
        // Any negative ID means a new account, not just -1.
        if (id < 0) {
            r.id = AddManualAccount(c, name);
        } else {
            if (!UpdateManualAccountName(c, id, name)) {
                r.message = QStringLiteral("The account is no longer there");
                return r;
            }
            r.id = id;
        }
        r.outcome = ManualAccountSave::Outcome::Saved;
    } catch (const DbError& e) {
        r.message = e.text();
    }
    return r;
}

// ------------------------------------------------------------------ entries

std::vector<ManualEntry> GetManualEntries(Connection& c, std::int32_t accountId)
{
    // The columns are read by position below, so a change to this list must be matched there. TID
    // breaks ties between entries of one date and keeps their order stable.
    auto st = c.prepare(QStringLiteral(R"(
        SELECT TID, TDate, "Desc", Debit, Credit FROM "mInterest" WHERE LID = ? ORDER BY TDate, TID)"));
    st->bindAll({accountId});
    std::vector<ManualEntry> out;
    while (st->step()) {
        ManualEntry e;
        e.tid = std::int32_t(st->int64(0));
        e.date = st->value(1, ColumnKind::Date).toDate();
        e.narration = NullToText(st->value(2));
        e.debit = NullToCurrency(st->value(3, ColumnKind::Money));
        e.credit = NullToCurrency(st->value(4, ColumnKind::Money));
        out.push_back(e);
    }
    st->reset();
    return out;
}

std::int32_t AddManualEntry(Connection& c, std::int32_t accountId, const ManualEntry& e)
{
    requireBoxDate(e.date);
    SaveGuard guard(c);
    // Looked up under the same guard as the insert, so a missing account is reported in plain
    // words before the insert is tried.
    if (!GetManualAccount(c, accountId))
        throw DbError(QStringLiteral("The account is no longer there"));
    // The highest TID is taken over all accounts: if one account holds entries 1 and 2 and another
    // holds 3, the next entry of either gets 4. Once entry 3 is deleted, its number is given out
    // again.
    const std::int32_t tid =
        nextKey(c, QStringLiteral(R"(SELECT coalesce(max(TID), 0) + 1 FROM "mInterest")"), QStringLiteral("entries"));
    c.execute(QStringLiteral(R"(INSERT INTO "mInterest" (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, ?, ?, ?, ?))"),
              {tid, e.date, narrationOf(e), QVariant::fromValue(e.debit), QVariant::fromValue(e.credit), accountId});
    guard.commit();
    return tid;
}

bool UpdateManualEntry(Connection& c, std::int32_t accountId, const ManualEntry& e)
{
    requireBoxDate(e.date);
    SaveGuard guard(c);
    if (!GetManualAccount(c, accountId))
        throw DbError(QStringLiteral("The account is no longer there"));
    // The row is found by TID alone and LID is among the values set, so an entry filed under
    // another account moves to this one.
    const int changed = c.execute(
        QStringLiteral(R"(UPDATE "mInterest" SET TDate = ?, "Desc" = ?, Debit = ?, Credit = ?, LID = ? WHERE TID = ?)"),
        {e.date, narrationOf(e), QVariant::fromValue(e.debit), QVariant::fromValue(e.credit), accountId, e.tid});
    // A missing entry gives false, whereas a missing account has already thrown above;
    // SaveManualEntry reports the first as Gone and the second as Failed.
    if (changed != 1)
        return false;
    guard.commit();
    return true;
}

bool DeleteManualEntry(Connection& c, std::int32_t tid)
{
    return c.execute(QStringLiteral(R"(DELETE FROM "mInterest" WHERE TID = ?)"), {tid}) == 1;
}

ManualEntrySave SaveManualEntry(Connection& c, std::int32_t accountId, std::int32_t tid, const ManualEntryForm& f)
{
    ManualEntrySave r;
    auto refuse = [&](const QString& message, ManualEntryField focus) {
        r.outcome = ManualEntrySave::Outcome::Refused;
        r.message = message;
        r.focus = focus;
        return r;
    };
    // The date is judged before the amounts, so when both are bad the date message is the one
    // shown.
    const auto date = Dates::parseShortDate(f.date);
    if (!date)
        return refuse(WithReason(kManualDateMessage, Dates::whyNoDate(f.date)), ManualEntryField::Date);
    // Either side may be left empty: a debit of 250 with no credit passes with credit 0, and two
    // non-zero amounts pass as well. Two zeros are refused, and the focus goes to the debit box
    // even when the credit is the amount out of range.
    const auto debit = amountOf(f.debit);
    const auto credit = amountOf(f.credit);
    // An amount past what money holds is no amount either.
    if (!debit || !credit || (debit->isZero() && credit->isZero()))
        return refuse(kManualAmountMessage, ManualEntryField::Debit);

    ManualEntry e;
    e.tid = tid;
    e.date = *date;
    e.narration = f.narration;
    e.debit = *debit;
    e.credit = *credit;
    try {
        // An add replaces the negative TID with the key just given, so the entry handed back can
        // be used for a later rewrite or delete.
        if (tid < 0) {
            e.tid = AddManualEntry(c, accountId, e);
        } else if (!UpdateManualEntry(c, accountId, e)) {
            r.outcome = ManualEntrySave::Outcome::Gone;
            return r;
        }
    } catch (const DbError& x) {
        r.message = x.text();
        return r;
    }
    r.outcome = ManualEntrySave::Outcome::Saved;
    r.entry = e;
    return r;
}

} // namespace korvana
