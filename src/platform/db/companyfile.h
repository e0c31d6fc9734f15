#pragma once
// The company file's session: the one place that says what working on a
// company file means. It owns, in this order, the hold on the file (by the
// file itself, whatever name reached it: companyfilelock.h), the verdict on
// the log beside it (read in only when it was written on that very file as
// it lies: companylog.h) and the working connection; it ends them in the
// reverse order however it ends (a close, a switch, Exit, an exception, the
// end of the program), so that a connection to the file is never open while
// the hold is gone.
//
// A held file that leaves its name under the program is noticed at once (the
// file is watched, and where it lies is asked before every save), and every
// confirmed save ends up in a whole file whatever moment a crash comes:
// - moved or renamed where it can still be reached: a copy of the log is put
//   beside its new name first, then the log is moved into it (a move cut
//   short is finished at the next opening, as any other);
// - deleted, replaced by another file, or moved to another disk (a copy
//   made there, then the file deleted): the complete books are written
//   again from the open connection, beside the former name, under a
//   temporary name given its own only once whole.
// The user is told once where the books now are; further saves are refused
// until the company is opened again. The log never goes into a file that
// does not lie beside it (Connection::setCheckpointCheck).
//
// A held file another program writes over in place (a file copied over it:
// the same file, new bytes; bytes written into a page of it) is found before
// the next save, before the log is next moved into it, at the close, and as
// soon as that program writes: the kernel told of a write of another program
// while the engine, which every program working through it uses to move a
// log into the file, moved nothing in (CompanyFileLock::look), be it between
// saves, while a save begins the log afresh or while this connection moves
// the log in; or, where the kernel does not tell, its bytes changed so.
// That save and every later one are refused, saying so; the log never goes
// into what lies there now. Its saves stay beside the file where the log was
// begun on the very state of the books the file now holds (they are read in
// at the next opening). Otherwise no file there is now takes them: the user
// is told to restore the newest backup of the company the program knows of,
// named with when it was made, and to enter again the saves made since (or,
// knowing none, that every save must be entered again). The log is still
// copied aside whole, so that nothing is thrown away, but it is not named as
// a way back: nothing reads a log set aside into any file.
//
// Whatever makes, replaces, renames or deletes a company file asks here
// first what may be done beside its name: a log or index that a running copy
// of the program (this one or another) still works with is never touched,
// and a log that holds saves is set aside, never deleted.
#include "companyfilelock.h"
#include "companylog.h"
#include "connection.h"
#include "filepages.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvana {

// A backup of a company that the program knows of: its file, and when it
// was made.
struct KnownBackup {
    QString path;
    QDateTime made;
};

class CompanyFileSession {
public:
    // Finds the newest backup of the company whose file (as it was opened)
    // is given; nothing when none is known. Asked maybe on long work's thread.
    using BackupFinder = std::function<std::optional<KnownBackup>(const QString& companyFile)>;

    explicit CompanyFileSession(const QString& purpose = QStringLiteral("company"));
    ~CompanyFileSession();
    CompanyFileSession(const CompanyFileSession&) = delete;
    CompanyFileSession& operator=(const CompanyFileSession&) = delete;

    Connection& connection() { return conn_; }
    const Connection& connection() const { return conn_; }

    // Opens the company file `path` for work, closing whatever was open
    // first: takes the hold (CompanyInUseError when another running copy
    // has the file; DbError when it has two names on disk, its folder cannot
    // be written, or a running copy still works with a log beside its name),
    // judges the log beside it (one that is not the file's own is set aside
    // and the user told once), then opens the connection
    // (Connection::openForWork). On any failure nothing is held or open.
    // Where the folder's file system refuses the hold's own locks, the user
    // is told once in the program's life for that folder that other programs
    // cannot be kept off the log there (CompanyFileLock::ownLocksRefused).
    void open(const QString& path);
    // Converts the open file, checked whole at its opening, to the
    // write-ahead log's mode (Connection::keepWriteAheadLog) and keeps
    // other programs off its log from then on, as for a file opened in it.
    void keepWriteAheadLog();
    // The normal close (closing the company, switching, Exit): finishes the
    // work on the file (Connection::finishWork), then ends the session in
    // the order end() gives.
    void close();
    bool isOpen() const { return conn_.isOpen(); }
    // Whether the open file was moved, renamed or deleted since it was
    // opened: saves are refused from then on.
    bool fileMoved() const { return !movedText_.isEmpty(); }
    // How the newest backup of the company is found, named as the way back
    // when another program wrote over its file; kept from one opening to the
    // next. Without it no backup is known.
    void setBackupFinder(BackupFinder find) { backupFinder_ = std::move(find); }

