#include "companylog.h"

#include "companyfilelock.h"
#include "dberror.h"
#include "openfiles.h"
#include "../appfolder.h"
#include "../longwork.h"
#include "../messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana {

namespace {

quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3];
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[3]) << 24) | (quint32(u[2]) << 16) | (quint32(u[1]) << 8) | u[0];
}

// The running sum the engine keeps over a log: its header's first 24 bytes,
// then each frame's first 8 bytes and page, read as 32-bit words of the byte
// order the log's mark names.
struct LogSum {
    bool bigEndian = false;
    quint32 s1 = 0, s2 = 0;
    void add(const char* p, qsizetype n)
    {
        for (qsizetype i = 0; i + 8 <= n; i += 8) {
            const quint32 a = bigEndian ? be32(p + i) : le32(p + i);
            const quint32 b = bigEndian ? be32(p + i + 4) : le32(p + i + 4);
            s1 += a + s2;
            s2 += b + s1;
        }
    }
};

// What the whole saves of a log say: how many pages they hold, the pages
// they write beyond the end of a file of `filePages` pages, how many pages
// the file has after the last of them, and the save marks they carry.
struct LogSaves {
    LogHeader header;
    int frames = 0;
    QSet<quint32> beyond;   // pages written past the file's end
    quint32 pagesAfter = 0; // the file's pages after the last whole save
    QSet<quint32> numbers;  // the company file numbers its images of the first page carry
    // The images of the save mark's page, in the log's order: the mark each
    // holds, or none where the page holds none (the table removed by hand, or
    // another file's page).
    std::vector<std::optional<SaveMark>> marks;
    // Whether a whole save writes a page the file holds free as the save
    // mark's page: the mark's one row, alone on it.
    bool markOnAFreePage = false;
    // Where in the log each page's last image among the whole saves lies.
    QHash<quint32, qint64> lastImage;
};

// Where a database's first page keeps the number an earlier release gave
// each company file (the engine's "application id").
constexpr int kNumberAt = 68;
// Where it says how its text is kept, and the number of UTF-8.
constexpr int kTextEncodingAt = 56;
constexpr quint32 kUtf8 = 1;

