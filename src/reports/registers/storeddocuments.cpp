/*
 * Opens a posted document in the window meant for its type, given its transaction number. The type
 * is looked up first, then the lock, and only then does the type choose between voucher form,
 * stock entry and bill window. The answer tells the caller whether a window was opened, and so
 * whether its list may need reading again.
 */
#include "storeddocuments.h"

#include "entry/vouchers/frmstockentry.h"
#include "entry/vouchers/frmvoucher.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "shell/windowopeners.h"

namespace korvana {

namespace {

const QString kLockedText = QStringLiteral("Either Ledger or Item is Locked.");

bool isVoucherType(std::int32_t t)
{
    switch (t) {
    case TransTypeCode::Receipt:
    case TransTypeCode::Payment:
    case TransTypeCode::Journal:
    case TransTypeCode::DebitNote:
    case TransTypeCode::CreditNote:
    case TransTypeCode::SaleVoucher:
    case TransTypeCode::PurchaseVoucher:
    case TransTypeCode::SaleReturnVoucher:
    case TransTypeCode::PurchaseReturnVoucher: return true;
    default: return false;
    }
}

bool isBillType(std::int32_t t)
{
    return t == TransTypeCode::Sale || t == TransTypeCode::Purchase || t == TransTypeCode::SaleReturn ||
           t == TransTypeCode::PurchaseReturn;
}

} // namespace

bool OpenStoredDocument(QWidget* parent, std::int32_t tId)
{
    const std::int32_t type = modTransaction::GetTransactionTypeOf(tId);
    if (type == 0)
        return false; // gone since the list was read
    // Cleared first because the text left by the lock check tells a failed check from a plain
    // lock; an old text would turn a lock into an error.
    modTransaction::ErrorText().clear();
    if (modTransaction::IsTransactionLocked(tId)) {
        const QString failure = modTransaction::ErrorText();
        if (failure.isEmpty())
            Messages::show(kLockedText);
        else
            Messages::show(failure, MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    if (isVoucherType(type)) {
        ShowVoucherForm(parent, type, true, tId);
        return true;
    }
    if (type == TransTypeCode::Production || type == TransTypeCode::Consumption) {
        ShowStockEntry(type == TransTypeCode::Production ? StockEntryKind::Production : StockEntryKind::Consumption, parent,
                       true, tId);
        return true;
    }
    if (isBillType(type)) {
        if (!OpenRegisteredWindow(kStoredBillOpener, parent, tId)) {
            Messages::show(kBillFormMissingText);
            return false;
        }
        return true;
    }
    // A type of none of these kinds opens nothing and shows no message.
    return false;
}

} // namespace korvana
