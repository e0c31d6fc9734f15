/*
 * Runs the program's own setup, company opening, saves and report preview for tests. Setup comes
 * first, because the preview opens the layout it writes. Saves use the shared connection, so a
 * company must be open by then.
 */
#include "programcopy.h"

#include "app/programwindows.h"
#include "core/commands.h"
#include "core/companyload.h"
#include "core/mainwindowmenus.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/ui/longworkwindow.h"
#include "posting/postingcommands.h"
#include "printing/layouts.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "printing/ui/reportprinter.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/frmviewer.h"

#include <cstdio>

namespace korvana::testing {

void Say(const QByteArray& what)
{
    std::printf("%s\n", what.constData());
    // Piped output is buffered, so without the flush a waiting reader gets the line late, or never
    // if the process is killed.
    std::fflush(stdout);
}

void SetUpProgramCopy()
{
    InstallLongWorkWindow();
    RegisterCoreCommands();
    RegisterPostingCommands();
    InitReportEngine();
    InstallReportPrinter();
    InstallReportViewer();
    AttachProgramWindows();
    writeLayout(AppFolder::reportsDir(), QStringLiteral("PartyList.rpt"), kPartyList);
}

bool OpenCompanyIn(frmMain& window, const QString& file)
{
    SetMainWindow(&window);
    window.show();
    try {
        OpenCompany(file);
    } catch (const CompanyOpenError& e) {
        Say("refused " + e.text().toUtf8());
        return false;
    }
    // Reached only once the file has opened; a refusal returns earlier with the window still
    // shown.
    FinishCompanyOpening();
    window.refreshMenuStates();
    return true;
}

void SaveAreas(int n, int& saved)
{
    Connection& c = DataEnv().Connection1();
    for (int i = 0; i < n; ++i) {
        try {
            // A new guard each round lets the loop go on after a refusal, and the name is tried
            // again: with saved at 2, a refused "Saved 3" is followed by another "Saved 3".
            SaveGuard g(c);
            // In an empty table max is null, so the first ID is 1.
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
                      {QStringLiteral("Saved %1").arg(saved + 1)});
            g.commit();
            Say("saved " + QByteArray::number(++saved));
        } catch (const DbError& e) {
            Say("refused " + e.text().toUtf8());
        }
    }
}

void PreviewPartyList()
{
    RunPrint(QStringLiteral("PartyList.rpt"), [] {
        Report& r = OpenPrintReport(QStringLiteral("PartyList.rpt"));
        r.SetDataSource(1, partyRows(manyPartyLines({QStringLiteral("Apex Traders")}, 3)));
        ShowReport(r, true);
    });
}

} // namespace korvana::testing
