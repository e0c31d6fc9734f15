/*
 * Looks up a stored document's type by its transaction id and opens the matching entry form, after
 * checking that the document still exists and that no lock refuses it.
 */
#include "storeddocuments.h"

#include "entry/vouchers/ui/frmstockentry.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "entry/vouchers/vouchers.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

namespace {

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
    // Comes before every branch, so no kind of form can open a locked document.
    if (modVoucher::RefuseLockedTransaction(tId))
        return false;
    // Tested before isBillType, so a type that both tests accept goes to the voucher form.
    if (IsVoucherType(type)) {
        ShowVoucherForm(parent, type, true, tId);
        return true;
    }
    if (type == TransTypeCode::Production || type == TransTypeCode::Consumption) {
        ShowStockEntry(type == TransTypeCode::Production ? StockEntryKind::Production : StockEntryKind::Consumption, parent,
                       true, tId);
        return true;
    }
    if (isBillType(type)) {
        // False means no window opened under that name, and the user is told so.
        if (!OpenRegisteredWindow(kStoredBillOpener, parent, tId)) {
            Messages::show(kBillFormMissingText);
            return false;
        }
        return true;
    }
    return false;
}

} // namespace korvana
