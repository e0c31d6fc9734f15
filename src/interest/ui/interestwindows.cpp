#include "interestwindows.h"

#include "frminterest.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterInterestWindows()
{
    RegisterWindowOpener(QStringLiteral("frmInterest"), [](QWidget* parent, const QVariant&) { ShowInterestWindow(parent); });
}

} // namespace korvana
