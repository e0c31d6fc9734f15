/*
 * Runs the shared work of the benchmarks: it opens a company's books, times the program's own code
 * against plain SQLite statements, and prints both figures. The program's side goes through
 * DataEnv() and Connection1(), while the floor side uses a raw handle from openRaw with RawQuery
 * or DocumentReplay on top. interleaved times the two sides in turn and returns Medians for report
 * to print, and the fingerprint and document checks establish that both sides gave the same
 * answer. openBooks has to run before oneValue, which reads through the company it opened.
 * Statements on the raw handle must be gone before closeBooks.
 */
#include "benchsupport.h"

#include "core/commands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace korvana::bench {

// An empty variable counts as unset, and a caller's own choice is kept. Qt reads it when the GUI
// application object is built, so the call has to come earlier.
void offscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString booksPath(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <company.sdb>\n", argv[0]);
        std::exit(2);
    }
    return QString::fromLocal8Bit(argv[1]);
}

Connection& openBooks(const QString& path, std::initializer_list<void (*)()> commands)
{
    RegisterCoreCommands();
    for (auto add : commands)
        add();
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    Connection& c = env.Connection1();
    // The books as the program keeps them, checked whole before anything is
    // timed: no check reads beside the figures.
    DataEnv().companyFile().keepWriteAheadLog();
    try {
        c.awaitIntact();
    } catch (const DbError& e) {
        fail("checking the books", e.text());
    }
    return c;
}

// A timer ticks every millisecond, and take() records the gap since the last tick. While something
// blocks the event loop no tick arrives, so a block of 40 ms shows up as one gap of about 40. Gaps
// are in whatever unit the supplied clock uses.
LoopStretches::LoopStretches(std::function<double()> now) : now_(std::move(now)), beat_(std::make_unique<QTimer>())
{
    beat_->setTimerType(Qt::PreciseTimer);
    beat_->setInterval(1);
    QObject::connect(beat_.get(), &QTimer::timeout, [this] { take(); });
    // Set before the first tick, so the first gap runs from construction and not from whatever
    // last_ held.
    last_ = now_();
    beat_->start();
}

// Destroying beat_ also drops its connection, so the lambda that holds this is not called
// afterwards.
LoopStretches::~LoopStretches() = default;

// Closes the stretch still running before reading the maximum, so a block that no tick has
// followed yet is counted. The maximum then returns to zero: gaps of 1, 40 and 2 give 40, and the
// next call covers only what came after.
double LoopStretches::takeLongest()
{
    take();
    return std::exchange(longest_, 0.0);
}

void LoopStretches::take()
{
    const double now = now_();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
}

// Asks the kernel to forget the database and its write-ahead log, so the next read has to go to
// disk. A file that cannot be opened, such as a log that does not exist, is skipped. Offset 0 with
// length 0 means the whole file.
void dropFromCache(const QString& path)
{
    for (const QString& f : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd); // pages still to be written stay in the cache
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// A null raw handle is allowed. sqlite3_close refuses while a statement is unfinalized, so
// RawQuery and DocumentReplay objects on the handle must be destroyed first.
void closeBooks(sqlite3* raw)
{
    if (raw)
        sqlite3_close(raw);
    DataEnv().closeCompany();
}

// _Exit skips destructors and does not promise to flush stdio, so the flush before it keeps
// figures already printed. Status 1 is used here, 2 for usage and raw SQL errors, and 3 for
// differing answers.
void fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(why));
    std::fflush(nullptr);
    std::_Exit(1);
}

// Null ends the run, so a query that may sum over no rows needs ifnull around the sum.
QVariant oneValue(const QString& sql, const QVariantList& params)
{
    const QVariant v = DataEnv().Connection1().scalar(sql, params);
    if (v.isNull())
        fail("reading the books", sql);
    return v;
}

QDate lastDay(Connection& c)
{
    return c.scalar(QStringLiteral(R"(SELECT max(Date1) FROM "Transaction")")).toDate();
}

