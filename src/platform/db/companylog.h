#pragma once
// Whether a write-ahead log beside a company file is that file's own, told by
// the file and the log themselves, read once before the engine opens the file.
//
// A log left beside a file (by a crash, or by files copied by hand) holds
// pages to lay over the file's own. Laid over any other state of the file
// than the one it was written on (a copy of yesterday put back, another
// company's log, another copy of the same company's), it makes a file whose
// pages disagree with each other or, worse, a sound file that silently lacks
// saves. So every save the program writes changes the file's save mark: a
// one-row table holding the mark of the state the save was written on and a
// new random mark for the state it leaves. The pages of that row in a log
// say on which state of the file the log was begun; the row as it lies in
// the file says which state the file is. A log is the file's own when its
// first save was written on the file as it lies, or when the file already
// holds some of the log's saves (a checkpoint cut short). Nothing else is
// asked: not a file beside it, not a check of the whole file. A file whose
// mark another program removed (its table dropped) has no state left to
// compare: a log whose saves wrote the mark on a page the file now holds
// free, and changed no table, was written while the file still had it.
//
// Files and logs without the mark (kept by an earlier release of the
// program) are judged as that release judged them: by what their bytes rule
// out, and otherwise by checking the file read with the log, every index
// against its table.
//
// POSIX locks belong to a process and a file: closing any handle on a file
// drops every lock the process holds on it, the engine's included. Another
// copy of the program then takes the file for unused, moves its log in and
// deletes it under the copy still writing to it. So nothing here opens the
// company file through a handle of its own: the engine's file layer keeps a
// file this process holds locked open until those locks go. (The log itself
// carries no lock: the engine locks a log through its index, "-shm".)
#include "companyfilename.h"
#include "dberror.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_vfs;

namespace korvana {

class WorkProgress;

// A file read through the engine's own file layer, never through a handle of
// our own: where an engine connection of this process has the file open, the
// layer shares that open, and closing this one drops none of its locks.
class EngineFile {
public:
    // Throws DbError when the file cannot be opened.
    explicit EngineFile(const QString& path);
    ~EngineFile();
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Its size when it was opened.
    qint64 size() const { return size_; }
    // `count` bytes at `offset`, fewer past the end of the file, none from
    // past it. Throws DbError when they cannot be read.
    QByteArray read(qint64 offset, int count) const;

private:
    void close();
    DbError unreadable(int rc) const;

    QString path_;
    sqlite3_vfs* vfs_ = nullptr;
    const char* name_ = nullptr;
    std::unique_ptr<char[]> space_;
    qint64 size_ = 0;
};

struct FileStart {
    QByteArray bytes; // the first bytes asked for, fewer when the file is shorter
    qint64 size = 0;
};

// The first `count` bytes of the file at `path` and its size, read through the
// engine's file layer. Throws DbError when the file cannot be opened.
FileStart readFileStart(const QString& path, int count);

// What a write-ahead log says of itself in its first 32 bytes.
struct LogHeader {
    bool valid = false;  // its mark, version and the sum of its header are right
    qint64 pageSize = 0; // the page size it was written for
};
LogHeader readLogHeader(const QByteArray& first32);

// ------------------------------------------------------------ the save mark

// The table of the mark (one row, id 1) and what every save does to it.
inline constexpr const char* kSaveMarkTable = "SaveMark";
inline constexpr const char* kMakeSaveMarkSql =
    "CREATE TABLE IF NOT EXISTS \"SaveMark\" (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "WrittenOn INTEGER NOT NULL, Leaves INTEGER NOT NULL)";
// ?1: the mark a table made anew starts from (kMarkMadeAnew), which its first
// save then says it was written on.
inline constexpr const char* kFirstSaveMarkSql = "INSERT OR IGNORE INTO \"SaveMark\" (id, WrittenOn, Leaves) VALUES (1, 0, ?1)";
inline constexpr qint64 kMarkMadeAnew = 1;
inline constexpr const char* kNextSaveMarkSql = "UPDATE \"SaveMark\" SET WrittenOn = Leaves, Leaves = ?1 WHERE id = 1";

// The mark as one page holds it.
struct SaveMark {
    qint64 writtenOn = 0; // the state the save was written on
    qint64 leaves = 0;    // the state it leaves
};

// ------------------------------------------------------------ the survey

// Whose a log beside a file is, as far as the file and the log tell.
enum class LogOwner {
    None,     // no log, or one holding no whole save: the engine reads nothing of it
    Holder,   // a running copy of the program has the file open: the log is that copy's
    Own,      // written on the file as it lies (or partly in it already)
    Unproven, // a log without the mark (an earlier release's) that nothing rules out
    Foreign   // not the file's own
};

struct CompanyFileSurvey {
    CompanyFilePlace place;

    // The file
    QByteArray header; // its first 100 bytes (fewer for a file that short)
    qint64 size = 0;
    qint64 pageSize = 0; // 0 when the header names none that may be
    bool database = false;     // the header is an SQLite database's
    bool walMode = false;      // the header says the write-ahead log's mode
    bool rollbackMode = false; // the header says the rollback journal's mode
    bool ownerMayWrite = false; // the owner's write bit: a file marked read-only stays so, even for root
    bool folderWritable = false;
    bool hotJournal = false;    // a journal a crash left, that could not be played back
    bool marked = false;        // the file as it lies holds the save mark
    SaveMark mark;              // ... this one

