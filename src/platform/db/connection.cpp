#include "connection.h"

#include "companyfilelock.h"
#include "companylog.h"
#include "pagereads.h"
#include "platform/longwork.h"

#include "../currency.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

#include <cmath>
#include <utility>
#include <limits>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace korvana {

ColumnKind columnKindOfDeclType(const char* declType)
{
    if (!declType)
        return ColumnKind::Plain;
    const QByteArray t = QByteArray(declType).trimmed().toUpper();
    if (t == "MONEY")
        return ColumnKind::Money;
    if (t == "DATE")
        return ColumnKind::Date;
    if (t == "DATETIME")
        return ColumnKind::DateTime;
    if (t == "BOOLEAN")
        return ColumnKind::Boolean;
    return ColumnKind::Plain;
}

SqlColumn::SqlColumn(const QString& name) : name_(name)
{
    static const QRegularExpression column(QStringLiteral(R"(^(?:[A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*$)"));
    if (!column.match(name).hasMatch())
        throw DbError(QStringLiteral("'%1' is not a column name.").arg(name));
}

bool isIntegralVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumberVariant(const QVariant& v)
{
    return isIntegralVariant(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
           v.typeId() == QMetaType::Bool || v.typeId() == qMetaTypeId<Currency>();
}

namespace {

// The engine counts every allocation under one lock for the whole process
// unless told not to; the whole file's check started at each opening then
// makes the opening itself wait at every allocation. Nothing here reads
// those counts. Set before the engine's first use, at the program's start.
[[maybe_unused]] const bool engineCountsNoMemory = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();

QString isoDateTime(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// Stored dates are ISO text of four-digit years: any other year would store
// an empty or unsortable text.
void checkYear(const QDate& d)
{
    if (d.isValid() && (d.year() < 1 || d.year() > 9999))
        throw DbError(QStringLiteral("The date %1 is outside the years 1 to 9999.").arg(d.toString(QStringLiteral("dd-MMM-yyyy"))));
}

} // namespace

QVariant toStored(const QVariant& v, ColumnKind kind)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int t = v.typeId();
    const bool isMoney = t == qMetaTypeId<Currency>();
    switch (kind) {
    case ColumnKind::Money:
        try {
            if (isMoney)
                return QVariant::fromValue<qint64>(v.value<Currency>().raw());
            if (isIntegralVariant(v))
                return QVariant::fromValue<qint64>(Currency::fromRupees(v.toLongLong()).raw());
            if (t == QMetaType::Double || t == QMetaType::Float)
                return QVariant::fromValue<qint64>(Currency::fromDouble(v.toDouble()).raw());
            if (t == QMetaType::QString) {
                if (v.toString().trimmed().isEmpty())
                    return QVariant();
                bool outOfRange = false;
                if (auto c = Currency::parse(v.toString(), Rounding::HalfEven, &outOfRange))
                    return QVariant::fromValue<qint64>(c->raw());
                if (outOfRange)
                    throw CurrencyOverflow("Overflow");
            }
        } catch (const CurrencyOverflow&) {
            throw DbError(QStringLiteral("The amount '%1' is beyond the largest amount that can be kept (%2).")
                              .arg(v.toString(), Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toPlainString()));
        }
        throw DbError(QStringLiteral("Type mismatch: '%1' is not an amount").arg(v.toString()));
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // A date kept as a date needs no time of day: making one in local
        // time would read the time zone for every key of every page.
        if (t == QMetaType::QDate && kind == ColumnKind::Date && v.toDate().isValid()) {
            checkYear(v.toDate());
            return QVariant(v.toDate().toString(Qt::ISODate));
        }
        QDateTime dt;
        if (t == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (t == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            dt = QDateTime::fromString(s, Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        }
        if (!dt.isValid())
            throw DbError(QStringLiteral("Type mismatch: '%1' is not a date").arg(v.toString()));
        checkYear(dt.date());
        return kind == ColumnKind::Date ? QVariant(dt.date().toString(Qt::ISODate)) : QVariant(isoDateTime(dt));
    }
    case ColumnKind::Boolean:
        if (t == QMetaType::Bool)
            return QVariant::fromValue<qint64>(v.toBool() ? 1 : 0);
        if (isIntegralVariant(v) || t == QMetaType::Double)
            return QVariant::fromValue<qint64>(v.toDouble() != 0 ? 1 : 0);
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"true" || s == u"1" || s == u"-1" || s == u"yes")
                return QVariant::fromValue<qint64>(1);
            if (s == u"false" || s == u"0" || s == u"no" || s.isEmpty())
                return QVariant::fromValue<qint64>(0);
        }
        throw DbError(QStringLiteral("Type mismatch: '%1' is not a yes/no value").arg(v.toString()));
    case ColumnKind::Plain:
        break;
    }
    if (isMoney)
        return QVariant::fromValue<qint64>(v.value<Currency>().raw());
    if (t == QMetaType::QDate) {
        checkYear(v.toDate());
        return v.toDate().toString(Qt::ISODate);
    }
    if (t == QMetaType::QDateTime) {
        checkYear(v.toDateTime().date());
        return isoDateTime(v.toDateTime());
    }
    if (t == QMetaType::Bool)
        return QVariant::fromValue<qint64>(v.toBool() ? 1 : 0);
    return v;
}

// ---------------------------------------------------------------- Connection

namespace {
// Every connection alive, for undoing the saves open on them (all on the
// user-interface thread).
// Kept past the end of main(): a connection ended with the program's
// statics still finds it.
QSet<Connection*>& liveConnections()
{
    static auto* all = new QSet<Connection*>;
    return *all;
}

std::atomic<int>& unmarkedSaves()
{
    static std::atomic<int> count{0};
    return count;
}
} // namespace

Connection::Connection([[maybe_unused]] const QString& purpose)
{
    liveConnections().insert(this);
}

Connection::~Connection()
{
    liveConnections().remove(this);
    try {
        close();
    } catch (...) {
    }
}

void Connection::abandonOpenSave(const QString& cause)
{
    if (!db_ || guardDepth_ == 0)
        return;
    if (!autocommit())
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (lostCause_.isEmpty())
        lostCause_ = cause;
    statementEnded({}, false); // tells what the rollback undid
}

int Connection::abandonEveryOpenSave(const QString& cause)
{
    int undone = 0;
    const QSet<Connection*> all = liveConnections();
    for (Connection* c : all) {
        if (c->isOpen() && c->guardDepth_ > 0) {
            c->abandonOpenSave(cause);
            ++undone;
        }
    }
    return undone;
}

sqlite3* Connection::handle() const
{
    ensureOpen();
    return db_;
}

void Connection::ensureOpen() const
{
    if (!db_)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    if (lent_ && lentTo_.load() != std::this_thread::get_id())
        throw DbError(QStringLiteral("The company file is busy with work that must end first; try again when it has ended."));
}