// A varint of the engine's record format at `p` (at most 9 bytes before
// `end`); false when it runs past `end`.
bool readVarint(const unsigned char*& p, const unsigned char* end, quint64& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        if (i == 8) {
            v = (v << 8) | b;
            return true;
        }
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

// The mark row (id 1) of a table page holding the save mark, whose first
// `usable` bytes hold its cells; nothing when the page holds no such row.
std::optional<SaveMark> markOfPage(const char* page, qint64 usable)
{
    const auto* u = reinterpret_cast<const unsigned char*>(page);
    const unsigned char* end = u + usable;
    if (u[0] != 0x0d) // a leaf page of a table
        return std::nullopt;
    // Every count read from a page is bounded by the page: one that is not
    // as the format has it holds no mark.
    const int cells = (u[3] << 8) | u[4];
    if (8 + 2 * qint64(cells) > usable)
        return std::nullopt;
    for (int c = 0; c < cells; ++c) {
        const int at = (u[8 + 2 * c] << 8) | u[9 + 2 * c];
        if (at < 8 || at >= usable)
            return std::nullopt;
        const unsigned char* p = u + at;
        quint64 payload = 0, rowid = 0, headerSize = 0;
        if (!readVarint(p, end, payload) || !readVarint(p, end, rowid) || rowid != 1)
            continue;
        const unsigned char* record = p;
        if (!readVarint(p, end, headerSize) || headerSize > payload || record + payload > end)
            return std::nullopt;
        const unsigned char* headerEnd = record + headerSize;
        const unsigned char* body = headerEnd;
        std::vector<quint64> types;
        while (p < headerEnd) {
            quint64 t = 0;
            if (!readVarint(p, headerEnd, t))
                return std::nullopt;
            types.push_back(t);
        }
        // id (the row id, kept as NULL), WrittenOn, Leaves
        if (types.size() != 3 || types[0] != 0)
            return std::nullopt;
        qint64 values[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            static const int widths[] = {0, 1, 2, 3, 4, 6, 8};
            const quint64 t = types[size_t(k) + 1];
            if (t == 8 || t == 9) {
                values[k] = qint64(t - 8);
                continue;
            }
            if (t < 1 || t > 6)
                return std::nullopt;
            const int w = widths[t];
            if (body + w > record + payload)
                return std::nullopt;
            qint64 v = (body[0] & 0x80) ? -1 : 0; // signed, big-endian
            for (int i = 0; i < w; ++i)
                v = qint64(quint64(v) << 8) | body[i];
            body += w;
            values[k] = v;
        }
        return SaveMark{values[0], values[1]};
    }
    return std::nullopt;
}

// Walks the log's frames as the engine does when it finds a log at an
// opening: a frame counts while its salts are the header's and the running
// sum agrees; the pages count up to the last frame that ends a save.
// `markPage`: the page the file keeps its save mark on (0: none), whose first
// `usable` bytes hold its cells; `freePages`: the pages the file holds free.
LogSaves readLogSaves(const QString& log, qint64 filePages, quint32 markPage, qint64 usable,
                      const QSet<quint32>& freePages = {})
{
    LogSaves out;
    // Read through a handle of our own: the engine keeps no lock on a log.
    // (Never on another file of this process's under the log's name, a
    // hard link to a company file or an index, whose locks it would drop.)
    QFile f;
    if (const int fd = openForLook(log, O_RDONLY); fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    const QByteArray head = f.read(32);
    out.header = readLogHeader(head);
    const qint64 pageSize = out.header.pageSize;
    if (!out.header.valid || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return out;
    LogSum sum;
    sum.bigEndian = be32(head.constData()) & 1u;
    sum.s1 = be32(head.constData() + 24);
    sum.s2 = be32(head.constData() + 28);
    const quint32 salt1 = be32(head.constData() + 16), salt2 = be32(head.constData() + 20);
    const qsizetype frameSize = 24 + pageSize;
    std::vector<quint32> pages; // of every frame, in order
    std::vector<std::pair<int, quint32>> numbers; // the frames of the first page, with the number each carries
    std::vector<std::pair<int, std::optional<SaveMark>>> marks; // the frames of the mark's page
    std::vector<int> markOnFreePageAt; // the frames of a page the file holds free, holding a mark
    int frames = 0;
    QByteArray frame;
    for (;;) {
        frame = f.read(frameSize);
        if (frame.size() < frameSize)
            break;
        const char* h = frame.constData();
        if (be32(h + 8) != salt1 || be32(h + 12) != salt2)
            break;
        LogSum next = sum;
        next.add(h, 8);
        next.add(h + 24, pageSize);
        if (next.s1 != be32(h + 16) || next.s2 != be32(h + 20))
            break;
        sum = next;
        ++frames;
        pages.push_back(be32(h));
        if (pages.back() == 1)
            numbers.emplace_back(frames, be32(h + 24 + kNumberAt));
        if (markPage != 0 && pages.back() == markPage)
            marks.emplace_back(frames, markOfPage(h + 24, std::min(usable, pageSize)));
        if (freePages.contains(pages.back()) && ((quint8(h[24 + 3]) << 8) | quint8(h[24 + 4])) == 1 &&
            markOfPage(h + 24, std::min(usable, pageSize)))
            markOnFreePageAt.push_back(frames);
        if (const quint32 pagesAfter = be32(h + 4); pagesAfter != 0) { // the frame that ends a save
            out.frames = frames;
            out.pagesAfter = pagesAfter;
        }
    }
    for (int i = 0; i < out.frames; ++i) {
        if (pages[size_t(i)] > filePages)
            out.beyond.insert(pages[size_t(i)]);
        out.lastImage.insert(pages[size_t(i)], 32 + qint64(i) * frameSize + 24);
    }
    for (const auto& [at, number] : numbers)
        if (at <= out.frames)
            out.numbers.insert(number);
    for (const auto& [at, mark] : marks) {
        if (at > out.frames)
            break;
        out.marks.push_back(mark);
    }
    out.markOnAFreePage = !markOnFreePageAt.empty() && markOnFreePageAt.front() <= out.frames;
    return out;
}

// Whether a file of `filePages` pages can be the one the log was written
// against. The engine begins a log afresh only once every page of it has
// reached the file; a page the file did not have yet is written to the log
// before anything else, and reaches the file only from there. So every page
// the log's saves count beyond the file's end is in the log. (The program
// never makes a file smaller.) A file without them is older than the state
// the log was written against: a copy put back by hand.
bool pagesBeyondTheFileAreInTheLog(qint64 filePages, const LogSaves& saves)
{
    for (qint64 page = filePages + 1; page <= saves.pagesAfter; ++page)
        if (!saves.beyond.contains(quint32(page)))
            return false;
    return true;
}

// Whether the file at `file` holds, byte for byte, the last image of every
// page the log's whole saves leave in the file (a move of the log into the
// file that ended). False when either cannot be read.
bool fileHoldsEveryPageOf(const QString& log, const QString& file, qint64 pageSize, const LogSaves& saves)
{
    QFile f(log); // the engine keeps no lock on a log
    if (!f.open(QIODevice::ReadOnly))
        return false;
    try {
        const EngineFile db(file);
        for (auto it = saves.lastImage.cbegin(); it != saves.lastImage.cend(); ++it) {
            if (it.key() > saves.pagesAfter)
                continue; // cut off the file by the save that ends the log
            if (!f.seek(it.value()) || f.read(pageSize) != db.read(qint64(it.key() - 1) * pageSize, int(pageSize)))
                return false;
        }
    } catch (const DbError&) {
        return false;
    }
    return true;
}

bool ownerMayWrite(const QFileInfo& fi) { return fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner); }

// ------------------------------------------------ the log read in memory

// A file layer that hands the engine a file's log without its index: the
// engine, told that no index can be made, reads the whole log into memory.
// Logs are opened read-only, and never made. Used only where no copy of the
// program has the file open (nothing writes the log meanwhile).
struct LogInMemoryFile {
    sqlite3_file base;
    sqlite3_file* real; // the default layer's file, right after this one
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods inMemoryMethods{};
sqlite3_vfs inMemoryVfs{};
const char* const kInMemoryVfsName = "korvana-log-in-memory";

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<LogInMemoryFile*>(f)->real; }

void registerLogInMemoryVfs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        realVfs = sqlite3_vfs_find(nullptr);
        sqlite3_io_methods& m = inMemoryMethods;
        m.iVersion = 2;
        m.xClose = [](sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; };
        m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
        m.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; };
        m.xTruncate = [](sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; };
        m.xSync = [](sqlite3_file*, int) { return SQLITE_OK; };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* o) { return real(f)->pMethods->xCheckReservedLock(real(f), o); };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        // No index of the log can be had: the engine keeps one in memory.
        m.xShmMap = [](sqlite3_file*, int, int, int, void volatile** page) {
            *page = nullptr;
            return SQLITE_READONLY_CANTINIT;
        };
        m.xShmLock = [](sqlite3_file*, int, int, int) { return SQLITE_OK; };
        m.xShmBarrier = [](sqlite3_file*) {};
        m.xShmUnmap = [](sqlite3_file*, int) { return SQLITE_OK; };

        sqlite3_vfs& v = inMemoryVfs;
        v.iVersion = 2;
        v.szOsFile = int(sizeof(LogInMemoryFile)) + realVfs->szOsFile;
        v.mxPathname = realVfs->mxPathname;
        v.zName = kInMemoryVfsName;
        v.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
            auto* file = reinterpret_cast<LogInMemoryFile*>(f);
            file->base.pMethods = nullptr;
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            // Nothing is made or written: a log that is not there stays so.
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE);
            flags |= SQLITE_OPEN_READONLY;
            const int rc = realVfs->xOpen(realVfs, name, file->real, flags, out);
            if (rc == SQLITE_OK)
                file->base.pMethods = &inMemoryMethods;
            else if (file->real->pMethods)
                file->real->pMethods->xClose(file->real);
            return rc;
        };
        v.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; };
        v.xAccess = [](sqlite3_vfs*, const char* n, int fl, int* o) { return realVfs->xAccess(realVfs, n, fl, o); };
        v.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) { return realVfs->xFullPathname(realVfs, n, k, o); };
        v.xRandomness = [](sqlite3_vfs*, int n, char* o) { return realVfs->xRandomness(realVfs, n, o); };
        v.xSleep = [](sqlite3_vfs*, int u) { return realVfs->xSleep(realVfs, u); };
        v.xCurrentTime = [](sqlite3_vfs*, double* o) { return realVfs->xCurrentTime(realVfs, o); };
        v.xGetLastError = [](sqlite3_vfs*, int n, char* o) { return realVfs->xGetLastError(realVfs, n, o); };
        v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* o) { return realVfs->xCurrentTimeInt64(realVfs, o); };
        sqlite3_vfs_register(&inMemoryVfs, 0);
    });
}

