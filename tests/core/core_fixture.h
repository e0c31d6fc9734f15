#pragma once
// Helpers for the application core's tests: a main window that records what
// the core asks of it, a stand-in for ending the program, an old company file
// made from the template by the script in fixtures/, and readers of files and
// table contents for before/after comparisons.
#include "core/mainwindowmenus.h"
#include "support/fakemainwindow.h"
#include "support/fixture.h"

#include <QHash>
#include <QProcess>
#include <memory>
#include <QStringList>

namespace korvana {
class Connection;
}

namespace korvana::testing {

// The stand-in main window, installed while it lives.
class RecordingMainWindow : public FakeMainWindow {
public:
    RecordingMainWindow();
    ~RecordingMainWindow() override;
};

// Records EndProgram instead of ending the test run.
class ProgramEndRecorder {
public:
    ProgramEndRecorder();
    ~ProgramEndRecorder();
    bool ended() const { return codes.size() > 0; }
    QList<int> codes;
};

// A company file of the oldest shape the upgrade chain knows, with a few
// booked rows, as Data/<fileName>.
QString makeOldestCompany(const TempAppFolder& folder, const QString& fileName = QStringLiteral("Old.sdb"));
// Leaves the company file `path` (its Company row written, not open) as the
// release before the item totals by year keeps it: `lines` stock lines, half
// goods in and half out over a year of days (some without a rate or a
// quantity), with their transactions; no item totals by year and no trigger
// keeping item totals, the item totals by day and by month of an earlier
// shape holding a row that is no longer true. In the rollback journal's mode,
// or the log's when asked.
void makeOlderCompany(const QString& path, int lines, bool writeAheadLog = false);
// Runs `sql` (several statements) on the database file `path`.
void runScript(const QString& path, const QString& sql);

// Whether the database file `path` is kept in the write-ahead log's mode.
bool keepsWriteAheadLog(const QString& path);
// Leaves the database file `path` as a process killed in the middle of a save
// that was growing it leaves it: a half document (a journal voucher, T_ID
// 900001, with many ledger lines) spilled into the file with the journal
// beside it, or into the write-ahead log when the file keeps one, and the
// last page written cut in half. The file must not be open.
void crashWhileGrowing(const QString& path);
// Saves `sql` (one save, as the program saves) on the database file `path`
// in another process that then dies without any clean-up, as a killed copy
// of the program: what it committed stays in the write-ahead log of a file
// kept in that mode.
void crashAfterSaving(const QString& path, const QString& sql);
// Overwrites page `page` (counted from 1) of a database file with garbage.
void damagePage(const QString& path, int page);
// Every row of `sql` on the file `path`, as rowsOf on a connection does.
QStringList rowsOf(const QString& path, const QString& sql);
// The shape of a database: per table its columns (name, type, not null, key),
// foreign keys and indexes, names in lower case, and its views and triggers
// with their text; sorted.
QStringList schemaOf(const QString& path);
// Every row of every table but the save mark, for "nothing changed" checks.
QStringList contentsOf(const QString& path);

// The folder `dir` made read-only as a read-only medium is, for this process
// alone, while it lives: mounted read-only over itself in a mount namespace of
// its own (or, run by a user other than root, by its mode). made() tells
// whether it could be; why() says why not.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& dir);
    ~ReadOnlyFolder();
    bool made() const { return why_.isEmpty(); }
    const QString& why() const { return why_; }

private:
    QString dir_;
    QString why_;
    bool mounted_ = false;
};

// Another running copy of the program that has the company file `path` open
// (holds its lock) from construction until kill() or its end.
class OtherCopy {
public:
    explicit OtherCopy(const QString& path);
    ~OtherCopy();
    // Ends it as a crash would: its lock file stays behind, stale.
    void kill();
    qint64 pid() const;

private:
    std::unique_ptr<QProcess> process_;
};

} // namespace korvana::testing
