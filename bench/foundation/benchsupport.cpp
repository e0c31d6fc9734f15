#include "benchsupport.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korvana::bench {

double medianMs(int runs, const std::function<void()>& f)
{
    f();
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

Pair interleavedMs(int runs, const std::function<void()>& ours, const std::function<void()>& floor)
{
    ours();
    floor();
    std::vector<double> o, f;
    auto time = [](const std::function<void()>& g) {
        const auto a = std::chrono::steady_clock::now();
        g();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    };
    for (int i = 0; i < runs; ++i) {
        o.push_back(time(ours));
        f.push_back(time(floor));
    }
    std::sort(o.begin(), o.end());
    std::sort(f.begin(), f.end());
    return {o[o.size() / 2], f[f.size() / 2]};
}

namespace {
// A "Vm..." line of /proc/self/status, in kilobytes.
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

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

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    // The same page cache as the program's own connections, so the floor is fair.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return db;
}

long long stepAll(sqlite3* db, const char* sql, const std::vector<long long>& ints, const std::vector<std::string>& texts)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    int p = 1;
    for (long long v : ints)
        sqlite3_bind_int64(st, p++, v);
    for (const auto& s : texts)
        sqlite3_bind_text(st, p++, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    long long rows = 0;
    long long sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: sink += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: sink += (long long)sqlite3_column_double(st, i); break;
            case SQLITE_TEXT: sink += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 1 : 0); break;
            default: break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    // Keep the reads from being optimised away.
    [[maybe_unused]] static volatile long long keep;
    keep = sink;
    return rows;
}

QString templatePath()
{
    const QByteArray home = qgetenv("KORVANA_HOME");
    if (!home.isEmpty())
        return QString::fromLocal8Bit(home) + QStringLiteral("/Default.sdb");
    return QStringLiteral(KORVANA_BUILD_APP_DIR "/Default.sdb");
}

} // namespace korvana::bench
