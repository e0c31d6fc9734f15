#pragma once
// Test fixtures: a temporary application folder holding the built template and
// master file, a fresh company copied from the template and opened on the
// shared connection with its settings loaded, and message boxes answered by
// script instead of shown.
#include "platform/messages.h"
#include "support/waits.h"

#include <QProcess>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <ostream>

namespace korvana {
class Connection;
struct PagedQuerySpec;
}

// Failure messages show Qt texts as text (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace korvana::testing {

// Every row of `sql` as text, cells joined by '|' ("<null>" for Null), one line per row.
QStringList rowsOf(Connection& c, const QString& sql);

// Every row of `sql` with each value written as the lists write it
// (NullToText: "" for Null, money and numbers plain), cells joined by '|'.
QStringList textRowsOf(Connection& c, const QString& sql);

// Every row of a paged list's query in its listed order, read a page at a
// time as a list reads them: each row's values in program form, every result
// column of the query (hidden ones too) in the query's order.
std::vector<QVariantList> pagedRows(Connection& c, const PagedQuerySpec& spec, int pageSize = 7);

// Every byte of the file at `path` (none when it cannot be read).
QByteArray fileBytes(const QString& path);

// Changes one entry of an index of a table no test saves touch (Group1), in
// the company file itself: every page stays readable, the index no longer
// agrees with its table; only the whole check finds it.
void breakIndexEntry(const QString& path);

// Whether the process `pid` holds a POSIX lock on the file at `path`, as the
// engine holds one on a file it has open in the write-ahead log's mode.
bool holdsPosixLock(qint64 pid, const QString& path);
// The same for the file of inode `ino`, whatever name it has now.
bool holdsPosixLock(qint64 pid, quint64 ino);

// Whether the process `pid` keeps other programs off the log of the company
// file at `path` by locks of opens of its own, which no close of another
// handle of it drops: read locks on the file's lock bytes (which a program
// must lock alone before it moves the log in and deletes it) and on the
// in-use byte of the log's index ("-shm").
bool keepsOthersOffTheLog(qint64 pid, const QString& path);

// Opens the database file at `path` in another program (the sqlite3 command),
// reads it and closes it, as a database browser or a script does; whether
// that program ran well.
bool openAndCloseInAnotherProgram(const QString& path);

// Another program connected to a database file, as a database browser or a
// script is (python's sqlite3 module, in a process of its own): it connects
// when made, reads the file once ("connected") and keeps the connection
// open, outside any transaction, until it is ended. It never waits on a
// lock: a statement the file's locks keep off is tried again every few
// milliseconds, and the first time it says "busy". Statements on its Area
// table (ID, Name).
class OutsideClient {
public:
    // Waits until it has read the file, or (not `awaitConnected`) only until
    // it has the file open: what it says next tells ("busy", "connected").
    explicit OutsideClient(const QString& path, bool awaitConnected = true);
    ~OutsideClient(); // ended as a power cut ends it
    OutsideClient(const OutsideClient&) = delete;
    OutsideClient& operator=(const OutsideClient&) = delete;
    // Whether it has the file open (and read it, when awaited).
    bool connected() const { return connected_; }
    qint64 pid() const;
    // Saves a town (the next ID) in a transaction of its own, and returns at
    // once; what it says follows ("busy", then "saved").
    void beginSave(const QString& name);
    // The next line it says (empty when it ended or said nothing in a minute).
    QByteArray nextLine();
    // Saves a town and waits until it is kept; whether it was.
    bool save(const QString& name);
    // The names of its Area table, as it reads them now.
    QStringList areas();
    // Ends it as a power cut or kill -9 does: nothing it has open is closed.
    void kill();

private:
    std::unique_ptr<QProcess> process_;
    bool connected_ = false;
};

// Another program keeping the file `path` locked from construction to its
// end, as an office suite keeps a report it has open: `how` is "flock", a
// lock of the whole file, "shared" or "alone", or "ofd", a lock of the whole
// file by the open file rather than the process (python's fcntl, in a
// process of its own).
class LockingProgram {
public:
    LockingProgram(const QString& path, const char* how);
    ~LockingProgram();
    LockingProgram(const LockingProgram&) = delete;
    LockingProgram& operator=(const LockingProgram&) = delete;

private:
    QProcess p_;
};

// A folder on another file system than the folder of `path` (a memory file
// system the machine has to hand), where a file moved is copied, then
// deleted, as moves between disks are made; empty when there is none.
QString folderOnAnotherDisk(const QString& path);

// The application folder of the build: the template, the master template,
// Reports/, the tips file and the help page.
QString builtAppFolder();

// A temporary folder that is both the application folder and the data
// folder: Default.sdb, Data/comp.akr (from the master template), Reports/,
// Backup/ and its own per-user settings file; made current while it lives.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return dir_.path(); }
    // Copies the template into Data/<fileName> and returns its full path.
    QString newCompanyFile(const QString& fileName = QStringLiteral("Test.sdb")) const;

private:
    QTemporaryDir dir_;
};

// Answers message boxes in order from a queue; when the queue is empty,
// questions get `fallback` and plain boxes Ok. Everything asked is kept.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    void push(MsgAnswer a, const QString& text = {});
    MsgAnswer fallback = MsgAnswer::No;
    const QList<MessageRequest>& asked() const;
    QStringList texts() const;

private:
    std::deque<MessageReply> queue_;
};

// A fresh company open on Connection1 with every fixed setting loaded into App().
class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    QString companyPath;
};

} // namespace korvana::testing
