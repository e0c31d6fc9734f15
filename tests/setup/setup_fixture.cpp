/*
 * Builds a fresh company for each test and takes it down again. SetUp makes the folder, message
 * and window fakes, writes one Company row over a connection of its own, then leaves the loading
 * to reopenCompany, which fills App() from the file. sql changes the tables only, so a test that
 * seeds GenVar calls reopenCompany before App() can show it. stored and genVarDump read the table
 * itself, to be held against App().
 */
#include "setup_fixture.h"

#include "core/appstate.h"
#include "core/companyload.h"
#include "platform/db/dataenvironment.h"

#include <QDir>

namespace korvana::testing {

void SetupTest::SetUp()
{
    folder = std::make_unique<TempAppFolder>();
    messages = std::make_unique<ScriptedMessages>();
    window = std::make_unique<FakeMainWindow>();
    SetMainWindow(window.get());
    ResetAppState();
    companyPath = folder->newCompanyFile(QStringLiteral("Sharma.sdb"));
    {
        Connection c;
        c.open(companyPath);
        c.execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                    VALUES ('Sharma Traders', 'Sharma Traders', 'Mall Road', 'PUNJAB', '2026-04-01'))"));
    }
    reopenCompany();
    // Opening may already have set menus; from here an entry comes from the test's own steps.
    window->menus.clear();
}

void SetupTest::TearDown()
{
    // The company closes while its folder still exists, and the window is unregistered before it
    // is destroyed, so no dangling pointer stays behind.
    DataEnv().closeCompany();
    SetMainWindow(nullptr);
    window.reset();
    messages.reset();
    folder.reset();
    ResetAppState();
}

void SetupTest::reopenCompany()
{
    DataEnv().closeCompany();
    ResetAppState();
    App().CompanyFileName = QStringLiteral("Sharma.sdb");
    DataEnv().openCompany(companyPath);
    CompanyLook look;
    LoadCompanySettings(App(), look);
}

void SetupTest::sql(const QString& text, const QVariantList& params)
{
    DataEnv().Connection1().execute(text, params);
    DataEnv().closeAllRecordsets();
}

QString SetupTest::stored(const QString& key)
{
    // A NULL value comes back as "<null>", so a null result can only mean that no row matched.
    const QVariant v = DataEnv().Connection1().scalar(
        QStringLiteral("SELECT coalesce(\"Value\", '<null>') FROM GenVar WHERE Name = ? COLLATE NOCASE"), {key});
    return v.isNull() ? QStringLiteral("<missing>") : v.toString();
}

QStringList SetupTest::genVarDump()
{
    QStringList out;
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral("SELECT rowid, hex(Name), typeof(\"Value\"), hex(\"Value\") FROM GenVar ORDER BY rowid"));
    while (st->step())
        out << QStringLiteral("%1|%2|%3|%4").arg(st->value(0).toString(), st->value(1).toString(), st->value(2).toString(),
                                                 st->value(3).toString());
    st->reset();
    return out;
}

void SetupTest::addLedger(int id, const QString& name, const QString& name1)
{
    sql(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, PrintName, Group_ID, Area) VALUES (?, ?, ?, ?, 1, -1)"),
        {id, name, name1, name});
}

} // namespace korvana::testing
