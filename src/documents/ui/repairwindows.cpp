/*
 * Binds six window names to the functions that open them, so whoever asks for a window needs only
 * its name. Each opener passes on the parent and ignores the QVariant argument, so a value sent
 * along with the name has no effect on these windows.
 */
#include "repairwindows.h"

#include "frmcr.h"
#include "frmcrdetail.h"
#include "frmcrmaster.h"
#include "frmcrstatus.h"
#include "frmsr.h"
#include "shell/ui/windowopeners.h"

namespace korvana {

void RegisterRepairWindows()
{
    // The menu opens the request window for new requests (FlagModify 0).
    RegisterWindowOpener(QStringLiteral("frmCR"), [](QWidget* parent, const QVariant&) { ShowCustomerRequest(parent); });
    RegisterWindowOpener(QStringLiteral("frmSR"), [](QWidget* parent, const QVariant&) { ShowServiceRequest(parent); });
    RegisterWindowOpener(QStringLiteral("frmCRStatusUpdate"), [](QWidget* parent, const QVariant&) { ShowCRStatusUpdate(parent); });
    RegisterWindowOpener(QStringLiteral("frmCRStatusDetail"), [](QWidget* parent, const QVariant&) { ShowCRStatusDetail(parent); });
    RegisterWindowOpener(QStringLiteral("frmCRDetail"), [](QWidget* parent, const QVariant&) { ShowCRDetail(parent); });
    RegisterWindowOpener(QStringLiteral("frmCRMaster"), [](QWidget* parent, const QVariant&) { ShowCRMaster(parent); });
}

} // namespace korvana
