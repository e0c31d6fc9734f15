// A copy of the program that saves sale documents on a company file until it
// is killed; the crash tests kill it at random moments and then inspect the
// file. After every save that is kept it prints "saved <n>": a save the test
// has read of is confirmed.
//   posting_crash_writer <company.sdb> <item number> <party ledger id> [way] [backup]
// The way it saves:
//   save       (the default) the file's check answers and the log moves into
//              the file as it grows
//   unchecked  the file's check never answers: every save stays in the log
//   checking   the whole file's check starts again before every save, so
//              that the kill finds one reading the file
//   backup     after every save the company is backed up to <backup>
//   checkpoint every save is followed by a save of half a megabyte of filler,
//              so that the log reaches the size at which it is moved into
//              the file every few saves: the kill finds those moves
//   closing    the company is opened and closed as the user closes it with
//              nothing saved (the close stops the check), then opened, one
//              document saved and closed, over and over: the kill finds
//              openings, checks, the log moving into the file and closings
//   hold       the company is opened and the companies listed, as the
//              company list does; it prints "open" and then, for every line
//              "<n>" it reads, saves n documents, printing "refused <why>"
//              for one the program refuses (and going on); meanwhile it
//              lets the program see to its events, as the windows do
#include "core/commands.h"
#include "core/companyfiles.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <cstdio>
#include <poll.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

using namespace korvana;

namespace {

// Saves the sale numbered `n` through the posting engine; false when it fails.
bool saveSale(int n, int item, int party)
{
    const QDate date(2026, 5, 1);
    modTransaction::DocumentSave doc(date, date, TransTypeCode::Sale);
    const int t = doc.tid();
    bool ok = t > 0 && modAccount::AddVoucherRow(QStringLiteral("crash test"), t, Currency::fromRupees(300), n);
    for (int line = 1; ok && line <= 3; ++line)
        ok = modInventory::AddConsumptionLine(item, QStringLiteral("Kg"), QStringLiteral("line"), t,
                                              Currency::fromRupees(10), 10, Currency::fromRupees(100), 0, 0, line);
    ok = ok && modAccount::AddLedgerEntry(party, QStringLiteral("party"), Currency::fromRupees(300), {}, t);
    ok = ok && modAccount::AddLedgerEntry(2, QStringLiteral("sales"), {}, Currency::fromRupees(300), t);
    if (!ok || !doc.commit()) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(modTransaction::ErrorText()));
        return false;
    }
    return true;
}

void confirm(const char* what, int n)
{
    std::printf("%s %d\n", what, n);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString company = QString::fromLocal8Bit(argv[1]);
    const char* way = argc > 4 ? argv[4] : "save";
    const QString backup = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const int item = std::atoi(argv[2]);
    const int party = std::atoi(argv[3]);
    RegisterCoreCommands();
    RegisterPostingCommands();
    if (std::strcmp(way, "unchecked") == 0)
        Connection::holdBackgroundChecksForTests(true);
    if (std::strcmp(way, "closing") == 0) {
        for (int n = 1;; ++n) {
            DataEnv().openCompany(company);
            DataEnv().closeCompany();
            DataEnv().openCompany(company);
            if (!saveSale(n, item, party))
                return 1;
            DataEnv().closeCompany();
            confirm("saved", n);
        }
    }
    DataEnv().openCompany(company);
    Connection& c = DataEnv().Connection1();
    c.keepWriteAheadLog();
    if (std::strcmp(way, "hold") == 0) {
        const std::vector<CompanyListEntry> list = ListCompanies();
        confirm("open", int(list.size()));
        int n = 0;
        std::string pending;
        for (;;) {
            QCoreApplication::processEvents();
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0)
                continue;
            char buf[256];
            const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
            if (got <= 0)
                return 0;
            pending.append(buf, size_t(got));
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                const int count = std::atoi(pending.substr(0, eol).c_str());
                pending.erase(0, eol + 1);
                for (int i = 0; i < count; ++i) {
                    if (saveSale(n + 1, item, party)) {
                        confirm("saved", ++n);
                    } else {
                        std::printf("refused %s\n", qPrintable(modTransaction::ErrorText()));
                        std::fflush(stdout);
                    }
                }
            }
        }
    }
    const bool filler = std::strcmp(way, "checkpoint") == 0;
    if (filler)
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filler (x BLOB)"));
    for (int n = 1;; ++n) {
        if (std::strcmp(way, "checking") == 0)
            c.checkIntactInBackground();
        if (!saveSale(n, item, party))
            return 1;
        if (filler)
            c.execute(QStringLiteral("INSERT INTO Filler VALUES (randomblob(500000))"));
        if (!backup.isEmpty()) {
            try {
                BackupCompanyTo(backup);
            } catch (const CompanyFileError& e) {
                std::fprintf(stderr, "backup failed: %s\n", qPrintable(e.text()));
                return 1;
            }
        }
        confirm("saved", n);
    }
}