namespace {

quint32 be32(const unsigned char* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// Whether the file's write-ahead log holds pages (more than its header):
// pages of the file may then live in the log alone.
bool logHoldsPages(const QString& path) { return QFileInfo(logPathOf(path)).size() > 32; }

// Judged once the engine has played back any journal: a file still cut short
// lost pages that nothing can bring back. In the write-ahead log's mode a
// file may be shorter than its header says while the log holds its last
// pages (they reach the file at a checkpoint): then the engine reads them from
// the log, and the whole file's check judges the rest.
void checkNotTruncated(const CompanyFileSurvey& f)
{
    if (f.header.size() < 100)
        throw DbError(QStringLiteral("'%1' is damaged (the file is truncated).").arg(f.place.named));
    if ((f.walMode && f.logHoldsPages()) || f.hotJournal)
        return;
    const auto* u = reinterpret_cast<const unsigned char*>(f.header.constData());
    const quint32 changeCounter = be32(u + 24);
    const quint32 pages = be32(u + 28);
    const quint32 validFor = be32(u + 92);
    if (f.size % f.pageSize != 0 || (pages != 0 && validFor == changeCounter && qint64(pages) * f.pageSize > f.size))
        throw DbError(QStringLiteral("'%1' is damaged (the file is truncated).").arg(f.place.named));
}

std::function<void(Connection&)>& openHook()
{
    static auto* h = new std::function<void(Connection&)>;
    return *h;
}

} // namespace

// How an opening reads a file. A read-only opening reads it so that it leaves
// the folder as it found it: nothing made beside the file, nothing moved or
// removed.
enum class Connection::Reading {
    Writer,        // read-write (an opening for changes)
    Engine,        // a read-only engine connection
    ThroughWriter, // a read-write engine connection kept from writing
    AsItIs,        // the file alone: no log is read, nothing is made or locked
    LogInMemory    // the file with its log, the log's index kept in memory
};

namespace {

// A read-only engine connection on a file in the write-ahead log's mode makes
// the log and its index beside the file and, unable to write, leaves them
// there when it closes. So a file that may be written is read through a
// read-write connection kept from writing, which tidies away at its close
// what it made; one that may not (marked read-only, on read-only media) is
// read as it is. A log holding pages is read with its holder's index where
// another copy has the file open under this name, else with its index kept
// in memory, so that nothing is made beside it. A log that is not the file's
// own is never read, nor one a holder keeps beside another name of the file.
Connection::Reading readingFor(const CompanyFileSurvey& f)
{
    using Reading = Connection::Reading;
    if (f.hotJournal) // one that could not be played back: the engine says what is wrong
        return Reading::Engine;
    const bool mayWrite = f.ownerMayWrite && f.folderWritable;
    switch (f.owner) {
    case LogOwner::Foreign: return Reading::AsItIs;
    case LogOwner::Holder:
        if (!f.holderLogHere)
            return Reading::AsItIs;
        return mayWrite ? Reading::ThroughWriter : Reading::Engine;
    default: break;
    }
    if (!f.walMode && !f.logHoldsPages())
        return Reading::Engine;
    if (f.logHoldsPages())
        return Reading::LogInMemory;
    return mayWrite ? Reading::ThroughWriter : Reading::AsItIs;
}

} // namespace

void Connection::setOpenHookForTests(std::function<void(Connection&)> hook) { openHook() = std::move(hook); }

int Connection::unmarkedSavesForTests() { return unmarkedSaves().load(); }

void Connection::open(const QString& path, Mode mode)
{
    close();
    const CompanyFilePlace place = placeOf(path);
    // The file's connection for work is its session's: a second one for
    // changes would write behind the hold's back (and nothing is read of
    // the file before this is known).
    if (mode == Mode::ReadWrite && CompanyFileLock::isHeldHere(place.file))
        throw DbError(QStringLiteral("'%1' is open for work in this Korvana window: it is not opened a second time "
                                     "for changes.")
                          .arg(path));
    CompanyFileSurvey file = surveyCompanyFile(place);
    Reading reading = Reading::Writer;
    if (mode == Mode::ReadOnly) {
        // A copy of the program that has the file open judged the log when
        // it opened it: the file is read through that copy's index of it,
        // where that copy keeps it beside this name. A log and index beside
        // this name that a copy works with for another file (one moved or
        // renamed while it was open) are not this file's.
        if (file.walMode || file.logSize > 32) {
            const CompanyFileLock::Holder holder = CompanyFileLock::holderOf(place);
            if (holder.held) {
                file.owner = LogOwner::Holder;
                file.savedFrames = file.logSize > 32 ? 1 : 0; // its holder's saves: taken to be there
                file.holderLogHere = holder.logHere;
            }
        }
        reading = readingFor(file);
    } else {
        if (!file.ownerMayWrite)
            throw DbError(QStringLiteral("'%1' is read-only; the company cannot be opened for changes.").arg(path));
        if (file.owner == LogOwner::Foreign)
            throw DbError(QStringLiteral("'%1' is not opened for changes here: a log of saves that does not belong to it "
                                         "lies beside it (%2). Opened as a company, the file sets it aside.")
                              .arg(path, file.foreignWhy));
    }
    QString engineName = place.file;
    if (reading == Reading::AsItIs)
        engineName = fileAsItIsUri(place.file);
    else if (reading == Reading::LogInMemory)
        engineName = fileWithLogInMemoryUri(place.file);
    openEngine(file, engineName, mode, reading);
    if (reading != Reading::AsItIs && reading != Reading::LogInMemory) {
        indexNoted_ = place;
        CompanyFileLock::noteLogIndexOpenHere(indexNoted_, true);
    }
}

void Connection::openEngine(const CompanyFileSurvey& file, const QString& engineName, Mode mode, Reading reading)
{
    const QString& path = file.place.named;
    const bool throughWriter = reading == Reading::ThroughWriter;
    int flags = SQLITE_OPEN_READWRITE;
    if (reading == Reading::Engine)
        flags = SQLITE_OPEN_READONLY;
    if (reading == Reading::AsItIs || reading == Reading::LogInMemory)
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(engineName).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString err = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(QStringLiteral("Cannot open '%1': %2").arg(path, err), rc);
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 5000);
    path_ = file.place.file;
    mode_ = mode;
    readsThroughWriter_ = throughWriter;
    readsLogInMemory_ = reading == Reading::LogInMemory;
    readsUnprovenLog_ = readsLogInMemory_ && file.owner == LogOwner::Unproven;
    ++generation_;
    functions_.clear();
    written_.clear();
    undone_.clear();
    markedTxn_ = false;
    saved_ = false;
    marksMade_.clear();
    // Before anything is prepared: setting an authorizer expires every prepared statement.
    sqlite3_set_authorizer(db_, &Connection::authorize, this);
    sqlite3_rollback_hook(db_, &Connection::rolledBack, this);
    sqlite3_commit_hook(db_, &Connection::committing, this);
    // In place of the engine's own: checkpoints wait for the file's check.
    sqlite3_wal_hook(db_, &Connection::walCommitted, this);
    try {
        if (throughWriter)
            execute(QStringLiteral("PRAGMA query_only=ON"));
        execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        // Books of a million lines: a 64 MB page cache keeps the report indexes in memory.
        execute(QStringLiteral("PRAGMA cache_size=-65536"));
        // No memory map of the file: on books of a million lines it read no
        // faster than this cache, and a file cut short under a map stops the
        // program where a read gives an error.
        // Reading the schema plays back a crash's journal (or reads a
        // crash's log) and proves that page 1 and the catalogue are sound.
        markSaves_ = reading == Reading::Writer &&
                     scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                            {QString::fromLatin1(kSaveMarkTable)})
                             .toInt() > 0;
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        wal_ = scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(u"wal", Qt::CaseInsensitive) == 0;
    } catch (const DbError& e) {
        close();
        throw DbError(QStringLiteral("'%1' is not a usable database: %2").arg(path, e.text()), e.engineCode());
    }
    try {
        checkNotTruncated(file);
    } catch (const DbError&) {
        close();
        throw;
    }
    if (openHook())
        openHook()(*this);
}

