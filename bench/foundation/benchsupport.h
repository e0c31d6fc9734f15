#pragma once
// Shared pieces of the benchmark programs: timing, the BENCH line, and a
// plain sqlite3 connection for the floor figures.
#include <QString>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace korvana::bench {

// Median wall time in milliseconds of `runs` calls of `f` (after one warm-up call).
double medianMs(int runs, const std::function<void()>& f);
// Prints: BENCH <name> ours=<ms> floor=<ms> ratio=<ours/floor>
void report(const char* name, double oursMs, double floorMs);

// Ours and the floor run by turns (after one warm-up call of each), `runs`
// times each; the median wall time of each in milliseconds.
struct Pair {
    double ours = 0, floor = 0;
};
Pair interleavedMs(int runs, const std::function<void()>& ours, const std::function<void()>& floor);

// The most memory the process held while `f` ran, beyond what it held before
// (peak resident set, Linux), in megabytes.
double peakGrowthMb(const std::function<void()>& f);

// A read-write sqlite3 handle on `path` for the floor; aborts on failure.
sqlite3* openRaw(const QString& path);
// Runs `sql` with integer/text parameters and reads every column of every row,
// as a caller would; returns the number of rows.
long long stepAll(sqlite3* db, const char* sql, const std::vector<long long>& ints = {},
                  const std::vector<std::string>& texts = {});

// The built template (next to the program or KORVANA_HOME).
QString templatePath();

} // namespace korvana::bench
