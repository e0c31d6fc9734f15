/*
 * Registers the bill forms under their window names and routes a stored transaction to the form
 * that can change it. The registered edit opener and direct callers pass through the same lock
 * test and type switch.
 */
#include "billformwindows.h"

#include "entry/bills/form/billdocument.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "entry/vouchers/vouchers.h"
#include "frmbill.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "shell/ui/windowopeners.h"

#include <QVariant>

namespace korvana {

void RegisterBillForms()
{
    // frmBill picks the hooks up in its constructor and disables Save without them, so they must
    // be set before a form opens.
    SetBillDocumentHooks(StoredBillHooks());
    // Each opener captures its kind by value, since it runs after the loop variable is gone.
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        // The caller's argument is FlagModify; 0 opens a new bill.
        RegisterWindowOpener(QString::fromLatin1(Traits(kind).form().formName),
                             [kind](QWidget* parent, const QVariant&) { ShowBillForm(parent, kind); });
    }
    RegisterWindowOpener(QStringLiteral("ShowTransactionForEdit"), [](QWidget* parent, const QVariant& tId) {
        ShowTransactionForEdit(parent, tId.toInt());
    });
}

bool ShowTransactionForEdit(QWidget* parent, std::int32_t tId)
{
    if (modVoucher::RefuseLockedTransaction(tId))
        return false;
    const std::int32_t type = modTransaction::GetTransactionTypeOf(tId);
    switch (type) {
    case TransTypeCode::Sale: ShowBillForm(parent, BillKind::Sale, true, tId); break;
    case TransTypeCode::Purchase: ShowBillForm(parent, BillKind::Purchase, true, tId); break;
    case TransTypeCode::SaleReturn: ShowBillForm(parent, BillKind::SaleReturn, true, tId); break;
    case TransTypeCode::PurchaseReturn: ShowBillForm(parent, BillKind::PurchaseReturn, true, tId); break;
    default:
        // Production, consumption, opening entries, requests, quotations: no entry form here.
        if (IsVoucherType(type))
            ShowVoucherForm(parent, type, true, tId);
        break;
    }
    // Also true when the type opened no form, or when ShowBillForm caught a DbError and showed it.
    return true;
}

} // namespace korvana
