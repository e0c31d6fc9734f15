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
//              lets the program see to its events, as the windows do. Other
//              lines it reads:
//                list     lists the companies again ("listed <count>")
//                details  reads the open company's details, as Modify
//                         Company does ("details")
//                close    closes the company as the user does ("closed")
//                killat k kills itself, as a crash would, just before the
//                         k-th write to a company file from then on
//                         ("armed")
//                renameat k <path>
//                         renames the company file to <path>, as another
//                         program would at that moment, just before the
//                         k-th write to a company file from then on (before
//                         a kill at the same write) ("armed")
//              Every message the program shows is printed on one line,
//              "told <text>".
#include "core/commands.h"
#include "core/companyfiles.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "posting/posting.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

using namespace korvana;

namespace {

// A file layer over the engine's own that kills the process just before the
// k-th write to a database file once armed: a crash at that very write.
std::atomic<int> writesLeft{0};
// The company file renamed just before the k-th write to a database file.
std::atomic<int> writesBeforeRename{0};
std::string renameFrom, renameTo;

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool database; // a database file, not its log or journal
};
sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods countedMethods{};
sqlite3_vfs countedVfs{};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->real; }

void installKillingVfs()
{
    realVfs = sqlite3_vfs_find(nullptr);
    sqlite3_io_methods& m = countedMethods;
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        const bool database = reinterpret_cast<CountedFile*>(f)->database;
        if (database && writesBeforeRename.load() > 0 && --writesBeforeRename == 0)
            std::rename(renameFrom.c_str(), renameTo.c_str());
        if (database && writesLeft.load() > 0 && --writesLeft == 0)
            ::kill(::getpid(), SIGKILL);
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
    m.xSync = [](sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
    m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* o) { return real(f)->pMethods->xCheckReservedLock(real(f), o); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    m.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };

    sqlite3_vfs& v = countedVfs;
    v = *realVfs;
    v.pNext = nullptr;
    v.zName = "korvana-test-killing";
    v.szOsFile = int(sizeof(CountedFile)) + realVfs->szOsFile;
    v.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<CountedFile*>(f);
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = realVfs->xOpen(realVfs, name, file->real, flags, out);
        if (rc != SQLITE_OK) {
            if (file->real->pMethods)
                file->real->pMethods->xClose(file->real);
            return rc;
        }
        file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        file->base.pMethods = &countedMethods;
        return rc;
    };
    sqlite3_vfs_register(&countedVfs, 1);
}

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

void confirmText(const char* what, const QString& text)
{
    std::printf("%s %s\n", what, qPrintable(text));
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
    const bool hold = std::strcmp(way, "hold") == 0;
    if (hold) {
        installKillingVfs();
        Messages::setResponder([](const MessageRequest& r) {
            confirmText("told", QString(r.text).replace(u'\n', u' '));
            return MessageReply{};
        });
    }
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
    DataEnv().companyFile().keepWriteAheadLog();
    if (hold) {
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
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                if (line == "list") {
                    confirm("listed", int(ListCompanies().size()));
                    continue;
                }
                if (line == "details") {
                    ReadCompanyDetails(company);
                    confirm("details", 0);
                    continue;
                }
                if (line == "close") {
                    DataEnv().closeCompany();
                    confirm("closed", 0);
                    continue;
                }
                if (line.rfind("renameat ", 0) == 0) {
                    const size_t path = line.find(' ', 9);
                    renameFrom = QFile::encodeName(company).toStdString();
                    renameTo = path == std::string::npos ? std::string() : line.substr(path + 1);
                    writesBeforeRename = std::atoi(line.c_str() + 9);
                    confirm("armed", writesBeforeRename);
                    continue;
                }
                if (line.rfind("killat ", 0) == 0) {
                    writesLeft = std::atoi(line.c_str() + 7);
                    confirm("armed", writesLeft);
                    continue;
                }
                const int count = std::atoi(line.c_str());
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
