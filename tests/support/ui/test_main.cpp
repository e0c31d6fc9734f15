// The main() of every window test executable: offscreen unless told
// otherwise, a QApplication for the windows with the program's dialog keys,
// real message boxes and printers, Qt's test paths, every named command
// registered, the fonts for the Indian scripts as the program's main() sets
// them; the clock of a person's reaction to a refusal held still, and every
// window shown looked into for a figure box forgotten (support/ui/windows.h).
#include "core/commands.h"
#include "printing/fonts.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/longworkwindow.h"
#include "platform/ui/messageboxes.h"
#include "printing/ui/reportprinter.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    korvana::UseIndianScriptFonts();
    korvana::RegisterCoreCommands();
    korvana::InstallDialogKeys();
    korvana::InstallMessageBoxes();
    korvana::InstallLongWorkWindow();
    korvana::InstallReportPrinter();
    korvana::testing::InstallRefusalClockForTests();
    korvana::testing::InstallFigureBoxWatch();
    return RUN_ALL_TESTS();
}
