#include "core/commands.h"
#include "core/ui/application.h"
#include "core/ui/startup_ui.h"
#include "entry/bills/form/billformwindows.h"
#include "entry/vouchers/voucherwindows.h"
#include "masters/accounts/accountwindows.h"
#include "masters/inventory/inventorywindows.h"
#include "platform/db/dataenvironment.h"
#include "platform/dialogkeys.h"
#include "posting/postingcommands.h"
#include "printing/billprintcommands.h"
#include "printing/reportengine.h"
#include "reports/ledgers/ui/ledgerwindows.h"
#include "reports/registers/frmregister.h"
#include "setup/setupwindows.h"
#include "shell/frmmain.h"
#include "shell/frmviewer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A failure that escapes a window is shown and the program goes on.
    korvana::KorvanaApplication app(argc, argv);
    // Also names the user's data folder, where the books are kept.
    QApplication::setApplicationName(QStringLiteral("Korvana"));
    korvana::InstallDialogKeys();
    korvana::RegisterCoreCommands();
    korvana::RegisterPostingCommands();
    korvana::RegisterBillPrintCommands();
    // The report engine and the viewer that previews what it prints.
    korvana::InitReportEngine();
    korvana::InstallReportViewer();
    // The program's main window in place of the core's plain one, with the
    // windows its menus open.
    korvana::InstallMainWindow();
    korvana::RegisterSetupWindows();
    korvana::RegisterAccountWindows();
    korvana::RegisterInventoryWindows();
    korvana::RegisterVoucherWindows();
    korvana::RegisterBillForms();
    korvana::RegisterRegisterWindows();
    korvana::RegisterLedgerReportWindows();

    // The splash window, then the master log-in, the main window and the
    // company list; the program ends through ExitApplication or EndProgram,
    // which leave this event loop.
    korvana::Main();
    const int rc = app.exec();
    korvana::DataEnv().closeCompany();
    return rc;
}
