/*
 * Lays a thin SQLite VFS over the system's default one and calls a per-thread callback after
 * page-sized reads of a main database file. PageReadsVfs registers it once and returns its name; a
 * connection opened under that name gets its files from xOpen, whose method table forwards to the
 * system's own file behind. Of the file methods, only xRead adds something: it looks at the
 * thread's `told` pointer, which PageReadsTold sets for as long as it lives. The callback
 * therefore runs inside SQLite's read, on the reading thread.
 */
#include "pagereads.h"

#include <mutex>
#include <sqlite3.h>

namespace korvana {

namespace {

// Null while no PageReadsTold lives on this thread. It points into the innermost one, and reads on
// other threads do not see it.
thread_local std::function<void()>* told = nullptr;

// A file opened through the VFS: the system's own file follows it in the
// same allocation.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file* to this struct, and own() casts
    // that pointer straight back to File.
    sqlite3_file base;
    sqlite3_file* real;
    bool database;
};

File* own(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return own(f)->real; }
const sqlite3_io_methods* io(sqlite3_file* f) { return real(f)->pMethods; }

// Declared ahead because systemVfs() needs it, while its definition needs xOpen, which calls
// systemVfs().
sqlite3_vfs& vfs();
sqlite3_vfs* systemVfs() { return static_cast<sqlite3_vfs*>(vfs().pAppData); }

// 512 bytes is SQLite's smallest page, so a 4096-byte read is told of while the 100-byte header
// read is not.
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 at)
{
    const int rc = io(f)->xRead(real(f), buffer, amount, at);
    // A page: the header's first bytes read alone are not one.
    if (own(f)->database && amount >= 512 && told && *told)
        (*told)();
    return rc;
}

const sqlite3_io_methods& methods()
{
    // The initialisers are positional, so their order must be that of the fields of
    // sqlite3_io_methods. The leading 3 is iVersion, which tells SQLite that the entries up to
    // xUnfetch are there.
    static const sqlite3_io_methods m = {
        3,
        [](sqlite3_file* f) { return io(f)->xClose(real(f)); },
        xRead,
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return io(f)->xWrite(real(f), b, n, at); },
        [](sqlite3_file* f, sqlite3_int64 size) { return io(f)->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return io(f)->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return io(f)->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return io(f)->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return io(f)->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return io(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return io(f)->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); },
        [](sqlite3_file* f) { io(f)->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return io(f)->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return io(f)->xFetch(real(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return io(f)->xUnfetch(real(f), at, p); },
    };
    return m;
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* p = own(f);
    // The first byte after File. vfs() asks for sizeof(File) plus the system's szOsFile, so with a
    // 24-byte File the system's file starts at byte 24 and still fits.
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    p->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = systemVfs()->xOpen(systemVfs(), name, p->real, flags, outFlags);
    // The system's methods are of the third version (shared memory, mapped
    // pages), which the ones here forward; another is not wrapped.
    if (p->real->pMethods && p->real->pMethods->iVersion < 3) {
        // Closed here because SQLite does not call xClose on a file whose pMethods is null.
        p->real->pMethods->xClose(p->real);
        p->base.pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    // SQLite closes a file whose pMethods is set even when the open failed, so it is set exactly
    // when the system's file has methods to forward to.
    p->base.pMethods = p->real->pMethods ? &methods() : nullptr;
    return rc;
}

sqlite3_vfs& vfs()
{
    // Static because SQLite keeps the pointer it is given at registration. The initialiser must
    // not call systemVfs() itself, which would re-enter vfs() before v exists; the lambdas do so
    // later.
    static sqlite3_vfs v = [] {
        sqlite3_vfs* s = sqlite3_vfs_find(nullptr);
        // What is not given here (loading extensions, the system calls) is
        // the system's own: it takes the VFS for its name alone.
        sqlite3_vfs w = *s;
        w.pNext = nullptr;
        w.zName = "korvana-page-reads";
        w.pAppData = s;
        w.szOsFile = int(sizeof(File)) + s->szOsFile;
        w.xOpen = xOpen;
        // The forwarding calls pass the system's VFS as first argument, because pAppData in the
        // one SQLite hands over has been replaced.
        w.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return systemVfs()->xDelete(systemVfs(), name, syncDir); };
        w.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) { return systemVfs()->xAccess(systemVfs(), name, flags, out); };
        w.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return systemVfs()->xFullPathname(systemVfs(), name, n, out);
        };
        w.xRandomness = [](sqlite3_vfs*, int n, char* out) { return systemVfs()->xRandomness(systemVfs(), n, out); };
        w.xSleep = [](sqlite3_vfs*, int micro) { return systemVfs()->xSleep(systemVfs(), micro); };
        w.xCurrentTime = [](sqlite3_vfs*, double* out) { return systemVfs()->xCurrentTime(systemVfs(), out); };
        w.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return systemVfs()->xGetLastError(systemVfs(), n, out); };
        if (s->iVersion >= 2)
            w.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return systemVfs()->xCurrentTimeInt64(systemVfs(), out); };
        return w;
    }();
    return v;
}

} // namespace

const char* PageReadsVfs()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_vfs_register(&vfs(), 0); });
    return vfs().zName;
}

// The previous pointer is kept so that nested objects hand back to the outer one. They must
// therefore end in reverse order, on the thread that made them.
PageReadsTold::PageReadsTold(std::function<void()> t) : told_(std::move(t)), before_(told) { told = &told_; }

PageReadsTold::~PageReadsTold() { told = before_; }

} // namespace korvana
