#include "quotationwindows.h"

#include "frmquotation.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterQuotationWindows()
{
    // The menu sets FlagModify 0: the window always opens for a new quotation.
    AttachWindowOpener(Window::frmQuotation, [](QWidget* parent, const QVariant&) { ShowQuotationForm(parent); });
}

} // namespace korvana
