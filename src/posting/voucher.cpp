#include "voucher.h"

#include "core/converters.h"
#include "internal.h"
#include "platform/db/saveguard.h"
#include "platform/messages.h"
#include "transaction.h"

namespace korvana::modVoucher {

using namespace posting_detail;

namespace {
// Everything keyed by a transaction; their shared record sets are stale once it goes.
void forgetDocumentTables()
{
    forget({"tblTransaction", "tblVoucher", "tblLedger_Detail", "tblProduction", "tblConsumption", "tblTax",
            "tblOtherTax", "tblSaleDetail", "tblPurchaseDetail", "TblSaleRtnDetail", "TblPurchaseRtnDetail",
            "tblBankTrans"});
}

// The ledger name of a bill's detail row: LedgerDebit or LedgerCredit of the first row.
QString partyOfBill(const char* command, QStringView column, std::int32_t tId)
{
    Recordset& rs = DataEnv().run(QString::fromLatin1(command), {tId});
    if (rs.isEOF())
        return {};
    return NullToText(rs.value(column));
}

// The main ledger of a voucher from its ledger lines: of exactly two lines the
// one on the side the type names, otherwise the first line's.
QString ledgerOfVoucher(std::int32_t tId, bool partyIsDebited)
{
    Recordset& rs = DataEnv().run(QStringLiteral("GetVoucherLedgerDetail"), {tId});
    if (rs.RecordCount() == 0)
        return {};
    rs.MoveFirst();
    const QString first = NullToText(rs.value(u"Name"));
    if (rs.RecordCount() != 2)
        return first;
    const Currency debit = NullToCurrency(rs.value(u"Debit"));
    const bool firstIsParty = partyIsDebited ? debit > Currency() : debit == Currency();
    if (firstIsParty)
        return first;
    rs.MoveNext();
    return NullToText(rs.value(u"Name"));
}
} // namespace

QString GetTransTypeName(std::int32_t transType)
{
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
        forgetDocumentTables();
        return true;
    } catch (const DbError& e) {
        modTransaction::ErrorText() = e.text();
        return false;
    } catch (const std::exception& e) {
        modTransaction::ErrorText() = QString::fromUtf8(e.what());
        return false;
    }
}

bool ConfirmDeleteTransaction(std::int32_t tId)
{
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete transaction? ")))
        return false;
    QString failure;
    switch (transactionLock(tId, &failure)) {
    case LockState::Free: break;
    case LockState::Locked:
        Messages::show(QStringLiteral("Either Ledger or Item is Locked."), MsgButtons::Ok);
        return false;
    case LockState::Unknown:
        // The lock could not be tested: say why rather than delete.
        modTransaction::ErrorText() = failure;
        Messages::show(failure, MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    const std::int32_t type = modTransaction::GetTransactionTypeOf(tId);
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
    auto st = c.prepare(QStringLiteral(R"(SELECT V.Amount, V.VNo, T.Date1, T.Trans_Type
                                          FROM Voucher V JOIN "Transaction" T ON V.T_ID = T.T_ID
                                          WHERE T.T_ID = ?)"));
    st->bindAll({tId});
    if (!st->step()) {
        st->reset();
        return std::nullopt;
    }
    const QVariant amount = st->value(0), vNo = st->value(1), date = st->value(2), type = st->value(3);
    st->reset();
    if (date.isNull() || date.typeId() != QMetaType::QDate)
        throw DbError(QStringLiteral("Invalid use of Null"));

    CVoucherInfo info;
    info.TransID = tId;
    info.TDate = date.toDate();
    info.VoucherType = toInt32(type);
    info.Amount = NullToCurrency(amount);
    info.VoucherNumber = toInt32(vNo);

    switch (info.VoucherType) {
    case TransTypeCode::Sale: info.PrimaryLedger = partyOfBill("GetSaleDetail", u"LedgerDebit", tId); break;
    case TransTypeCode::Purchase: info.PrimaryLedger = partyOfBill("GetPurchaseDetail", u"LedgerCredit", tId); break;
    // A return without its detail row simply has no party to show.
    case TransTypeCode::SaleReturn: info.PrimaryLedger = partyOfBill("GetSaleRtnDetail", u"LedgerCredit", tId); break;
    case TransTypeCode::PurchaseReturn:
        info.PrimaryLedger = partyOfBill("GetPurchaseRtnDetail", u"LedgerDebit", tId);
        break;
    case TransTypeCode::Payment:
    case TransTypeCode::DebitNote:
    case TransTypeCode::SaleVoucher:
    case TransTypeCode::PurchaseReturnVoucher: info.PrimaryLedger = ledgerOfVoucher(tId, true); break;
    case TransTypeCode::Receipt:
    case TransTypeCode::Journal:
    case TransTypeCode::CreditNote:
    case TransTypeCode::PurchaseVoucher:
    case TransTypeCode::SaleReturnVoucher: info.PrimaryLedger = ledgerOfVoucher(tId, false); break;
    default: break;
    }
    return info;
}

bool AddVoucherRowFromInfo(const CVoucherInfo& info)
{
    try {
        Connection& c = db();
        SaveGuard g(c);
        c.execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, "Desc", VNo) VALUES (?, ?, ?))"),
                  {info.TransID, info.Description, info.VoucherNumber});
        g.commit();
        forget({"tblVoucher"});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace korvana::modVoucher
