// Times the first opening by this version of a company file it has not opened
// before, and the close right after an opening, against the cheapest way
// SQLite gives the same file on the same books, by turns:
//   korvana_bench_opening <company.sdb>
//   BENCH refill_kept_tables  every kept table made and filled from the stored rows, as the opening makes
//                             them for a file that holds none (EnsureDerivedTables, its work on a thread of
//                             its own), in a transaction then rolled back
//   BENCH first_open_older    Return on the company list up to the main window ready, for the books as the
//                             release before kept them: no item totals by year, the rollback journal's mode
//   window first_open_older   (not a BENCH line) when the window of the opening's long work was shown, and
//                             the peak memory growth of the opening
//   BENCH close_right_after_open  Exit right after the company opened (OpenCompany), nothing saved, the
//                             whole file's check the opening began still running; the floor opens a plain
//                             handle on the file and closes it with its checkpoint
//   BENCH open_after_crash    the company opened (OpenCompany) beside the log a killed copy of the program
//                             left, with no lock file beside it: its saves judged the file's own and read
//                             in; the floor opens a plain handle on the file (the engine reads the log in)
//                             and reads the company's row and settings
//   BENCH close_after_crash_log  Exit right after such an opening, nothing saved: the log the opening read
//                             in is moved into the file; the floor opens a plain handle beside such a
//                             log, reads the schema and closes it with its checkpoint
//   BENCH close_after_save_checking  Exit after a save made while the whole file's check the opening began
//                             runs (held in the middle of its pages, the books' pages out of the system's
//                             cache), its backup off: the close waits for the check and moves the log into
//                             the file. The floor is that check alone finishing from the same point (the
//                             same opening and save, the check waited for, nothing else). Both are the
//                             processor time the program spends from there (every thread, the long work's
//                             window drawn offscreen included): what the close does beyond the check shows
//                             even where another core takes it; their wall times are on stderr
// The crash is this program run again with --crash <books>: it opens the books
// through the company file's session, saves a few rows and ends with no
// clean-up of any kind, as a copy killed in its work.
// The floor of the refill runs the same statements on a bare handle: of the
// ways tried (the last rates of a day by a window over every stock line or by
// a look-up of each day's last line, a month's by a window over its days, the
// statement order written in the order of the ledger lines' index, each
// index made before its table is filled) they are the cheapest, so what is
// left between ours and the floor is what the program's own path adds. The
// refilled tables are checked against the tables as the triggers kept them
// while the books were written.
// The floor of the older file's opening opens it on a bare handle, makes and
// fills its item totals by the same cheapest statements, commits, keeps the
// write-ahead log and reads the company's row and settings; it does not read
// the whole file first, as the program does before it writes a file it has
// not checked.
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/commands.h"
#include "core/companyload.h"
#include "core/derivedtables.h"
#include "core/startup.h"
#include "core/ui/frm_select_company.h"
#include "platform/db/companyfile.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/longwork.h"
#include "platform/ui/longworkwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace korvana;

