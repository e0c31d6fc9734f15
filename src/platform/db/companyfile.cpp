#include "companyfile.h"

#include "databasecopy.h"
#include "openfiles.h"
#include "../longwork.h"
#include "../messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace korvana {

namespace {

const QString kMovingSavesTitle = QStringLiteral("Moving the saves into the company file, which was moved");
const QString kWritingBooksTitle = QStringLiteral("Writing the books again: their company file was removed");

bool removeIfThere(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Copies the log open as `in` whole to `to`, with the permissions `mode`:
// written under a temporary name beside it and synced first, so that a copy
// cut short by a crash is never taken for a log. Empty when it went well,
// else why not.
QString copyLogWhole(int in, const QString& to, mode_t mode)
{
    if (in < 0)
        return systemError(ENOENT);
    std::optional<CopyPart> part;
    try {
        part.emplace(to, mode & 0666);
    } catch (const DbError& e) {
        return e.text();
    }
    const int out = part->fd();
    int why = 0;
    std::vector<char> buf(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(in, buf.data(), buf.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n < 0 ? errno : 0;
            break;
        }
        at += n;
        for (ssize_t done = 0; done < n && why == 0;) {
            const ssize_t w = ::write(out, buf.data() + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                why = errno;
            done += std::max<ssize_t>(w, 0);
        }
        if (why != 0)
            break;
    }
    if (why == 0 && ::fsync(out) != 0)
        why = errno;
    if (why == 0 && std::rename(QFile::encodeName(part->path()).constData(), QFile::encodeName(to).constData()) != 0)
        why = errno;
    if (why != 0)
        return systemError(why);
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}

} // namespace

// ------------------------------------------------------------ the session

CompanyFileSession::CompanyFileSession(const QString& purpose) : conn_(purpose)
{
    conn_.setSaveCheck([this] { checkBeforeSave(); });
    conn_.setCheckpointCheck([this] { return logBesideTheFile(); });
    // A commit that begins the log afresh changes the engine's record of its
    // moves into the file: taken at once, so that a file copied over it
    // afterwards is not taken for one the engine moved a log into.
    conn_.setCommitSeen([this] { writtenOver(); });
    conn_.setCheckpointRuns([this](bool begins) { ownCheckpoint(begins); });
}

CompanyFileSession::~CompanyFileSession() { end(); }

void CompanyFileSession::open(const QString& path)
{
    close();
    try {
        // The name worked out once, then, in this order: the hold, the
        // verdict on the log beside the file, the connection.
        const CompanyFilePlace place = placeOf(path);
        hold_ = std::make_unique<CompanyFileLock>(place, [this] {
            // (Long work at it meanwhile: looked at before its next save.)
            if (conn_.isOpen() && !conn_.inUse() && writtenOver())
                keepSavesOfWrittenOverFile(true);
            else if (!noticeWhereTheFileIs())
                moveSavesIntoMovedFile();
        });
        openedAs_ = place.file;
        sweepRemovalsLeft(place);
        conn_.openForWork(judgeLogForWork(place));
        keepOthersOffTheLog();
        lookAtTheFile();
        buildPages();
    } catch (...) {
        end();
        throw;
    }
    // Told once in the program's life for each folder of the kind.
    static QSet<QString> toldFolders;
    if (!hold_->ownLocksRefused())
        return;
    if (const QString folder = placeOf(openedAs_).folder(); !toldFolders.contains(folder)) {
        toldFolders.insert(folder);
        Messages::info(QStringLiteral("Other programs cannot be kept off the log of saves of the company file \"%1\": "
                                      "the file system of its folder \"%2\" does not take the locks that keep them "
                                      "off. While the company is open here, do not open its file in another program "
                                      "(a database browser, a script), nor copy it by hand.")
                           .arg(QFileInfo(openedAs_).fileName(), QDir::toNativeSeparators(folder)));
    }
}

void CompanyFileSession::keepWriteAheadLog()
{
    if (!conn_.isOpen() || conn_.writeAheadLog())
        return;
    conn_.keepWriteAheadLog();
    keepOthersOffTheLog();
    lookAtTheFile(); // the engine wrote the file's first page to convert it
    buildPages();
}

void CompanyFileSession::keepOthersOffTheLog()
{
    // The engine has the log and its index open now (openForWork and
    // keepWriteAheadLog return so).
    if (hold_ && conn_.writeAheadLog())
        hold_->keepEngineLocks(true);
}

void CompanyFileSession::close()
{
    if (conn_.isOpen()) {
        if (writtenOver()) {
            keepSavesOfWrittenOverFile(true, true);
            conn_.keepLogAtClose();
        } else if (!noticeWhereTheFileIs()) {
            moveSavesIntoMovedFile();
            // Not moved (a reader kept the log from emptying, or a save was
            // open): the log stays, beside the name the file had.
            if (!savesMoved_)
                conn_.keepLogAtClose();
        } else {
            conn_.finishWork();
        }
    }
    end();
}

void CompanyFileSession::end()
{
    // Nothing reads the file through the hold once it is let go.
    stopBuildingPages();
    // The close, in its order:
    // 1. What the engine's close does with the log: moves it into the file,
    //    or leaves it beside the file for the next opening (kept, not yet
    //    proven, or not lying beside the file); it deletes neither the log
    //    nor its index.
    conn_.prepareClose();
    // 2. The hold's locks on the log go: the engine's close must lock the
    //    file alone to move the log in, and they stand in its way too.
    if (hold_)
        hold_->keepEngineLocks(false);
    // 3. The engine's last close on the file.
    conn_.close();
    // 4. A spent log (emptied into the file, or every save of it in whole
    //    books written again) and its index go, as the engine's own rule has
    //    it: only while no other connection uses the file or the index, and
    //    only the engine's very files beside the name the file was opened
    //    under, never another copy's log put there since.
    if (hold_)
        hold_->removeSpentLog(logSpent_ || logKeptAside_);
    // 5. The file is let go.
    hold_.reset();
    openedAs_.clear();
    movedText_.clear();
    movesWithTheFile_ = false;
    logCopy_.clear();
    logCopyId_.clear();
    movedTold_ = savesMoved_ = moving_ = logSpent_ = overwritten_ = false;
    writtenOverText_.clear();
    writtenOverKept_ = writtenOverTold_ = logKeptAside_ = false;
    marksOfOpening_.clear();
    stillLook_ = {};
    othersBeforeCheckpoint_ = 0;
    const std::lock_guard<std::mutex> seen(seenMutex_);
    seen_ = {};
    pages_.reset();
    pagesMoving_.clear();
    hashPagesAgain_ = false;
}

FilePages::Read CompanyFileSession::heldFile() const
{
    return [this](qint64 offset, int count) { return hold_->readHeld(offset, count); };
}

void CompanyFileSession::buildPages()
{
    // Only where another connection may move a log into the file.
    if (!hold_ || !conn_.writeAheadLog() || hold_->engineLog() < 0)
        return;
    stopBuildingPages();
    CompanyFileLock::FileLook start;
    int pageSize = 0;
    {
        const std::lock_guard<std::mutex> seen(seenMutex_);
        pages_.reset();
        start = hold_->look();
        pageSize = int(seen_.pageSize);
        // Another's write not yet judged would be taken for the file's own.
        if (!start.noticed || start.othersWrote != seen_.look.othersWrote || start.size < 0) {
            hashPagesAgain_ = start.noticed;
            return;
        }
    }
    // Read while this connection moved its log in, the pages would be some
    // before the move and some after: read again.
    const quint64 moves = ownMoves_;
    pagesBuild_ = std::thread([this, start, pageSize, moves] {
        // The whole file is read only when the disk has nothing else to do:
        // the first screens of the books come first.
        // (ioprio_set: a task by its id, 0 for the calling thread; the idle class.)
        constexpr int kWhoTask = 1, kCallingThread = 0, kIdleClass = 3, kClassShift = 13;
        ::syscall(SYS_ioprio_set, kWhoTask, kCallingThread, kIdleClass << kClassShift);
        auto built = std::make_unique<FilePages>(heldFile(), start.size, pageSize, start.before, stopPages_);
        if (!built->usable())
            return;
        const std::lock_guard<std::mutex> seen(seenMutex_);
        if (stopPages_)
            return;
        if (ownMoves_ != moves) {
            hashPagesAgain_ = true;
            return;
        }
        // Nothing else wrote the file meanwhile: the pages stand for it as
        // it is now.
        const CompanyFileLock::FileLook end = hold_->look();
        if (end.othersWrote == start.othersWrote)
            built->stillAsOf(end.record);
        pages_ = std::move(built);
    });
}

void CompanyFileSession::stopBuildingPages()
{
    if (!pagesBuild_.joinable())
        return;
    stopPages_ = true;
    pagesBuild_.join();
    stopPages_ = false;
}

bool CompanyFileSession::logBesideTheFile()
{
    // Asked by the connection, maybe on the thread of long work: reads the
    // disk and what the session noted, changes nothing but what it notes of
    // the file's bytes.
    if (!hold_)
        return true;
    // Never into something another program wrote over the file.
    if (writtenOver())
        return false;
    if (logSpent_)
        return true;
    if (hold_->reaches(openedAs_))
        return true;
    return !logCopy_.isEmpty() && hold_->reaches(logCopy_.chopped(4)); // "-wal"
}

void CompanyFileSession::checkBeforeSave()
{
    if (hashPagesAgain_.exchange(false))
        buildPages();
    // Read through the hold's own handle, before every save; once found so,
    // refused whatever the file holds later. Told with the refusal.
    if (writtenOver()) {
        keepSavesOfWrittenOverFile(false, true);
        writtenOverTold_ = true;
        throw DbError(writtenOverText_);
    }
    if (noticeWhereTheFileIs())
        return;
    // Told with the refused save; the saves before it go into the file as
    // soon as this one has been undone.
    movedTold_ = true;
    hold_->later(0, [this] { moveSavesIntoMovedFile(); });
    throw DbError(refusalText());
}

bool CompanyFileSession::noticeWhereTheFileIs()
{
    if (!hold_ || !conn_.isOpen())
        return true;
    if (!movedText_.isEmpty())
        return false;
    if (hold_->reaches(openedAs_))
        return true;
    const QString now = hold_->fileNowAt();
    movesWithTheFile_ = !now.isEmpty();
    movedText_ = now.isEmpty()
                     ? QStringLiteral("The company file \"%1\" was deleted, replaced by another file or moved to "
                                      "another disk while it was open. Nothing more can be saved to it. Every save "
                                      "made before is kept: the books are written again as a whole, and you are told "
                                      "where.")
                           .arg(QFileInfo(openedAs_).fileName())
                     : refusalText();
    return false;
}

QString CompanyFileSession::refusalText()
{
    // The file where it can still be reached is named where it is now (it
    // may have moved again, or got its name back); what was told of books
    // written again stays as told.
    const QString now = movesWithTheFile_ && hold_ ? hold_->fileNowAt() : QString();
    if (now.isEmpty())
        return movedText_;
    const QString name = QFileInfo(openedAs_).fileName();
    if (isSameFile(now, openedAs_) && QFileInfo(now).fileName() == name)
        movedText_ = QStringLiteral("The company file \"%1\" was moved or renamed while it was open, and lies under "
                                    "its own name again now. Every save made before is in it; nothing more can be "
                                    "saved here. Close the company and open it again.")
                         .arg(name);
    else
        movedText_ = QStringLiteral("The company file \"%1\" was moved or renamed while it was open: it is now \"%2\". "
                                    "Every save made before is in it; nothing more can be saved here. Close the "
                                    "company and open it again where it now is.")
                         .arg(name, now);
    return movedText_;
}

void CompanyFileSession::tellOnce(const QString& text, bool& told)
{
    if (!std::exchange(told, true))
        Messages::info(text);
}

// ------------------------------------------------------------ written over

void CompanyFileSession::lookAtTheFile()
{
    if (!hold_)
        return;
    const Seen now = fileAsHeld(hold_->look());
    if (const QString log = engineLogPath(); !log.isEmpty())
        marksInLog(log, now.markPage, now.pageSize, now.usable, 0, &marksOfOpening_);
    const std::lock_guard<std::mutex> seen(seenMutex_);
    seen_ = now;
}

CompanyFileSession::Seen CompanyFileSession::fileAsHeld(const CompanyFileLock::FileLook& look) const
{
    const FileAsItLies lies =
        readFileAsItLies([this](qint64 offset, int count) { return hold_->readHeld(offset, count); }, look.size);
    Seen out{look, lies.header, lies.pageSize, std::nullopt, lies.markPage, lies.usable};
    if (lies.mark)
        out.mark = lies.mark->leaves;
    return out;
}

QString CompanyFileSession::engineLogPath() const
{
    // The engine's own log, whatever lies under its name now; the log
    // carries no lock that closing this open of it would drop.
    return hold_ && hold_->engineLog() >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(hold_->engineLog()) : QString();
}

bool CompanyFileSession::knownMark(qint64 mark) const
{
    return mark == seen_.mark || conn_.madeMark(mark) || marksOfOpening_.contains(mark);
}

bool CompanyFileSession::writtenOver()
{
    if (overwritten_)
        return true;
    if (!hold_ || !conn_.isOpen())
        return false;
    const std::lock_guard<std::mutex> seen(seenMutex_);
    if (seen_.look.size < 0)
        return false; // nothing to compare with
    const CompanyFileLock::FileLook now = hold_->look();
    if (now.size < 0)
        return false; // nothing can be told
    // Another program's write, as the kernel told of it: whatever the
    // file's size and times say.
    const bool othersWrote = now.noticed && now.othersWrote != seen_.look.othersWrote;
    if (!othersWrote && now.sameBytes(seen_.look)) {
        seen_.look.moves = now.moves;
        seen_.look.before = now.before;
        seen_.look.record = now.record;
        if (pages_ && now.noticed)
            pages_->stillAsOf(now.record); // nothing wrote the file but what the pages were told of
        return false;
    }
    if (now.moving)
        return false; // judged once that move of the log into the file has ended
    if (othersWrote && !now.moves.isEmpty() && !now.record.movedSince(seen_.look.before)) {
        // Written while no connection moved anything of the log into the
        // file: past the engine (a file copied over it, bytes put into it),
        // wherever the write went and whatever it left there.
        overwritten_ = true;
        return true;
    }
    if (othersWrote && !now.moves.isEmpty() && pages_) {
        // Written while another connection moved the log in: every page
        // that changed must hold an image of it from the log's moved part.
        const FilePages::Verdict verdict = pages_->judge(heldFile(), now.size, hold_->engineLog(), now.record);
        if (verdict == FilePages::Verdict::WrittenPast) {
            // Unless a move began while the file was read: judged again.
            const CompanyFileLock::FileLook after = hold_->look();
            if (after.moving || after.record.movedSince(now.record))
                return false;
            overwritten_ = true;
            return true;
        }
        if (verdict == FilePages::Verdict::CannotTell) {
            // What was moved in is no longer in the log: hashed anew before
            // the next save.
            pages_.reset();
            hashPagesAgain_ = true;
        }
    }
    Seen found = fileAsHeld(now);
    bool over = false;
    if (!now.moves.isEmpty() && now.moves == seen_.look.moves) {
        // Nothing moved into the file through the engine since the last
        // look: its first page and its mark are as they were, or another
        // program wrote past the engine (a file copied over it; a file
        // whose times alone were changed is no such one).
        over = found.header != seen_.header || found.mark != seen_.mark;
    } else {
        // Moved into through the engine (or, in the rollback journal's
        // mode, written by it): still a database of the same pages, kept in
        // the same mode, holding a save mark as it was or one that saves of
        // the engine's log gave it (another program through the engine
        // changes none); and where the log's last image of the mark's page
        // has been moved in, that very one.
        const bool wal = conn_.writeAheadLog();
        over = found.pageSize == 0 || found.pageSize != seen_.pageSize ||
               (wal && (quint8(found.header[18]) != 2 || quint8(found.header[19]) != 2)) ||
               (found.mark && !knownMark(*found.mark));
        if (!over && wal && now.moves.size() >= 12 && seen_.markPage > 0) {
            quint32 movedIn = 0; // how far the log is moved in (the machine's byte order)
            std::memcpy(&movedIn, now.moves.constData() + 8, sizeof movedIn);
            const std::optional<qint64> moved =
                marksInLog(engineLogPath(), seen_.markPage, seen_.pageSize, seen_.usable, movedIn);
            over = moved && found.mark && found.mark != moved; // a mark removed by hand tells nothing
        }
    }
    if (over || !hold_->fileIsADatabase()) {
        overwritten_ = true;
        return true;
    }
    takeAsSeen(std::move(found));
    if (pages_ && now.noticed && !othersWrote)
        pages_->stillAsOf(now.record);
    return false;
}

void CompanyFileSession::takeAsSeen(Seen found)
{
    if (found.markPage == 0) { // no mark found now: where it was kept stays known
        found.markPage = seen_.markPage;
        found.usable = seen_.usable;
    }
    seen_ = std::move(found);
}

void CompanyFileSession::ownCheckpoint(bool begins)
{
    if (!hold_)
        return;
    ++ownMoves_;
    if (begins) {
        {
            // What it may write: the pages the log holds.
            const std::lock_guard<std::mutex> seen(seenMutex_);
            // (With their images where the notices name no writer: what
            // it wrote is judged by them.)
            const CompanyFileLock::FileLook now = hold_->look();
            pagesMoving_ = pages_ ? pages_->imagesInLog(hold_->engineLog(), now.record, !now.writersNamed)
                                  : FilePages::Images();
        }
        othersBeforeCheckpoint_ = hold_->ownWork(true);
        return;
    }
    hold_->ownWork(false);
    if (overwritten_)
        return;
    // The engine's own writes changed the file and the record of moves:
    // taken as they are now, unless another program wrote meanwhile. No
    // other connection moves the log in while this one does, so a write of
    // another in that time went past the engine (a file copied over it
    // just as the first page went in).
    const std::lock_guard<std::mutex> seen(seenMutex_);
    if (seen_.look.size < 0)
        return;
    const CompanyFileLock::FileLook now = hold_->look();
    if (now.size < 0)
        return;
    if (now.noticed && now.othersWrote != othersBeforeCheckpoint_) {
        overwritten_ = true;
        return;
    }
    const FilePages::Images moving = std::exchange(pagesMoving_, {});
    if (pages_ && now.noticed && !now.writersNamed) {
        // Where the notices name no writer, the engine's writes and
        // another's meanwhile are told apart by what the pages hold.
        if (pages_->judgeMoved(heldFile(), now.size, moving, now.record) == FilePages::Verdict::WrittenPast) {
            overwritten_ = true;
            return;
        }
    } else if (pages_) {
        pages_->takeMoved(heldFile(), now.size, moving, now.record);
    }
    // Another's write before it that was not judged yet (a move of another
    // connection was under way): judged at the next look, against the file
    // as it was before.
    if (now.noticed && now.othersWrote != seen_.look.othersWrote)
        return;
    takeAsSeen(fileAsHeld(now));
}

void CompanyFileSession::keepSavesOfWrittenOverFile(bool tell, bool now)
{
    if (!overwritten_ || !conn_.isOpen() || !hold_)
        return;
    if (writtenOverKept_) {
        if (tell)
            tellOnce(writtenOverText_, writtenOverTold_);
        return;
    }
    if (!now) {
        // Found between saves, maybe while the other program is still
        // writing (a copy seen in its first blocks, the file cut to nothing):
        // what the file holds is judged once its bytes have stood still a
        // moment and no save or long work is open, or at the next save or
        // the close, whichever comes first.
        const CompanyFileLock::FileLook look = hold_->look();
        if (conn_.inUse() || !look.sameBytes(stillLook_)) {
            stillLook_ = look;
            hold_->later(250, [this, tell] { keepSavesOfWrittenOverFile(tell); });
            return;
        }
    }
    writtenOverKept_ = true;
    // Its pages go into nothing else, and are not thrown away with it.
    conn_.keepLogAtClose();
    const QString name = QFileInfo(openedAs_).fileName();
    const QString what = hold_->fileIsADatabase()
                             ? QStringLiteral("it now holds another database (another company's file, or an older copy "
                                              "of this one)")
                             : QStringLiteral("it is no longer a database");
    const QString log = placeOf(openedAs_).log();
    const bool logHoldsSaves = conn_.writeAheadLog() && hold_->engineLogSize() > 32;
    QString kept;
    if (logHoldsSaves && hold_->reaches(openedAs_) && logWrittenOn(log, openedAs_)) {
        // The file holds the very state of the books its log was begun on:
        // the log beside it is its own, read in at the next opening.
        kept = QStringLiteral("Not one save is lost: that program wrote back the state of the books the latest saves "
                              "were made on, and they are kept in the log of saves \"%1\" beside it, read into it "
                              "when the company is opened again. Close the company and open it again.")
                   .arg(QFileInfo(log).fileName());
    } else {
        if (logHoldsSaves) {
            // Begun on a state of the books the file no longer holds, the log
            // is read into nothing; still, nothing is thrown away: it is
            // copied aside whole, and goes at the close. Where it cannot be,
            // it stays beside the file, and the next opening sets it aside
            // as a log that is not the file's own.
            struct stat st {};
            const mode_t mode = ::fstat(hold_->engineLog(), &st) == 0 ? st.st_mode : 0600;
            logKeptAside_ = copyLogWhole(hold_->engineLog(), freeSetAsideName(log), mode).isEmpty();
        }
        kept = wayBackFromBackup();
    }
    writtenOverText_ = QStringLiteral("Another program wrote over the company file \"%1\" while it was open: %2. "
                                      "Nothing more can be saved to it. %3")
                           .arg(name, what, kept);
    if (tell)
        tellOnce(writtenOverText_, writtenOverTold_);
}

QString CompanyFileSession::wayBackFromBackup() const
{
    std::optional<KnownBackup> newest;
    if (backupFinder_) {
        try {
            newest = backupFinder_(openedAs_);
        } catch (...) {
            // A backup that cannot be looked for is not known.
        }
    }
    if (!newest)
        return QStringLiteral("No backup of it is known: restore over it a copy of it kept elsewhere, if there is one, "
                              "and enter again every save that copy lacks; without one, every save made in it must be "
                              "entered again.");
    const QFileInfo backup(newest->path);
    return QStringLiteral("Its newest backup is \"%1\" in \"%2\", made on %3: restore it over the company (Tools > "
                          "Restore) and enter again every save made since then.")
        .arg(backup.fileName(), QDir::toNativeSeparators(backup.absolutePath()),
             QLocale::c().toString(newest->made, QStringLiteral("dd-MMM-yyyy 'at' hh:mm:ss")));
}

void CompanyFileSession::sweepRemovalsLeft(const CompanyFilePlace& place)
{
    // Names no engine opens; a program still connected to the file leaves
    // them for a later opening, as it keeps a spent log from going.
    const QStringList left = CompanyFileLock::removalsLeftBeside(place);
    if (left.isEmpty() || CompanyFileLock::logIndexInUseElsewhere(place))
        return;
    const QString logPrefix = QFileInfo(place.log()).fileName() + u'.';
    for (const QString& file : left) {
        // An index is made anew by the engine; a log goes when it holds
        // nothing the file lacks (emptied into it, as a spent log is), and
        // is otherwise kept aside, as another file's log is.
        if (!QFileInfo(file).fileName().startsWith(logPrefix) || logSpentInto(file, place.file)) {
            removeIfThere(file);
            continue;
        }
        const QString aside = freeSetAsideName(place.log());
        if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0)
            Messages::info(QStringLiteral("Beside the company file \"%1\" lay a log of saves that a removal cut short "
                                          "left under another name, holding saves the file lacks. It was kept, set "
                                          "aside as \"%2\".")
                               .arg(QFileInfo(place.file).fileName(), QFileInfo(aside).fileName()));
    }
}

void CompanyFileSession::moveSavesIntoMovedFile()
{
    if (savesMoved_ || moving_ || !conn_.isOpen() || movedText_.isEmpty())
        return;
    // Nothing is moved into, nor written again from, a file another program
    // wrote over.
    if (writtenOver()) {
        keepSavesOfWrittenOverFile(true);
        return;
    }
    if (conn_.inUse()) {
        // A save open, or long work on the connection: when it has ended.
        hold_->later(200, [this] { moveSavesIntoMovedFile(); });
        return;
    }
    moving_ = true;
    const auto done = qScopeGuard([this] { moving_ = false; });
    const QString now = hold_->fileNowAt();
    if (now.isEmpty()) {
        writeBooksAgain({}, {});
        return;
    }
    const CompanyFilePlace there = placeOf(now);
    if (!conn_.writeAheadLog() || (logCopy_.isEmpty() && hold_->engineLogSize() >= 0 && hold_->engineLogSize() <= 32)) {
        savesMoved_ = true; // no log, or one holding no page: the file holds every save
    } else if (const QString why = putLogBeside(there); !why.isEmpty()) {
        writeBooksAgain(now, why);
        return;
    } else if (conn_.moveLogIntoFile(kMovingSavesTitle)) {
        // Every save is in the file: the copy beside it has done its work.
        removeCopyOfLog();
        savesMoved_ = true;
    } else if (conn_.checkAnswer() == Connection::CheckAnswer::Damaged) {
        // A damaged file takes nothing more: the copy of its log beside it
        // is its own at the next opening, and the log stays where it is.
        conn_.keepLogAtClose();
        savesMoved_ = true;
    } else {
        // A reader keeps the log from emptying; meanwhile the copy beside
        // the file holds every save.
        hold_->later(500, [this] { moveSavesIntoMovedFile(); });
    }
    hold_->followTo(there);
    tellOnce(refusalText());
}

QString CompanyFileSession::putLogBeside(const CompanyFilePlace& there)
{
    if (logCopy_ == there.log() && hold_->reaches(there.file) && QFileInfo::exists(logCopy_))
        return {}; // put there by an earlier try
    // Put beside a name the file has left since: a copy of the engine's log
    // beside no file, no one's once the saves are in the file.
    if (!logCopy_.isEmpty() && logCopy_ != there.log() && !removeCopyOfLog())
        return QStringLiteral("a copy of its log put beside \"%1\" cannot be removed")
            .arg(QFileInfo(logCopy_.chopped(4)).fileName());
    // A log another file left beside the new name: set aside, never read
    // into this one; one a running copy works with is not touched.
    if (QFileInfo::exists(there.log()) || QFileInfo(there.log()).isSymLink()) {
        if (!CompanyFileLock::logIndexOpenHere(there.file).isEmpty() || CompanyFileLock::logKeptByAnotherCopy(there))
            return QStringLiteral("a Korvana window works with a log of saves beside that name");
        if (CompanyFileLock::logIndexInUseElsewhere(there))
            return QStringLiteral("another program works with a log of saves beside that name");
        if (QFileInfo(there.log()).size() > 32 ? setAsideLog(there.log()).isEmpty() : !removeIfThere(there.log()))
            return QStringLiteral("a log of saves beside that name cannot be moved aside");
    }
    if (!removeIfThere(there.logIndex())) // an index of no log: the engine makes it again
        return systemError(errno);
    struct stat st {};
    const mode_t mode = ::stat(QFile::encodeName(there.file).constData(), &st) == 0 ? st.st_mode : 0600;
    // The engine's own log, whatever lies beside the former name now.
    if (const QString why = copyLogWhole(hold_->engineLog(), there.log(), mode); !why.isEmpty())
        return why;
    logCopy_ = there.log();
    logCopyId_ = fileIdOf(logCopy_);
    // Beside no file, the log is left to the engine alone (which keeps it
    // open): a crash from here leaves the file with its copy, nothing beside
    // a name where another file may come.
    hold_->removeEngineFile(placeOf(openedAs_).log());
    return {};
}

bool CompanyFileSession::removeCopyOfLog()
{
    if (logCopy_.isEmpty())
        return true;
    struct stat st {};
    bool gone = false;
    if (::lstat(QFile::encodeName(logCopy_).constData(), &st) != 0)
        gone = errno == ENOENT;
    else if (S_ISLNK(st.st_mode) || fileIdOf(logCopy_) != logCopyId_)
        gone = true; // another file under that name now: not ours to remove
    else
        gone = removeIfThere(logCopy_);
    if (gone) {
        logCopy_.clear();
        logCopyId_.clear();
    }
    return gone;
}

void CompanyFileSession::writeBooksAgain(const QString& movedTo, const QString& notThere)
{
    savesMoved_ = true;
    const QString former = openedAs_;
    const QString name = QFileInfo(former).fileName();
    const bool formerFree = !QFileInfo::exists(former) && !QFileInfo(former).isSymLink();
    QString target;
    QString why;
    try {
        CopyPart part(former);
        conn_.lendToLongWork(kWritingBooksTitle, [&](sqlite3* db, WorkProgress& progress) {
            progress.step(QStringLiteral("Every page is copied into a new file beside %1").arg(QDir::toNativeSeparators(former)),
                          0, 0);
            copyDatabaseInto(db, part, true);
        });
        // From here the part is the only place of the latest saves: should
        // the program end before it is named, the next start keeps it.
        part.markWhole(former);
        // The former name while nothing has it, else one saying when the
        // books were written; a name taken meanwhile moves on to the next.
        const QDateTime written = QFileInfo(part.path()).lastModified();
        target = part.putUnderFreeName([&](int n) {
            if (formerFree)
                return n == 1 ? former : savedBooksName(former, written, n - 1);
            return savedBooksName(former, written, n);
        });
    } catch (const DbError& e) {
        why = e.text();
    }
    movedTold_ = true;
    // What is told is also what every refused save says from now on.
    const auto tell = [this](const QString& text, bool failed) {
        movesWithTheFile_ = false;
        movedText_ = text;
        failed ? Messages::error(text) : Messages::info(text);
    };
    if (!why.isEmpty() && !movedTo.isEmpty()) {
        // The file can still be reached: the engine's log stays beside its
        // former name, read into it once it is given that name back (or
        // opened beside it: a log beside no file that was written on it).
        conn_.keepLogAtClose();
        tell(QStringLiteral("The company file \"%1\" was moved or renamed while it was open: it is now \"%2\". Its "
                            "latest saves could not be put there (%3), nor could the books be written again (%4). "
                            "They are kept in \"%5\" beside its former name: with the company closed, give the file "
                            "back its name \"%1\" in \"%6\" and open it; they are read in.")
                 .arg(name, QDir::toNativeSeparators(movedTo), notThere, why,
                      QFileInfo(placeOf(former).log()).fileName(),
                      QDir::toNativeSeparators(QFileInfo(former).absolutePath())),
             true);
        return;
    }
    if (!why.isEmpty()) {
        // The log is all that is left of the latest saves: it stays beside
        // the former name, to be read into the file put back there.
        conn_.keepLogAtClose();
        tell(QStringLiteral("The company file \"%1\" was deleted, replaced by another file or moved to another disk "
                            "while it was open, and its books could not be written again (%2). The latest saves are "
                            "kept in \"%3\" beside its former name: with the company closed, put the company file "
                            "back as \"%1\" in \"%4\" and open it; they are read in.")
                 .arg(name, why, QFileInfo(placeOf(former).log()).fileName(),
                      QDir::toNativeSeparators(QFileInfo(former).absolutePath())),
             true);
        return;
    }
    logSpent_ = true;
    const QString shown = QDir::toNativeSeparators(target);
    if (!movedTo.isEmpty()) {
        tell(QStringLiteral("The company file \"%1\" was moved to \"%2\" while it was open, where its latest saves "
                            "could not be put (%3). Not one save is lost: the complete books were written again as "
                            "\"%4\"; the moved file lacks the latest saves. Nothing more can be saved until the "
                            "company is opened again.")
                 .arg(name, QDir::toNativeSeparators(movedTo), notThere, shown),
             false);
        return;
    }
    const bool asFormer = target == former; // under the former name, which nothing had taken
    tell(asFormer ? QStringLiteral("The company file \"%1\" was deleted or moved to another disk while it was open. "
                                   "Not one save is lost: the complete books were written again as \"%2\". A copy of "
                                   "the file kept elsewhere (one moved to another disk) lacks the latest saves: use "
                                   "this one. Nothing more can be saved until the company is opened again.")
                        .arg(name, shown)
                  : QStringLiteral("The company file \"%1\" was replaced by another file while it was open. Not one "
                                   "save is lost: the complete books are in \"%2\". The file now called \"%1\" is "
                                   "another copy and may lack the latest saves. Nothing more can be saved until you "
                                   "open the complete books.")
                        .arg(name, shown),
         false);
}

// ------------------------------------------------------------ beside a name

void CompanyFileSession::refuseIfNameInUse(const QString& path)
{
    const CompanyFilePlace place = placeOf(path);
    const QString name = QFileInfo(path).fileName();
    if (CompanyFileLock::isHeldHere(place.file) || !CompanyFileLock::logIndexOpenHere(place.file).isEmpty())
        throw DbError(QStringLiteral("'%1' is open in this Korvana window.").arg(name));
    // The name, or a name beside it, that reaches a file this process has
    // open (a hard link to the open company's log or index): what is done
    // there would be done to that file.
    for (const QString& suffix : QStringList{QString()} + companionSuffixes())
        if (const auto id = fileIdAt(place.file + suffix))
            if (const QString open = openHereAs(*id); !open.isEmpty())
                throw DbError(QStringLiteral("'%1' cannot be used now: \"%2\" is a file this Korvana window has open "
                                             "(\"%3\").")
                                  .arg(name, QFileInfo(place.file + suffix).fileName(), QDir::toNativeSeparators(open)));
    CompanyFileLock::refuseIfOpenElsewhere(place.file);
    if (CompanyFileLock::logKeptByAnotherCopy(place))
        throw DbError(QStringLiteral("'%1' cannot be used now: a Korvana window still works with the log of saves "
                                     "beside this name, for a company file that was moved or renamed while it was "
                                     "open there. Close that company there first.")
                          .arg(name));
    // Another program connected to the file (or to one that lay here): what
    // is done to the name would be done under it.
    if (CompanyFileLock::logIndexInUseElsewhere(place))
        throw DbError(QStringLiteral("'%1' cannot be used now: another program (a database browser, a script) has "
                                     "the file or the log of saves beside it open. Close it in that program first.")
                          .arg(name));
}

void CompanyFileSession::clearBesideNewFile(const QString& path, const QString& coming)
{
    refuseIfNameInUse(path);
    const CompanyFilePlace place = placeOf(path);
    const bool logOfComing = !coming.isEmpty() && logWrittenOn(place.log(), coming);
    // A log of saves whose file is gone (deleted, or moved while open and
    // then ended by a crash) is all that is left of those saves.
    if (!logOfComing && QFileInfo(place.log()).size() > 32) {
        const QString aside = setAsideLog(place.log());
        if (aside.isEmpty())
            throw DbError(QStringLiteral("'%1' cannot be made: a log of saves left beside the name cannot be moved aside.")
                              .arg(QFileInfo(path).fileName()));
        Messages::info(QStringLiteral("Beside the name \"%1\" lay a log of saves of a company file that is no longer "
                                      "there. It was kept, set aside as \"%2\".")
                           .arg(QFileInfo(path).fileName(), QFileInfo(aside).fileName()));
    }
    removeCompanions(place, logOfComing);
}

void CompanyFileSession::clearBesideReplacedFile(const QString& path)
{
    refuseIfNameInUse(path);
    removeCompanions(placeOf(path), false);
}

void CompanyFileSession::removeCompanions(const CompanyFilePlace& place, bool keepLog)
{
    for (const QString& suffix : companionSuffixes())
        if (!keepLog || place.file + suffix != place.log())
            removeIfThere(place.file + suffix);
}

QStringList CompanyFileSession::companionSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

} // namespace korvana
