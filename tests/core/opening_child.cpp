// A copy of the program that opens one company file, to be killed in the
// middle of it:
//   company_opening_child <file name> [sql [stage]]  (in the Data folder of KORVANA_HOME)
// Says "step" as each step of the opening's long work begins, "worked" as
// each piece of long work ends and "opened" once the company is open. Its
// page cache is small, so that every step writes into the file (or its
// log) while it goes, as the opening of years of books does. Given `sql`,
// it saves it once the company is open, says "saved" and waits, the company
// open, to be killed. Given a `stage` of the temporary file copies are
// written into too ("made", "whole"), it waits after "saved" for a line,
// then closes the company (its books are written again when its file was
// taken away meanwhile); at that stage of a temporary file it says "<stage>
// <its path>" and waits for another line before going on; "closed" at the end.
#include "core/commands.h"
#include "core/companyload.h"
#include "platform/db/connection.h"
#include "platform/db/databasecopy.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// Waits for a line on the input, or its end.
void awaitLine()
{
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        std::clearerr(stdin);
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
    const QByteArray stopAt = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    korvana::CopyPart::setStageHookForTests([stopAt](const char* stage, const QString& part) {
        if (stopAt != stage)
            return;
        say(QByteArray(stage).append(' ').append(QFile::encodeName(part)).constData());
        awaitLine();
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
        if (!stopAt.isEmpty()) {
            awaitLine();
            korvana::DataEnv().closeCompany();
            say("closed");
            return 0;
        }
        while (std::getchar() != EOF) {
        }
    }
    korvana::DataEnv().closeCompany();
    return 0;
}