void Connection::openForWork(const CompanyFileSurvey& file)
{
    close();
    if (!file.ownerMayWrite)
        throw DbError(QStringLiteral("'%1' is read-only; the company cannot be opened for changes.").arg(file.place.named));
    // The engine's log and its index beside the file are the hold's: it
    // notes them as open here.
    openEngine(file, file.place.file, Mode::ReadWrite, Reading::Writer);
    try {
        // A committed save survives a power cut: its pages reach the disk at every commit.
        execute(QStringLiteral("PRAGMA synchronous=FULL"));
        if (file.checkedWithLog) {
            // The log found beside it was checked with the whole file, more
            // closely than the check below would.
            checkedWhole_ = true;
        } else if (wal_) {
            checkIntactInBackground();
        } else {
            checkIntactAsLongWork();
            checkedWhole_ = true;
        }
        // A file kept by an earlier release gets the save mark with its
        // first save, in that save's own transaction: an opening writes
        // nothing, and from then on the file's logs tell whose they are.
        markNeedsTable_ = !markSaves_;
        markSaves_ = true;
        forWork_ = true;
        // The engine opens the log and its index with the first read of the
        // file in the log's mode.
        if (wal_)
            scalar(QStringLiteral("PRAGMA schema_version"));
    } catch (...) {
        close();
        throw;
    }
}

int Connection::walCommitted(void* self, sqlite3* db, const char* name, int frames)
{
    auto* c = static_cast<Connection*>(self);
    // A commit that wrote pages (a save that wrote nothing writes none).
    c->saved_ = true;
    if (c->markSaves_ && !c->lastCommitMarked_)
        ++unmarkedSaves();
    if (c->commitSeen_)
        c->commitSeen_();
    // The engine's own rule: move the log into the file once it holds a
    // thousand pages, unless the file's check has not answered yet.
    if (c->checkpointsHeld_ || frames < 1000 || !c->mayCheckpoint())
        return SQLITE_OK;
    c->checkpoint(db, name, SQLITE_CHECKPOINT_PASSIVE);
    return SQLITE_OK;
}

int Connection::checkpoint(sqlite3* db, const char* name, int mode, int* logFrames, int* moved)
{
    if (checkpointRuns_)
        checkpointRuns_(true);
    const int rc = sqlite3_wal_checkpoint_v2(db, name, mode, logFrames, moved);
    if (checkpointRuns_)
        checkpointRuns_(false);
    return rc;
}

int Connection::committing(void* self)
{
    auto* c = static_cast<Connection*>(self);
    c->lastCommitMarked_ = c->markedTxn_;
    if (c->markedTxn_)
        c->markNeedsTable_ = false;
    c->markedTxn_ = false;
    return 0;
}

bool Connection::beforeWrite()
{
    if (!markSaves_)
        return false;
    if (!autocommit()) {
        markSave();
        return false;
    }
    // A write outside any save: in a transaction of its own that carries the mark.
    if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw engineError(rc);
    try {
        markSave();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

void Connection::markSave()
{
    if (!markSaves_ || markedTxn_)
        return;
    if (saveCheck_)
        saveCheck_();
    // The mark's table and row, made within the save and undone with it: for
    // a file kept by an earlier release, and for one whose mark another
    // program removed while it was open here (the save then carries a mark
    // made anew rather than failing, and so does every save after it).
    const auto makeMark = [this] {
        int rc = sqlite3_exec(db_, kMakeSaveMarkSql, nullptr, nullptr, nullptr);
        sqlite3_stmt* first = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, kFirstSaveMarkSql, -1, &first, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(first, 1, kMarkMadeAnew);
            rc = sqlite3_step(first) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        }
        sqlite3_finalize(first);
        kinds_.clear();
        return rc;
    };
    const auto nextMark = [this] {
        int rc = markStmt_ ? SQLITE_OK : sqlite3_prepare_v3(db_, kNextSaveMarkSql, -1, SQLITE_PREPARE_PERSISTENT, &markStmt_, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        qint64 mark = 0;
        while (mark == 0 || mark == kMarkMadeAnew)
            sqlite3_randomness(sizeof mark, &mark);
        sqlite3_bind_int64(markStmt_, 1, mark);
        marksMade_.insert(mark);
        rc = sqlite3_step(markStmt_);
        sqlite3_reset(markStmt_);
        if (rc != SQLITE_DONE)
            return rc;
        return sqlite3_changes(db_) == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
    };
    int rc = markNeedsTable_ ? makeMark() : SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = nextMark();
    if (rc == SQLITE_ERROR || rc == SQLITE_NOTFOUND) {
        // No such table, or no such row: removed by hand.
        sqlite3_finalize(std::exchange(markStmt_, nullptr));
        rc = makeMark();
        if (rc == SQLITE_OK)
            rc = nextMark();
    }
    if (rc != SQLITE_OK) {
        const DbError e = engineError(rc == SQLITE_NOTFOUND ? SQLITE_ERROR : rc);
        noteFailure(e);
        throw e;
    }
    markedTxn_ = true;
    markLevel_ = guardDepth_;
}

void Connection::endOwnTransaction(bool ok)
{
    if (autocommit())
        return; // the engine ended it already (a failure it undid)
    const int rc = sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    const DbError e = engineError(rc);
    if (!autocommit())
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok)
        throw e;
}

void Connection::keepWriteAheadLog()
{
    // Converting writes the file's first page: only a file known sound is converted.
    if (!db_ || wal_ || !checkedWhole_)
        return;
    try {
        wal_ = scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString().compare(u"wal", Qt::CaseInsensitive) == 0;
        if (wal_)
            scalar(QStringLiteral("PRAGMA schema_version")); // opens the log and its index
    } catch (const DbError&) {
    }
}

void Connection::createOwnerOnlyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw DbError(QStringLiteral("Cannot create '%1': %2").arg(path, f.errorString()));
}

void Connection::create(const QString& path)
{
    close();
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("'%1' already exists.").arg(path));
    createOwnerOnlyFile(path);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(raw, "PRAGMA user_version=0", nullptr, nullptr, nullptr); // writes the header
    sqlite3_close(raw);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot create '%1'.").arg(path));
    open(path);
}

void Connection::finalizeAll()
{
    // Statements still held by callers are finalized too: the handle is about to go.
    for (auto& w : live_)
        if (auto sp = w.lock())
            sp->finalize();
    live_.clear();
    cache_.clear();
}

void Connection::prepareClose()
{
    if (!db_ || closePrepared_)
        return;
    closePrepared_ = true;
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l();
    if (wal_) {
        // The closing moves the log into the file (the engine's checkpoint
        // at its close) once the check has answered "sound"; and with
        // nothing saved since the opening, also before it has answered: the
        // log then holds only what the opening found, which its save mark
        // proved the file's own (a crash's saves), and the check is stopped
        // first. A log of saves made here whose file's check has not
        // answered, or found the file damaged, stays as it is for the next
        // opening; an empty one goes.
        takeCheckAnswer(0);
        const bool unproven = !damage_.isEmpty() || (checkpointsHeld_ && saved_);
        const bool keepLog =
            keepLogAtClose_ || ((unproven || readsThroughWriter_ || !mayCheckpoint()) && logHoldsPages(path_));
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keepLog ? 1 : 0, nullptr);
        if (forWork_) {
            // The engine deletes a log and its index at its close by their
            // names, whatever lies under them by then (another copy of the
            // company's, put there with its file): it only empties the log
            // it has moved into the file, and the session removes what is
            // still the engine's own (CompanyFileLock::removeSpentLog).
            int persist = 1;
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
            sqlite3_exec(db_, "PRAGMA journal_size_limit=0", nullptr, nullptr, nullptr);
        }
    }
    background_.reset(); // a check still running is interrupted; the log stays
}