QString fileUri(const QString& file)
{
    const QByteArray encoded =
        QFile::encodeName(QFileInfo(file).absoluteFilePath()).toPercentEncoding(QByteArrayLiteral("/"));
    return QStringLiteral("file:") + QString::fromLatin1(encoded);
}

} // namespace

EngineFile::EngineFile(const QString& path) : path_(path)
{
    vfs_ = sqlite3_vfs_find(nullptr);
    // The name as the engine hands it to its file layer: the full path, a
    // link followed to its file (the layer opens no link itself), with room
    // for parameters after it.
    std::vector<char> full(size_t(vfs_->mxPathname) + 1);
    if (const int rc = vfs_->xFullPathname(vfs_, QFile::encodeName(path).constData(), int(full.size()), full.data());
        rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK)
        throw unreadable(rc);
    name_ = sqlite3_create_filename(full.data(), "", "", 0, nullptr);
    space_.reset(new char[size_t(vfs_->szOsFile)]());
    auto* file = reinterpret_cast<sqlite3_file*>(space_.get());
    int flags = 0;
    if (const int rc = vfs_->xOpen(vfs_, name_, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags); rc != SQLITE_OK) {
        close();
        throw unreadable(rc);
    }
    if (const int rc = file->pMethods->xFileSize(file, &size_); rc != SQLITE_OK) {
        close();
        throw unreadable(rc);
    }
}

EngineFile::~EngineFile() { close(); }

void EngineFile::close()
{
    if (auto* file = reinterpret_cast<sqlite3_file*>(space_.get()); file && file->pMethods)
        file->pMethods->xClose(file); // kept open by the engine while this process holds locks on the file
    space_.reset();
    sqlite3_free_filename(const_cast<char*>(name_));
    name_ = nullptr;
}

DbError EngineFile::unreadable(int rc) const
{
    return DbError(QStringLiteral("The file '%1' cannot be read: %2").arg(path_, QString::fromUtf8(sqlite3_errstr(rc))), rc);
}

QByteArray EngineFile::read(qint64 offset, int count) const
{
    if (offset < 0 || count <= 0 || offset >= size_)
        return {};
    const int wanted = int(std::min<qint64>(count, size_ - offset));
    QByteArray bytes(wanted, Qt::Uninitialized);
    auto* file = reinterpret_cast<sqlite3_file*>(space_.get());
    if (const int rc = file->pMethods->xRead(file, bytes.data(), wanted, offset); rc != SQLITE_OK)
        throw unreadable(rc); // a short read is one too: the file shrank meanwhile
    return bytes;
}

FileStart readFileStart(const QString& path, int count)
{
    const EngineFile file(path);
    return {file.read(0, count), file.size()};
}

LogHeader readLogHeader(const QByteArray& h)
{
    LogHeader out;
    if (h.size() < 32)
        return out;
    const quint32 magic = be32(h.constData());
    if ((magic & ~1u) != 0x377f0682u || be32(h.constData() + 4) != 3007000u)
        return out;
    LogSum sum;
    sum.bigEndian = magic & 1u;
    sum.add(h.constData(), 24);
    out.valid = sum.s1 == be32(h.constData() + 24) && sum.s2 == be32(h.constData() + 28);
    out.pageSize = be32(h.constData() + 8);
    return out;
}

