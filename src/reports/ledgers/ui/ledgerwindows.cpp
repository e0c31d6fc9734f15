#include "ledgerwindows.h"

#include "frmaccountdetail.h"
#include "shell/windowopeners.h"

namespace korvana {

void RegisterLedgerReportWindows()
{
    RegisterWindowOpener(QStringLiteral("frmAccountDetail"), [](QWidget* parent, const QVariant&) { ShowAccountDetail(parent); });
}

} // namespace korvana
