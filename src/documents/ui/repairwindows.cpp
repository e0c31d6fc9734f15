#include "repairwindows.h"

#include "frmcr.h"
#include "frmcrdetail.h"
#include "frmcrmaster.h"
#include "frmcrstatus.h"
#include "frmsr.h"
#include "core/windowcatalogue.h"

namespace korvana {

void RegisterRepairWindows()
{
    // The menu opens the request window for new requests (FlagModify 0).
    AttachWindowOpener(Window::frmCR, [](QWidget* parent, const QVariant&) { ShowCustomerRequest(parent); });
    AttachWindowOpener(Window::frmSR, [](QWidget* parent, const QVariant&) { ShowServiceRequest(parent); });
    AttachWindowOpener(Window::frmCRStatusUpdate, [](QWidget* parent, const QVariant&) { ShowCRStatusUpdate(parent); });
    AttachWindowOpener(Window::frmCRStatusDetail, [](QWidget* parent, const QVariant&) { ShowCRStatusDetail(parent); });
    AttachWindowOpener(Window::frmCRDetail, [](QWidget* parent, const QVariant&) { ShowCRDetail(parent); });
    AttachWindowOpener(Window::frmCRMaster, [](QWidget* parent, const QVariant&) { ShowCRMaster(parent); });
}

} // namespace korvana
