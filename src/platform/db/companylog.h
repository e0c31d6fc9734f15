#pragma once
// What an opening learns of a company file and of the write-ahead log beside
// it, read once before the engine opens the file: its header, page size and
// mode, a crash's journal, and whose the log is.
//
// A log left beside a file (by a crash, or by files copied by hand) holds
// pages to lay over the file's own. Laid over any other state of the file
// than the one it was written against (a copy of yesterday put back, another
// company's log), it makes a file whose pages and indexes disagree: saves are
// then refused, or worse, rows go missing from the indexes. So a log is read
// into its file only once it is known to be the file's own.
//
// POSIX locks belong to a process and a file: closing any handle on a file
// drops every lock the process holds on it, the engine's included. Another
// copy of the program then takes the file for unused, moves its log in and
// deletes it under the copy still writing to it. So nothing here opens the
// company file through a handle of its own: the engine's file layer keeps a
// file this process holds locked open until those locks go. (The log itself
// carries no lock: the engine locks a log through its index, "-shm".)
#include "companyfilelock.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace korvana {

class WorkProgress;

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

// The log the engine keeps for the file `path` reaches (fileReachedBy).
inline QString logPathOf(const QString& path) { return fileReachedBy(path) + QStringLiteral("-wal"); }

// Whose a log beside a file is, as far as its bytes and the file's tell.
enum class LogOwner {
    None,     // no log, or one holding no whole save: the engine reads nothing of it
    Holder,   // a running copy of the program has the file open: the log is that copy's
    MayBeOwn, // nothing in the bytes says it is not the file's own
    Own,      // the file lies as the copy that wrote the log left it
    Foreign   // it cannot be the file's own
};

struct CompanyFileSurvey {
    QString path; // as the caller named it
    QString file; // the file the name reaches, links followed: the engine names its log after it
    QString log;  // file + "-wal"

    // The file
    QByteArray header; // its first 100 bytes (fewer for a file that short)
    qint64 size = 0;
    qint64 modifiedNs = 0; // when it was last written, in nanoseconds
    qint64 pageSize = 0; // 0 when the header names none that may be
    bool database = false;     // the header is an SQLite database's
    bool walMode = false;      // the header says the write-ahead log's mode
    bool rollbackMode = false; // the header says the rollback journal's mode
    bool ownerMayWrite = false; // the owner's write bit: a file marked read-only stays so, even for root
    bool folderWritable = false;
    bool hotJournal = false;    // a journal a crash left, to be played back

    // The log beside it
    qint64 logSize = 0;
    QByteArray logSalts; // what the engine began the log with (logSaltsOf)
    int savedFrames = 0; // pages of whole saves it holds
    LogOwner owner = LogOwner::None;
    QString foreignWhy; // why a Foreign log cannot be the file's own, in the user's words

    bool logHoldsPages() const { return savedFrames > 0; }
};

// Reads what an opening needs of the file at `path` and of its log. Throws
// DbError when the file is missing, cannot be read, is not a database or
// names a page size that cannot be. Changes nothing.
CompanyFileSurvey surveyCompanyFile(const QString& path);

// Reads the header of the file again after the engine changed it (a crash's
// journal played back): everything but the log.
void surveyHeaderAgain(CompanyFileSurvey& s);

// What the copy holding a company file keeps of the file as it last left it
// (its size, when it was written, its header, and the log it writes), or that
// it is writing it now; kept where a copy killed meanwhile leaves it behind
// (the lock file).
QByteArray fileStateOf(const QString& path);
// The random numbers the engine began the log of the file at `path` with
// (each time it begins it afresh, it takes new ones), as hexadecimal; "-"
// when there is no log.
QByteArray logSaltsOf(const QString& path);
inline const QByteArray kFileBeingWritten = QByteArrayLiteral("writing");

// Judges a log that may be the file's own by what the copy that wrote it
// left of the file: the file and the log as that copy left them (Own), or a
// file put in the file's place since (Foreign). Nothing left, or left in the
// middle of writing the file, tells nothing; nor does another log.
void judgeLogByStateLeft(CompanyFileSurvey& s, const QByteArray& stateLeft);

// Checks the file read together with the log beside it, every index against
// its table (PRAGMA integrity_check), without changing either: the engine
// reads the log into memory, so no index of the log is made beside it.
// Returns the first few problems, {"ok"} for a sound result. Runs on the
// calling thread; `progress` is told what it does.
QStringList checkFileWithItsLog(const QString& file, WorkProgress& progress);

// What the file with its log is called while checkFileWithItsLog runs, and
// what it tells of it.
inline const QString kCheckingLogTitle = QStringLiteral("Checking the saves found beside the company file");

// Moves a log that is not the file's own aside, under a name that says so
// (never deleting it), and tells the user once. False when it could not be
// moved (a read-only folder): the file must then be read without it.
bool setAsideForeignLog(const CompanyFileSurvey& s);

// What the user is told of a log set aside.
QString foreignLogText(const CompanyFileSurvey& s, const QString& setAsideAs);

// Gives the company file open on `db` a number of its own, kept in its
// header, when it has none yet; it never changes after. A log whose images
// of the file's first page carry another number is another company file's.
// Failures are ignored: the number only helps to tell logs apart.
void giveCompanyFileItsNumber(sqlite3* db);

// The engine's URI of `file` read without its log and without anything made
// or locked beside it ("immutable"), or read with its log held in memory
// (no index of the log is made, and nothing is written). For a file no copy
// of the program has open.
QString fileAsItIsUri(const QString& file);
QString fileWithLogInMemoryUri(const QString& file);

} // namespace korvana
