#pragma once
// A way for the engine to reach files (a VFS of its own, over the system's
// own) that tells the thread reading a database file of each page it reads
// from it: the whole file's check on its thread counts what it has read, and
// the tests hold it in the middle of its reading. Everything else goes to the
// system's way unchanged, locks and the write-ahead log's index included, so
// a connection opened through it works with the others on the same file.
#include <functional>

namespace korvana {

// The name to open a connection with (sqlite3_open_v2's last argument);
// registered the first time it is asked for, never as the default.
const char* PageReadsVfs();

// While it lives, `told` is called on this thread after each page of a
// database file (not its log or journal) read on it through PageReadsVfs().
class PageReadsTold {
public:
    explicit PageReadsTold(std::function<void()> told);
    ~PageReadsTold();
    PageReadsTold(const PageReadsTold&) = delete;
    PageReadsTold& operator=(const PageReadsTold&) = delete;

private:
    std::function<void()> told_;
    std::function<void()>* before_;
};

} // namespace korvana