void Connection::close()
{
    if (!db_)
        return;
    prepareClose();
    closePrepared_ = false;
    forWork_ = false;
    keepLogAtClose_ = false;
    damage_.clear();
    damageTold_ = false;
    checkpointsHeld_ = false;
    wal_ = false;
    checkedWhole_ = false;
    readsThroughWriter_ = false;
    readsLogInMemory_ = false;
    readsUnprovenLog_ = false;
    markSaves_ = false;
    markNeedsTable_ = false;
    markedTxn_ = false;
    finalizeAll();
    sqlite3_finalize(markStmt_);
    markStmt_ = nullptr;
    kinds_.clear();
    guardDepth_ = 0;
    lostCause_.clear();
    // Closing undoes an open save; every record set is closed already.
    written_.clear();
    undone_.clear();
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_wal_hook(db_, nullptr, nullptr);
    // An open transaction left by a failure of our own code is rolled back.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    if (!indexNoted_.file.isEmpty())
        CompanyFileLock::noteLogIndexOpenHere(std::exchange(indexNoted_, CompanyFilePlace{}), false);
}

QString Connection::lastErrorText() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

void Connection::refuseInsertsInto(const QSet<QString>& tables, const QString& why)
{
    insertsRefused_.clear();
    for (const QString& t : tables)
        insertsRefused_.insert(t.toLower());
    insertRefusal_ = why;
}

DbError Connection::engineError(int rc) const
{
    if ((rc & 0xff) == SQLITE_AUTH && std::exchange(insertDenied_, false))
        return DbError(insertRefusal_, rc);
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    QString engine = lastErrorText();
    if (engine.isEmpty() || engine == u"not an error")
        engine = QString::fromUtf8(sqlite3_errstr(rc));
    QString words;
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: words = kDamagedFileText; break;
    case SQLITE_READONLY: words = code == SQLITE_READONLY_DIRECTORY ? kReadOnlyFolderText : kReadOnlyFileText; break;
    case SQLITE_FULL: words = kDiskFullText; break;
    case SQLITE_IOERR: words = kDiskErrorText; break;
    // The write lock stayed another connection's for the whole of the wait
    // (sqlite3_busy_timeout): no connection of this program keeps it that
    // long on a company file, which one session alone writes.
    case SQLITE_BUSY: words = forWork_ ? kCompanyFileBusyText : kFileBusyText; break;
    default:
        // SQLite's sum() stops at a 64-bit overflow; here every such sum is of money.
        if (engine == u"integer overflow")
            return DbError(kAmountOverflowText, code);
        return DbError(engine, code);
    }
    return DbError(QStringLiteral("%1 (%2).").arg(words, engine), code);
}

bool Connection::autocommit() const { return db_ && sqlite3_get_autocommit(db_) != 0; }

QString Connection::lostTransactionText() const
{
    const QString text = QStringLiteral("The database undid the change; nothing of it was saved");
    return lostCause_.isEmpty() ? text + u'.' : QStringLiteral("%1: %2").arg(text, lostCause_);
}

void Connection::checkTransaction() const
{
    if (guardDepth_ > 0 && (transactionLost() || autocommit()))
        throw DbError(lostTransactionText());
}

void Connection::noteFailure(const DbError& e)
{
    if (guardDepth_ == 0 || !lostCause_.isEmpty())
        return;
    // The engine rolls a whole transaction back by itself after some errors
    // (a full disk, a disk error), and only the autocommit mode tells; after
    // others it undoes only the statement. Either way a save that met a full
    // disk or a damaged file must not go on and commit what it wrote before.
    switch (e.engineCode() & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM: lostCause_ = e.text(); return;
    default: break;
    }
    if (autocommit())
        lostCause_ = e.text();
}

void Connection::executeControl(const QString& sql)
{
    ensureOpen();
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = engineError(rc);
        statementEnded({}, false);
        throw e;
    }
    statementEnded({}, false); // a ROLLBACK tells what it undid
}

// ------------------------------------------------------------ table changes

int Connection::authorize(void* self, int action, const char* a1, const char*, const char* dbName, const char*)
{
    if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    auto* c = static_cast<Connection*>(self);
    if (action == SQLITE_INSERT && a1 && dbName && qstrcmp(dbName, "main") == 0 && !c->insertsRefused_.isEmpty() &&
        c->insertsRefused_.contains(QString::fromUtf8(a1).toLower())) {
        c->insertDenied_ = true;
        return SQLITE_DENY;
    }
    // Only while our own prepare (or a step that prepares again) asks; the
    // engine's catalogue and TEMP tables are nothing a copy is kept of.
    if (!c->collecting_ || !a1 || (dbName && qstrcmp(dbName, "temp") == 0) || qstrnicmp(a1, "sqlite_", 7) == 0)
        return SQLITE_OK;
    c->collecting_->insert(QString::fromUtf8(a1).toLower());
    return SQLITE_OK;
}

void Connection::rolledBack(void* self)
{
    // The engine undid the whole transaction (a ROLLBACK, a failed statement
    // outside a save, or a full disk in the middle of one): nothing written
    // in it is kept. Told once the statement has ended.
    auto* c = static_cast<Connection*>(self);
    c->markedTxn_ = false;
    for (QSet<QString>& level : c->written_) {
        c->undone_ += level;
        level.clear();
    }
}

qint64 Connection::totalChanges() const { return sqlite3_total_changes64(db_); }

void Connection::statementEnded(const QSet<QString>& writes, bool changed)
{
    if (changed && !writes.isEmpty()) {
        if (written_.size() <= size_t(guardDepth_))
            written_.resize(size_t(guardDepth_) + 1);
        QSet<QString>& level = written_[size_t(guardDepth_)];
        if (level.isEmpty())
            level = writes; // shared, not copied
        else
            level += writes;
        tell(TableChange::Written, writes);
    }
    if (!undone_.isEmpty()) {
        const QSet<QString> tables = std::exchange(undone_, {});
        tell(TableChange::Undone, tables);
    }
    // Outside any save guard, a statement that leaves the engine in
    // autocommit mode has kept what it wrote (a COMMIT of a transaction of
    // its own too).
    if (guardDepth_ == 0 && !written_.empty() && !written_[0].isEmpty() && autocommit()) {
        const QSet<QString> tables = std::exchange(written_[0], {});
        tell(TableChange::Committed, tables);
    }
}

void Connection::guardEnded(int level, bool kept)
{
    // A save mark changed inside the guard's savepoint is undone with it, or
    // now belongs to the guard around it.
    if (markedTxn_ && markLevel_ > level) {
        if (kept)
            markLevel_ = level;
        else
            markedTxn_ = false;
    }
    QSet<QString> inner;
    for (size_t d = size_t(level) + 1; d < written_.size(); ++d) {
        inner += written_[d];
        written_[d].clear();
    }
    if (kept) {
        if (written_.size() <= size_t(level))
            written_.resize(size_t(level) + 1);
        written_[size_t(level)] += inner;
    } else {
        undone_ += inner;
    }
    statementEnded({}, false);
}

