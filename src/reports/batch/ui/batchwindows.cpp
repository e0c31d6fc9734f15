/*
 * Ties the two report windows' catalogue entries to functions that open them, after registering
 * the queries those windows run; the opener's QVariant argument is ignored.
 */
#include "batchwindows.h"

#include "core/windowcatalogue.h"
#include "frmbatchreport.h"
#include "frmfreereport.h"
#include "reports/batch/batchreports.h"

namespace korvana {

void RegisterBatchReportWindows()
{
    RegisterBatchReportCommands();
    AttachWindowOpener(Window::frmBatchReport, [](QWidget* parent, const QVariant&) { ShowBatchReportWindow(parent); });
    AttachWindowOpener(Window::frmFreeReport, [](QWidget* parent, const QVariant&) { ShowFreeReportWindow(parent); });
}

} // namespace korvana