namespace {

constexpr int kRounds = 5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Drops every derived object of `families` the file holds (an index goes
// with its table).
std::string dropSql(DerivedFamilies families)
{
    std::string sql;
    const auto& objects = DerivedObjects();
    for (auto o = objects.rbegin(); o != objects.rend(); ++o)
        if (families.testFlag(o->family) && o->type != QLatin1String("index"))
            sql += QStringLiteral(R"(DROP %1 IF EXISTS "%2";)").arg(o->type.toUpper(), o->name).toStdString();
    return sql;
}

// Every kept table's rows, in the order of all their columns.
std::vector<bench::Fingerprint> keptTables(sqlite3* db)
{
    std::vector<bench::Fingerprint> out;
    for (const DerivedObject& o : DerivedObjects()) {
        if (o.type != QLatin1String("table"))
            continue;
        const std::string table = o.name.toStdString();
        const long long columns = bench::RawQuery(db, ("SELECT count(*) FROM pragma_table_info('" + table + "')").c_str()).scalar();
        std::string order;
        for (long long k = 1; k <= columns; ++k)
            order += (k > 1 ? ", " : "") + std::to_string(k);
        out.push_back(bench::fingerprint(db, "SELECT * FROM \"" + table + "\" ORDER BY " + order));
    }
    return out;
}

void runScript(sqlite3* db, const QStringList& statements)
{
    for (const QString& s : statements)
        bench::exec(db, s.toUtf8().constData());
}

// ------------------------------------------------------------ the refill

void refillKeptTables(const QString& path)
{
    Connection& c = bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);
    const std::vector<bench::Fingerprint> asKept = keptTables(raw);
    const std::string dropAll = dropSql(kAllDerivedFamilies);
    const QStringList script = DerivedTablesScript();

    std::vector<double> ours, floor;
    for (int round = 0; round <= kRounds; ++round) {
        {
            SaveGuard guard(c); // rolled back
            c.executeScript(QString::fromStdString(dropAll));
            const double t = bench::timeMs([&] {
                if (!EnsureDerivedTables(c))
                    bench::fail("refill_kept_tables", QStringLiteral("nothing was made"));
            });
            if (round == 0 && keptTables(c.handle()) != asKept)
                bench::mismatch("refill_kept_tables", QStringLiteral("ours differ from the tables the triggers kept"));
            if (round > 0)
                ours.push_back(t);
        }
        bench::exec(raw, "BEGIN");
        bench::exec(raw, dropAll.c_str());
        const double t = bench::timeMs([&] { runScript(raw, script); });
        if (round == 0 && keptTables(raw) != asKept)
            bench::mismatch("refill_kept_tables", QStringLiteral("the floor's differ from the tables the triggers kept"));
        bench::exec(raw, "ROLLBACK");
        if (round > 0)
            floor.push_back(t);
    }
    bench::report("refill_kept_tables", median(ours), median(floor));
    bench::closeBooks(raw);
}

// ------------------------------------------------------------ the older file

// Times from a key press to the first showing of a window named `name`.
class ShownWatch : public QObject {
public:
    explicit ShownWatch(const char* name) : name_(QString::fromLatin1(name)) { qApp->installEventFilter(this); }
    ~ShownWatch() override { qApp->removeEventFilter(this); }
    void start()
    {
        shownAt.reset();
        clock_.start();
    }
    std::optional<double> shownAt; // milliseconds after start()

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !shownAt && o->objectName() == name_)
            shownAt = clock_.nsecsElapsed() / 1e6;
        return false;
    }

private:
    QString name_;
    QElapsedTimer clock_;
};

// A data folder of the benchmark's own beside the books, made empty and set
// as the program's.
QString freshHome(const QString& books, const QString& folder)
{
    const QString home = QFileInfo(books).absolutePath() + u'/' + folder;
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/Data"));
    qputenv("KORVANA_HOME", QFile::encodeName(home));
    return home;
}

// The books handed to this program are its own: moved into a fresh data
// folder as its company "Books.sdb" for the benchmark's time, and back after.
struct BooksMovedIn {
    BooksMovedIn(const QString& books, const QString& folder, const char* line)
        : path(books), home(freshHome(books, folder)), listed(home + QStringLiteral("/Data/") + name)
    {
        if (!QFile::rename(path, listed))
            bench::fail(line, QStringLiteral("cannot move the books to %1").arg(listed));
    }
    ~BooksMovedIn()
    {
        QFile::rename(listed, path);
        QDir(home).removeRecursively();
    }
    const QString path, home;
    const QString name = QStringLiteral("Books.sdb");
    const QString listed;
};

// Opens the company `name` of the data folder as its list does; a refusal
// ends benchmark `line`.
void openListed(const QString& name, const char* line)
{
    try {
        OpenCompany(name);
    } catch (const CompanyOpenError& e) {
        bench::fail(line, e.text());
    }
}

// Exit's ends back to the program's own, each of the `exits` counted.
void exitsEnded(int ends, int exits, const char* line)
{
    SetProgramEnderForTests(nullptr);
    if (ends != exits)
        bench::mismatch(line, QStringLiteral("Exit ended the program %1 times").arg(ends));
}

void copyFile(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!QFile::copy(from, to))
        bench::fail("first_open_older", QStringLiteral("cannot copy the books to %1").arg(to));
}

