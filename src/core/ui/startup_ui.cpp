#include "startup_ui.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/mainwindowmenus.h"
#include "core/startup.h"
#include "frm_login.h"
#include "placeholdermainwindow.h"
#include "platform/appfolder.h"
#include "platform/messages.h"

#include <QApplication>

namespace korvana {

namespace {
std::function<MainWindowMenus*()>& factory()
{
    static std::function<MainWindowMenus*()> f;
    return f;
}
} // namespace

void SetMainWindowFactory(std::function<MainWindowMenus*()> f) { factory() = std::move(f); }

void Main(int splashDelayMs)
{
    // Windows come and go between the splash and the main window; the program
    // ends only through EndProgram.
    QApplication::setQuitOnLastWindowClosed(false);
    // The shared connection opens nothing until a company is chosen.
    App().CompanyStateCode = 5;
    // Copies that a crash cut short are of no use to anyone; complete books
    // it left unnamed are kept, and told.
    RemoveTemporaryCopies();
    auto* splash = new frm_Splash(splashDelayMs);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &frm_Splash::closedOnce, splash, [splash] {
        ContinueStartup(splash);
        splash->close();
    });
    splash->show();
}

bool ContinueStartup(QWidget* splash)
{
    if (!CheckShortDateFormat()) {
        Messages::info(kShortDateMessage);
        EndProgram(0);
        return false;
    }
    if (splash)
        splash->hide();
    // The user's data folder, with a master file from the template on the first start.
    if (const QString problem = AppFolder::PrepareDataFolder(); !problem.isEmpty()) {
        Messages::error(problem);
        EndProgram(1);
        return false;
    }
    {
        frmCLogin login(0);
        if (!login.showModal())
            return false; // leaving the master log-in ends the program
    }
    if (!HasMainWindow()) {
        MainWindowMenus* w = factory() ? factory()() : new PlaceholderMainWindow;
        SetMainWindow(w);
    }
    MainWindow().showMainWindow();
    MainWindow().selectCompany();
    return true;
}

} // namespace korvana
