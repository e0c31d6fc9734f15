/*
 * Deletes documents behind a question and a lock test, and works out the main ledger of a document
 * for one summary or for whole lists. Deletion runs in layers: ConfirmDeleteTransaction asks, has
 * RefuseLockedTransaction test the lock, keeps opening entries out and then calls
 * DeleteTransaction, which itself asks and tests nothing. LoadVoucherInfo builds its query around
 * PrimaryLedgerSql, so a summary and a list follow the same rule. Failed deletes and lock tests
 * leave their cause in the shared modTransaction::ErrorText, while the loader throws instead.
 */
#include "voucher.h"

#include "core/converters.h"
#include "internal.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"
#include "transaction.h"

#include <utility>

namespace korvana::modVoucher {

using namespace posting_detail;

namespace {

// The party of a bill: the ledger of its detail row's party column, for the
// transaction in the column `tId` of the outer query.
QString partyOfBill(const char* table, const char* column, const SqlColumn& tId)
{
    // Should a bill have several detail rows, the lowest rowid decides. Without a detail row, or
    // without a ledger matching its party column, the subquery yields Null. Table and column names
    // are pasted in as text, so they must stay literals like those in PrimaryLedgerSql.
    return QStringLiteral("(SELECT L.Name FROM \"%1\" X JOIN Ledger L ON L.Ledger_ID = X.%2 WHERE X.T_ID = %3 ORDER BY X.rowid LIMIT 1)")
        .arg(QLatin1String(table), QLatin1String(column), tId.sql());
}

// The main ledger of a voucher from its ledger lines in the order saved: of
// exactly two lines the one on the side the type names, otherwise the first.
QString ledgerOfVoucher(bool partyIsDebited, const SqlColumn& tId)
{
    return QStringLiteral(R"((SELECT CASE WHEN count(*) = 2 AND NOT (max(CASE WHEN k = 1 THEN Dr END) %1)
                                      THEN max(CASE WHEN k = 2 THEN Name END) ELSE max(CASE WHEN k = 1 THEN Name END) END
                               FROM (SELECT L.Name, ifnull(LD.Debit, 0) AS Dr, row_number() OVER (ORDER BY LD.rowid) AS k
                                     FROM Ledger_detail LD JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID WHERE LD.T_ID = %2)))")
        .arg(partyIsDebited ? QStringLiteral("> 0") : QStringLiteral("= 0"), tId.sql());
}
} // namespace

QString GetTransTypeName(std::int32_t transType)
{
    // Bills and their voucher forms share a name, as 1 and 14 do, so the text can't be turned back
    // into a code.
    switch (transType) {
    case 1: case 14: return QStringLiteral("Sale");
    case 2: return QStringLiteral("Receipt");
    case 3: return QStringLiteral("Payment");
    case 4: return QStringLiteral("Journal");
    case 5: case 15: return QStringLiteral("Purchase");
    case 6: return QStringLiteral("Production");
    case 7: return QStringLiteral("Consumption");
    case 8: return QStringLiteral("New Ledger");
    case 9: case 16: return QStringLiteral("Sale Return");
    case 10: case 17: return QStringLiteral("Purchase Return");
    case 11: return QStringLiteral("Debit Note");
    case 12: return QStringLiteral("Credit Note");
    case 13: return QStringLiteral("Opening Stock");
    case 18: return QStringLiteral("CR");
    default: return {};
    }
}

bool DeleteTransaction(std::int32_t tId)
{
    try {
        Connection& c = db();
        SaveGuard g(c);
        // The cascading relationships take every row keyed by the transaction with it.
        c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?)"), {tId});
        g.commit();
        return true;
    } catch (const DbError& e) {
        // The guard lives inside the try block, so it has already been unwound without a commit by
        // the time a handler stores the text.
        modTransaction::ErrorText() = e.text();
        return false;
    } catch (const std::exception& e) {
        modTransaction::ErrorText() = QString::fromUtf8(e.what());
        return false;
    }
}

bool RefuseLockedTransaction(std::int32_t tId)
{
    QString failure;
    // Free alone lets the caller go on. Locked leads to the general message below, and so does
    // Unknown without a failure text, so that the user doesn't get an empty box.
    switch (transactionLock(tId, &failure)) {
    case LockState::Free: return false;
    case LockState::Locked: break;
    case LockState::Unknown:
        // The lock could not be tested: say why rather than touch a document that may be locked.
        if (failure.isEmpty())
            break;
        modTransaction::ErrorText() = failure;
        Messages::show(failure, MsgButtons::Ok, MsgIcon::Critical);
        return true;
    }
    Messages::show(QStringLiteral("Either Ledger or Item is Locked."), MsgButtons::Ok);
    return true;
}