namespace {

// How many bytes a value of the record format's serial type `t` takes.
quint64 valueSize(quint64 t)
{
    static const quint64 sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return t < 12 ? sizes[t] : (t - 12) / 2;
}

enum class Found { Yes, No, Unsure };

// Reads the pages of a database file: `count` bytes at `offset` (fewer past
// its end); throws DbError when they cannot be read.
struct PageReader {
    std::function<QByteArray(qint64 offset, int count)> read;
    qint64 size = 0;
};

// The root page of the table `name` in the schema of the file as it lies,
// read from its pages by hand: the engine's own reading would parse the
// whole schema first, milliseconds an opening after a crash spends for one
// number. Unsure when the pages are not as the format has them (a damaged
// file, a schema row too long for its page): the engine is asked then.
Found tableRoot(const PageReader& f, qint64 pageSize, qint64 usable, QByteArrayView name, quint32& root)
{
    const qint64 pages = f.size / pageSize;
    std::vector<quint32> todo{1};
    QByteArray page;
    for (int visited = 0; !todo.empty(); ++visited) {
        const quint32 n = todo.back();
        todo.pop_back();
        if (n < 1 || n > pages || visited > 4096)
            return Found::Unsure;
        page = f.read(qint64(n - 1) * pageSize, int(pageSize));
        if (page.size() != pageSize)
            return Found::Unsure;
        const auto* u = reinterpret_cast<const unsigned char*>(page.constData());
        const unsigned char* end = u + usable;
        const unsigned char* h = u + (n == 1 ? 100 : 0);
        const bool interior = h[0] == 0x05;
        if (!interior && h[0] != 0x0d)
            return Found::Unsure;
        const int cells = (h[3] << 8) | h[4];
        const unsigned char* pointers = h + (interior ? 12 : 8);
        if (pointers + 2 * cells > end)
            return Found::Unsure;
        if (interior)
            todo.push_back(be32(reinterpret_cast<const char*>(h + 8)));
        for (int c = 0; c < cells; ++c) {
            const int at = (pointers[2 * c] << 8) | pointers[2 * c + 1];
            if (at < 8 || at + 4 > usable)
                return Found::Unsure;
            const unsigned char* p = u + at;
            if (interior) {
                todo.push_back(be32(reinterpret_cast<const char*>(p)));
                continue;
            }
            quint64 payload = 0, rowid = 0, headerSize = 0;
            if (!readVarint(p, end, payload) || !readVarint(p, end, rowid))
                return Found::Unsure;
            // What of the row lies on this page; the rest is on overflow pages.
            quint64 local = payload;
            if (payload > quint64(usable - 35)) {
                const quint64 least = quint64((usable - 12) * 32 / 255 - 23);
                const quint64 k = least + (payload - least) % quint64(usable - 4);
                local = k <= quint64(usable - 35) ? k : least;
            }
            const unsigned char* record = p;
            if (local > quint64(end - record))
                return Found::Unsure;
            const unsigned char* recordEnd = record + local;
            if (!readVarint(p, recordEnd, headerSize) || headerSize > local)
                return Found::Unsure;
            const unsigned char* headerEnd = record + headerSize;
            quint64 types[4];
            for (quint64& t : types)
                if (!readVarint(p, headerEnd, t))
                    return Found::Unsure;
            // type, name, tbl_name, rootpage, sql
            const unsigned char* body = headerEnd;
            quint64 sizes[4];
            for (int k = 0; k < 4; ++k)
                sizes[k] = valueSize(types[k]);
            if (sizes[0] + sizes[1] + sizes[2] + sizes[3] > quint64(recordEnd - body))
                return Found::Unsure;
            const auto text = [&](int k) {
                const unsigned char* at = body;
                for (int i = 0; i < k; ++i)
                    at += sizes[i];
                return types[k] >= 13 && (types[k] & 1) ? QByteArrayView(at, qsizetype(sizes[k])) : QByteArrayView();
            };
            if (text(0) != QByteArrayView("table") || text(1) != name)
                continue;
            const unsigned char* v = body + sizes[0] + sizes[1] + sizes[2];
            if (types[3] < 1 || types[3] > 4)
                return Found::Unsure;
            quint64 number = 0;
            for (quint64 i = 0; i < sizes[3]; ++i)
                number = (number << 8) | v[i];
            if (number < 2 || number > quint64(pages))
                return Found::Unsure;
            root = quint32(number);
            return Found::Yes;
        }
    }
    return Found::No;
}

// The save mark of a file whose first 100 bytes are `header` and whose pages
// of `pageSize` bytes `f` reads, as it lies, its log left out, read from its
// pages by hand where they are as the format has them.
Found markOfPages(const PageReader& f, const QByteArray& header, qint64 pageSize, quint32& page, SaveMark& mark)
{
    if (header.size() < 100)
        return Found::Unsure;
    const qint64 usable = pageSize - quint8(header[20]); // less the bytes each page keeps free
    // Names are compared as the bytes of their text: only in a file whose
    // text is kept as UTF-8; the engine reads any other.
    if (usable < 480 || be32(header.constData() + kTextEncodingAt) != kUtf8)
        return Found::Unsure;
    const Found root = tableRoot(f, pageSize, usable, QByteArrayView(kSaveMarkTable), page);
    if (root != Found::Yes)
        return root;
    const QByteArray markPage = f.read(qint64(page - 1) * pageSize, int(pageSize));
    if (markPage.size() != pageSize || markPage[0] != char(0x0d))
        return Found::Unsure; // one row has a leaf of its own
    const std::optional<SaveMark> m = markOfPage(markPage.constData(), usable);
    if (!m)
        return Found::No;
    mark = *m;
    return Found::Yes;
}

// The save mark of the file `s` surveys as it lies, its log left out, read
// from its pages by hand where they are as the format has them.
Found readFileMarkByHand(const CompanyFileSurvey& s, quint32& page, SaveMark& mark)
{
    // Through the engine's file layer: this process may hold the file (the
    // company list and the company's details read it again while it is
    // open), and a handle of our own, closed, would drop the engine's locks.
    try {
        const EngineFile f(s.place.file);
        return markOfPages({[&f](qint64 offset, int count) { return f.read(offset, count); }, f.size()}, s.header,
                           s.pageSize, page, mark);
    } catch (const DbError&) {
        return Found::Unsure; // the engine says what is wrong
    }
}

// The save mark of the file `s` surveys as it lies, its log left out: read by
// hand, or else by the engine reading the file alone, making and locking
// nothing beside it. False when the file holds no mark (or its page cannot
// be read).
bool readFileMark(const CompanyFileSurvey& s, quint32& page, SaveMark& mark)
{
    if (const Found byHand = readFileMarkByHand(s, page, mark); byHand != Found::Unsure)
        return byHand == Found::Yes;
    const QString& file = s.place.file;
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(QFile::encodeName(fileAsItIsUri(file)).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'SaveMark'), "
                               "WrittenOn, Leaves FROM \"SaveMark\" WHERE id = 1",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            page = quint32(sqlite3_column_int64(st, 0));
            mark = SaveMark{sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)};
            found = page > 0;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

// Where a database's first page keeps its free list: the first page of the
// list's trunk, and how many pages are free.
constexpr int kFreeListAt = 32;
constexpr int kFreePagesAt = 36;

// The pages the file `s` surveys holds free as it lies, its log left out, as
// far as its free list reads as the format has it.
QSet<quint32> freePagesOf(const CompanyFileSurvey& s)
{
    QSet<quint32> free;
    const qint64 pages = s.size / s.pageSize;
    const qint64 usable = s.pageSize - quint8(s.header[20]);
    qint64 left = be32(s.header.constData() + kFreePagesAt);
    quint32 trunk = be32(s.header.constData() + kFreeListAt);
    try {
        // Through the engine's file layer, as the mark is read.
        const EngineFile f(s.place.file);
        while (left > 0 && trunk >= 2 && trunk <= pages && !free.contains(trunk)) {
            free.insert(trunk);
            --left;
            const QByteArray t = f.read(qint64(trunk - 1) * s.pageSize, int(s.pageSize));
            if (t.size() != s.pageSize)
                break;
            const quint32 leaves = be32(t.constData() + 4);
            if (leaves > quint32(usable / 4 - 2))
                break;
            for (quint32 i = 0; i < leaves && left > 0; ++i, --left)
                if (const quint32 leaf = be32(t.constData() + 8 + 4 * i); leaf >= 2 && leaf <= pages)
                    free.insert(leaf);
            trunk = be32(t.constData());
        }
    } catch (const DbError&) {
    }
    return free;
}

// Reads the header of the file again (after a journal was played back).
void readHeader(CompanyFileSurvey& s)
{
    const FileStart start = readFileStart(s.place.file, 100);
    s.header = start.bytes;
    s.size = start.size;
    s.database = s.header.size() >= 100 && startsAsDatabase(s.header);
    s.pageSize = 0;
    s.walMode = s.rollbackMode = false;
    if (!s.database)
        return;
    const auto* u = reinterpret_cast<const unsigned char*>(s.header.constData());
    qint64 pageSize = (quint32(u[16]) << 8) | u[17];
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize >= 512 && !(pageSize & (pageSize - 1)))
        s.pageSize = pageSize;
    s.walMode = u[18] == 2 && u[19] == 2;
    s.rollbackMode = u[18] == 1 && u[19] == 1;
}