void Connection::tell(TableChange kind, const QSet<QString>& tables)
{
    const auto listeners = changeListeners_; // a listener may remove itself
    for (const auto& l : listeners) {
        try {
            l(kind, tables, writer_);
        } catch (...) {
            // What was written stays written; a listener's failure is its own.
        }
    }
}

namespace {
// The first few of what the check found, on one line: it is said in a
// message box and on the main window's one-line message line, and a badly
// damaged file gives thousands of lines, several to a row of the check.
DbError damaged(const QStringList& problems)
{
    constexpr int kSaid = 3;
    QStringList lines;
    for (const QString& p : problems)
        for (const QString& line : p.split(u'\n', Qt::SkipEmptyParts))
            lines << line.trimmed();
    QString said = lines.mid(0, kSaid).join(QStringLiteral("; "));
    if (lines.size() > kSaid)
        said += QStringLiteral("; and %1 more").arg(lines.size() - kSaid);
    return DbError(QStringLiteral("%1 (%2).").arg(kDamagedFileText, said), SQLITE_CORRUPT);
}

// Whether the engine's result `rc` says the file is not sound: any other
// failure (the file out of reach, a disk error, an interruption) tells
// nothing of it.
bool saysDamaged(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// The first three rows of a quick check on `db`: {"ok"} for a sound file;
// nothing when it did not check the file (interrupted, or the file could not
// be read).
QStringList quickCheckRows(sqlite3* db, const QByteArray& sql)
{
    QStringList rows;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        return saysDamaged(rc) ? QStringList{QString::fromUtf8(sqlite3_errmsg(db))} : QStringList();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW && rows.size() < 3)
        rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        rows = saysDamaged(rc) ? QStringList{QString::fromUtf8(sqlite3_errmsg(db))} : QStringList();
    sqlite3_finalize(st);
    return rows;
}

// A reader of the very file the connection `same` of this process has open,
// through PageReadsVfs, holding one state of it (a read begun, its log
// opened): nullptr when it cannot be opened, or when the name `file` no
// longer leads to that file; with `why` the engine's words when it found the
// file damaged.
sqlite3* openReaderBeside(sqlite3* same, const QByteArray& file, QString& why)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, PageReadsVfs()) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // The read begun with the file's header alone: the schema is read on the
    // check's own thread, in the same state of the file.
    const int rc = sqlite3_exec(db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
    // Both opens of the file lead where its name leads now: to one file.
    int movedThere = 1, movedHere = 1;
    if (rc == SQLITE_OK && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &movedThere) == SQLITE_OK &&
        sqlite3_file_control(same, "main", SQLITE_FCNTL_HAS_MOVED, &movedHere) == SQLITE_OK && !movedThere && !movedHere)
        return db;
    if (saysDamaged(rc))
        why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
}

// Background checks held back by a test.
struct CheckGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    Connection::CheckHold at = Connection::CheckHold::Start;
    std::atomic<qint64> pages{0}; // held in the middle once a check has read this many pages
    int waiting = 0;  // checks waiting where they are held
};
CheckGate& checkGate()
{
    static auto* g = new CheckGate;
    return *g;
}

// What the whole file's checks of the program have read, for the tests.
struct CheckReads {
    std::atomic<int> checks{0};
    std::atomic<qint64> pages{0};
};
CheckReads& checkReads()
{
    static auto* r = new CheckReads;
    return *r;
}
} // namespace

int Connection::addChangeListener(ChangeListener l)
{
    const int id = nextListener_++;
    changeListeners_.insert(id, std::move(l));
    return id;
}

void Connection::removeChangeListener(int id) { changeListeners_.remove(id); }

void Connection::checkIntact()
{
    auto st = prepare(QString::fromLatin1(wholeCheckSql()));
    st->bindAll({});
    QStringList problems;
    while (st->step() && problems.size() < 3)
        problems << st->value(0).toString();
    st->reset();
    if (problems != QStringList{QStringLiteral("ok")})
        throw notSound(problems);
}

std::pair<int, qint64> Connection::checkReadsForTests() { return {checkReads().checks.load(), checkReads().pages.load()}; }

void Connection::holdBackgroundChecksForTests(bool hold, CheckHold at, qint64 pages)
{
    CheckGate& g = checkGate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.held = hold;
        g.at = at;
        g.pages = pages;
    }
    g.changed.notify_all();
}

bool Connection::backgroundCheckHeldForTests()
{
    CheckGate& g = checkGate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.waiting > 0;
}

// A whole-file check on a connection of its own, in a thread of its own.
struct Connection::BackgroundCheck {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> cancelled{false};
    sqlite3* db = nullptr;  // while it runs, for an interruption
    QStringList problems;   // {"ok"} for a sound file; empty when interrupted
    ~BackgroundCheck()
    {
        {
            std::lock_guard<std::mutex> lock(checkGate().mutex);
            cancelled = true;
        }
        checkGate().changed.notify_all();
        // An interruption reaches only a statement already running: asked
        // again until the check has ended.
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished) {
            if (db)
                sqlite3_interrupt(db);
            done.wait_for(lock, std::chrono::milliseconds(1));
        }
        lock.unlock();
        if (thread.joinable())
            thread.join();
    }
    // The answer within `ms` (however long it takes when negative); nothing
    // while it is still running.
    std::optional<QStringList> answer(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (ms < 0)
            done.wait(lock, [this] { return finished; });
        else if (!done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished; }))
            return std::nullopt;
        return problems;
    }
    void finish(QStringList rows)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            problems = std::move(rows);
            finished = true;
        }
        done.notify_all();
    }
    // Waits while the tests hold checks at `where`, unless it is cut short.
    void waitIfHeld(CheckHold where)
    {
        CheckGate& g = checkGate();
        std::unique_lock<std::mutex> lock(g.mutex);
        if (!g.held || g.at != where || cancelled)
            return;
        ++g.waiting;
        g.changed.wait(lock, [&] { return !g.held || g.at != where || cancelled; });
        --g.waiting;
    }
};

void Connection::holdCheckpoints(bool hold)
{
    if (!wal_ || checkpointsHeld_ == hold)
        return;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, hold ? 1 : 0, nullptr);
    checkpointsHeld_ = hold;
}

void Connection::checkIntactInBackground()
{
    ensureOpen();
    background_.reset();
    damage_.clear();
    damageTold_ = false;
    holdCheckpoints(true);
    auto check = std::make_shared<BackgroundCheck>();
    background_ = check;
    BackgroundCheck* c = check.get();
    // Its connection is opened here, before this returns, on the file this
    // one has open, and holds the state of it that it reads: the file may
    // leave its name (renamed, deleted, another put in its place) a moment
    // after, and the check must not reach another file, or none, by it.
    // A check that cannot read this very file has not checked it.
    QString damagedWhy;
    sqlite3* const db = openReaderBeside(db_, QFile::encodeName(path_), damagedWhy);
    if (!db) {
        c->finish(damagedWhy.isEmpty() ? QStringList() : QStringList{damagedWhy});
        return;
    }
    c->db = db; // from here a close interrupts the check at once
    c->thread = std::thread([c, db] {
        // The pages it reads are counted as it reads them (the tests hold
        // it in the middle of its reading).
        qint64 pagesSoFar = 0;
        const PageReadsTold told([c, &pagesSoFar] {
            ++pagesSoFar;
            if (pagesSoFar == checkGate().pages)
                c->waitIfHeld(CheckHold::Middle);
        });
        // Every page is read once, so a cache of a few pages serves as well
        // as a big one, and a close that stops the check does not wait for a
        // big one to be given back. Set here, it reads the schema on this
        // thread, not on the opening's.
        sqlite3_exec(db, "PRAGMA cache_size=64", nullptr, nullptr, nullptr);
        // Its pages are counted from here: what the engine read before
        // depends on the saves made meanwhile (the first page is read twice
        // while the log beside the file is still empty).
        int pagesBefore = 0, highest = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &pagesBefore, &highest, 0);
        pagesSoFar = 0;
        c->waitIfHeld(CheckHold::Start);
        // The check reads that one state of the file from its first page to
        // its last, as a reader holding it all along.
        const bool runs = !c->cancelled;
        QStringList rows = runs ? quickCheckRows(db, QByteArrayLiteral("PRAGMA quick_check")) : QStringList();
        c->waitIfHeld(CheckHold::End);
        int pagesRead = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &pagesRead, &highest, 0);
        checkReads().checks += runs ? 1 : 0;
        checkReads().pages += pagesRead - pagesBefore;
        {
            std::lock_guard<std::mutex> lock(c->mutex);
            c->db = nullptr;
        }
        sqlite3_close(db); // ends the read
        c->finish(std::move(rows));
    });
}

