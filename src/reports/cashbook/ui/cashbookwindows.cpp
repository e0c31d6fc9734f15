#include "cashbookwindows.h"

#include "frmcashbook.h"
#include "frmcashinhand.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterCashBookWindows()
{
    RegisterWindowOpener(QStringLiteral("frmCashBook"), [](QWidget* parent, const QVariant&) { OpenCashBook(parent); });
    RegisterWindowOpener(QStringLiteral("frmCashInHand"), [](QWidget* parent, const QVariant&) { ShowCashInHand(parent); });
}

} // namespace korvana
