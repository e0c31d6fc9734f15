/*
 * Files the openers of the two interest windows under their form names; both pass the parent on
 * and ignore the QVariant argument.
 */
#include "interestwindows.h"

#include "frminterest.h"
#include "frmminterest.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterInterestWindows()
{
    RegisterWindowOpener(QStringLiteral("frmInterest"), [](QWidget* parent, const QVariant&) { ShowInterestWindow(parent); });
    RegisterWindowOpener(QStringLiteral("frmMInterest"),
                         [](QWidget* parent, const QVariant&) { ShowManualInterestBook(parent); });
}

} // namespace korvana