void firstOpenOlder(const QString& path)
{
    const QString home = freshHome(path, QStringLiteral("first-open-home"));
    // The books as the release before kept them.
    const QString older = home + QStringLiteral("/older.sdb");
    copyFile(path, older);
    {
        sqlite3* db = bench::openRaw(older);
        bench::exec(db, R"(DROP TABLE "ItemYearTotal"; PRAGMA journal_mode=DELETE)");
        sqlite3_close(db);
    }
    const QString listed = home + QStringLiteral("/Data/Older.sdb");
    const QByteArray native = QFile::encodeName(listed);
    const std::string dropItems = dropSql(DerivedFamily::ItemTotals);
    const QStringList makeItems = DerivedTablesScript(DerivedFamily::ItemTotals);

    ShownWatch window("frmLongWork");
    std::vector<double> ours, floor, shown;
    auto openFromTheList = [&] {
        frm_Select_Company list;
        list.show();
        auto* names = list.findChild<QListWidget*>(QStringLiteral("txtName"));
        if (!names || names->count() != 1)
            bench::fail("first_open_older", QStringLiteral("the company list does not show the books"));
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        window.start();
        const double t = bench::timeMs([&] { QApplication::sendEvent(names, &ret); });
        if (!list.companyOpened())
            bench::fail("first_open_older", QStringLiteral("the books did not open"));
        return t;
    };
    long long settings = 0;
    for (int round = 0; round <= kRounds; ++round) {
        copyFile(older, listed);
        const double t = openFromTheList();
        DataEnv().closeCompany();
        if (round > 0) {
            ours.push_back(t);
            shown.push_back(window.shownAt.value_or(t));
        }
        copyFile(older, listed);
        const double f = bench::timeMs([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                bench::fail("first_open_older", QStringLiteral("the floor cannot open the books"));
            bench::exec(db, "PRAGMA cache_size=-65536; BEGIN");
            bench::exec(db, dropItems.c_str());
            runScript(db, makeItems);
            bench::exec(db, "COMMIT; PRAGMA journal_mode=WAL");
            settings = bench::readWhatAnOpeningReads(db);
            sqlite3_close(db);
        });
        if (round > 0)
            floor.push_back(f);
    }
    if (settings < 10)
        bench::mismatch("first_open_older", QStringLiteral("the books hold %1 settings").arg(settings));
    bench::report("first_open_older", median(ours), median(floor));
    copyFile(older, listed);
    const double memory = bench::peakGrowthMb([&] { openFromTheList(); });
    DataEnv().closeCompany();
    std::printf("window first_open_older shown=%.3f ms ready=%.3f ms peak=+%.0f MB\n", median(shown), median(ours), memory);
    std::fflush(stdout);
    QDir(home).removeRecursively();
}

// ------------------------------------------------------------ the close

// Exit right after the books opened, nothing saved since: the close has
// nothing to move into the file and does not wait for the whole file's check
// the opening began (seconds on big books); it stops it and leaves no log
// beside the file. Timed: Exit itself, the opening before it not. The floor
// opens a plain handle on the same file, reads its schema and closes it with
// its checkpoint. The first round (untimed) is the books' first opening,
// which writes the settings they lack and so waits for the check.
void closeRightAfterOpen(const QString& path)
{
    constexpr int kCloseRounds = 11; // a close takes milliseconds: more rounds, a steadier median
    const BooksMovedIn books(path, QStringLiteral("close-home"), "close_right_after_open");
    const QString& name = books.name;
    const QString& listed = books.listed;
    const QByteArray native = QFile::encodeName(listed);
    int ends = 0;
    SetProgramEnderForTests([&](int) { ++ends; });
    std::vector<double> ours, floor, opening, floorClose;
    int checkRunning = 0;
    for (int round = 0; round <= kCloseRounds; ++round) {
        const double o = bench::timeMs([&] {
            openListed(name, "close_right_after_open");
        });
        const bool running = DataEnv().Connection1().checkAnswer() == Connection::CheckAnswer::Running;
        const double t = bench::timeMs([] { ExitApplication(); });
        if (DataEnv().Connection1().isOpen() || QFileInfo::exists(listed + QStringLiteral("-wal")))
            bench::mismatch("close_right_after_open", QStringLiteral("Exit left the books open or their log beside them"));
        double closing = 0;
        const double f = bench::timeMs([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                bench::fail("close_right_after_open", QStringLiteral("the floor cannot open the books"));
            bench::exec(db, "SELECT count(*) FROM sqlite_master");
            closing = bench::timeMs([&] { sqlite3_close(db); });
        });
        if (QFileInfo::exists(listed + QStringLiteral("-wal")))
            bench::mismatch("close_right_after_open", QStringLiteral("the floor left the log beside the books"));
        if (round > 0) {
            checkRunning += running ? 1 : 0;
            ours.push_back(t);
            opening.push_back(o);
            floor.push_back(f);
            floorClose.push_back(closing);
        }
    }
    exitsEnded(ends, kCloseRounds + 1, "close_right_after_open");
    std::fprintf(stderr,
                 "  close_right_after_open: the check was running at %d of %d closes; the opening before them %.3f ms, "
                 "the floor's close alone %.3f ms\n",
                 checkRunning, kCloseRounds, median(opening), median(floorClose));
    bench::report("close_right_after_open", median(ours), median(floor));
}

