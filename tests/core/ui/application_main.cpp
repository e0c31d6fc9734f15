// The main() of the tests of the program's application object: as every
// test executable's, but the QApplication is the program's own.
#include "core/commands.h"
#include "core/ui/application.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/longworkwindow.h"
#include "platform/ui/messageboxes.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    korvana::KorvanaApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    korvana::RegisterCoreCommands();
    korvana::InstallDialogKeys();
    korvana::InstallMessageBoxes();
    korvana::InstallLongWorkWindow();
    return RUN_ALL_TESTS();
}