    // Refuses (DbError, saying why) when a company file may not be made,
    // copied in, renamed or removed at `path` now: a running copy of the
    // program (this one included) holds the file there, or still works with
    // a log or index beside that name.
    static void refuseIfNameInUse(const QString& path);
    // Before a new company file is made at `path`, where none is (refused as
    // refuseIfNameInUse): a log holding saves left beside the name is set
    // aside (and the user told), an empty log, an index and a journal of no
    // file are removed, so that none is read into the new file. Given the
    // file `coming` there (a copy brought back), a log that was written on
    // that very file (logWrittenOn: its saves of a copy moved away while
    // open, the program ended meanwhile) stays, to be read into it.
    static void clearBesideNewFile(const QString& path, const QString& coming = {});
    // Before the file at `path` is replaced whole by another (a restore, a
    // backup written over it; refused as refuseIfNameInUse): its journal,
    // log and index go, never to be read into the file put in its place
    // (its saves are the replaced file's, which the user chose to replace).
    static void clearBesideReplacedFile(const QString& path);
    // The names beside a company file that go with it when it is renamed or
    // deleted: journal, log, index.
    static QStringList companionSuffixes();

private:
    // Removes the journal, log (unless `keepLog`) and index beside `place`.
    static void removeCompanions(const CompanyFilePlace& place, bool keepLog);
    // Ends the connection and lets the file go, waiting for nothing, in one
    // order: the log kept as needed, the hold's locks on it let go, the
    // engine's last close, the spent log removed under the engine's rule,
    // the file let go.
    void end();
    // Once the engine has the log and its index open: the hold keeps other
    // programs off them (CompanyFileLock::keepEngineLocks).
    void keepOthersOffTheLog();
    // Asked before every save: refuses it once the file was moved, or once
    // another program wrote over it.
    void checkBeforeSave();
    // Whether another program wrote over the held file in place since it was
    // opened here (once found, for good): the kernel told of another's write
    // while the engine's record of its moves of the log into the file did
    // not change; or its bytes changed while that record did not, and it
    // holds another first page or save mark than before; or, changed through
    // the engine, it no longer reads as the same kind of database. Cheap
    // while no other program writes and the file's bytes stay as they were.
    // Asked on long work's thread too.
    bool writtenOver();
    // Once the file was written over: puts the saves of the log where
    // nothing is moved into that file (the log kept beside it where it was
    // begun on the state of the books the file now holds, else copied aside
    // whole), and says in writtenOverText_, which every refused save says
    // from then on, how the books come back; told once (`tell`). Unless
    // `now`, waits until no save or long work is open and the file's bytes
    // have stood still a moment.
    void keepSavesOfWrittenOverFile(bool tell, bool now = false);
    // The way back for books whose latest saves no file takes: the newest
    // backup known, and the saves made since it entered again.
    QString wayBackFromBackup() const;
    // At the opening: what a removal of the engine's log or index cut short
    // by a crash left beside the file goes, under the spent log's rule (one
    // holding a save the file lacks is set aside, and the user told).
    static void sweepRemovalsLeft(const CompanyFilePlace& place);
    // Whether the held file still lies where it was opened; when it does
    // not, notes it (saves refused from then on).
    bool noticeWhereTheFileIs();
    // Why saves are refused once the file was moved, naming where it lies
    // now (noted as movedText_).
    QString refusalText();
    // Puts every save where the file now lies, or writes the books again
    // beside its former name, once the connection is free (no save open,
    // no long work): tried again shortly until it is.
    void moveSavesIntoMovedFile();
    // Copies the log beside the file's new place `there` (a log of another
    // file found there set aside first); why it cannot be put there, or "".
    QString putLogBeside(const CompanyFilePlace& there);
    // Removes the copy of the log put beside a name of the file (where that
    // name still holds the very copy); true when it is no longer there.
    bool removeCopyOfLog();
    // Writes the complete books from the connection into a new file beside
    // the former name (that name itself when it is free, else one saying
    // when they were written; a name taken meanwhile moves on to the next
    // free one), and tells where:
    // for a file out of reach, or one moved to `movedTo` where its log
    // cannot be put (`notThere` says why).
    void writeBooksAgain(const QString& movedTo, const QString& notThere);
    // Whether the log may be moved into the file: it lies beside it, and no
    // other program wrote over the file.
    bool logBesideTheFile();
    // Tells `text` once in the session's life (a refused save may have).
    void tellOnce(const QString& text, bool& told);
    void tellOnce(const QString& text) { tellOnce(text, movedTold_); }