// A journal a crash left is played back by a short read-write opening, so
// that even a reading of the file sees it whole; true when it was.
bool playBackJournal(const CompanyFileSurvey& s)
{
    sqlite3* raw = nullptr;
    bool played = false;
    if (sqlite3_open_v2(QFile::encodeName(s.place.file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(raw, 5000);
        played = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(raw);
    return played && !QFileInfo(s.place.journal()).size();
}

void judgeByBytes(CompanyFileSurvey& s, const LogSaves& saves);

// Judges the log beside a file whose save mark `s` holds (see the header).
void judgeByMark(CompanyFileSurvey& s, const LogSaves& saves)
{
    const std::optional<SaveMark>& first = saves.marks.front();
    const bool begunOnTheFile = first && first->writtenOn == s.mark.leaves;
    const bool partlyInTheFile = std::any_of(saves.marks.begin(), saves.marks.end(),
                                             [&](const auto& m) { return m && m->leaves == s.mark.leaves; });
    if (begunOnTheFile || partlyInTheFile) {
        s.owner = LogOwner::Own;
        return;
    }
    // The log's first image of the mark's page holds no mark, or one made
    // anew: the table was removed by hand (by another program) before the
    // log's first save, or the page is another file's. Its marks cannot
    // tell; its bytes and, failing them, the whole file checked with it do.
    if (!first || first->writtenOn == kMarkMadeAnew) {
        judgeByBytes(s, saves);
        if (s.owner == LogOwner::Foreign)
            s.foreignWhy = QStringLiteral("its save mark was changed by another program, and ") + s.foreignWhy;
        return;
    }
    s.owner = LogOwner::Foreign;
    s.foreignWhy = QStringLiteral("its saves were written on another state of the file than the one that lies there "
                                  "now: a copy of the file was put in its place by hand, or the log came from another "
                                  "copy or another company");
}

// Judges the log beside a file without the save mark, as the release before
// the mark did: by what the bytes rule out; what they do not is Unproven.
void judgeByBytes(CompanyFileSurvey& s, const LogSaves& saves)
{
    // A file kept in the rollback journal's mode never has a log of its own.
    if (s.rollbackMode && !s.marked) {
        s.owner = LogOwner::Foreign;
        s.foreignWhy = QStringLiteral("the file is kept without such a log: it was copied or restored by hand");
        return;
    }
    // A company file's number never changes once given: a first page of
    // another number is another company file's.
    if (const quint32 number = be32(s.header.constData() + kNumberAt);
        number != 0 && std::any_of(saves.numbers.begin(), saves.numbers.end(), [number](quint32 n) { return n != number; })) {
        s.owner = LogOwner::Foreign;
        s.foreignWhy = QStringLiteral("it was written for another company's file");
        return;
    }
    if (!pagesBeyondTheFileAreInTheLog(s.size / s.pageSize, saves)) {
        s.owner = LogOwner::Foreign;
        s.foreignWhy = QStringLiteral("it was written for a later state of the file: an earlier copy of the file was "
                                      "put in its place by hand");
        return;
    }
    s.owner = LogOwner::Unproven;
}

} // namespace

CompanyFileSurvey surveyCompanyFile(const CompanyFilePlace& place)
{
    CompanyFileSurvey s;
    s.place = place;
    const QFileInfo fi(place.named);
    if (!fi.exists() || !fi.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(place.named));
    const QFileInfo file(place.file);
    s.ownerMayWrite = ownerMayWrite(file);
    s.folderWritable = QFileInfo(file.absolutePath()).isWritable();
    if (QFileInfo(place.journal()).size() > 0)
        s.hotJournal = !(s.ownerMayWrite && s.folderWritable && playBackJournal(s));
    readHeader(s);
    if (!s.database)
        throw DbError(QStringLiteral("'%1' is not a Korvana database (file is not a database).").arg(place.named));
    if (s.pageSize == 0)
        throw DbError(QStringLiteral("'%1' is damaged (bad page size).").arg(place.named));

    const QFileInfo log(place.log());
    s.logSize = log.exists() ? log.size() : 0;
    // A copy that has the company open judged the log when it opened it;
    // the log is its own now, whatever its file's header said a moment ago,
    // and the file is read only through that copy's index of it.
    if (s.logSize <= 32)
        return s; // no log, or one without a page
    quint32 markPage = 0;
    s.marked = readFileMark(s, markPage, s.mark);
    const LogSaves saves = readLogSaves(place.log(), s.size / s.pageSize, s.marked ? markPage : 0,
                                        s.pageSize - quint8(s.header[20]), s.marked ? QSet<quint32>() : freePagesOf(s));
    if (!saves.header.valid)
        return s; // one the engine does not read holds nothing it plays in
    if (saves.header.pageSize != s.pageSize) {
        s.owner = LogOwner::Foreign;
        s.savedFrames = 1;
        s.foreignWhy = QStringLiteral("it was written for a file of another page size");
        return s;
    }
    s.savedFrames = saves.frames;
    if (saves.frames == 0)
        return s;
    if (s.marked && !saves.marks.empty()) {
        judgeByMark(s, saves);
    } else if (!s.marked && saves.markOnAFreePage && saves.numbers.isEmpty()) {
        // Its saves wrote the save mark on a page the file now holds free,
        // and changed no table (every such change writes the first page): the
        // file had the mark when they were written, and another program has
        // removed it since. Laid over the file as it is now, they would
        // damage it, however well the file reads with them at first.
        s.owner = LogOwner::Foreign;
        s.foreignWhy = QStringLiteral("its saves were written while the file kept its save mark, which another "
                                      "program has removed from the file since");
    } else {
        judgeByBytes(s, saves);
    }
    return s;
}

namespace {

// A free name beside the log that says what it is and when it was put there.
QString setAsideName(const QString& log)
{
    const QString stem = log + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    return name;
}

} // namespace

QString freeSetAsideName(const QString& log) { return setAsideName(log); }

QString setAsideLog(const QString& log)
{
    const QString aside = setAsideName(log);
    if (std::rename(QFile::encodeName(log).constData(), QFile::encodeName(aside).constData()) != 0)
        return {};
    return aside;
}

namespace {

// The whole saves of the log `log` as they stand to the file `s` surveys,
// whose save mark (on page `markPage`) is read: nothing where the log holds
// no save the engine would read into it, or none that carries a mark.
struct MarkedSaves {
    LogSaves saves;
    bool begun = false;  // its first save was written on the file as it lies
    bool partly = false; // one of its saves leaves the file's mark: a move cut short
    bool whole = false;  // its last save leaves the file's mark
};
std::optional<MarkedSaves> markedSavesOf(const QString& log, const CompanyFileSurvey& s, quint32 markPage)
{
    MarkedSaves m;
    m.saves = readLogSaves(log, s.size / s.pageSize, markPage, s.pageSize - quint8(s.header[20]));
    if (!m.saves.header.valid || m.saves.header.pageSize != s.pageSize || m.saves.frames == 0 || m.saves.marks.empty())
        return std::nullopt;
    const std::optional<SaveMark>& first = m.saves.marks.front();
    const std::optional<SaveMark>& last = m.saves.marks.back();
    m.begun = first && first->writtenOn == s.mark.leaves && first->writtenOn != kMarkMadeAnew;
    m.whole = last && last->leaves == s.mark.leaves;
    m.partly = std::any_of(m.saves.marks.begin(), m.saves.marks.end(),
                           [&](const auto& mark) { return mark && mark->leaves == s.mark.leaves; });
    return m;
}

} // namespace

bool logWrittenOn(const QString& log, const QString& file)
{
    if (QFileInfo(log).size() <= 32 || QFileInfo(log).isSymLink())
        return false;
    CompanyFileSurvey s;
    s.place = placeOf(file);
    quint32 markPage = 0;
    try {
        readHeader(s);
    } catch (const DbError&) {
        return false;
    }
    if (!s.database || s.pageSize == 0 || !readFileMark(s, markPage, s.mark))
        return false;
    const std::optional<MarkedSaves> m = markedSavesOf(log, s, markPage);
    return m && (m->begun || m->partly);
}

bool logSpentInto(const QString& log, const QString& file)
{
    if (QFileInfo(log).isSymLink())
        return false;
    if (QFileInfo(log).size() <= 32)
        return true;
    CompanyFileSurvey s;
    s.place = placeOf(file);
    try {
        readHeader(s);
    } catch (const DbError&) {
        return false;
    }
    if (!s.database || s.pageSize == 0)
        return false;
    const LogSaves saves = readLogSaves(log, s.size / s.pageSize, 0, s.pageSize - quint8(s.header[20]));
    if (!saves.header.valid || (saves.header.pageSize == s.pageSize && saves.frames == 0))
        return true; // nothing the engine would read
    quint32 markPage = 0;
    if (!readFileMark(s, markPage, s.mark))
        return false;
    const std::optional<MarkedSaves> m = markedSavesOf(log, s, markPage);
    return m && m->whole;
}

std::optional<qint64> marksInLog(const QString& log, quint32 markPage, qint64 pageSize, qint64 usable, qint64 movedIn,
                                 QSet<qint64>* marks)
{
    if (markPage == 0)
        return std::nullopt;
    const LogSaves saves = readLogSaves(log, 0, markPage, usable);
    if (!saves.header.valid || saves.header.pageSize != pageSize || saves.marks.empty())
        return std::nullopt;
    if (marks)
        for (const std::optional<SaveMark>& m : saves.marks)
            if (m)
                marks->insert(m->leaves);
    const auto last = saves.lastImage.constFind(markPage);
    if (last == saves.lastImage.cend() || !saves.marks.back())
        return std::nullopt;
    const qint64 frame = (last.value() - 32 - 24) / (24 + pageSize) + 1;
    if (frame > movedIn)
        return std::nullopt;
    return saves.marks.back()->leaves;
}

FileAsItLies readFileAsItLies(const std::function<QByteArray(qint64, int)>& read, qint64 size)
{
    FileAsItLies out;
    try {
        out.header = read(0, 100);
        CompanyFileSurvey s;
        s.header = out.header;
        if (s.header.size() < 100 || !startsAsDatabase(s.header))
            return out;
        const auto* u = reinterpret_cast<const unsigned char*>(s.header.constData());
        qint64 pageSize = (quint32(u[16]) << 8) | u[17];
        if (pageSize == 1)
            pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)))
            return out;
        out.pageSize = pageSize;
        quint32 page = 0;
        SaveMark mark;
        const auto readOrThrow = [&read](qint64 offset, int count) {
            const QByteArray bytes = read(offset, count);
            if (bytes.size() != count)
                throw DbError(QStringLiteral("short read"));
            return bytes;
        };
        if (markOfPages({readOrThrow, size}, out.header, pageSize, page, mark) == Found::Yes) {
            out.mark = mark;
            out.markPage = page;
            out.usable = pageSize - quint8(out.header[20]);
        }
    } catch (const DbError&) {
    }
    return out;
}