// The year begins on 1 April: 31 March belongs to the year begun the April before, while 1 April
// starts a new one.
QDate yearStart(const QDate& day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

// Busiest means the most lines summed over all months, not the largest amounts.
std::int32_t busiestLedger(Connection& c)
{
    return std::int32_t(c.scalar(QStringLiteral(
        "SELECT Ledger_ID FROM LedgerMonthTotal GROUP BY Ledger_ID ORDER BY sum(Lines) DESC LIMIT 1")).toLongLong());
}

std::string isoText(const QDate& day)
{
    return day.toString(Qt::ISODate).toStdString();
}

// Reads each cell from first to last inclusive, clipped to the model: asking for -3 to 4 in a
// model of three rows reads rows 0 to 2. The result is the number of characters read.
qint64 showRows(PagedTableModel& m, int first, int last)
{
    qint64 chars = 0;
    for (int r = std::max(first, 0); r <= last && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            chars += m.data(m.index(r, c)).toString().size();
    // Keep the reads from being optimised away.
    [[maybe_unused]] static volatile qint64 keep;
    keep = chars;
    return chars;
}

// Adds whole months before the month of ?2 to the single days of that month before ?2. For the
// 10th, the day table supplies only the 1st to the 9th; for the 1st it supplies nothing, and
// ifnull keeps that Null from wiping out the sum. The comparison is on text, so ?2 must be in the
// ISO form that isoText gives.
const char* const kOpeningBalanceSql = R"(SELECT
    (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerMonthTotal WHERE Ledger_ID = ?1 AND Date1 < substr(?2, 1, 7) || '-01') +
    (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerDayTotal WHERE Ledger_ID = ?1 AND Date1 >= substr(?2, 1, 7) || '-01' AND Date1 < ?2))";

// SQLite does not reorder a CROSS JOIN, so the search starts from the voucher number and then
// looks up the transaction and its sale detail.
const char* const kSaleBillByNumberSql = R"(SELECT T.T_ID FROM Voucher V CROSS JOIN "Transaction" T CROSS JOIN SaleDetail S
    WHERE V.VNo = ? AND T.T_ID = V.T_ID AND T.Trans_Type = 1 AND S.T_ID = T.T_ID AND S.BillType = ? LIMIT 1)";

const char* const kLastSaleNumberSql = "SELECT max(VNo) FROM VoucherNumber WHERE Trans_Type = 1 AND Sale = 1 AND BillType = ?";

// The steady clock never steps back, so a change of system time cannot distort a figure.
double timeMs(const std::function<void()>& f)
{
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

namespace {

// Sorts its own copy and takes element size / 2: the third of 5, the fourth of 6. The list must
// not be empty, which interleaved ensures with its minimum of five rounds.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

Medians interleaved(int rounds, const std::function<void()>& ours, const std::vector<std::function<void()>>& floors,
                    const std::function<void()>& afterOurs)
{
    rounds = std::max(rounds, 5);
    ours();
    if (afterOurs)
        afterOurs();
    for (const auto& f : floors)
        f();
    std::vector<double> o;
    std::vector<std::vector<double>> fl(floors.size());
    for (int r = 0; r < rounds; ++r) {
        o.push_back(timeMs(ours));
        if (afterOurs)
            afterOurs();
        for (size_t i = 0; i < floors.size(); ++i)
            fl[i].push_back(timeMs(floors[i]));
    }
    Medians m;
    m.ours = median(o);
    // Marks that no floor has been seen. It stays -1 when floors is empty, and report then prints
    // a ratio of 0.00.
    m.floor = -1;
    for (const auto& t : fl) {
        const double x = median(t);
        m.candidates.push_back(x);
        if (m.floor < 0 || x < m.floor)
            m.floor = x;
    }
    return m;
}

namespace {
// A "Vm..." line of /proc/self/status, in kilobytes.
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Cuts off the key and keeps the first word, so "VmRSS:   1234 kB" gives 1234. The key must
    // include its colon. A key that is not found gives 0, like a file that cannot be opened.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\nin: %s\n", err, sql);
        std::exit(2);
    }
}

// Compares the peak after f with the memory held just before it: 51200 kB before and a peak of
// 61440 kB give 10 MB. Work that fits in memory already held gives 0. If the peak cannot be reset,
// the figure may include an earlier peak.
double peakGrowthMb(const std::function<void()>& f)
{
    {
        // Writing 5 sets the peak back to what the process holds now.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
    }
    const long before = statusKb("VmRSS:");
    f();
    return std::max(0L, statusKb("VmHWM:") - before) / 1024.0;
}

void report(const char* name, double oursMs, double floorMs)
{
    std::printf("BENCH %s ours=%.3f floor=%.3f ratio=%.2f\n", name, oursMs, floorMs, floorMs > 0 ? oursMs / floorMs : 0.0);
    std::fflush(stdout);
}

// Candidates go to stderr, apart from the BENCH line on stdout, and are skipped with fewer than
// two labels. Labels match candidates by position, so they must follow the order of the floors
// given to interleaved.
void report(const char* name, const Medians& m, const std::vector<const char*>& labels)
{
    report(name, m.ours, m.floor);
    if (labels.size() < 2)
        return;
    std::fprintf(stderr, "  %s floor candidates:", name);
    for (size_t i = 0; i < m.candidates.size() && i < labels.size(); ++i)
        std::fprintf(stderr, "%s %s %.3f ms", i ? "," : "", labels[i], m.candidates[i]);
    std::fprintf(stderr, "\n");
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    // Without the create flag, a wrong path is an error instead of a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    // SQLite keeps this setting per connection, so it has to be set on this handle for the floor's
    // writes to be checked too.
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    // A negative size is in KiB, so this allows 64 MiB of pages.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);

    return db;
}

// Prepares once for the life of the object, so later runs do not pay for parsing. The handle must
// outlive it.
RawQuery::RawQuery(sqlite3* db, const char* sql) : db_(db)
{
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\nin: %s\n", sqlite3_errmsg(db), sql);
        std::exit(2);
    }
}

