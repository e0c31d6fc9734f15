#include "mainwindow_fixture.h"

#include "core/appstate.h"
#include "core/companyload.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/filedialogs.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/registry.h"
#include "posting/postingcommands.h"
#include "shell/ui/frmscheduler.h"
#include "shell/tools.h"
#include "shell/ui/frmtools.h"
#include "shell/ui/windowopeners.h"

#include <QDir>

namespace korvana::testing {

void ShellTest::SetUp()
{
    RegisterPostingCommands();
    folder = std::make_unique<TempAppFolder>();
    messages = std::make_unique<ScriptedMessages>();
    ResetAppState();
    SetProgramEnderForTests([this](int code) { endCodes << code; });
    SetTipsAtStartup(false); // no tip window unless a test asks for one
    startModalWatchdog();
}

void ShellTest::TearDown()
{
    stopModalWatchdog();
    SetFileDialogResponder(nullptr);
    SetPrintDialogResponder(nullptr);
    SetProgramStarter(nullptr);
    frmScheduler::setClockForTests(nullptr);
    for (const QString& f : fakes)
        RegisterWindowOpener(f, nullptr);
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataEnv().closeCompany();
    SetProgramEnderForTests(nullptr);
    messages.reset();
    folder.reset();
    ResetAppState();
}

QString ShellTest::makeCompany(const QString& file, const QString& name, const QString& state,
                               const QList<std::pair<QString, QString>>& settings)
{
    const QString path = folder->newCompanyFile(file);
    Connection c(QStringLiteral("test-company"));
    c.open(path);
    c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                VALUES (?, ?, 'Mall Road', ?, '2026-04-01'))"),
              {name, name, state});
    for (const auto& [key, v] : settings)
        SaveCompanySetting(c, key, v);
    return path;
}

frmMain& ShellTest::openInWindow(const QString& file)
{
    if (!window)
        window = std::make_unique<frmMain>();
    SetMainWindow(window.get());
    OpenCompany(file);
    FinishCompanyOpening();
    return *window;
}

void ShellTest::fakeWindow(const QString& w)
{
    fakes << w;
    RegisterWindowOpener(w, [this, w](QWidget*, const QVariant& arg) { opened << w + u':' + arg.toString(); });
}

Connection& ShellTest::db() { return DataEnv().Connection1(); }
QVariant ShellTest::value(const QString& sql, const QVariantList& p) { return db().scalar(sql, p); }
qint64 ShellTest::count(const QString& sql, const QVariantList& p) { return value(sql, p).toLongLong(); }

QStringList ShellTest::rows(Connection& c, const QString& sql) { return rowsOf(c, sql); }

QString ShellTest::balanceText(const QVariant& raw)
{
    const qint64 v = raw.typeId() == qMetaTypeId<Currency>() ? raw.value<Currency>().raw() : raw.toLongLong();
    return QStringLiteral("%1%2.%3").arg(v < 0 ? QStringLiteral("-") : QString()).arg(qAbs(v) / 10000).arg(qAbs(v) % 10000, 4, 10, QChar(u'0'));
}

} // namespace korvana::testing