QString adoptLogLeftBesideNoFile(const CompanyFilePlace& place, const QStringList& alsoIn)
{
    if (QFileInfo(place.log()).isSymLink())
        return {};
    // The file has a log of its own: a copy of it put beside the file before
    // a crash came is all a log beside the former name can hold.
    const qint64 ownLog = QFileInfo(place.log()).size();
    QStringList logs;
    QStringList folders{place.folder()};
    for (const QString& f : alsoIn)
        if (!f.isEmpty() && !isSameFile(f, place.folder()))
            folders << f;
    for (const QString& f : folders) {
        const QDir folder(f);
        for (const QString& name : folder.entryList({QStringLiteral("*-wal")}, QDir::Files | QDir::Hidden | QDir::System))
            logs << folder.filePath(name);
    }
    std::optional<CompanyFileSurvey> file;
    quint32 markPage = 0;
    for (const QString& log : logs) {
        const QString former = log.chopped(4); // "-wal"
        if (former == place.file || QFileInfo::exists(former) || QFileInfo(former).isSymLink() ||
            QFileInfo(log).size() <= 32)
            continue;
        // One a running copy still works with is that copy's (its file was
        // moved away while open there, and its saves not moved yet).
        const CompanyFilePlace formerPlace = placeOf(former);
        if (!CompanyFileLock::logIndexOpenHere(formerPlace.file).isEmpty() ||
            CompanyFileLock::logIndexInUseElsewhere(formerPlace))
            continue;
        if (ownLog > 32) {
            // The very bytes of the file's own log: left by a crash between
            // the copy and the removal of the log it was made from.
            if (QFileInfo(log).size() == ownLog) {
                QFile a(log), b(place.log());
                if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll())
                    ::unlink(QFile::encodeName(log).constData());
            }
            continue;
        }
        if (!file) {
            file = surveyCompanyFile(place);
            file->marked = readFileMark(*file, markPage, file->mark);
        }
        if (!file->marked)
            return {}; // only the mark can tell a log left elsewhere to be this file's
        const std::optional<MarkedSaves> m = markedSavesOf(log, *file, markPage);
        if (!m)
            continue;
        // Begun on the file as it lies, or partly in it (a move cut short):
        // not a log whose every save the file holds already. A file that
        // carries the log's last mark holds every save of it only once
        // every page of it reached the file: the file renamed while the
        // engine moved the log into it, the move cut short past the mark's
        // page, lacks the rest, which the log gives it whole.
        if (!m->begun && !m->partly)
            continue;
        if (!m->begun && m->whole && fileHoldsEveryPageOf(log, place.file, file->pageSize, m->saves))
            continue;
        // The index of that log, if any, belongs to no one now.
        ::unlink(QFile::encodeName(formerPlace.logIndex()).constData());
        ::unlink(QFile::encodeName(place.logIndex()).constData());
        if (std::rename(QFile::encodeName(log).constData(), QFile::encodeName(place.log()).constData()) != 0)
            return {};
        return former;
    }
    return {};
}