RawQuery::~RawQuery() { sqlite3_finalize(st_); }

// SQLite refuses to bind while a statement is part-way through its rows, hence the reset first. A
// reset keeps old bindings, so a shorter list leaves earlier values in the remaining places. Text
// is copied by SQLite, so params may be a temporary. A caller that steps the result itself should
// finish with reset().
sqlite3_stmt* RawQuery::bind(const std::vector<Value>& params)
{
    sqlite3_reset(st_);
    int p = 1;
    for (const Value& v : params) {
        if (const auto* i = std::get_if<long long>(&v))
            sqlite3_bind_int64(st_, p++, *i);
        else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(st_, p++, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    return st_;
}

void RawQuery::reset() { sqlite3_reset(st_); }

// Steps through all rows and returns their count. Without a callback it still fetches the integer,
// float and text columns, so the floor pays for reading values and not just for finding rows.
long long RawQuery::run(const std::vector<Value>& params, const std::function<void(sqlite3_stmt*)>& row)
{
    bind(params);
    long long rows = 0;
    long long sink = 0;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        if (row) {
            row(st_);
        } else {
            const int n = sqlite3_column_count(st_);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st_, i)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(st_, i); break;
                case SQLITE_FLOAT: sink += (long long)sqlite3_column_double(st_, i); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(st_, i) + (sqlite3_column_text(st_, i) ? 1 : 0); break;
                default: break;
                }
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
        std::exit(2);
    }
    // Ends the statement's read, which would otherwise hold its lock or snapshot.
    sqlite3_reset(st_);
    // Keep the reads from being optimised away.
    [[maybe_unused]] static volatile long long keep;
    keep = sink;
    return rows;
}

// Both statements are prepared inside the call, so timing it includes their parsing. The count
// returned is that of the settings alone.
long long readWhatAnOpeningReads(sqlite3* db)
{
    RawQuery company(db, R"(SELECT * FROM "Company" ORDER BY rowid LIMIT 1)");
    RawQuery settings(db, "SELECT Name, Value FROM GenVar");
    company.run();
    return settings.run();
}

// The remaining rows are still stepped through, though only the first counts. No row and a Null
// both give 0, so the caller cannot tell them apart from a real zero.
long long RawQuery::scalar(const std::vector<Value>& params)
{
    long long v = 0;
    bool first = true;
    run(params, [&](sqlite3_stmt* s) {
        if (first)
            v = sqlite3_column_int64(s, 0);
        first = false;
    });
    return v;
}

// SQL Null becomes a null QString, while empty text becomes an empty one. Asking for the text
// first makes the byte count that of its UTF-8 form.
QString columnText(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString();
}

// Mixes in each value's text byte by byte, so the order of rows and columns matters. Values are
// compared as text: the number 1 and the text "1" hash alike.
void Fingerprint::addRow(sqlite3_stmt* st)
{
    ++rows;
    const int columns = sqlite3_column_count(st);
    for (int i = 0; i < columns; ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        const int n = sqlite3_column_bytes(st, i);
        for (int k = 0; k < n; ++k)
            hash = (hash ^ t[k]) * 1099511628211ull;
        // The mark also closes the column, so "ab" and "c" hash differently from "a" and "bc".
        hash = (hash ^ (t ? 0x1f : 0x00)) * 1099511628211ull; // tells Null from ""
    }
}

// The select needs a fixed ORDER BY, or equal rows in another order give another hash.
Fingerprint fingerprint(sqlite3* db, const std::string& select)
{
    Fingerprint f;
    RawQuery(db, select.c_str()).run({}, [&](sqlite3_stmt* st) { f.addRow(st); });
    return f;
}

void mismatch(const char* name, const QString& what)
{
    std::fprintf(stderr, "%s: a floor does not give our answer: %s\n", name, qPrintable(what));
    std::fflush(nullptr);
    std::_Exit(3); // no clean-up: connections and statements are still open
}

