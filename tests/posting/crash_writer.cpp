// Saves sale documents in a loop on a company file until it is killed; the
// crash test kills it at random moments and then inspects the file.
//   posting_crash_writer <company.sdb> <item number> <party ledger id> [way] [backup]
// The way it saves:
//   save       (the default) the file's check answers and the log moves into
//              the file as it grows
//   unchecked  the file's check never answers: every save stays in the log
//   checking   the whole file's check starts again before every save, so
//              that the kill finds one reading the file
//   backup     after every save the company is backed up to <backup>
#include "core/commands.h"
#include "core/companyfiles.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace korvana;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const char* way = argc > 4 ? argv[4] : "save";
    const QString backup = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    RegisterCoreCommands();
    RegisterPostingCommands();
    if (std::strcmp(way, "unchecked") == 0)
        Connection::holdBackgroundChecksForTests(true);
    DataEnv().openCompany(QString::fromLocal8Bit(argv[1]));
    Connection& c = DataEnv().Connection1();
    c.keepWriteAheadLog();
    const int item = std::atoi(argv[2]);
    const int party = std::atoi(argv[3]);
    const QDate date(2026, 5, 1);
    for (int n = 1;; ++n) {
        if (std::strcmp(way, "checking") == 0)
            c.checkIntactInBackground();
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
            return 1;
        }
        if (!backup.isEmpty()) {
            try {
                BackupCompanyTo(backup);
            } catch (const CompanyFileError& e) {
                std::fprintf(stderr, "backup failed: %s\n", qPrintable(e.text()));
                return 1;
            }
        }
        if (n == 1) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
