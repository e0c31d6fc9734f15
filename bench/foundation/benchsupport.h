#pragma once
// Shared pieces of the benchmark programs: interleaved timing of our code path
// against the floor, the BENCH line, and prepared statements on a plain
// sqlite3 connection for the floor figures.
//
// The floor of a figure is the cheapest correct way SQLite gives the same
// answer on the same file: each benchmark offers the careful formulations it
// knows (checked to give our answer), and the fastest of them is the floor.
#include <QString>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace korvana::bench {

struct Medians {
    double ours = 0;
    double floor = 0;
    std::vector<double> candidates; // each floor candidate's median, in order
};

// Runs ours and then each floor candidate, round after round (one warm-up
// round first, then `rounds` >= 5 timed), so that all meet the same state of
// cache and disk; returns the median of ours and the smallest median among
// the candidates, in milliseconds.
Medians interleaved(int rounds, const std::function<void()>& ours, const std::vector<std::function<void()>>& floors);

// Prints: BENCH <name> ours=<ms> floor=<ms> ratio=<ours/floor>
void report(const char* name, double oursMs, double floorMs);
// The BENCH line, then on stderr each floor candidate's median by its label.
void report(const char* name, const Medians& m, const std::vector<const char*>& labels = {});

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

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// Aborts the benchmark with a message: a floor that does not give our answer
// measures nothing.
[[noreturn]] void mismatch(const char* name, const QString& what);

// The built template (next to the program or KORVANA_HOME).
QString templatePath();

} // namespace korvana::bench