// ------------------------------------------------------------ after a crash

// What a copy of the program killed in its work leaves: the books opened for
// work, saves in their log, no clean-up. Run in a process of its own.
int crashAfterSaves(const QString& path)
{
    try {
        CompanyFileSession session;
        session.open(path);
        Connection& c = session.connection();
        for (int i = 0; i < 20; ++i) {
            SaveGuard g(c);
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
                      {QStringLiteral("Town saved before the crash %1").arg(i)});
            g.commit();
        }
        std::_Exit(0); // the session still open: nothing closed, nothing moved
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        std::_Exit(1);
    }
}

// Leaves the books at `listed` as a killed copy leaves them, its lock file
// taken away: the file, and the log of its saves beside it.
void crash(const QString& self, const QString& listed, const char* line)
{
    if (QProcess::execute(self, {QStringLiteral("--crash"), listed}) != 0)
        bench::fail(line, QStringLiteral("the crashing copy could not save"));
    QFile::remove(placeOf(listed).lockFile());
    if (QFileInfo(listed + QStringLiteral("-wal")).size() <= 32)
        bench::fail(line, QStringLiteral("the crash left no log"));
}

// The opening beside a crash's log and the close right after it. Each round
// the books are crashed anew before ours and before the floor.
void afterACrash(const QString& self, const QString& path)
{
    const BooksMovedIn books(path, QStringLiteral("crash-home"), "open_after_crash");
    const QString& name = books.name;
    const QString& listed = books.listed;
    const QByteArray native = QFile::encodeName(listed);
    int ends = 0;
    SetProgramEnderForTests([&](int) { ++ends; });
    std::vector<double> opens, closes, floorOpens, floorWholes;

    long long towns = -1, settings = 0;
    for (int round = 0; round <= kRounds; ++round) {
        crash(self, listed, "open_after_crash");
        const double o = bench::timeMs([&] {
            openListed(name, "open_after_crash");
            FinishCompanyOpening();
        });
        const long long saved = DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM Area")).toLongLong();
        if (saved != towns + 20 && towns >= 0)
            bench::mismatch("open_after_crash", QStringLiteral("%1 towns after the crash, %2 before").arg(saved).arg(towns));
        if (DataEnv().Connection1().savedSinceOpening())
            bench::mismatch("close_after_crash_log", QStringLiteral("the opening saved"));
        const double x = bench::timeMs([] { ExitApplication(); });
        if (DataEnv().Connection1().isOpen() || QFileInfo::exists(listed + QStringLiteral("-wal")))
            bench::mismatch("close_after_crash_log", QStringLiteral("Exit left the books open or their log beside them"));
        crash(self, listed, "open_after_crash");
        double opened = 0;
        const double f = bench::timeMs([&] {
            sqlite3* db = nullptr;
            opened = bench::timeMs([&] {
                if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                    bench::fail("open_after_crash", QStringLiteral("the floor cannot open the books"));
                settings = bench::readWhatAnOpeningReads(db);
            });
            sqlite3_close(db);
        });
        if (QFileInfo::exists(listed + QStringLiteral("-wal")))
            bench::mismatch("close_after_crash_log", QStringLiteral("the floor left the log beside the books"));
        towns = saved + 20;
        if (round > 0) {
            opens.push_back(o);
            closes.push_back(x);
            floorOpens.push_back(opened);
            floorWholes.push_back(f);
        }
    }
    exitsEnded(ends, kRounds + 1, "close_after_crash_log");
    if (settings < 10)
        bench::mismatch("open_after_crash", QStringLiteral("the books hold %1 settings").arg(settings));
    bench::report("open_after_crash", median(opens), median(floorOpens));
    bench::report("close_after_crash_log", median(closes), median(floorWholes));
}

