// The main() of every logic test executable: offscreen unless told otherwise,
// a QGuiApplication (prints lay out text in fonts), Qt's test paths, every
// named command registered. No window: the window tests have their own main()
// in ui/.
#include "core/commands.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    korvana::RegisterCoreCommands();
    return RUN_ALL_TESTS();
}