bool ConfirmDeleteTransaction(std::int32_t tId, const QString& question)
{
    if (!Messages::askBeforeDestroying(question))
        return false;
    if (RefuseLockedTransaction(tId))
        return false;
    const std::int32_t type = modTransaction::GetTransactionTypeOf(tId);
    // The wrappers that update a ledger or an item look up its opening entry and refuse when there
    // is none, so deleting it here would leave that master record uneditable through them.
    if (type == TransTypeCode::NewLedger || type == TransTypeCode::OpeningStock)
        return false;
    if (DeleteTransaction(tId))
        return true;
    // The user asked for it: say that it did not happen, and why.
    Messages::show(kTransactionNotDeletedText + modTransaction::ErrorText(), MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

std::optional<CVoucherInfo> LoadVoucherInfo(std::int32_t tId)
{
    Connection& c = db();
    auto st = c.prepare(QStringLiteral(R"(SELECT V.Amount, V.VNo, T.Date1, T.Trans_Type, %1
                                          FROM Voucher V JOIN "Transaction" T ON V.T_ID = T.T_ID
                                          WHERE T.T_ID = ?)")
                            .arg(PrimaryLedgerSql(SqlColumn(QStringLiteral("T.T_ID")), SqlColumn(QStringLiteral("T.Trans_Type")))));
    st->bindAll({tId});
    // The inner join gives no row for a transaction without a voucher row; that is an ordinary
    // empty result, not an error.
    if (!st->step()) {
        st->reset();
        return std::nullopt;
    }
    // The values are taken before the reset, after which the statement has no current row to read
    // from.
    const QVariant amount = st->value(0), vNo = st->value(1), date = st->value(2), type = st->value(3), party = st->value(4);
    st->reset();
    // A summary needs a real date, so a Null or a value of another type ends the load. A Null
    // party is allowed and becomes empty text.
    if (date.isNull() || date.typeId() != QMetaType::QDate)
        throw DbError(QStringLiteral("Invalid use of Null"));

    CVoucherInfo info;
    info.TransID = tId;
    info.TDate = date.toDate();
    info.VoucherType = toInt32(type);
    info.Amount = NullToCurrency(amount);
    info.VoucherNumber = toInt32(vNo);
    info.PrimaryLedger = NullToText(party);
    return info;
}

QString PrimaryLedgerSql(const SqlColumn& tId, const SqlColumn& transType)
{
    using namespace TransTypeCode;
    const QString partyDebited = ledgerOfVoucher(true, tId), partyCredited = ledgerOfVoucher(false, tId);
    // Bills name their party in a detail row; the other listed types have to derive it from their
    // ledger lines. A payment looks for the debited ledger, a receipt for the credited one. A new
    // type must be entered here to show a ledger at all.
    const std::pair<std::int32_t, QString> byType[] = {
        {Sale, partyOfBill("SaleDetail", "DrID", tId)},
        {Purchase, partyOfBill("PurchaseDetail", "CrID", tId)},
        // A return without its detail row simply has no party to show.
        {SaleReturn, partyOfBill("SaleRtnDetail", "CrID", tId)},
        {PurchaseReturn, partyOfBill("PurchaseRtnDetail", "DrID", tId)},
        {Payment, partyDebited},       {DebitNote, partyDebited},          {SaleVoucher, partyDebited},
        {PurchaseReturnVoucher, partyDebited},
        {Receipt, partyCredited},      {Journal, partyCredited},           {CreditNote, partyCredited},
        {PurchaseVoucher, partyCredited}, {SaleReturnVoucher, partyCredited}};
    // With the column T.Trans_Type the text grows as CASE T.Trans_Type WHEN 1 THEN (subquery) WHEN
    // 5 THEN (subquery), and so on. Both columns belong to the outer query, so the choice is made
    // anew for each of its rows.
    QString sql = QStringLiteral("CASE ") + transType.sql();
    for (const auto& [type, name] : byType)
        sql += QStringLiteral(" WHEN ") + QString::number(type) + QStringLiteral(" THEN ") + name;
    // There is no ELSE, so a type outside the list, such as 8 or 13, gives Null.
    return sql + QStringLiteral(" END");
}

bool AddVoucherRowFromInfo(const CVoucherInfo& info)
{
    try {
        Connection& c = db();
        SaveGuard g(c);
        c.execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, "Desc", VNo) VALUES (?, ?, ?))"),
                  {info.TransID, info.Description, info.VoucherNumber});
        g.commit();
        return true;
    } catch (const std::exception&) {
        // The bool is the whole report: ErrorText is not set here, so a caller can't take the
        // cause from it.
        return false;
    }
}

} // namespace korvana::modVoucher