    // The log beside it
    qint64 logSize = 0;
    int savedFrames = 0; // pages of whole saves it holds
    LogOwner owner = LogOwner::None;
    QString foreignWhy; // why a Foreign log is not the file's own, in the user's words
    // Holder (set by a reading that asks): the copy holding the file keeps
    // its log's index beside this name (not beside a name the file had
    // before it was moved).
    bool holderLogHere = false;
    // Unproven, judged for work: the file read with the log was checked
    // whole, every index against its table.
    bool checkedWithLog = false;

    bool logHoldsPages() const { return savedFrames > 0; }
};

// Reads what an opening needs of the file at `place` and of its log, after
// playing back a journal a crash left beside a file that may be written (so
// that the header read is the file's as the engine will read it), and tells
// whose the log is. Who holds the file is not asked (see
// CompanyFileLock::holderOf). Throws DbError when the file is missing,
// cannot be read, is not a database or names a page size that cannot be.
// Changes nothing else.
CompanyFileSurvey surveyCompanyFile(const CompanyFilePlace& place);

// The verdict on the log beside a file this copy has just taken the hold of,
// for work on it, acted on: an Unproven log is checked with the whole file
// (as long work, under a window titled kCheckingLogTitle), and found Own, or
// Foreign when the file alone is sound and the file with the log is not (a
// file damaged by itself keeps its log: the damage is told as damage); a
// Foreign log is set aside (setAsideLog), the user told once, and the file
// surveyed as having none. An engine error while checking is no verdict: it
// is thrown (DbError), and nothing is moved; so is a log that cannot be set
// aside.
CompanyFileSurvey judgeLogForWork(const CompanyFilePlace& place);

// A log left beside no file in the folder of `place` or in the folders
// `alsoIn` (the program ended, by a crash, just after its company file was
// renamed or moved, before its saves were moved in) whose saves were written
// on the file at `place` as it lies, or are partly in it: moved beside it, to
// be read in as its own, when the file has no log of its own. The name the
// log lay beside, or "" when none was. A log a running copy of the program
// works with is never taken.
QString adoptLogLeftBesideNoFile(const CompanyFilePlace& place, const QStringList& alsoIn = {});

// Whether the log at `log` was written on the file at `file` as it lies,
// told by their save marks alone: its first save was written on that state
// of the file, or some of its saves are in the file already. For a file put
// under the name the log lies beside (a copy brought back), whose log it is.
bool logWrittenOn(const QString& log, const QString& file);

// Whether the log at `log` holds nothing that the file at `file` as it lies
// lacks: no save the engine would read, or its last save leaves the file's
// save mark (every save of it is in the file). False where the marks cannot
// tell (a log of an earlier release, a file without the mark).
bool logSpentInto(const QString& log, const QString& file);

// What a company file holds as it lies, its log left out, read by hand
// through `read` (`count` bytes at `offset`; fewer past its end, none when
// they cannot be read) from a file of `size` bytes: nothing is opened or
// closed on the file, so a file this process holds is read through the
// hold's own handle (CompanyFileLock::readHeld).
struct FileAsItLies {
    QByteArray header;           // its first 100 bytes (fewer for a file that short)
    qint64 pageSize = 0;         // 0: not a database, or of a page size that cannot be
    std::optional<SaveMark> mark; // where its pages hold it as the format has them
    quint32 markPage = 0;         // ... on this page
    qint64 usable = 0;            // of whose bytes this many hold its cells
};
FileAsItLies readFileAsItLies(const std::function<QByteArray(qint64 offset, int count)>& read, qint64 size);

// The save marks the whole saves of the engine's log at `log` carry, for a
// file of `pageSize` bytes a page (`usable` of them holding cells) keeping
// its mark on `markPage`: all of them are added to `marks`; returned, the
// mark the file holds once the engine has moved the log into it up to its
// frame `movedIn`, where the log's last image of that page lies within
// (nothing otherwise: the file holds what it held before, or an earlier
// image).
std::optional<qint64> marksInLog(const QString& log, quint32 markPage, qint64 pageSize, qint64 usable, qint64 movedIn,
                                 QSet<qint64>* marks = nullptr);

// What the file with its log is called while it is checked.
inline const QString kCheckingLogTitle = QStringLiteral("Checking the saves found beside the company file");

// Moves the log at `log` aside under a name that says so and when, never
// deleting it: the name it went to, or "" when it could not be moved.
QString setAsideLog(const QString& log);
// The name setAsideLog would give the log at `log` now (one nothing has).
QString freeSetAsideName(const QString& log);

// The engine's URI of `file` read without its log and without anything made
// or locked beside it ("immutable"), or read with its log held in memory
// (no index of the log is made, and nothing is written). For a file no copy
// of the program has open.
QString fileAsItIsUri(const QString& file);
QString fileWithLogInMemoryUri(const QString& file);

} // namespace korvana
