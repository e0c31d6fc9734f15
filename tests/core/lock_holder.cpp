// A second copy of the program as far as a company file's lock goes: takes
// the lock of the company file named on the command line, says "held" and
// keeps it until it is killed or its input closes.
#include "platform/db/dataenvironment.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    try {
        korvana::CompanyFileLock lock(korvana::placeOf(QString::fromLocal8Bit(argv[1])));
        std::printf("held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    } catch (const korvana::DbError& e) {
        std::printf("refused: %s\n", e.what());
        return 1;
    }
    return 0;
}
