// A copy of the program that opens one company file, to be killed in the
// middle of it:
//   company_opening_child <file name>        (in the Data folder of KORVANA_HOME)
// Says "step" as each step of the opening's long work begins, "worked" as
// each piece of long work ends and "opened" once the company is open. Its
// page cache is small, so that every step writes into the file (or its
// log) while it goes, as the opening of years of books does.
#include "core/commands.h"
#include "core/companyload.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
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
    korvana::SetLongWorkRunner([](const QString&, const korvana::LongWork& work) {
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
    korvana::DataEnv().closeCompany();
    return 0;
}
