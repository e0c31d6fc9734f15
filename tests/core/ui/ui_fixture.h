#pragma once
// Window tests of the application core: a temporary application folder,
// scripted message boxes, a recording main window, EndProgram recorded, and
// helpers to answer modal windows from the event loop and to type.
#include "support/ui/windows.h"
#include "core/core_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace korvana::testing {

class CoreWindowTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A company file with its Company row, made from the template.
    QString makeCompany(const QString& file, const QString& name, const QString& booksFrom = QStringLiteral("2026-04-01"));

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ProgramEndRecorder> end;
    std::unique_ptr<RecordingMainWindow> window;
};

} // namespace korvana::testing
