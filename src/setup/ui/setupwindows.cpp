#include "setupwindows.h"

#include "frmbilllayout.h"
#include "frmsetup.h"
#include "frmskin.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterSetupWindows()
{
    AttachWindowOpener(Window::frmSetup, [](QWidget* parent, const QVariant&) { ShowFeaturesDialog(parent); });
    AttachWindowOpener(Window::frmBillLayout, [](QWidget* parent, const QVariant&) { ShowBillLayoutDialog(parent); });
    AttachWindowOpener(Window::frmSkin, [](QWidget* parent, const QVariant&) { ShowSkinEditor(parent); });
}

} // namespace korvana
