#pragma once
// A small hash of every page of a held company file. Where another program's
// write and a move of the log into the file by a connection of another
// program came together, the kernel's notices cannot tell the move's writes
// from the other program's; the pages can: every page that changed must hold
// the image of it that the log's moved part holds last, and any other change
// was written past the engine. Built once at the opening, off the main
// thread (eight bytes a page: two megabytes a gigabyte); kept as this
// process's engine moves its log in. Not thread-safe: its owner guards it.
#include "companyfilelock.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <unordered_map>
#include <vector>

namespace korvana {

class FilePages {
public:
    // Reads `count` bytes at `offset` of the file (fewer past its end).
    using Read = std::function<QByteArray(qint64 offset, int count)>;

    // Hashes every page of the file of `size` bytes, of `pageSize` bytes a
    // page, as it stood with the engine's record `asOf` (read before the
    // reading began); stops early, unusable, once `stop` is set.
    FilePages(const Read& read, qint64 size, int pageSize, const CompanyFileLock::MovesRecord& asOf,
              const std::atomic<bool>& stop);
    bool usable() const { return usable_; }

    // Nothing but what the table was told of (takeMoved) was written into
    // the file since: it stands for the file as of the record `now` too.
    void stillAsOf(const CompanyFileLock::MovesRecord& now) { asOf_ = now; }

    enum class Verdict { Moved, WrittenPast, CannotTell };
    // The file as it lies now (`size` bytes through `read`) against the
    // table, the engine's record now being `now` and its log open as
    // `logFd`: Moved when every page that changed holds the image of it the
    // log's moved part holds last (the table then takes the file as it is);
    // WrittenPast when a page holds anything else; CannotTell when the log
    // was begun afresh since the table's record (what was moved in before
    // is no longer in it) or cannot be read.
    Verdict judge(const Read& read, qint64 size, int logFd, const CompanyFileLock::MovesRecord& now);

    // The hashes of the images of each page the log open as `logFd` holds,
    // up to the last save of the record `now` (none but the pages' numbers
    // unless `images`): what a move of the log into the file may write.
    using Images = std::unordered_map<quint32, std::vector<quint64>>;
    Images imagesInLog(int logFd, const CompanyFileLock::MovesRecord& now, bool images) const;
    // After this process's engine moved the log in (its `moving` read as it
    // began, with images): whether every page that changed holds one of
    // them, as judge(); WrittenPast when not, Moved when so (the table then
    // takes the file as it is).
    Verdict judgeMoved(const Read& read, qint64 size, const Images& moving, const CompanyFileLock::MovesRecord& now);
    // After this process's engine moved the log in, its other writes known
    // to be none: the pages of `moving` as the file now holds them, the file
    // `size` bytes long, the record `now`.
    void takeMoved(const Read& read, qint64 size, const Images& moving, const CompanyFileLock::MovesRecord& now);

private:
    quint64 hashOf(const char* page) const;
    // The file as it lies against the table and `moved`.
    Verdict compare(const Read& read, qint64 size, const Images& moved, const CompanyFileLock::MovesRecord& now);
    // Calls `frame(pageNumber, image)` for each frame of the log's current
    // part (salts as `now` has them) up to frame `last`; false when the log
    // cannot be read as that part.
    bool eachFrame(int logFd, const CompanyFileLock::MovesRecord& now, quint32 last, bool images,
                   const std::function<void(quint32, const char*)>& frame) const;

    int pageSize_ = 0;
    std::vector<quint64> hashes_; // page n at n - 1
    CompanyFileLock::MovesRecord asOf_;
    bool usable_ = false;
};

} // namespace korvana
