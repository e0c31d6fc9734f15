#include "interestwindows.h"

#include "frminterest.h"
#include "frmminterest.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterInterestWindows()
{
    AttachWindowOpener(Window::frmInterest, [](QWidget* parent, const QVariant&) { ShowInterestWindow(parent); });
    AttachWindowOpener(Window::frmMInterest, [](QWidget* parent, const QVariant&) { ShowManualInterestBook(parent); });
}

} // namespace korvana
