/*
 * Hooks the capital account window into the window catalogue, ignoring the opener's argument.
 */
#include "capitalwindows.h"

#include "core/windowcatalogue.h"
#include "frmcapitalaccount.h"

namespace korvana {

void RegisterCapitalWindows()
{
    AttachWindowOpener(Window::frmCapitalAccount, [](QWidget* parent, const QVariant&) { ShowCapitalAccount(parent); });
}

} // namespace korvana
