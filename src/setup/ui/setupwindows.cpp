/*
 * Ties the names frmSetup, frmBillLayout and frmSkin to functions that show the matching dialog
 * over the given parent; the QVariant handed to each opener is ignored.
 */
#include "setupwindows.h"

#include "frmbilllayout.h"
#include "frmsetup.h"
#include "frmskin.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterSetupWindows()
{
    RegisterWindowOpener(QStringLiteral("frmSetup"), [](QWidget* parent, const QVariant&) { ShowFeaturesDialog(parent); });
    RegisterWindowOpener(QStringLiteral("frmBillLayout"), [](QWidget* parent, const QVariant&) { ShowBillLayoutDialog(parent); });
    RegisterWindowOpener(QStringLiteral("frmSkin"), [](QWidget* parent, const QVariant&) { ShowSkinEditor(parent); });
}

} // namespace korvana
