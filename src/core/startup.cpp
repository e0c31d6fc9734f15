#include "startup.h"

#include "appstate.h"
#include "companyfiles.h"
#include "converters.h"
#include "dates.h"
#include "mainwindowmenus.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>

namespace korvana {

QString GetEditionName(std::int32_t stateCode)
{
    switch (stateCode) {
    case 5:
    case 6:
        return QStringLiteral("Korvana");
    default:
        return QStringLiteral("Unknown");
    }
}

QString GetEditionName() { return GetEditionName(App().CompanyStateCode); }

void EmptyCompanyHook() {}

bool CheckShortDateFormat()
{
    using namespace Registry;
    if (!value(Root::CurrentUser, kInternationalKey, kShortDateValue))
        setValue(Root::CurrentUser, kInternationalKey, kShortDateValue, kDefaultShortDate);
    QString format;
    if (!ReadRegistryValue(Root::CurrentUser, kInternationalKey, kShortDateValue, format))
        return false;
    return format == QStringLiteral("dd/MM/yy");
}

// ------------------------------------------------------------------ ending

namespace {
std::function<void(int)>& ender()
{
    static std::function<void(int)> e;
    return e;
}
bool& endRequested()
{
    static bool r = false;
    return r;
}
} // namespace

void EndProgram(int code)
{
    endRequested() = true;
    if (ender()) {
        ender()(code);
        return;
    }
    // Every event loop ends, the program's own last, and main() returns:
    // no window is asked to close and no further window event runs (a
    // modal window asked for after this returns at once). Nothing is left
    // half-written at the points that end the program: the settings store
    // syncs on every write and no database change is open.
    QCoreApplication::exit(code);
}

void SetProgramEnderForTests(std::function<void(int)> e)
{
    ender() = std::move(e);
    endRequested() = false;
}

bool ProgramEndRequested() { return endRequested(); }
void ClearProgramEndRequest() { endRequested() = false; }

// ------------------------------------------------------------------ exit

QString MakeExitBackup(const QDateTime& now)
{
    AppState& s = App();
    if (s.AutoBackup != 1 || s.CompanyFileName.isEmpty())
        return {};
    try {
        const QString defaultFolder = AppFolder::backupDir();
        if (s.BackupPath.isEmpty())
            s.BackupPath = defaultFolder;
        if (!QDir(s.BackupPath).exists()) {
            Messages::info(kBackupFolderMissingMessage);
            QDir().mkpath(defaultFolder);
            // In memory only: the stored setting keeps what the user chose.
            s.BackupPath = defaultFolder;
        }
        const QString target = QDir(s.BackupPath).filePath(s.BackUpPrefix + Dates::formatBackupStamp(now) + QStringLiteral(".sdb"));
        CopyCompanyForExit(AppFolder::companyPath(s.CompanyFileName), target);
        return target;
    } catch (...) {
        return {};
    }
}

void ExitApplication()
{
    try {
        MainWindow().unloadScheduler();
    } catch (...) {
    }
    // The copy is made from the open company, just before it closes: the
    // check its opening began stands for the copy's own.
    MakeExitBackup();
    try {
        DataEnv().closeCompany();
    } catch (...) {
    }
    EndProgram(0);
}

} // namespace korvana
