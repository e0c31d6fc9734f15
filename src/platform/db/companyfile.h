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
// A held file moved or renamed (or deleted) under the program is noticed at
// once (the file is watched, and where it lies is asked before every save):
// every save is moved into the file where it now lies, and further saves are
// refused, saying so, until the company is opened again where it now is.
//
// Whatever makes, replaces, renames or deletes a company file asks here
// first what may be done beside its name: a log or index that a running copy
// of the program (this one or another) still works with is never touched,
// and a log that holds saves is set aside, never deleted.
#include "companyfilelock.h"
#include "companylog.h"
#include "connection.h"

#include <QString>
#include <memory>

namespace korvana {

class CompanyFileSession {
public:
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
    void open(const QString& path);
    // The normal close (closing the company, switching, Exit): finishes the
    // work on the file (Connection::finishWork), closes the connection, then
    // lets the file go.
    void close();
    bool isOpen() const { return conn_.isOpen(); }
    // Whether the open file was moved, renamed or deleted since it was
    // opened: saves are refused from then on.
    bool fileMoved() const { return !movedText_.isEmpty(); }

    // Refuses (DbError, saying why) when a company file may not be made,
    // copied in, renamed or removed at `path` now: a running copy of the
    // program (this one included) holds the file there, or still works with
    // a log or index beside that name.
    static void refuseIfNameInUse(const QString& path);
    // Before a new company file is made at `path`, where none is (refused as
    // refuseIfNameInUse): a log holding saves left beside the name is set
    // aside (and the user told), an empty log, an index and a journal of no
    // file are removed, so that none is read into the new file.
    static void clearBesideNewFile(const QString& path);
    // Before the file at `path` is replaced whole by another (a restore, a
    // backup written over it; refused as refuseIfNameInUse): its journal,
    // log and index go, never to be read into the file put in its place.
    static void clearBesideReplacedFile(const QString& path);
    // The names beside a company file that go with it when it is renamed or
    // deleted: journal, log, index.
    static QStringList companionSuffixes();

private:
    // Ends the connection and lets the file go, waiting for nothing.
    void end();
    // Asked before every save: refuses it once the file was moved.
    void checkBeforeSave();
    // Whether the held file still lies where it was opened; when it does
    // not, notes it (saves refused from then on).
    bool noticeWhereTheFileIs();
    // Moves every save into the file where it now lies, once the
    // connection is free (no save open, no long work): tried again shortly
    // until it is.
    void moveSavesIntoMovedFile();

    // Ended in the reverse order: the connection, then the hold.
    std::unique_ptr<CompanyFileLock> hold_;
    Connection conn_;
    QString openedAs_;  // the file as it was opened: the engine keeps its log beside it
    QString movedText_; // why saves are refused, once the file was moved
    bool movedTold_ = false;
    bool savesMoved_ = false;
};

} // namespace korvana