    // Ended in the reverse order: the connection, then the hold.
    std::unique_ptr<CompanyFileLock> hold_;
    Connection conn_;
    QString openedAs_;  // the file as it was opened: the engine keeps its log beside it
    QString movedText_; // why saves are refused, once the file was moved
    bool movesWithTheFile_ = false; // ... naming where the file lies, asked again each time
    QString logCopy_;   // a copy of the log put beside the file's new name
    QByteArray logCopyId_; // ... that very file (fileIdOf)
    bool movedTold_ = false;
    bool savesMoved_ = false;
    bool moving_ = false;   // the saves are being moved now
    bool logSpent_ = false; // every save of the log is in a whole file elsewhere
    // Another program wrote over the file: nothing goes into it (asked on
    // long work's thread too).
    std::atomic<bool> overwritten_{false};
    // The file as the last look found it (writtenOver), guarded for the
    // thread of long work.
    struct Seen {
        CompanyFileLock::FileLook look;
        QByteArray header;
        qint64 pageSize = 0;
        std::optional<qint64> mark;
        quint32 markPage = 0;
        qint64 usable = 0;
    };
    // The marks the log held at the opening (its saves may be moved into
    // the file later).
    QSet<qint64> marksOfOpening_;
    // Whether `mark` may lie in the file: as it was, or given by a save of
    // this opening or of the log it found.
    bool knownMark(qint64 mark) const;
    // The engine's log, read through the hold's handle on it ("" when none).
    QString engineLogPath() const;
    // The held file as `look` found it, its first page and save mark read
    // through the hold's own handle.
    Seen fileAsHeld(const CompanyFileLock::FileLook& look) const;
    Seen seen_;
    std::mutex seenMutex_;
    // Takes the file as it lies now as what it was last seen to be.
    void lookAtTheFile();
    // Takes `found` as what the file was last seen to be (seenMutex_ held).
    void takeAsSeen(Seen found);
    // Before (true) and after (false) each move of the log into the file
    // the connection makes: another program's write in that time is found
    // (the notices of the file's writes), the engine's own taken as the
    // file's. Maybe on long work's thread.
    void ownCheckpoint(bool begins);
    quint64 othersBeforeCheckpoint_ = 0; // another's writes told before the move began
    FilePages::Images pagesMoving_;       // the pages the log held as it began
    // The file's pages, to judge another's writes that came with a move of
    // another connection (guarded by seenMutex_ once built); hashed at the
    // opening on a thread of its own, again where they can no longer tell.
    std::unique_ptr<FilePages> pages_;
    std::thread pagesBuild_;
    std::atomic<bool> stopPages_{false};
    std::atomic<bool> hashPagesAgain_{false};
    std::atomic<quint64> ownMoves_{0}; // counts the beginnings and ends of this connection's moves
    void buildPages();
    void stopBuildingPages();
    // Reads the held file for the pages.
    FilePages::Read heldFile() const;
    QString writtenOverText_;   // what refused saves say once it was written over
    bool writtenOverKept_ = false; // its saves were put where they are kept
    bool writtenOverTold_ = false;
    CompanyFileLock::FileLook stillLook_; // the file at the last wait for it to stand still
    bool logKeptAside_ = false; // ... copied aside whole: the engine's log is spent
    BackupFinder backupFinder_;
};

} // namespace korvana
