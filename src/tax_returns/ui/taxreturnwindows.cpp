#include "taxreturnwindows.h"

#include "frm16a.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterTaxReturnWindows()
{
    RegisterWindowOpener(QStringLiteral("frm16A"), [](QWidget* parent, const QVariant&) { ShowForm16A(parent); });
}

} // namespace korvana
