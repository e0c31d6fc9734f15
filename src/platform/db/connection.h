#pragma once
// A connection to one SQLite database file, opened on the engine directly. Statements
// run on its native handle so that every value is bound, money columns
// (declared MONEY) come back as Currency, DATE/DATETIME columns as QDate /
// QDateTime and BOOLEAN columns as bool. Every failure throws DbError with
// the engine's own text; nothing here shows a message.
#include "companyfilename.h"
#include "dberror.h"
#include "platform/currency.h"
#include "platform/longwork.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvana {

struct CompanyFileSurvey;

// How a stored column is converted when read and written.
enum class ColumnKind { Plain, Money, Date, DateTime, Boolean };
ColumnKind columnKindOfDeclType(const char* declType);

// Whole-number variants (any integer type, not bool).
bool isIntegralVariant(const QVariant& v);
// Numbers of any kind: integers, floating point, bool, Currency.
bool isNumberVariant(const QVariant& v);

// Conversions between program values and stored values. Dates outside the
// years 1 to 9999 and amounts beyond the money type's range are refused (DbError).
QVariant toStored(const QVariant& v, ColumnKind kind);

// A column to build into SQL text, "T_ID" or "T.T_ID": a name of letters,
// digits and underscores, after a table's alias and a dot when given.
// Anything else (a value, an expression) is refused (DbError) when it is
// made, so that SQL text holds column names only and values are bound.
class SqlColumn {
public:
    explicit SqlColumn(const QString& name);
    const QString& sql() const { return name_; }

private:
    QString name_;
};

class Statement;

