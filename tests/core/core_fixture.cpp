#include "core_fixture.h"

#include "core/startup.h"
#include "platform/db/connection.h"

#include <QFile>

namespace korvana::testing {

RecordingMainWindow::RecordingMainWindow() { SetMainWindow(this); }
RecordingMainWindow::~RecordingMainWindow() { SetMainWindow(nullptr); }

ProgramEndRecorder::ProgramEndRecorder()
{
    SetProgramEnderForTests([this](int code) { codes << code; });
}
ProgramEndRecorder::~ProgramEndRecorder() { SetProgramEnderForTests(nullptr); }

void runScript(const QString& path, const QString& sql)
{
    Connection c(QStringLiteral("test-script"));
    c.open(path);
    c.executeScript(sql);
}

QString makeOldestCompany(const TempAppFolder& folder, const QString& fileName)
{
    const QString path = folder.newCompanyFile(fileName);
    QFile f(QStringLiteral(KORVANA_CORE_FIXTURES) + QStringLiteral("/oldest_company.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the oldest-company script is missing");
    runScript(path, QString::fromUtf8(f.readAll()));
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList rowsOf(const QString& path, const QString& sql)
{
    Connection c(QStringLiteral("test-read"));
    c.open(path, Connection::Mode::ReadOnly);
    return rowsOf(c, sql);
}

QStringList schemaOf(const QString& path)
{
    Connection c(QStringLiteral("test-schema"));
    c.open(path, Connection::Mode::ReadOnly);
    QStringList out;
    for (const QString& row : rowsOf(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY lower(name)"))) {
        const QString t = row.toLower();
        for (const QString& col : rowsOf(c, QStringLiteral("SELECT lower(name), upper(type), \"notnull\", pk FROM pragma_table_info('%1')").arg(row)))
            out << t + QStringLiteral(" column ") + col;
        for (const QString& fk : rowsOf(c, QStringLiteral("SELECT lower(\"table\"), lower(\"from\"), lower(\"to\"), on_delete FROM pragma_foreign_key_list('%1')").arg(row)))
            out << t + QStringLiteral(" references ") + fk;
    }
    for (const QString& ix : rowsOf(c, QStringLiteral("SELECT lower(tbl_name) || ' index ' || lower(name) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")))
        out << ix;
    // Views and triggers with their whole text: the kept tables only stay
    // right when every trigger is there exactly as declared.
    for (const QString& v : rowsOf(c, QStringLiteral("SELECT type || ' ' || name || ' ' || sql FROM sqlite_master WHERE type IN ('view', 'trigger')")))
        out << v;
    out.sort();
    return out;
}

QStringList contentsOf(const QString& path)
{
    Connection c(QStringLiteral("test-contents"));
    c.open(path, Connection::Mode::ReadOnly);
    QStringList out;
    for (const QString& t : rowsOf(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        for (const QString& r : rowsOf(c, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t)))
            out << t + u':' + r;
    return out;
}

} // namespace korvana::testing