CompanyFileSurvey judgeLogForWork(const CompanyFilePlace& place)
{
    // The saves of a copy that ended (a crash) just after its file was
    // renamed lie beside the name it had: they are this file's.
    if (const QString former = adoptLogLeftBesideNoFile(place, {AppFolder::dataDir()}); !former.isEmpty())
        Messages::info(QStringLiteral("The saves last made on the company file \"%1\" lay beside the name it had "
                                      "before it was renamed or moved, \"%2\" (the program ended before they were "
                                      "all moved into it). They are read into it now.")
                           .arg(QFileInfo(place.named).fileName(),
                                isSameFile(QFileInfo(former).absolutePath(), place.folder())
                                    ? QFileInfo(former).fileName()
                                    : QDir::toNativeSeparators(former)));
    CompanyFileSurvey s = surveyCompanyFile(place);
    if (s.owner == LogOwner::Unproven) {
        // Laid over a copy of the file taken earlier or later, a log makes
        // pages that read well and indexes that miss rows: only the closer
        // check, every index against its table, tells. A file that fails it
        // without the log as well is damaged by itself: its log is still
        // its own. A damaged page is what the check is for; an engine error
        // stops it, and is no verdict.
        const QByteArray withLog = QFile::encodeName(fileWithLogInMemoryUri(place.file));
        const QByteArray alone = QFile::encodeName(fileAsItIsUri(place.file));
        const QString name = QFileInfo(place.named).fileName();
        RunLongWork(kCheckingLogTitle, [&](WorkProgress& progress) {
            progress.step(QStringLiteral("The saves left in its log are checked with the file before they are used."), 0, 0);
            auto sound = [&name](const QByteArray& uri) {
                sqlite3* db = nullptr;
                int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
                QStringList rows;
                if (rc == SQLITE_OK) {
                    sqlite3_busy_timeout(db, 5000);
                    sqlite3_stmt* st = nullptr;
                    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(3)", -1, &st, nullptr);
                    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
                        rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
                        rc = SQLITE_OK;
                    sqlite3_finalize(st);
                }
                const int code = db ? sqlite3_extended_errcode(db) : rc;
                const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
                sqlite3_close(db);
                if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
                    throw DbError(QStringLiteral("'%1' was not opened: the saves found beside it could not be checked "
                                                 "(%2). Nothing was changed; try again.")
                                      .arg(name, why),
                                  code);
                return rc == SQLITE_OK && rows == QStringList{QStringLiteral("ok")};
            };
            if (sound(withLog)) {
                s.owner = LogOwner::Own;
                s.checkedWithLog = true;
            } else if (sound(alone)) {
                s.owner = LogOwner::Foreign;
                s.foreignWhy = QStringLiteral("read with the file, its saves do not agree with the file's own pages: the "
                                              "file was copied or restored by hand since it was written");
            } else {
                s.owner = LogOwner::Own;
            }
        });
    }
    if (s.owner == LogOwner::Foreign) {
        // Never deleted: moved aside under a name that says so, and told once.
        const QString aside = setAsideLog(place.log());
        if (aside.isEmpty())
            throw DbError(QStringLiteral("'%1' cannot be opened for changes: a log of saves that does not belong to it "
                                         "lies beside it and cannot be moved aside.")
                              .arg(place.named));
        Messages::info(QStringLiteral("Beside the company file \"%1\" lay a log of saves that does not belong to it "
                                      "(%2). It was not used: the file opens as it is, and the log was set aside as "
                                      "\"%3\".")
                           .arg(QFileInfo(place.named).fileName(), s.foreignWhy, QFileInfo(aside).fileName()));
        s.owner = LogOwner::None;
        s.savedFrames = 0;
    }
    return s;
}

QString fileAsItIsUri(const QString& file) { return fileUri(file) + QStringLiteral("?immutable=1"); }

QString fileWithLogInMemoryUri(const QString& file)
{
    registerLogInMemoryVfs();
    return fileUri(file) + QStringLiteral("?vfs=") + QLatin1String(kInMemoryVfsName);
}

} // namespace korvana