class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    explicit Connection(const QString& purpose = QStringLiteral("private"));
    // How an opening reads its file (see open()).
    enum class Reading;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file. What the opening needs of the file and
    // of the log beside it is read once, first (surveyCompanyFile), a journal
    // left by a crash played back (also before a read-only opening, when the
    // file may be written), so that a file cut short in the middle of a save
    // opens whole. Fails (DbError, connection left closed) when the file is
    // missing, not a database, not writable for ReadWrite, or still cut short
    // once its journal is played back; such a file is left untouched.
    // Foreign keys are enforced on every connection. A file kept in the
    // write-ahead log's mode is opened in it.
    // ReadWrite: for files no company is opened on (a new file, a copy being
    // made, a tool's): reads the log beside the file unless it is plainly not
    // the file's own, which is refused (opening the company sets it aside).
    // Every save on a file that carries the save mark changes it.
    // A company file held by this program (CompanyFileLock::isHeldHere) is
    // refused ReadWrite: its connection for work is its session's alone.
    // ReadOnly: the folder is left as it was found: nothing is made, moved or
    // removed beside the file. A file a copy of the program has open is read
    // with that copy's log (as it is, where that copy's log lies beside
    // another name of the file); any other with its own log (kept in memory)
    // and without one that is not its own.
    // Nothing reads the file through a handle of its own (see companylog.h).
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    // Whether this opening keeps the write-ahead log.
    bool writeAheadLog() const { return wal_; }
    // Creates a new empty database file (used by tools and tests).
    void create(const QString& path);
    // Creates the empty file `path` (refused when it exists) readable and
    // writable by its owner only, for a database to be written into: the
    // engine gives the file's journal the same permissions. Throws DbError.
    static void createOwnerOnlyFile(const QString& path);
    // Closes the connection. A log of saves made on this opening whose
    // file's check has not answered, or found it damaged, is left beside
    // the file for the next opening (see finishWork). A connection opened
    // for work leaves the log and its index beside the file however it ends
    // (its session removes them where they are spent: CompanyFileSession).
    void close();
    // The close's first step, which close() takes itself when it was not
    // taken: the record sets are told (close listeners), and the engine is
    // told what its close does with the log: moves it into the file, or
    // leaves it as it is for the next opening (see close()); the background
    // check is stopped. Nothing runs on the connection after it but close().
    void prepareClose();
    // Ends the work on a file opened for work as a normal closing does, just
    // before close(): after a save since the opening, waits for the rest of
    // the whole file's check if it has not answered (as long work, whose
    // window says kFinishingCheckText once it lasts); then, the file being
    // sound, moves the log into the file and empties it, so that the file
    // alone holds every save and can be copied by itself. A damaged file's
    // log stays as it is. With nothing saved since the opening the check is
    // not waited for: close() stops it, and moves a log the opening found
    // (a crash's, proved the file's own by its save mark) into the file.
    void finishWork();
    // Moves every page of the log into the file and empties the log, the
    // file's check waited for first (as long work under `title`); false
    // when the file is damaged, a reader keeps the log from emptying, or the
    // log does not lie beside the file (setCheckpointCheck).
    bool moveLogIntoFile(const QString& title);
    // The log stays beside the file at the close, whatever it holds.
    void keepLogAtClose() { keepLogAtClose_ = true; }
    // Whether the connection is busy: a save open, or lent to long work.
    bool inUse() const { return lent_ || guardDepth_ > 0 || !autocommit(); }
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    bool isReadOnly() const { return mode_ == Mode::ReadOnly; }
    // Changes each time the connection opens, so record sets can tell that the
    // connection they were read from is gone.
    quint64 generation() const { return generation_; }
    sqlite3* handle() const;

    // Runs one statement that returns no rows; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by ';' with no parameters (schema scripts).
    void executeScript(const QString& sql);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // First column of the first row as a sum of money (Statement::money):
    // nothing when there is no row or it is Null; an overflowed sum throws.
    std::optional<Currency> moneyScalar(const QString& sql, const QVariantList& params = {});
    // First column of every row as the engine writes it as text, a null as an
    // empty text: the names a list box offers.
    QStringList texts(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowId() const;

    // A prepared statement, cached by its text for this connection; a cached
    // one that is still being stepped is not handed out twice.
    std::shared_ptr<Statement> prepare(const QString& sql);

    // Makes sure the SQL functions a caller names `key` are on this opening's
    // handle: `install` puts them there the first time they are asked for
    // after the connection opened, and never again in that opening, since
    // installing a function expires every prepared statement.
    void ensureFunctions(const char* key, void (*install)(sqlite3*));

    // Tables of the file itself (not TEMP ones) that no statement on this
    // connection may add rows to: a statement that would is refused when it
    // is prepared, with `why`. Kept across openings.
    void refuseInsertsInto(const QSet<QString>& tables, const QString& why);

    // Declared kind of every column of a table, by lower-case column name.
    const QHash<QString, ColumnKind>& columnKinds(const QString& table);
    // Makes the TEMP table `name` (when there is none) with the columns of
    // `schema`.`table`: their names, declared types and defaults. Fails when
    // that table does not exist.
    void createTempTableLike(const QString& name, const QString& schema, const QString& table);

    // Whether saves on this opening change the save mark (see companylog.h):
    // the file carries it. Every transaction that writes the file then
    // changes it first: a save guard's, a statement's outside any save (in a
    // transaction of its own), a script's and long work's that writes.
    bool marksSaves() const { return markSaves_; }
    // Asked before each save begins to write (a save guard's first write, a
    // statement outside any save): throws to refuse it. Set by the company
    // file's session; kept across openings.
    void setSaveCheck(std::function<void()> check) { saveCheck_ = std::move(check); }
    // Asked before the log is moved into the file (as it grows, by
    // moveLogIntoFile, at the close): false keeps every page in the log. A
    // move cut short by a crash is finished at the next opening only where
    // the log lies beside the file; the company file's session says whether
    // it does (the file may have been moved away from its log). It may be
    // asked on the thread of long work. Kept across openings.
    void setCheckpointCheck(std::function<bool()> check) { checkpointCheck_ = std::move(check); }
    // Called right after each commit that wrote pages into the log (in the
    // write-ahead log's mode), before anything is moved into the file. Set
    // by the company file's session; kept across openings.
    void setCommitSeen(std::function<void()> seen) { commitSeen_ = std::move(seen); }
    // Called right before (true) and right after (false) each move of the
    // log into the file this connection makes while it is open (as the log
    // grows, moveLogIntoFile), maybe on the thread of long work: the only
    // writes of the file itself in the write-ahead log's mode. Set by the
    // company file's session; kept across openings.
    void setCheckpointRuns(std::function<void(bool begins)> runs) { checkpointRuns_ = std::move(runs); }
    // Whether a save that wrote pages was kept on this opening (its own
    // writes included), in the write-ahead log's mode.
    bool savedSinceOpening() const { return saved_; }
    // Whether `mark` is one a save on this opening gave the file's save
    // mark (kept or not).
    bool madeMark(qint64 mark) const { return marksMade_.contains(mark); }
    // Tests: how many transactions wrote a file that carries the save mark
    // without changing it, on every connection of the program.
    static int unmarkedSavesForTests();

    // Nesting depth of save guards on this connection (see SaveGuard).
    int& guardDepth() { return guardDepth_; }
    // True while a save guard is open but the save met a full disk, a disk
    // error or a damaged file: whether the engine rolled the whole
    // transaction back by itself or only the failed statement, every further
    // statement of that save fails with the cause, so that nothing after it
    // is committed row by row and the save can only roll back. Cleared when
    // the outermost guard ends.
    bool transactionLost() const { return !lostCause_.isEmpty(); }
    QString lostTransactionText() const;
    void clearLostTransaction() { lostCause_.clear(); }
    // Whether the engine is outside any transaction (its autocommit mode).
    bool autocommit() const;

    // Reads the whole file's pages and indexes (PRAGMA quick_check; every
    // index against its table as well where a read-only opening reads a log
    // not known to be the file's own); throws DbError ("The company file is
    // damaged; ...") when anything is wrong.
    void checkIntact();
    // The same check as long work (platform/longwork.h): the file's pages
    // read on a thread of their own, under a window once it lasts, as a
    // big file's check takes seconds. Throws as checkIntact.
    void checkIntactAsLongWork();
    // Lends the engine's handle to long work (platform/longwork.h): `work`
    // runs with it on a thread of its own, under a window that says `title`
    // once it lasts, inside whatever save is open here. Meanwhile nothing
    // else runs on this connection: a call is refused (DbError, busy) and
    // the background check's answer waits. What the work writes counts as
    // written by a script run here (executeScript), and so does a failure:
    // the work throws engineError() of the engine's code, thrown on here.
    // `mayWrite`: the work may write the file (it then carries the save mark).
    // `leaving` Allowed (work that writes nothing of the file: refused with
    // mayWrite): the user may leave it (platform/longwork.h); the statement
    // it is stepping is then interrupted, any it steps after stops at once,
    // and WorkLeft is thrown here, the handle back in the caller's hands.
    // The work may also use this connection itself (prepare, step, scalar):
    // on the work's thread it takes calls while lent, on every other thread
    // it refuses them. Lent again from the work's own thread, the inner work
    // runs there and then, inside the outer lending.
    void lendToLongWork(const QString& title, const std::function<void(sqlite3*, WorkProgress&)>& work, bool mayWrite = false,
                        Leaving leaving = Leaving::Refused);
    // What a query read to its end as long work says it does.
    static inline const QString kReadingOnceText = QStringLiteral("Every line it needs is read once; what it shows follows.");
    // execute() as long work: one statement that takes seconds on big books
    // (a report's work table filled from a year's lines) runs on a thread of
    // its own under a window that says `title` once it lasts, so that the
    // window behind repaints. Returns the rows it changed; throws as execute().
    // A statement that writes nothing of the file may be left (WorkLeft): it
    // is then undone as a failing statement is.
    int executeAsLongWork(const QString& title, const QString& sql, const QVariantList& params = {});
    // Checks the whole file (quick_check) on a connection of its own in
    // another thread, never holding up this one. That connection is opened
    // before this returns, on the file this one has open, and holds the
    // state of it that it reads: the file leaving its name afterwards
    // (renamed, deleted, another put in its place) changes nothing of what
    // it reads. A check that cannot read the file answers nothing (None),
    // never damage; the file is then checked at once where a sound file is
    // needed (moveLogIntoFile, awaitIntactAsLongWork). In the write-ahead log's
    // mode nothing is moved from the log into the file (no checkpoint, not
    // even at closing) until the check has answered that the file is sound,
    // so that a damaged file stays as it was; from then on checkpoints run
    // as ever. Once damage is found every outermost save guard is refused
    // (refuseIfDamaged) for as long as the file stays open.
    void checkIntactInBackground();
    // What the background check has answered so far, without waiting:
    // Running until it answers; Sound also for a file checked at its opening
    // or not asked about; None when a check ended without reading the file.
    enum class CheckAnswer { None, Running, Sound, Damaged };
    CheckAnswer checkAnswer();
    // Throws as checkIntact once the background check has found damage
    // (the save check, setSaveCheck, asked first: a file moved or written
    // over while the check read it is refused for that); never waits for it.
    void refuseIfDamaged();
    // Waits for the background check, if any; throws as checkIntact on
    // damage, then and at every later call while the file stays open.
    void awaitIntact();
    // The same, the wait being long work (platform/longwork.h): a window
    // that says `title` tells it once it lasts. Nothing runs on this
    // connection meanwhile.
    void awaitIntactAsLongWork(const QString& title = QStringLiteral("Checking the company file"));
    // The damage the background check found, in the words the backup uses,
    // the first time it is asked for after the check found it; "" otherwise.
    // The window that tells the user asks.
    QString takeDamageNotice();
    // While it lives, save guards on `c` are not refused for the damage the
    // check finds: the opening's own writes, which stay in the log.
    class OpeningWrites {
    public:
        explicit OpeningWrites(Connection& c) : c_(c) { ++c_.openingWrites_; }
        ~OpeningWrites() { --c_.openingWrites_; }
        OpeningWrites(const OpeningWrites&) = delete;
        OpeningWrites& operator=(const OpeningWrites&) = delete;

    private:
        Connection& c_;
    };
    bool openingWrites() const { return openingWrites_ > 0; }
    // Tests: while held, background checks wait where `at` says (holding
    // the file as a reader, unanswered): once they hold the state of the
    // file they read, once they have read `pages` pages of it (Middle), or
    // once they have read every page (End); released, they go on.
    enum class CheckHold { Start, Middle, End };
    static void holdBackgroundChecksForTests(bool hold, CheckHold at = CheckHold::Start, qint64 pages = 0);
    // Tests: whether a background check is waiting where it is held.
    static bool backgroundCheckHeldForTests();
    // Tests: how many checks of the whole file the program has run, and how
    // many pages its background checks read from the disk once they held
    // the state of the file they read.
    static std::pair<int, qint64> checkReadsForTests();

    // Tests: called on every connection right after it opens (nullptr: none).
    static void setOpenHookForTests(std::function<void(Connection&)> hook);

    // Called just before the connection closes (record sets close themselves).
    using CloseListener = std::function<void()>;
    int addCloseListener(CloseListener l);
    void removeCloseListener(int id);

    // Which of the company file's tables a change wrote, so that copies of
    // their rows held in memory are dropped or read again, without any
    // writer keeping a list of what it touched. Each statement names, when
    // it is prepared, every table it can write: itself, through a trigger
    // or through a cascade of a foreign key; when it has changed rows, those
    // tables count as written. TEMP tables (report work tables) are not told.
    // Names are lower case.
    enum class TableChange {
        // A statement just wrote them; inside a save, before the save is
        // kept. Rows read from them before now are stale, even for the rest
        // of the same save.
        Written,
        // Told once when what wrote them is kept: after the outermost save
        // guard committed (inner guards tell nothing of their own), or after
        // a statement run outside any save. A rolled-back save never tells.
        Committed,
        // A rollback undid what was written to them: the whole save, or a
        // savepoint of an inner guard. Rows read from them since are gone.
        Undone
    };
    // `writer` is the object whose own write was told (see WriterScope), or
    // nullptr. Listeners may read but never write: they run in the middle
    // of the statement or save that wrote. What they throw is dropped.
    using ChangeListener = std::function<void(TableChange, const QSet<QString>& tables, const void* writer)>;
    int addChangeListener(ChangeListener l);
    void removeChangeListener(int id);
    // While one lives, writes on the connection are told as made by
    // `writer`: a record set writing its own row through, whose rows in
    // memory are already the stored ones.
    class WriterScope {
    public:
        WriterScope(Connection& c, const void* writer) : conn_(c), before_(c.writer_) { c.writer_ = writer; }
        ~WriterScope() { conn_.writer_ = before_; }
        WriterScope(const WriterScope&) = delete;
        WriterScope& operator=(const WriterScope&) = delete;

    private:
        Connection& conn_;
        const void* before_;
    };
    // The save guard of nesting `level` (0: the outermost) ended, kept or
    // rolled back, and the depth is back to `level`: what its savepoint
    // wrote now belongs to the guard around it, or is told Undone; when the
    // outermost one is kept, every table of the save is told Committed.
    void guardEnded(int level, bool kept);

    QString lastErrorText() const;
    // The error of the engine's result code `rc` on this connection, in the
    // words of the error texts above where a user can act on it.
    DbError engineError(int rc) const;
    // Before a statement runs inside a save guard: fails when the engine has
    // already rolled the save back. After a failed one: notes such a rollback,
    // and marks the save lost after a full disk, a disk error or a damaged
    // file even where the engine undid only the statement (a failing
    // trigger's), so that such a save can only roll back whole.
    void checkTransaction() const;
    void noteFailure(const DbError& e);
    // Runs a statement that ends a save or part of one (COMMIT, ROLLBACK,
    // RELEASE) even while the save is lost, so a guard can always undo it.
    void executeControl(const QString& sql);
    // Undoes the save open on this connection (if any) at once, as the engine
    // does after a full disk: the save is lost with `cause`, so that its
    // guards can only roll back and nothing of it is committed afterwards.
    void abandonOpenSave(const QString& cause);
    // The same on every connection of the program; returns how many saves
    // were undone. For a failure that reached the top of the program while a
    // save was still open beneath it.
    static int abandonEveryOpenSave(const QString& cause);

private:
    friend class CompanyFileSession;
    // Opens a company file for work on it (the company file's session alone,
    // which holds the file and has judged the log beside it: `file`), read-write,
    // with every commit synced to the disk, the save mark made on a file
    // that has none, and the whole file checked: a file kept in the
    // write-ahead log's mode in the background (checkIntactInBackground),
    // where a reader never holds up a save nor a save a reader; a file still
    // in the rollback journal's mode, in which the check's reading would hold
    // up the opening's own save, at once. A log that was checked whole with
    // the file before the opening is not checked again. Returns with the
    // engine holding the log and its index open (in the log's mode), for the
    // session's hold to keep others off them. Throws as open(), and as
    // checkIntact() for a file checked at once.
    void openForWork(const CompanyFileSurvey& file);
    // Converts a file opened for work and checked whole at its opening to the
    // write-ahead log's mode, once the opening has gone well; where the log
    // cannot be kept (a folder that cannot hold its index, another program
    // reading the file) the file stays as it is. Returns, once converted,
    // with the engine holding the log and its index open. Through the
    // session (CompanyFileSession::keepWriteAheadLog).
    void keepWriteAheadLog();
    // `engineName`: the file itself, or the name of a read-only way of
    // reading it, chosen by the caller: the opening for work hands the file
    // itself and never reaches those ways.
    void openEngine(const CompanyFileSurvey& file, const QString& engineName, Mode mode, Reading reading);
    static int walCommitted(void* self, sqlite3* db, const char* name, int frames);
    static int committing(void* self);
    // Before a statement or work that writes the file: the save mark changed
    // in the transaction open (or, outside any, one begun for it: true).
    bool beforeWrite();
    void markSave();
    // Ends the transaction beforeWrite began: kept when `ok`, else undone;
    // throws when keeping it fails.
    void endOwnTransaction(bool ok);
    void ensureOpen() const;
    // The statement of the whole file's check on this opening, and the error
    // it gives when the file is not sound.
    const char* wholeCheckSql() const;
    DbError notSound(const QStringList& problems) const;
    void finalizeAll();
    // Waits for the background check, if it has not answered, as long work
    // whose window says `title`; nothing runs on this connection meanwhile.
    void waitForCheckAsLongWork(const QString& title);
    // The first rows of the whole file's check on this connection, as long
    // work under `title` ({"ok"} for a sound file); throws the engine's
    // error when the file could not be read.
    QStringList wholeCheckAsLongWork(const QString& title);
    // Checks the file at once, as long work under `title`, when the check in
    // the background ended without checking it (it could not read the file);
    // throws as wholeCheckAsLongWork.
    void checkAtOnceIfUnanswered(const QString& title);
    friend class Statement;
    static int authorize(void* self, int action, const char* a1, const char* a2, const char* dbName, const char* trigger);
    static void rolledBack(void* self);
    // After a statement (or a script) ran: `writes` are the tables it can
    // write, `changed` whether it changed any row.
    void statementEnded(const QSet<QString>& writes, bool changed);
    void tell(TableChange kind, const QSet<QString>& tables);
    // Fails before a statement or script runs on a closed handle.
    qint64 totalChanges() const;

    QString path_;
    CompanyFilePlace indexNoted_; // the file whose log index this opening may use (noteLogIndexOpenHere)
    Mode mode_ = Mode::ReadWrite;
    sqlite3* db_ = nullptr;
    quint64 generation_ = 0;
    int guardDepth_ = 0;
    QString lostCause_;
    // Takes the background check's answer when it has come: a sound file's
    // checkpoints resume, a damaged file's problems are kept.
    void takeCheckAnswer(int waitMs);
    void holdCheckpoints(bool hold);
    struct BackgroundCheck;
    std::shared_ptr<BackgroundCheck> background_; // the whole file's check, while it runs
    QStringList damage_;         // what the background check found wrong
    bool damageTold_ = false;
    bool checkpointsHeld_ = false;
    bool wal_ = false;           // the opening keeps the write-ahead log
    bool checkedWhole_ = false;  // checked at once at its opening
    bool keepLogAtClose_ = false;
    bool markSaves_ = false;  // the file carries the save mark
    bool markNeedsTable_ = false; // a file opened for work without it: the first save makes it
    bool markedTxn_ = false;  // the transaction open has changed it
    bool lastCommitMarked_ = false; // the transaction last committed had
    int markLevel_ = 0;       // the save guard depth it was changed at
    bool saved_ = false;      // a save that wrote pages was kept on this opening
    QSet<qint64> marksMade_;  // the marks saves on this opening gave the file
    sqlite3_stmt* markStmt_ = nullptr;
    std::function<void()> saveCheck_;
    std::function<bool()> checkpointCheck_;
    std::function<void()> commitSeen_;
    std::function<void(bool)> checkpointRuns_;
    // Moves the log into the file in `mode` as sqlite3_wal_checkpoint_v2
    // does, told to checkpointRuns_ before and after.
    int checkpoint(sqlite3* db, const char* name, int mode, int* logFrames = nullptr, int* moved = nullptr);
    bool forWork_ = false;        // opened for work (openForWork)
    bool closePrepared_ = false;  // prepareClose() was taken
    bool mayCheckpoint() const { return !checkpointCheck_ || checkpointCheck_(); }
    bool readsThroughWriter_ = false; // a read-only opening on a read-write engine connection
    bool readsLogInMemory_ = false;   // a read-only opening reading the file's log in memory
    bool readsUnprovenLog_ = false;   // ... one the save mark does not prove the file's own
    int openingWrites_ = 0;
    std::atomic<bool> lent_{false}; // the handle is lent to long work
    std::atomic<std::thread::id> lentTo_{}; // the thread of the work it is lent to, while it runs
    QHash<QString, std::shared_ptr<Statement>> cache_;
    std::vector<std::weak_ptr<Statement>> live_;
    QHash<QString, QHash<QString, ColumnKind>> kinds_;
    QHash<int, CloseListener> listeners_;
    int nextListener_ = 1;
    QHash<int, ChangeListener> changeListeners_;
    // The tables a statement being prepared can write (see authorize()).
    QSet<QString>* collecting_ = nullptr;
    // Tables written and not yet told Committed, by the save guard depth
    // they were written at (0: outside any guard).
    std::vector<QSet<QString>> written_;
    // Tables whose writes the engine rolled back, to be told Undone.
    QSet<QString> undone_;
    QSet<QByteArray> functions_; // keys of the SQL functions installed in this opening
    QSet<QString> insertsRefused_; // lower case
    QString insertRefusal_;
    mutable bool insertDenied_ = false; // the authorizer just refused one of them
    const void* writer_ = nullptr;
};

