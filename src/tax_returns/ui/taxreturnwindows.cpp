#include "taxreturnwindows.h"

#include "frm16a.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterTaxReturnWindows()
{
    AttachWindowOpener(Window::frm16A, [](QWidget* parent, const QVariant&) { ShowForm16A(parent); });
}

} // namespace korvana
