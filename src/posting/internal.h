#pragma once
// Helpers shared by the posting engine's sources; not part of its interface.
#include "platform/currency.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <optional>

namespace korvana::posting_detail {

// The shared connection, with the posting engine's named commands registered.
Connection& db();
// The record set of a table command, opened when it is closed.
Recordset& shared(const char* command);

// Moves to the first row and searches forward for a row whose column equals `v`.
bool findFromFirst(Recordset& rs, QStringView column, const QVariant& v);
// A look-up by key on a shared table record set, left on the row found: the
// row's `valueColumn`, or nothing when no row holds the key.
std::optional<QVariant> lookUp(const char* command, QStringView keyColumn, const QVariant& key, QStringView valueColumn);
// The same look-up for an id: -1 when no row holds the key, or when the id is
// Null or cannot be read (no failure text is left).
std::int32_t idOf(const char* command, QStringView keyColumn, const QVariant& key, QStringView idColumn);

// The failure's own description, whatever kind of exception carried it.
QString describe(const std::exception& e);

// Runs the body of one of the engine's calls: what it returns, or `failed`
// when it throws, the failure's description then left in `errorText` (the
// module's ErrorText) for the caller that reports it.
template <class T, class Body>
T reporting(QString& errorText, T failed, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        errorText = describe(e);
        return failed;
    }
}

// The largest key of the masters with 16-bit ids (ledgers, groups, items,
// item groups).
constexpr std::int64_t kMax16 = 32767;

// A new key: the largest stored key plus one (1 for an empty table), read by
// `maxSql` inside the caller's save guard. Throws DbError "Overflow" when the
// new key would pass `limit` (kMax16 for the 16-bit keys).
std::int32_t nextKey(const QString& maxSql, std::int64_t limit, const QString& what);

// The text of the engine's "no current record" failure, for writes whose row
// is not there.
QString noCurrentRecord();
// Refuses (DbError, "no current record") a write of one row by its key that
// changed `changed` rows: none means the row is not there.
void requireOneRowChanged(int changed);

// Refuses (DbError) a blank or all-space name of a master record: such a row
// could never be told apart or chosen in a list. `what` names the kind.
void requireName(const QString& name, const QString& what);
// Refuses (DbError) a ledger line, stock line or tax row naming a master row
// that does not exist: `table`.`keyColumn` = key (a primary-key look-up).
void requireRow(const char* table, const char* keyColumn, std::int64_t key, const QString& what);

// An opening amount on a ledger's two sides: a positive amount is a debit,
// any other a credit of its size.
struct OpeningSides {
    Currency debit;
    Currency credit;
};
OpeningSides openingSides(Currency amount);

// The T_ID of a master's opening entry through its named query
// ("GetTransactionID" for a ledger, "GetItemTransID" for an item), or -1 when
// it has none.
std::int32_t openingTransaction(const char* command, std::int32_t key);

// Whether a step that the transaction functions hand to the account (or
// inventory) functions went through; when it did not, that module's failure
// text becomes the transaction functions' own.
bool accountStep(bool ok);
bool inventoryStep(bool ok);

// The lock test of a transaction: Unknown when its query failed (`failure`
// then holds the description).
enum class LockState { Free, Locked, Unknown };
LockState transactionLock(std::int32_t tId, QString* failure);

// A value read from a row as a 32-bit integer; a Null throws like the old
// conversions did ("Invalid use of Null").
std::int32_t toInt32(const QVariant& v);

} // namespace korvana::posting_detail
