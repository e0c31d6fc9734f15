/*
 * Opens a company's books, turns on the register switches of every bill book, then writes the sale
 * register's and the day book's fill SQL to files without running either.
 */
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "reports/registers/billregister.h"
#include "reports/registers/daybook.h"
#include "reports/registers/registertexts.h"
#include <QGuiApplication>
#include <QFile>
#include <cstdio>
using namespace korvana;
int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    Connection& c = bench::openBooks(bench::booksPath(argc, argv));
    for (BillBook b : kBillBooks) {
        // These are pointers to AppState members, set through the shared App(); the separate
        // dayBookSwitches stay as they were.
        const RegisterSwitches& s = BookTraits(b).switches;
        for (auto m : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
            App().*m = 1;
    }
    QFile f("/tmp/scratch/register.sql"); f.open(QIODevice::WriteOnly);
    f.write(RegisterFillSql(BillBook::Sale, "X").toUtf8());
    QFile g("/tmp/scratch/daybook.sql"); g.open(QIODevice::WriteOnly);
    g.write(DayBookFillSql("X").toUtf8());
    return 0;
}