void Connection::takeCheckAnswer(int waitMs)
{
    if (!background_ || lent_) // a sound file's checkpoints resume on the handle, once it is back
        return;
    const std::optional<QStringList> problems = background_->answer(waitMs);
    if (!problems) // still running
        return;
    background_.reset();
    if (problems->isEmpty()) // it could not read the file: not checked (checkAtOnceIfUnanswered)
        return;
    if (*problems == QStringList{QStringLiteral("ok")})
        holdCheckpoints(false);
    else
        damage_ = *problems; // the log is never moved into this file
}

void Connection::finishWork()
{
    if (!db_ || !wal_ || mode_ != Mode::ReadWrite || readsThroughWriter_)
        return;
    // With nothing saved since the opening the check is not waited for: the
    // close stops it, and moves in a log the opening found (see close()).
    if (!saved_ || !logHoldsPages(path_))
        return;
    moveLogIntoFile(kFinishingCheckText);
}

bool Connection::moveLogIntoFile(const QString& title)
{
    if (!db_ || !wal_ || mode_ != Mode::ReadWrite || readsThroughWriter_)
        return !logHoldsPages(path_);
    waitForCheckAsLongWork(title);
    takeCheckAnswer(0);
    try {
        checkAtOnceIfUnanswered(title);
    } catch (const DbError&) {
        return false; // still not checked: the log stays
    }
    if (!damage_.isEmpty() || checkpointsHeld_ || !mayCheckpoint())
        return false;
    // Every page into the file and the log emptied, even while another
    // program reads the file and so keeps the log from going at the close.
    int logFrames = -1, moved = -1;
    const int rc = checkpoint(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved);
    return rc == SQLITE_OK && logFrames == 0;
}

Connection::CheckAnswer Connection::checkAnswer()
{
    takeCheckAnswer(0);
    if (!damage_.isEmpty())
        return CheckAnswer::Damaged;
    if (background_)
        return CheckAnswer::Running;
    return checkpointsHeld_ ? CheckAnswer::None : CheckAnswer::Sound;
}

void Connection::refuseIfDamaged()
{
    if (checkAnswer() != CheckAnswer::Damaged)
        return;
    // Found damaged because another program wrote over the file (or it was
    // moved) while the check read it: that is what the refusal says.
    if (saveCheck_)
        saveCheck_();
    throw damaged(damage_);
}

void Connection::awaitIntact()
{
    takeCheckAnswer(-1);
    if (!damage_.isEmpty())
        throw damaged(damage_);
}

QString Connection::takeDamageNotice()
{
    if (!db_ || checkAnswer() != CheckAnswer::Damaged || damageTold_)
        return {};
    damageTold_ = true;
    return damaged(damage_).text();
}

std::shared_ptr<Statement> Connection::prepare(const QString& sql)
{
    ensureOpen();
    auto it = cache_.find(sql);
    if (it != cache_.end() && !(*it)->busy() && it->use_count() == 1) {
        (*it)->reset();
        return *it;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    QSet<QString> writes; // filled by authorize()
    QSet<QString>* const outer = collecting_;
    collecting_ = &writes;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    collecting_ = outer;
    if (rc != SQLITE_OK) {
        const DbError err = engineError(rc);
        sqlite3_finalize(st);
        throw err;
    }
    if (!st)
        throw DbError(QStringLiteral("Empty SQL statement"));
    auto sp = std::make_shared<Statement>(*this, st, std::move(writes));
    if (cache_.size() > 500) {
        cache_.clear();
        std::erase_if(live_, [](const std::weak_ptr<Statement>& w) { return w.expired(); });
    }
    if (it == cache_.end())
        cache_.insert(sql, sp);
    live_.push_back(sp);
    return sp;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    auto st = prepare(sql);
    st->bindAll(params);
    while (st->step()) {
    }
    st->reset();
    return sqlite3_changes(db_);
}

void Connection::executeScript(const QString& sql)
{
    ensureOpen();
    checkTransaction();
    // A script may hold what no transaction can (a change of the journal's
    // mode): outside a save its mark is a save of its own just before it.
    if (beforeWrite())
        endOwnTransaction(true);
    char* err = nullptr;
    QSet<QString> writes;
    QSet<QString>* const outer = collecting_;
    collecting_ = &writes;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    collecting_ = outer;
    sqlite3_free(err);
    kinds_.clear();
    if (rc != SQLITE_OK) {
        const DbError e = engineError(rc);
        noteFailure(e);
        statementEnded(writes, true);
        throw e;
    }
    // A schema script counts every table it can write (one it drops too).
    statementEnded(writes, true);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    auto st = prepare(sql);
    st->bindAll(params);
    QVariant r;
    if (st->step())
        r = st->value(0);
    st->reset();
    return r;
}

std::optional<Currency> Connection::moneyScalar(const QString& sql, const QVariantList& params)
{
    auto st = prepare(sql);
    st->bindAll(params);
    std::optional<Currency> r;
    try {
        if (st->step() && !st->isNull(0))
            r = st->money(0);
    } catch (...) {
        st->reset();
        throw;
    }
    st->reset();
    return r;
}

QStringList Connection::texts(const QString& sql, const QVariantList& params)
{
    auto st = prepare(sql);
    st->bindAll(params);
    QStringList out;
    while (st->step())
        out << st->text(0);
    st->reset();
    return out;
}

qint64 Connection::lastInsertRowId() const
{
    ensureOpen();
    return sqlite3_last_insert_rowid(db_);
}

const QHash<QString, ColumnKind>& Connection::columnKinds(const QString& table)
{
    const QString key = table.toLower();
    auto it = kinds_.find(key);
    if (it != kinds_.end())
        return *it;
    QHash<QString, ColumnKind> kinds;
    auto st = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    st->bindAll({table});
    while (st->step())
        kinds.insert(st->value(0).toString().toLower(),
                     columnKindOfDeclType(reinterpret_cast<const char*>(sqlite3_column_text(st->raw(), 1))));
    st->reset();
    if (kinds.isEmpty())
        throw DbError(QStringLiteral("The table '%1' does not exist.").arg(table));
    return *kinds_.insert(key, kinds);
}

void Connection::ensureFunctions(const char* key, void (*install)(sqlite3*))
{
    if (!db_)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QByteArray k(key);
    if (functions_.contains(k))
        return;
    install(db_);
    functions_.insert(k);
}

void Connection::createTempTableLike(const QString& name, const QString& schema, const QString& table)
{
    auto quoted = [](const QString& n) {
        QString q = n;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    };
    QStringList columns;
    auto info = prepare(QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?, ?)"));
    info->bindAll({table, schema});
    while (info->step()) {
        QString col = quoted(info->value(0, ColumnKind::Plain).toString());
        const QString type = info->value(1, ColumnKind::Plain).toString();
        if (!type.isEmpty())
            col += u' ' + type;
        const QVariant dflt = info->value(2, ColumnKind::Plain);
        if (!dflt.isNull())
            col += QStringLiteral(" DEFAULT ") + dflt.toString();
        columns << col;
    }
    info->reset();
    if (columns.isEmpty())
        throw DbError(QStringLiteral("The table '%1' does not exist.").arg(table));
    execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)").arg(quoted(name), columns.join(QStringLiteral(", "))));
}

