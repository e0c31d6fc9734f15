// A copy of the program that opens one company file, to be killed in the
// middle of it:
//   company_opening_child <file name> [sql]  (in the Data folder of KORVANA_HOME)
// Says "step" as each step of the opening's long work begins, "worked" as
// each piece of long work ends and "opened" once the company is open. Its
// page cache is small, so that every step writes into the file (or its
// log) while it goes, as the opening of years of books does. Given `sql`,
// it saves it once the company is open, says "saved" and waits, the company
// open, to be killed.
#include "core/commands.h"
#include "core/companyload.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

class Told : public korvana::WorkProgress {
public:
    void step(const QString&, int, int) override { say("step"); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    korvana::RegisterCoreCommands();
    korvana::Connection::setOpenHookForTests([](korvana::Connection& c) { c.execute(QStringLiteral("PRAGMA cache_size=64")); });
    korvana::SetLongWorkRunner([](const QString&, const korvana::LongWork& work, korvana::Leaving) {
        Told progress;
        work(progress);
        say("worked");
    });
    try {
        korvana::OpenCompany(QString::fromLocal8Bit(argv[1]));
    } catch (const korvana::CompanyOpenError& e) {
        std::printf("refused: %s\n", qPrintable(e.text()));
        return 1;
    }
    say("opened");
    if (argc > 2) {
        korvana::Connection& c = korvana::DataEnv().Connection1();
        korvana::SaveGuard save(c);
        c.executeScript(QString::fromLocal8Bit(argv[2]));
        save.commit();
        say("saved");
        while (std::getchar() != EOF) {
        }
    }
    korvana::DataEnv().closeCompany();
    return 0;
}
