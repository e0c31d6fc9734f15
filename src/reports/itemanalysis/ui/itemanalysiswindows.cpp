/*
 * Registers the item analysis commands before attaching the window's opener, which passes on the
 * parent and ignores its second argument.
 */
#include "itemanalysiswindows.h"

#include "core/windowcatalogue.h"
#include "frmitemanalysis.h"
#include "reports/itemanalysis/itemanalysis.h"

namespace korvana {

void RegisterItemAnalysisWindows()
{
    RegisterItemAnalysisCommands();
    AttachWindowOpener(Window::frmItemAnalysis, [](QWidget* parent, const QVariant&) { ShowItemAnalysisWindow(parent); });
}

} // namespace korvana
