// A copy of the program that opens a company file for work and ends with the
// company still open, as a program ended by std::exit or by a failure
// unwinding out of its work ends:
//   company_exit_child <company.sdb> exit|throw [list]
// With `list` it first reads every other company file of the folder, as the
// company list does. It saves one row, tells "closing held=<0|1>" when the
// company's connection begins to close (whether the file is still held
// then), says "open" and waits for a line on its input; then it ends the
// way asked. Built with the address sanitizer over the data layer.
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace korvana;

namespace {

void say(const QByteArray& what)
{
    std::printf("%s\n", what.constData());
    std::fflush(stdout);
}

// Reads every other company file of the folder of `path` read-only.
void listTheOthers(const QString& path)
{
    const QFileInfo company(path);
    for (const QFileInfo& f : QDir(company.absolutePath()).entryInfoList({QStringLiteral("*.sdb")}, QDir::Files)) {
        if (f.fileName() == company.fileName())
            continue;
        Connection c(QStringLiteral("list"));
        c.open(f.absoluteFilePath(), Connection::Mode::ReadOnly);
        c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool throwing = std::strcmp(argv[2], "throw") == 0;
    const bool list = argc > 3 && std::strcmp(argv[3], "list") == 0;
    try {
        if (list)
            listTheOthers(path);
        DataEnv().openCompany(path);
        Connection& c = DataEnv().Connection1();
        c.addCloseListener([path] { say("closing held=" + QByteArray::number(CompanyFileLock::isHeldHere(path) ? 1 : 0)); });
        {
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (9001, 'Saved before the end')"));
            g.commit();
        }
        if (list)
            listTheOthers(path);
        say("open");
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return 4;
        if (throwing)
            throw std::runtime_error("a failure in the middle of the work");
        std::exit(0); // no destructor of main() runs; the program's statics end
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ended by: %s\n", e.what());
        return 3;
    }
}