// ------------------------------------------------------------ a close after a save

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The company opened on cold pages, its check held in the middle of them,
// and one save made: where both the close and the floor begin.
void openSaveAndHoldCheck(const QString& name, const QString& listed, qint64 middle, int save)
{
    bench::dropFromCache(listed);
    Connection::holdBackgroundChecksForTests(true, Connection::CheckHold::Middle, middle);
    openListed(name, "close_after_save_checking");
    FinishCompanyOpening();
    App().AutoBackup = 0; // the close alone, without the copy a backup makes
    for (int i = 0; i < 60000 && !Connection::backgroundCheckHeldForTests(); ++i)
        ::usleep(500);
    if (!Connection::backgroundCheckHeldForTests())
        bench::fail("close_after_save_checking", QStringLiteral("the check did not reach the middle of its pages"));
    Connection& c = DataEnv().Connection1();
    SaveGuard g(c);
    c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES ((SELECT ifnull(max(ID), 0) + 1 FROM Area), ?)"),
              {QStringLiteral("Town saved while the check ran %1").arg(save)});
    g.commit();
}

void closeAfterSaveChecking(const QString& path)
{
    const BooksMovedIn books(path, QStringLiteral("save-close-home"), "close_after_save_checking");
    const QString& name = books.name;
    const QString& listed = books.listed;
    int ends = 0;
    SetProgramEnderForTests([&](int) { ++ends; });
    // The first opening writes what the books lack; then what one check reads.
    openListed(name, "close_after_save_checking");
    DataEnv().Connection1().awaitIntact();
    DataEnv().closeCompany();
    const auto start = Connection::checkReadsForTests();
    openListed(name, "close_after_save_checking");
    DataEnv().Connection1().awaitIntact();
    DataEnv().closeCompany();
    const qint64 oneCheck = Connection::checkReadsForTests().second - start.second;
    std::vector<double> ours, floor, oursWall, floorWall;
    qint64 oursPages = 0, floorPages = 0;
    int saves = 0;
    for (int round = 0; round <= kRounds; ++round) {
        openSaveAndHoldCheck(name, listed, oneCheck / 2, ++saves);
        const auto before = Connection::checkReadsForTests();
        double cpu = processCpuMs();
        double wall = bench::timeMs([] {
            Connection::holdBackgroundChecksForTests(false);
            ExitApplication();
        });
        cpu = processCpuMs() - cpu;
        const auto after = Connection::checkReadsForTests();
        if (DataEnv().Connection1().isOpen() || QFileInfo::exists(listed + QStringLiteral("-wal")))
            bench::mismatch("close_after_save_checking", QStringLiteral("Exit left the books open or their log beside them"));
        if (after.first - before.first != 1)
            bench::mismatch("close_after_save_checking", QStringLiteral("%1 checks ran").arg(after.first - before.first));
        if (round > 0) {
            ours.push_back(cpu);
            oursWall.push_back(wall);
            oursPages = after.second - before.second;
        }

        openSaveAndHoldCheck(name, listed, oneCheck / 2, ++saves);
        const auto floorBefore = Connection::checkReadsForTests();
        cpu = processCpuMs();
        wall = bench::timeMs([] {
            Connection::holdBackgroundChecksForTests(false);
            DataEnv().Connection1().awaitIntact();
        });
        cpu = processCpuMs() - cpu;
        if (round > 0) {
            floor.push_back(cpu);
            floorWall.push_back(wall);
            floorPages = Connection::checkReadsForTests().second - floorBefore.second;
        }
        DataEnv().closeCompany();
    }
    exitsEnded(ends, kRounds + 1, "close_after_save_checking");
    std::fprintf(stderr,
                 "  close_after_save_checking: wall %.0f ms against %.0f ms; pages the check read %lld and %lld (one "
                 "whole check %lld)\n",
                 median(oursWall), median(floorWall), (long long)oursPages, (long long)floorPages, (long long)oneCheck);
    bench::report("close_after_save_checking", median(ours), median(floor));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--crash") == 0)
        return crashAfterSaves(QString::fromLocal8Bit(argv[2]));
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    InstallLongWorkWindow();
    RegisterCoreCommands();
    closeRightAfterOpen(path);
    afterACrash(QCoreApplication::applicationFilePath(), path);
    refillKeptTables(path);
    firstOpenOlder(path);
    // Last: it puts the books' pages out of the system's cache, which the
    // lines above would otherwise read from the disk.
    closeAfterSaveChecking(path);
    return 0;
}
