/*
 * Builds and dismantles the surroundings of each window test and makes company files for them. The
 * folder is created first and removed last, after the company is closed, so it outlives whatever
 * was opened inside it. The modal watchdog runs only in between.
 */
#include "ui_fixture.h"

#include "core/appstate.h"
#include "core/ui/filedialogs.h"
#include "platform/db/dataenvironment.h"

#include <QDialog>
#include <QDir>
#include <QWidget>

namespace korvana::testing {

void CoreWindowTest::SetUp()
{
    folder = std::make_unique<TempAppFolder>();
    messages = std::make_unique<ScriptedMessages>();
    end = std::make_unique<ProgramEndRecorder>();
    window = std::make_unique<RecordingMainWindow>();
    ResetAppState();
    startModalWatchdog();
}

void CoreWindowTest::TearDown()
{
    stopModalWatchdog();
    SetFileDialogResponder(nullptr);
    DataEnv().closeCompany();
    window.reset();
    end.reset();
    messages.reset();
    folder.reset();
    // Reset here as well as in SetUp, so later tests inherit no state.
    ResetAppState();
}

QString CoreWindowTest::makeCompany(const QString& file, const QString& name, const QString& booksFrom)
{
    const QString path = folder->newCompanyFile(file);
    runScript(path, QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                      VALUES ('%1', '%1', 'Mall Road', 'PUNJAB', '%2'))").arg(name, booksFrom));
    return path;
}

} // namespace korvana::testing
