#include "app/programwindows.h"
#include "core/commands.h"
#include "core/ui/application.h"
#include "core/ui/startup_ui.h"
#include "platform/db/dataenvironment.h"
#include "printing/fonts.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/longworkwindow.h"
#include "platform/ui/messageboxes.h"
#include "posting/postingcommands.h"
#include "printing/forms/billprintcommands.h"
#include "printing/reportengine.h"
#include "printing/ui/reportprinter.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A failure that escapes a window is shown and the program goes on.
    korvana::KorvanaApplication app(argc, argv);
    // Also names the user's data folder, where the books are kept.
    QApplication::setApplicationName(QStringLiteral("Korvana"));
    // Addresses and narrations in Hindi, Punjabi and the other Indian scripts
    // show in every window, whatever font the window is drawn in.
    korvana::UseIndianScriptFonts();
    korvana::InstallDialogKeys();
    korvana::InstallMessageBoxes();
    korvana::InstallLongWorkWindow();
    korvana::RegisterCoreCommands();
    korvana::RegisterPostingCommands();
    korvana::RegisterBillPrintCommands();
    // The report engine, its printers and the viewer that previews what it prints.
    korvana::InitReportEngine();
    korvana::InstallReportPrinter();
    korvana::InstallReportViewer();
    // The program's main window in place of the core's plain one, with the
    // windows its menus open.
    korvana::InstallMainWindow();
    korvana::AttachProgramWindows();

    // The splash window, then the master log-in, the main window and the
    // company list; the program ends through ExitApplication or EndProgram,
    // which leave this event loop.
    korvana::Main();
    const int rc = app.exec();
    korvana::DataEnv().closeCompany();
    return rc;
}
