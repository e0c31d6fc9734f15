/*
 * Keeps one hash per page of a database file and uses them to tell whether later changes came out
 * of the write-ahead log or from elsewhere. The constructor fills the table, and judging rereads
 * the whole file and accepts a page if its hash is unchanged or matches an image of that page from
 * the log. A successful judgement replaces both the table and the record it stands for, so the
 * next one starts from there. File content arrives through the caller's read function, while the
 * log is read directly from its descriptor.
 */
#include "filepages.h"

#include <QHash>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace korvana {

namespace {

// Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more would
// then spread its sign over the higher bytes. The bytes 00 00 10 00 give 4096.
quint32 bigEndian(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// Uses pread, so the descriptor's own offset stays where it was. Reaching the end of the file
// early counts as failure, just as an error does.
bool readFully(int fd, char* into, qint64 count, qint64 offset)
{
    for (qint64 got = 0; got < count;) {
        const ssize_t n = ::pread(fd, into + got, size_t(count - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// The log's header and each frame's (see the engine's file format).
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;
// Pages read at a time while the whole file is hashed.
constexpr qint64 kChunk = 1 << 20;

} // namespace

FilePages::FilePages(const Read& read, qint64 size, int pageSize, const CompanyFileLock::MovesRecord& asOf,
                     const std::atomic<bool>& stop)
    : pageSize_(pageSize), asOf_(asOf)
{
    // Also keeps a zero page size away from the divisions below.
    if (pageSize_ < 512 || size < 0)
        return;
    hashes_.reserve(size_t(size / pageSize_));
    // A whole number of pages, so that none straddles two reads: 256 pages of 4096 bytes, and at
    // least one page however large it is.
    const qint64 chunk = std::max<qint64>(kChunk / pageSize_, 1) * pageSize_;
    for (qint64 at = 0; at < size; at += chunk) {
        if (stop)
            return;
        const QByteArray bytes = read(at, int(std::min(chunk, size - at)));
        for (qint64 p = 0; p + pageSize_ <= bytes.size(); p += pageSize_)
            hashes_.push_back(hashOf(bytes.constData() + p));
        if (bytes.size() < std::min(chunk, size - at))
            return; // cut short while read: not to be trusted
    }
    usable_ = true;
}

// The seed is fixed so that a page read from the file and its image read from the log hash alike.
quint64 FilePages::hashOf(const char* page) const { return quint64(qHashBits(page, size_t(pageSize_), 0x5eed)); }

// The callback may already have run for earlier frames when this returns false.
bool FilePages::eachFrame(int logFd, const CompanyFileLock::MovesRecord& now, quint32 last, bool images,
                          const std::function<void(quint32, const char*)>& frame) const
{
    if (logFd < 0 || !now.known)
        return false;
    char header[kLogHeader];
    // Asked before the header is read, since a log without frames may have no header either.
    if (last == 0)
        return true;
    if (!readFully(logFd, header, kLogHeader, 0) || bigEndian(header + 8) != quint32(pageSize_) ||
        bigEndian(header + 16) != now.salt || bigEndian(header + 20) != now.salt2)
        return false;
    // Frames lie back to back after the header: with pages of 4096 bytes a frame takes 4120, and
    // the one at index 2 starts at 32 + 2 * 4120 = 8272.
    const qint64 frameSize = kFrameHeader + pageSize_;
    std::vector<char> buf(size_t(images ? frameSize : kFrameHeader));
    for (quint32 i = 0; i < last; ++i) {
        if (!readFully(logFd, buf.data(), qint64(buf.size()), kLogHeader + qint64(i) * frameSize))
            return false;
        // Other salts mark a frame left from an earlier round of the log, whose image must not
        // count.
        if (bigEndian(buf.data() + 8) != now.salt || bigEndian(buf.data() + 12) != now.salt2)
            return false;
        frame(bigEndian(buf.data()), images ? buf.data() + kFrameHeader : nullptr);
    }
    return true;
}

FilePages::Verdict FilePages::judge(const Read& read, qint64 size, int logFd, const CompanyFileLock::MovesRecord& now)
{
    if (!usable_ || !now.known || now.salt != asOf_.salt || now.salt2 != asOf_.salt2)
        return Verdict::CannotTell;
    // The images of each page up to where a move last set out to: a move
    // writes each page's last image up to there before it records how far
    // it got (one cut short leaves an earlier one).
    Images moved;
    // Never past the log's last saved frame: movedIn 10, setOutTo 40 and logEnd 30 give 30.
    const quint32 upTo = std::min(std::max(now.movedIn, now.setOutTo), now.logEnd);
    if (!eachFrame(logFd, now, upTo, true,
                   [&](quint32 page, const char* image) { moved[page].push_back(hashOf(image)); }))
        return Verdict::CannotTell;
    return compare(read, size, moved, now);
}

// Needs no log descriptor, as the images were gathered beforehand and the log may have been begun
// afresh since.
FilePages::Verdict FilePages::judgeMoved(const Read& read, qint64 size, const Images& moving,
                                         const CompanyFileLock::MovesRecord& now)
{
    return usable_ ? compare(read, size, moving, now) : Verdict::CannotTell;
}

FilePages::Verdict FilePages::compare(const Read& read, qint64 size, const Images& moved,
                                      const CompanyFileLock::MovesRecord& now)
{
    const auto movedIn = [&moved](quint32 page, quint64 h) {
        const auto images = moved.find(page);
        return images != moved.end() && std::find(images->second.begin(), images->second.end(), h) != images->second.end();
    };
    // Gathered aside, so that any verdict but Moved leaves the table and its record as they were.
    std::vector<quint64> found;
    found.reserve(size_t(size / pageSize_));
    const qint64 chunk = std::max<qint64>(kChunk / pageSize_, 1) * pageSize_;
    for (qint64 at = 0; at < size; at += chunk) {
        const QByteArray bytes = read(at, int(std::min(chunk, size - at)));
        for (qint64 p = 0; p + pageSize_ <= bytes.size(); p += pageSize_) {
            const quint64 h = hashOf(bytes.constData() + p);
            const size_t index = found.size();
            // Pages count from 1, the table from 0. A page beyond the table's old end has no
            // earlier hash to match, so only an image in the log can account for it.
            if (!(index < hashes_.size() && hashes_[index] == h) && !movedIn(quint32(index + 1), h))
                return Verdict::WrittenPast;
            found.push_back(h);
        }
        if (bytes.size() < std::min(chunk, size - at))
            return Verdict::CannotTell; // cut short while read
    }
    hashes_ = std::move(found);
    asOf_ = now;
    return Verdict::Moved;
}

FilePages::Images FilePages::imagesInLog(int logFd, const CompanyFileLock::MovesRecord& now, bool images) const
{
    Images in;
    eachFrame(logFd, now, now.logEnd, images, [&](quint32 page, const char* image) {
        // Makes the entry even when no image was asked for, so the page's number is still there
        // for takeMoved.
        auto& of = in[page];
        if (image)
            of.push_back(hashOf(image));
    });
    return in;
}

void FilePages::takeMoved(const Read& read, qint64 size, const Images& moving, const CompanyFileLock::MovesRecord& now)
{
    if (!usable_)
        return;
    // Follows the file as it grows or shrinks; pages in the log that now lie past its end are
    // passed over below.
    hashes_.resize(size_t(std::max<qint64>(size, 0) / pageSize_));
    for (const auto& [page, images] : moving) {
        if (page == 0 || page > hashes_.size())
            continue;
        const QByteArray bytes = read(qint64(page - 1) * pageSize_, pageSize_);
        if (bytes.size() == pageSize_)
            hashes_[page - 1] = hashOf(bytes.constData());
    }
    asOf_ = now;
}

} // namespace korvana