int Connection::addCloseListener(CloseListener l)
{
    const int id = nextListener_++;
    listeners_.insert(id, std::move(l));
    return id;
}

void Connection::removeCloseListener(int id) { listeners_.remove(id); }

// ----------------------------------------------------------------- Statement

Statement::~Statement() { finalize(); }

void Statement::finalize()
{
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (ownTransaction_) {
        ownTransaction_ = false;
        try {
            conn_.endOwnTransaction(true); // a write dropped half read: what it wrote is kept
        } catch (...) {
        }
    }
}

bool Statement::busy() const { return stmt_ && sqlite3_stmt_busy(stmt_); }

void Statement::reset()
{
    if (!stmt_)
        return;
    const bool running = sqlite3_stmt_busy(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (running) // a write that returned rows ends (and outside a save, commits) here
        finished();
}

void Statement::finished(bool ok)
{
    const bool changed = !writes_.isEmpty() && conn_.totalChanges() != changesBefore_;
    if (std::exchange(ownTransaction_, false)) {
        try {
            conn_.endOwnTransaction(ok);
        } catch (...) {
            conn_.statementEnded(writes_, changed);
            throw;
        }
    }
    conn_.statementEnded(writes_, changed);
}

Statement& Statement::bindAll(const QVariantList& params)
{
    if (!stmt_)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    sqlite3_reset(stmt_);
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (params.size() != expected)
        throw DbError(QStringLiteral("The statement expects %1 parameter(s), %2 given.").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bind(i, params[i]);
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    const QVariant v = toStored(value, ColumnKind::Plain);
    int rc;
    const int pos = index + 1;
    if (!v.isValid() || v.isNull())
        rc = sqlite3_bind_null(stmt_, pos);
    else if (isIntegralVariant(v))
        rc = sqlite3_bind_int64(stmt_, pos, v.toLongLong());
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        rc = sqlite3_bind_double(stmt_, pos, v.toDouble());
    else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob64(stmt_, pos, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    } else {
        const QString s = v.toString();
        // No stored text holds NUL: no box takes one, and a library caller's
        // is refused here, at the one door every write goes through.
        if (!writes_.isEmpty() && s.contains(QChar::Null))
            throw DbError(kNulTextRefused);
        rc = sqlite3_bind_text16(stmt_, pos, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw conn_.engineError(rc);
    return *this;
}

bool Statement::step()
{
    if (!stmt_)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    if (!sqlite3_stmt_busy(stmt_)) {
        conn_.checkTransaction(); // only before the first row: a read in progress may finish
        if (!writes_.isEmpty())
            ownTransaction_ = conn_.beforeWrite();
        // -1 when it names no table now: one the engine prepares again may.
        changesBefore_ = writes_.isEmpty() ? -1 : conn_.totalChanges();
    }
    // A statement the engine prepares again (after a change of the schema)
    // names the tables it can write anew.
    QSet<QString>* const outer = conn_.collecting_;
    conn_.collecting_ = &writes_;
    const int rc = sqlite3_step(stmt_);
    conn_.collecting_ = outer;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        finished();
        return false;
    }
    const DbError err = conn_.engineError(rc);
    sqlite3_reset(stmt_);
    conn_.noteFailure(err);
    finished(false);
    throw err;
}

bool Statement::stepWhileLent()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const DbError err = conn_.engineError(rc);
    sqlite3_reset(stmt_);
    throw err;
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
ColumnKind Statement::columnKind(int i) const { return columnKindOfDeclType(sqlite3_column_decltype(stmt_, i)); }
qint64 Statement::int64(int i) const
{
    if (sqlite3_column_type(stmt_, i) == SQLITE_FLOAT) {
        // Beyond the 64-bit range the engine's own conversion gives the nearest bound.
        const double d = sqlite3_column_double(stmt_, i);
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            throw DbError(kAmountOverflowText);
    }
    return sqlite3_column_int64(stmt_, i);
}

Currency Statement::money(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Currency();
    case SQLITE_INTEGER: return Currency::fromRaw(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT: throw DbError(kAmountOverflowText);
    default: break;
    }
    const QVariant v = value(i, ColumnKind::Money);
    if (v.typeId() != qMetaTypeId<Currency>())
        throw DbError(QStringLiteral("The amount in '%1' is not a number.").arg(columnName(i)));
    return v.value<Currency>();
}
bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

QString Statement::text(int i) const
{
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(stmt_, i)) : QString();
}

QVariant Statement::value(int i, ColumnKind kind) const
{
    const int type = sqlite3_column_type(stmt_, i);
    if (type == SQLITE_NULL)
        return QVariant();
    auto text = [&] {
        // The stored UTF-8 as it is: asking SQLite for UTF-16 would make it convert a copy first.
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QString::fromUtf8(utf8, sqlite3_column_bytes(stmt_, i));
    };
    switch (kind) {
    case ColumnKind::Money:
        if (type == SQLITE_INTEGER)
            return QVariant::fromValue(Currency::fromRaw(sqlite3_column_int64(stmt_, i)));
        if (type == SQLITE_FLOAT) { // an expression over raw counts, e.g. an average
            const double d = sqlite3_column_double(stmt_, i);
            // The engine turns an integer sum or difference that overflows into a float.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                throw DbError(QStringLiteral("The amount in '%1' is beyond the largest amount that can be kept.")
                                  .arg(columnName(i)));
            return QVariant::fromValue(Currency::fromRaw(std::llround(d)));
        }
        if (auto c = Currency::parse(text()))
            return QVariant::fromValue(*c);
        return text();
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // The stored form "yyyy-MM-dd" read straight from its bytes: lists read dates by the thousand.
        if (type == SQLITE_TEXT && sqlite3_column_bytes(stmt_, i) == 10) {
            const auto* b = sqlite3_column_text(stmt_, i);
            auto digits = [b](int from, int n) {
                int v = 0;
                for (int k = from; k < from + n; ++k) {
                    if (b[k] < '0' || b[k] > '9')
                        return -1;
                    v = v * 10 + (b[k] - '0');
                }
                return v;
            };
            const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
            if (b[4] == '-' && b[7] == '-' && y >= 0 && m >= 0 && d >= 0) {
                const QDate date(y, m, d);
                if (date.isValid())
                    return kind == ColumnKind::Date ? QVariant(date) : QVariant(QDateTime(date, QTime(0, 0)));
            }
        }
        const QString s = text();
        if (kind == ColumnKind::Date || s.size() <= 10) {
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (d.isValid())
                return kind == ColumnKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
        } else {
            const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (dt.isValid())
                return dt;
        }
        return s;
    }
    case ColumnKind::Boolean:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt_, i) != 0);
        return text();
    case ColumnKind::Plain:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT: {
        // An infinity written by an older program is no number to compute
        // with: it is reported, naming its column, rather than passed on.
        const double d = sqlite3_column_double(stmt_, i);
        if (!std::isfinite(d))
            throw DbError(QStringLiteral("The value stored in %1 cannot be read: it is not a number (%2).")
                              .arg(columnName(i), text()));
        return d;
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i));
    default: return text();
    }
}

