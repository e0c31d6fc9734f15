#include "billformwindows.h"

#include "frmbill.h"
#include "shell/windowopeners.h"

namespace korvana {

void RegisterBillForms()
{
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        // The caller's argument is FlagModify; 0 opens a new bill.
        RegisterWindowOpener(QString::fromLatin1(Traits(kind).form().formName),
                             [kind](QWidget* parent, const QVariant&) { ShowBillForm(parent, kind); });
    }
}

} // namespace korvana
