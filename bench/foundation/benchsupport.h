#pragma once
// Shared pieces of the benchmark programs: opening the books named on the
// command line, interleaved timing of our code path against the floor, the
// BENCH line, prepared statements on a plain sqlite3 connection for the floor
// figures, and the look-ups and checks several benchmarks make.
//
// The floor of a figure is the cheapest correct way SQLite gives the same
// answer on the same file: each benchmark offers the careful formulations it
// knows (checked to give our answer), and the fastest of them is the floor.
#include <QDate>
#include <QString>
#include <QVariant>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

class QTimer;

namespace korvana {
class Connection;
class PagedTableModel;
} // namespace korvana

namespace korvana::bench {

// ------------------------------------------------------------------ the books

// Before the QGuiApplication is made: draw offscreen unless a platform was asked for.
void offscreenUnlessAsked();

// The books named first on the command line; without them prints the usage
// and exits with 2.
QString booksPath(int argc, char** argv);

// Opens the books at `path` on the program's shared connection, the core
// commands and the program's own (`commands`, their registrars) added.
Connection& openBooks(const QString& path, std::initializer_list<void (*)()> commands = {});

// Puts the pages of the books at `path` (and of their log) out of the
// system's cache, as after a restart: what reads them next reads the disk.
void dropFromCache(const QString& path);

// Closes the floor's handle (when given) and the books.
void closeBooks(sqlite3* raw);

// Ends the benchmark at once with what failed and why (the shared connection
// must not close under a failed save).
[[noreturn]] void fail(const char* what, const QString& why);
// The one value `sql` reads on the shared connection; ends the benchmark when
// it reads none.
QVariant oneValue(const QString& sql, const QVariantList& params = {});

// The books' last day: the latest day a document is dated.
QDate lastDay(Connection& c);
// The first day (1 April) of the financial year that holds `day`.
QDate yearStart(const QDate& day);
// The ledger with the most lines.
std::int32_t busiestLedger(Connection& c);
// A day as the books store it (yyyy-MM-dd), for a floor's parameters.
std::string isoText(const QDate& day);

// The rows a list window shows at first.
inline constexpr int kScreenRows = 40;

// Every cell of the model's rows `first` to `last` read as a view shows them;
// returns the characters read.
qint64 showRows(PagedTableModel& m, int first, int last);

// A ledger's balance before a day, from its month and day totals: ?1 the
// ledger, ?2 the day.
extern const char* const kOpeningBalanceSql;
// The sale bill of a number and bill type (?1 the number, ?2 the bill type),
// when one is stored: the floor of the search a bill save makes for its number.
extern const char* const kSaleBillByNumberSql;
// The last sale number of a bill type (?), from the kept numbers.
extern const char* const kLastSaleNumberSql;

// ------------------------------------------------------------------ timing

// The longest stretch the main thread went without a turn of its event
// loop while it lives, by the clock `now` (in ms): a timer that fires at
// every turn (in any loop, one run inside another included) times the gaps
// between its beats.
class LoopStretches {
public:
    explicit LoopStretches(std::function<double()> now);
    ~LoopStretches();
    // The longest stretch since the last call, the one now running included.
    double takeLongest();

private:
    void take();
    std::function<double()> now_;
    std::unique_ptr<QTimer> beat_;
    double last_ = 0;
    double longest_ = 0;
};

struct Medians {
    double ours = 0;
    double floor = 0;
    std::vector<double> candidates; // each floor candidate's median, in order
};

// The time `f` takes, in milliseconds.
double timeMs(const std::function<void()>& f);

// Runs ours and then each floor candidate, round after round (one warm-up
// round first, then `rounds` >= 5 timed), so that all meet the same state of
// cache and disk; returns the median of ours and the smallest median among
// the candidates, in milliseconds. `afterOurs`, when given, runs untimed
// after each run of ours (undoing what it did, so the next round finds the
// same state and the floors run alone).
Medians interleaved(int rounds, const std::function<void()>& ours, const std::vector<std::function<void()>>& floors,
                    const std::function<void()>& afterOurs = {});

// Prints: BENCH <name> ours=<ms> floor=<ms> ratio=<ours/floor>
void report(const char* name, double oursMs, double floorMs);
// The BENCH line, then on stderr each floor candidate's median by its label.
void report(const char* name, const Medians& m, const std::vector<const char*>& labels = {});

// The most memory the process held while `f` ran, beyond what it held before
// (peak resident set, Linux), in megabytes.
double peakGrowthMb(const std::function<void()>& f);

// ------------------------------------------------------------------ the floor

// Runs SQL without results on a plain handle; ends the benchmark when it fails.
void exec(sqlite3* db, const char* sql);

// A read-write sqlite3 handle on `path` for the floor, with the page cache the
// program's own connections use; aborts on failure.
sqlite3* openRaw(const QString& path);

// A statement prepared once on a plain handle and run many times, as a
// careful engineer would.
class RawQuery {
public:
    using Value = std::variant<long long, std::string>;
    RawQuery(sqlite3* db, const char* sql);
    ~RawQuery();
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    // Binds `params` in order and steps every row; `row` (when given) reads
    // the row, otherwise every column is read as a caller would. Returns the
    // number of rows.
    long long run(const std::vector<Value>& params = {}, const std::function<void(sqlite3_stmt*)>& row = {});
    // The first column of the first row as an integer (0 when there is none).
    long long scalar(const std::vector<Value>& params = {});
    // Binds `params` in order and hands the statement over, to be stepped by
    // hand (rows read as they come, look-ups nested in between).
    sqlite3_stmt* bind(const std::vector<Value>& params);
    // Ends a statement left stepping, so that it holds no read of the file.
    void reset();

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// What the program's opening reads of the books, read on a plain handle: the
// company's row and every setting. Returns the settings read.
long long readWhatAnOpeningReads(sqlite3* db);

// A text column as a QString (a null one when the column is Null).
QString columnText(sqlite3_stmt* st, int i);

// A fingerprint of rows as text, in order, to check that a floor gave our
// rows: it tells Null from "" and where one cell ends and the next begins.
struct Fingerprint {
    long long rows = 0;
    quint64 hash = 1469598103934665603ull;
    void addRow(sqlite3_stmt* st);
    bool operator==(const Fingerprint&) const = default;
};
// Of the rows `select` reads on `db`, in its order.
Fingerprint fingerprint(sqlite3* db, const std::string& select);

// Aborts the benchmark with a message: a floor that does not give our answer
// measures nothing.
[[noreturn]] void mismatch(const char* name, const QString& what);

// The built template (next to the program or KORVANA_HOME).
QString templatePath();

// ------------------------------------------------------ documents written again

// The rows of a stored sale-like document (a sale, a quotation) as text,
// table by table in the order a save writes them, all but its transaction
// id, its number and the bill taxes' own row key: two saves of the same
// document give the same text.
QString documentRows(sqlite3* db, long long tid);
// Ends benchmark `name` as a mismatch unless the documents `ours` and
// `floor` hold the rows of the one saved `first`.
void checkSameDocuments(const char* name, sqlite3* db, long long first, long long ours, long long floor);

// The rows of one stored sale-like document, kept as the engine wrote them,
// written again by plain prepared statements under another transaction id
// and number: the floor of a document save. Aborts when it cannot prepare.
class DocumentReplay {
public:
    DocumentReplay(sqlite3* db, long long tid);
    ~DocumentReplay();
    DocumentReplay(const DocumentReplay&) = delete;
    DocumentReplay& operator=(const DocumentReplay&) = delete;

    void write(long long tid, long long number);

private:
    struct Table {
        std::vector<int> columns;
        std::vector<bool> isTid, isNumber;
        std::vector<std::vector<sqlite3_value*>> rows;
        sqlite3_stmt* insert = nullptr;
    };
    sqlite3* db_;
    std::vector<Table> tables_;
};

} // namespace korvana::bench