void Connection::lendToLongWork(const QString& title, const std::function<void(sqlite3*, WorkProgress&)>& work, bool mayWrite,
                                Leaving leaving)
{
    if (mayWrite && leaving == Leaving::Allowed)
        throw DbError(QStringLiteral("Work that writes the file cannot be left before it ends."));
    if (lent_ && lentTo_.load() == std::this_thread::get_id()) {
        // Lent already, to the work asking: part of that work, run here.
        RunLongWork(title, [this, &work](WorkProgress& progress) { work(db_, progress); }, leaving);
        return;
    }
    // Inside a save an interrupted statement can undo the whole save: work
    // there is never left.
    if (guardDepth_ > 0)
        leaving = Leaving::Refused;
    ensureOpen();
    checkTransaction();
    if (mayWrite && beforeWrite())
        endOwnTransaction(true);
    // The engine's callbacks (the authorizer naming the tables written, the
    // rollback hook) run on the work's thread meanwhile; nothing here reads
    // what they fill until the handle is back.
    QSet<QString> writes;
    QSet<QString>* const outer = collecting_;
    collecting_ = &writes;
    lent_ = true;
    std::exception_ptr failed;
    try {
        RunLongWork(title, [this, &work, leaving](WorkProgress& progress) {
            // The connection takes the work's own calls, on its thread only.
            struct On {
                std::atomic<std::thread::id>& to;
                explicit On(std::atomic<std::thread::id>& t) : to(t) { to = std::this_thread::get_id(); }
                ~On() { to = std::thread::id(); }
            } on(lentTo_);
            if (leaving == Leaving::Refused) {
                work(db_, progress);
                return;
            }
            // Left, the statement running is interrupted at once, and any
            // the work begins after it stops at its first steps.
            sqlite3_progress_handler(db_, LongWorkMidwayHeld() ? 1 : 1000, [](void* p) {
                const auto* work = static_cast<WorkProgress*>(p);
                LongWorkMidway(*work);
                return work->left() ? 1 : 0;
            }, &progress);
            progress.onLeaving([db = db_] { sqlite3_interrupt(db); });
            struct Stopped {
                sqlite3* db;
                WorkProgress& progress;
                ~Stopped()
                {
                    progress.onLeaving({}); // the handle is the caller's again
                    sqlite3_progress_handler(db, 0, nullptr, nullptr);
                }
            } stopped{db_, progress};
            work(db_, progress);
        }, leaving);
    } catch (...) {
        failed = std::current_exception();
    }
    lent_ = false;
    collecting_ = outer;
    kinds_.clear();
    if (failed) {
        try {
            std::rethrow_exception(failed);
        } catch (const DbError& e) {
            noteFailure(e);
        } catch (...) {
        }
        statementEnded(writes, true);
        std::rethrow_exception(failed);
    }
    statementEnded(writes, true);
}

int Connection::executeAsLongWork(const QString& title, const QString& sql, const QVariantList& params)
{
    // Prepared and bound here, where the engine names the tables it writes;
    // only its steps run on the work's thread.
    auto st = prepare(sql);
    st->bindAll(params);
    Statement* const s = st.get();
    const qint64 before = totalChanges();
    const bool ownTransaction = !st->writes().isEmpty() && beforeWrite();
    try {
        // A statement that writes nothing of the file (a report's rows put
        // into a TEMP table) may be left.
        lendToLongWork(title, [s](sqlite3*, WorkProgress& progress) {
            progress.step(kReadingOnceText, 0, 0);
            while (s->stepWhileLent()) {
            }
        }, false, st->writes().isEmpty() ? Leaving::Allowed : Leaving::Refused);
    } catch (...) {
        sqlite3_reset(s->raw());
        if (ownTransaction)
            endOwnTransaction(false);
        throw;
    }
    sqlite3_reset(s->raw());
    const int changes = sqlite3_changes(db_);
    if (ownTransaction)
        endOwnTransaction(true);
    statementEnded(st->writes(), totalChanges() != before);
    return changes;
}

void Connection::waitForCheckAsLongWork(const QString& title)
{
    const std::shared_ptr<BackgroundCheck> check = background_;
    if (!check || check->answer(0))
        return;
    struct Lent {
        std::atomic<bool>& lent;
        ~Lent() { lent = false; }
    } lent{lent_};
    lent_ = true;
    RunLongWork(title, [check](WorkProgress& progress) {
        progress.step(QStringLiteral("Every page of the file is read once, before the file is changed."), 0, 0);
        check->answer(-1);
    });
}

void Connection::awaitIntactAsLongWork(const QString& title)
{
    waitForCheckAsLongWork(title);
    takeCheckAnswer(0);
    checkAtOnceIfUnanswered(title);
    awaitIntact();
}

void Connection::checkIntactAsLongWork()
{
    const QStringList problems = wholeCheckAsLongWork(QStringLiteral("Checking the company file"));
    if (problems != QStringList{QStringLiteral("ok")})
        throw notSound(problems);
}

QStringList Connection::wholeCheckAsLongWork(const QString& title)
{
    checkReads().checks += 1;
    QStringList problems;
    lendToLongWork(title, [&](sqlite3* db, WorkProgress& progress) {
        progress.step(QStringLiteral("Every page of the file is read once, before the file is used."), 0, 0);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, wholeCheckSql(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW && problems.size() < 3)
                problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // Damage the check meets as an error is told in the engine's words.
            const DbError e = engineError(rc);
            problems = QStringList{QString::fromUtf8(sqlite3_errmsg(db))};
            sqlite3_finalize(st);
            if (!saysDamaged(rc))
                throw e;
            return;
        }
        sqlite3_finalize(st);
    });
    return problems;
}

void Connection::checkAtOnceIfUnanswered(const QString& title)
{
    // Checkpoints held, no check running and no damage found: the check in
    // the background could not read the file.
    if (!db_ || background_ || !checkpointsHeld_ || !damage_.isEmpty())
        return;
    const QStringList problems = wholeCheckAsLongWork(title);
    if (problems == QStringList{QStringLiteral("ok")})
        holdCheckpoints(false);
    else
        damage_ = problems; // the log is never moved into this file
}

const char* Connection::wholeCheckSql() const
{
    // A log read with the file and not yet known to be the file's own can
    // make a file whose pages read well and whose indexes miss rows: only
    // the closer check, every index against its table, tells.
    return readsUnprovenLog_ ? "PRAGMA integrity_check" : "PRAGMA quick_check";
}

DbError Connection::notSound(const QStringList& problems) const
{
    const DbError e = damaged(problems);
    if (!readsUnprovenLog_)
        return e;
    return DbError(e.text() + QStringLiteral(" It was read with the log of saves that lies beside it (\"%1\"), which may "
                                             "not belong to it: moved away, the file is read as it is.")
                                  .arg(QFileInfo(path_).fileName() + QStringLiteral("-wal")),
                   e.engineCode());
}

} // namespace korvana
