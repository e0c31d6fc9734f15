/*
 * Links the account books entry of the window catalogue to its modal dialog.
 */
#include "accountbookswindows.h"

#include "frmaccountbooks.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterAccountBookWindows()
{
    AttachWindowOpener(Window::frmAccountBooks, [](QWidget* parent, const QVariant&) { ShowAccountBooks(parent); });
}

} // namespace korvana