namespace {

// The tables a sale-like document writes, in the order the floor writes them.
const char* const kDocumentTables[] = {"\"Transaction\"", "Voucher", "Consumption", "Tax", "OtherTax", "Ledger_detail",
                                       "SaleDetail"};

[[noreturn]] void replayFailed(const char* what, sqlite3* db) { fail(what, QString::fromUtf8(sqlite3_errmsg(db))); }

// The columns that are not part of what a document is: its ids and number.
bool idColumn(const std::string& table, const std::string& column)
{
    // SN is left out for OtherTax alone; in another table a column of that name is still compared.
    return column == "T_ID" || column == "VNo" || (table == "OtherTax" && column == "SN");
}

} // namespace

// Writes one line of text per row, in table order and then rowid order, so two documents can be
// compared as strings. Ids and numbers are left out because they differ between copies. An id with
// no rows gives an empty string.
QString documentRows(sqlite3* db, long long tid)
{
    QString out;
    for (const char* table : kDocumentTables) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + table + " WHERE T_ID = ? ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, tid);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (idColumn(table, sqlite3_column_name(st, i)))
                    continue;
                const unsigned char* v = sqlite3_column_text(st, i);
                out += v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QStringLiteral("<null>");
                out += u'|';
            }
            out += u'\n';
        }
        sqlite3_finalize(st);
    }
    return out;
}

// The document first and the copies made by the program and by the floor must all read the same.
void checkSameDocuments(const char* name, sqlite3* db, long long first, long long ours, long long floor)
{
    const QString a = documentRows(db, ours), b = documentRows(db, floor);
    if (a != b || documentRows(db, first) != a)
        mismatch(name, a + QStringLiteral(" against ") + b);
}

// Loads the document's rows into memory and prepares one insert per table, which leaves only
// binding and stepping for write.
DocumentReplay::DocumentReplay(sqlite3* db, long long tid) : db_(db)
{
    for (const char* table : kDocumentTables) {
        sqlite3_stmt* read = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + table + " WHERE T_ID = ? ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr);
        sqlite3_bind_int64(read, 1, tid);
        Table t;
        std::string columns, marks;
        for (int i = 0; i < sqlite3_column_count(read); ++i) {
            const std::string name = sqlite3_column_name(read, i);
            if (std::string(table) == "OtherTax" && name == "SN")
                continue; // numbered by the table
            // Keeps the column's place in the SELECT, because a skipped SN shifts the
            // placeholders: with column 0 skipped, column 1 fills the first one. isTid and
            // isNumber follow the placeholders.
            t.columns.push_back(i);
            t.isTid.push_back(name == "T_ID");
            t.isNumber.push_back(name == "VNo");
            columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        while (sqlite3_step(read) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            // A column value is only good until the next step, so each one is duplicated. The
            // destructor frees the copies.
            for (int i : t.columns)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(read, i)));
            t.rows.push_back(row);
        }
        sqlite3_finalize(read);
        const std::string insert = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(db, insert.c_str(), -1, &t.insert, nullptr) != SQLITE_OK)
            replayFailed("preparing the floor", db);
        tables_.push_back(std::move(t));
    }
}

DocumentReplay::~DocumentReplay()
{
    for (Table& t : tables_) {
        for (auto& row : t.rows)
            for (sqlite3_value* v : row)
                sqlite3_value_free(v);
        sqlite3_finalize(t.insert);
    }
}

// Inserts the stored document again under a new id and number, leaving other values as they were.
// It begins no transaction, so outside one each insert commits by itself.
void DocumentReplay::write(long long tid, long long number)
{
    for (Table& t : tables_)
        for (const auto& row : t.rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                const int at = int(i) + 1;
                if (t.isTid[i])
                    sqlite3_bind_int64(t.insert, at, tid);
                else if (t.isNumber[i])
                    sqlite3_bind_int64(t.insert, at, number);
                else
                    sqlite3_bind_value(t.insert, at, row[i]);
            }
            if (sqlite3_step(t.insert) != SQLITE_DONE)
                replayFailed("the floor's insert", db_);
            // The statement has to be reset before the next row can be bound.
            sqlite3_reset(t.insert);
        }
}

// An empty KORVANA_HOME counts as unset, and the path fixed at build time is used.
QString templatePath()
{
    const QByteArray home = qgetenv("KORVANA_HOME");
    if (!home.isEmpty())
        return QString::fromLocal8Bit(home) + QStringLiteral("/Default.sdb");
    return QStringLiteral(KORVANA_BUILD_APP_DIR "/Default.sdb");
}

} // namespace korvana::bench
