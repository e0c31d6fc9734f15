#include "quotationwindows.h"

#include "frmquotation.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterQuotationWindows()
{
    // The menu sets FlagModify 0: the window always opens for a new quotation.
    RegisterWindowOpener(QStringLiteral("frmQuotation"), [](QWidget* parent, const QVariant&) { ShowQuotationForm(parent); });
}

} // namespace korvana
