#pragma once
// The voucher module of the posting engine: the display names of transaction
// types, the deletion of a document with all its rows, and the voucher
// summary of one document.
#include "platform/currency.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

// The voucher summary of one document; a copy that never writes back.
struct CVoucherInfo {
    std::int32_t TransID = 0;
    std::int32_t VoucherType = 0; // Trans_Type
    QDate TDate;
    Currency Amount;
    std::int32_t VoucherNumber = 0;
    QString PrimaryLedger;        // the document's main ledger; "" when none
    QString Description;          // written by AddVoucherRowFromInfo; the loader leaves it empty
};

namespace modVoucher {

// "Sale", "Receipt", ... by code; "" for 19 to 21 and unknown codes.
QString GetTransTypeName(std::int32_t transType);

// Deletes the transaction with every row keyed by it (voucher row, ledger
// lines, stock lines, tax rows, detail row) in one transaction. True when the
// delete ran (also for an id without a row); false with nothing deleted and
// the cause in modTransaction::ErrorText.
bool DeleteTransaction(std::int32_t tId);
// Asks `question` ("You want to delete transaction? " unless a list asks its
// own); after Yes refuses a document that
// touches a locked ledger or item ("Either Ledger or Item is Locked.", or the
// lock test's failure) and, silently, an opening entry (types 8 and 13);
// otherwise deletes it, and when the delete fails says so with its cause
// (kTransactionNotDeletedText and the cause). True only when it was deleted.
inline const QString kDeleteTransactionQuestion = QStringLiteral("You want to delete transaction? ");
bool ConfirmDeleteTransaction(std::int32_t tId, const QString& question = kDeleteTransactionQuestion);
// Before a stored document is changed or deleted: true, having said why, when
// it may not be, because a ledger of its lines or an item of its stock lines is
// locked ("Either Ledger or Item is Locked.") or because the lock could not be
// tested (the cause shown and kept in modTransaction::ErrorText).
bool RefuseLockedTransaction(std::int32_t tId);
inline const QString kTransactionNotDeletedText = QStringLiteral("The transaction was not deleted: ");

// The summary of a document with a voucher row, or nothing without one. The
// primary ledger: the party of a bill's detail row (empty when the row is
// missing), or for vouchers the debited or credited one of two lines by the
// type, else the first line's ledger. A failing read, or a Null date, type or
// number, throws DbError.
std::optional<CVoucherInfo> LoadVoucherInfo(std::int32_t tId);
// The same primary ledger as an SQL expression, for lists that show it for
// many documents at once: the name, or Null where the document has none, of
// the document whose T_ID and Trans_Type the two columns of the outer query
// hold. Only the columns' names go into the text.
QString PrimaryLedgerSql(const SqlColumn& tId, const SqlColumn& transType);
// A voucher row T_ID, Desc (whole), VNo from the record, Amount left at its
// default; false on any failure.
bool AddVoucherRowFromInfo(const CVoucherInfo& info);

} // namespace modVoucher
} // namespace korvana