// One prepared statement. bind() is positional from 0; step() returns true
// while there is a row. Reset before reuse happens in bindAll(). A statement
// that writes a table of the file refuses a text holding NUL when it is
// bound (DbError kNulTextRefused); a read may look for one.
class Statement {
public:
    // `writes`: the tables the statement can write (lower case).
    Statement(Connection& c, sqlite3_stmt* s, QSet<QString> writes = {}) : conn_(c), stmt_(s), writes_(std::move(writes)) {}
    ~Statement();
    void finalize();
    bool busy() const;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bindAll(const QVariantList& params);
    Statement& bind(int index, const QVariant& v);
    bool step();
    // step() on the thread of work the connection is lent to (lendToLongWork):
    // the engine is stepped directly, the connection taking no call
    // meanwhile. An error resets the statement and is thrown (the lending
    // notes it).
    bool stepWhileLent();
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    ColumnKind columnKind(int i) const;
    // The column's value in program form (Currency for MONEY, QDate for DATE, ...).
    QVariant value(int i, ColumnKind kind) const;
    QVariant value(int i) const { return value(i, columnKind(i)); }
    // The column as a whole number; Null gives 0. A float past the 64-bit
    // range (an integer sum the engine let overflow) throws DbError
    // (kAmountOverflowText) rather than reading as the nearest bound.
    qint64 int64(int i) const;
    // A sum of money columns (raw ten-thousandths) exactly: Null gives 0; a
    // float (the engine's overflowed integer sum, or a sum over a value kept
    // as a float) throws DbError (kAmountOverflowText) rather than reading
    // as a rounded or clamped amount.
    Currency money(int i) const;
    // The column as the engine writes it as text (an empty text when null),
    // without the conversions of value(): for reads of many short texts.
    QString text(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt* raw() const { return stmt_; }
    // The tables the statement can write (lower case): itself, through a
    // trigger or a cascade; empty for a read.
    const QSet<QString>& writes() const { return writes_; }

private:
    // Tells the connection the statement ended (see Connection::statementEnded),
    // `ok` or failed, keeping or undoing the transaction begun for it.
    void finished(bool ok = true);

    Connection& conn_;
    sqlite3_stmt* stmt_;
    QSet<QString> writes_;
    qint64 changesBefore_ = 0; // the connection's count of changed rows when the statement started
    bool ownTransaction_ = false; // it writes in a transaction begun for it
};

} // namespace korvana
