/*
 * Holds a query's or table's rows in memory and moves a cursor over them. openFrom reads the
 * statement into rows_, and rebuildView derives view_, the indexes of the rows that pass the
 * filter, in sort order; pos_ is an index into view_, not into rows_. Changes gather in editRow_
 * until Update puts them into rows_, after writing them to the table when the lock mode is
 * Optimistic and the source is a table. The moves and searches finish a pending edit first.
 * Closing the connection closes the record set through a listener set up by attach.
 */
#include "recordset.h"

#include "../currency.h"
#include "../longwork.h"

#include <QDate>
#include <sqlite3.h>
#include <QDateTime>
#include <algorithm>

namespace korvana {

namespace {
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kNoRow = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record.");
const QString kReadOnly = QStringLiteral("Current Recordset does not support updating.");

// Doubles inner quotes so that a name cannot end the quoting early: a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool isNumberLike(const QVariant& v) { return isNumberVariant(v); }
bool isIntegralLike(const QVariant& v) { return isIntegralVariant(v) || v.typeId() == QMetaType::Bool; }
} // namespace

Recordset::Recordset(QString name) : name_(std::move(name)) {}

// The close listener captures this, so it must be taken off the connection before the object goes.
Recordset::~Recordset() { detach(); }

void Recordset::attach(Connection& c)
{
    detach();
    conn_ = &c;
    // Remembered so that the write methods can refuse once the connection's generation has moved
    // on: the row ids held here belong to the earlier one.
    connGeneration_ = c.generation();
    closeListener_ = c.addCloseListener([this] { Close(); });
}

void Recordset::detach()
{
    if (conn_ && closeListener_)
        conn_->removeCloseListener(closeListener_);
    closeListener_ = 0;
    conn_ = nullptr;
}

void Recordset::requireOpen() const
{
    if (!open_)
        throw DbError(kClosed);
}

void Recordset::readStatement(Connection& c, Statement& st, const QHash<QString, ColumnKind>& kinds, bool withRowId,
                              const QString& longWork)
{
    rows_.clear();
    rowIds_.clear();
    // With a row id, column 0 of the statement is the rowid and the named columns start at 1.
    // Statement column i is thus field i - first here.
    const int first = withRowId ? 1 : 0;
    const int n = st.columnCount();
    const char* sql = sqlite3_sql(st.raw());
    // The column count is compared too, because the text alone does not settle it: a SELECT *
    // reads one column more once its table has gained one.
    const bool sameColumns = !columnsSql_.isEmpty() && sql && columnsSql_ == sql && columnsWithRowId_ == withRowId &&
                             columnsKinds_ == kinds && int(kinds_.size()) == n - first;
    if (!sameColumns) {
        names_.clear();
        index_.clear();
        kinds_.clear();
        columnsSql_ = sql ? QByteArray(sql) : QByteArray();
        columnsKinds_ = kinds;
        columnsWithRowId_ = withRowId;
    }
    for (int i = first; i < n && !sameColumns; ++i) {
        const QString nm = st.columnName(i);
        names_.append(nm);
        const QString key = nm.toLower();
        // Of two result columns with the same name, the first keeps it; the later one can be
        // reached by number only.
        if (!index_.contains(key))
            index_.insert(key, i - first);
        ColumnKind k = st.columnKind(i);
        // The caller's kind wins over the one the statement reports. The lookup uses the
        // lower-case name, so the keys of `kinds` must already be lower-case, as openQuery makes
        // them.
        if (auto it = kinds.find(key); it != kinds.end())
            k = *it;
        kinds_.push_back(k);
    }
    auto readRow = [&] {
        Row r;
        r.reserve(size_t(n - first));
        for (int i = first; i < n; ++i)
            r.push_back(st.value(i, kinds_[size_t(i - first)]));
        rows_.push_back(std::move(r));
        if (withRowId)
            rowIds_.push_back(st.int64(0));
    };
    if (longWork.isEmpty()) {
        while (st.step())
            readRow();
        st.reset();
        return;
    }
    try {
        // Rows read for a report: the user may leave the reading.
        c.lendToLongWork(longWork, [&](sqlite3*, WorkProgress& progress) {
            progress.step(Connection::kReadingOnceText, 0, 0);
            while (st.stepWhileLent())
                readRow();
        }, false, Leaving::Allowed);
    } catch (...) {
        // A reading that was left or failed must not leave half the rows behind. The exception
        // goes on to openFrom, which has not yet set open_, so the record set stays closed.
        st.reset();
        rows_.clear();
        rowIds_.clear();
        throw;
    }
    st.reset();
}

void Recordset::openFrom(Connection& c, Source source, const QString& sql, const QVariantList& params, LockMode lock,
                         const QHash<QString, ColumnKind>& kinds, const QString& longWork)
{
    if (open_)
        throw DbError(QStringLiteral("Operation is not allowed when the object is open."));
    auto st = c.prepare(sql);
    st->bindAll(params);
    if (columnsConn_ != &c || columnsGeneration_ != c.generation()) {
        columnsSql_.clear(); // another file may lay the same statement's columns out otherwise
        columnsConn_ = &c;
        columnsGeneration_ = c.generation();
    }
    readStatement(c, *st, kinds, source == Source::Table || source == Source::WorkTable, longWork);
    // Reached only once the rows are read. A failure before this point leaves the set closed and
    // without a listener on the connection.
    source_ = source;
    lock_ = lock;
    attach(c);
    open_ = true;
    // A filter or sort from an earlier opening does not carry over, so Requery shows the rows
    // unfiltered and in statement order.
    filtered_ = false;
    sortColumns_.clear();
    rebuildView();
}

QString Recordset::qualifiedTable() const
{
    return schema_.isEmpty() ? quoteIdent(table_) : quoteIdent(schema_) + u'.' + quoteIdent(table_);
}

void Recordset::openTable(Connection& c, const QString& table, LockMode lock)
{
    // The rowid comes first because readStatement takes column 0 as the row id that later updates
    // and deletes name.
    openFrom(c, Source::Table, QStringLiteral("SELECT rowid, * FROM %1").arg(quoteIdent(table)), {}, lock, {});
    table_ = table;
    schema_.clear();
}

void Recordset::openWorkTable(Connection& c, const QString& table)
{
    const QString temp = QStringLiteral("temp");
    openFrom(c, Source::WorkTable,
             QStringLiteral("SELECT rowid, * FROM %1.%2").arg(quoteIdent(temp), quoteIdent(table)), {},
             LockMode::Optimistic, {});
    table_ = table;
    schema_ = temp;
}

void Recordset::openQuery(Connection& c, const QString& sql, const QVariantList& params, LockMode lock,
                          const QHash<QString, ColumnKind>& kinds, const QString& longWork)
{
    // A query's rows carry no row id, so there would be nothing to name in the WHERE of an update.
    if (lock == LockMode::Optimistic)
        throw DbError(QStringLiteral("A query record set cannot write its rows back."));
    QHash<QString, ColumnKind> lowered;
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        lowered.insert(it.key().toLower(), it.value());
    openFrom(c, Source::Query, sql, params, lock, lowered, longWork);
    sql_ = sql;
    params_ = params;
    kindOverrides_ = lowered;
    longWork_ = longWork;
}

void Recordset::Requery()
{
    requireOpen();
    // Taken before Close(), which sets conn_ to null through detach(). The definition is copied
    // along with it, since the open methods assign those members again. If reopening throws, the
    // record set stays closed.
    Connection* c = conn_;
    const Source src = source_;
    const QString table = table_, sql = sql_;
    const QVariantList params = params_;
    const auto kinds = kindOverrides_;
    const QString longWork = longWork_;
    const LockMode lock = lock_;
    Close();
    switch (src) {
    case Source::Table: openTable(*c, table, lock); break;
    case Source::WorkTable: openWorkTable(*c, table); break;
    case Source::Query: openQuery(*c, sql, params, lock, kinds, longWork); break;
    case Source::None: break;
    }
}

void Recordset::Close()
{
    if (!open_)
        return;
    // Cleared first, so that a further Close() returns at once. The column names and kinds are
    // kept for the next opening, as is the definition.
    open_ = false;
    detach();
    rows_.clear();
    rowIds_.clear();
    view_.clear();
    editMode_ = Edit::None;
    editRow_.clear();
    pos_ = 0;
}

// -------------------------------------------------------------------- cursor

void Recordset::rebuildView()
{
    // Rebuilds view_ from rows_ and puts the cursor on the first visible row. If rows_ holds three
    // rows and the second was deleted, view_ becomes {0, 2}. Since the positions change meaning, a
    // pending edit of an existing row must be finished before this runs.
    view_.clear();
    view_.reserve(rows_.size());
    for (int i = 0; i < int(rows_.size()); ++i) {
        if (rows_[size_t(i)].empty()) // deleted
            continue;
        if (filtered_) {
            const int c = fieldIndex(filterColumn_);
            if (c < 0 || !valuesEqual(rows_[size_t(i)][size_t(c)], filterValue_, filterCs_))
                continue;
        }
        view_.push_back(i);
    }
    if (!sortColumns_.isEmpty()) {
        std::vector<int> cols;
        for (const QString& s : sortColumns_)
            cols.push_back(fieldIndex(s));
        // Stable, so rows equal in the sort columns keep the order in which they stand in rows_.
        // The columns are compared in turn until one differs, and a single direction serves them
        // all.
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (int c : cols) {
                if (c < 0)
                    continue;
                const int r = compareValues(rows_[size_t(a)][size_t(c)], rows_[size_t(b)][size_t(c)], Qt::CaseInsensitive);
                if (r != 0)
                    return sortAscending_ ? r < 0 : r > 0;
            }
            return false;
        });
    }
    pos_ = 0;
}

bool Recordset::isBOF() const
{
    // An empty view is at BOF and EOF at once, whatever pos_ holds.
    requireOpen();
    return view_.empty() || pos_ < 0;
}

bool Recordset::isEOF() const
{
    requireOpen();
    return view_.empty() || pos_ >= int(view_.size());
}

void Recordset::finishEditBeforeMove()
{
    // If Update throws, the move that called this is abandoned: the cursor stays and the edit
    // remains pending.
    if (editMode_ != Edit::None)
        Update();
}

void Recordset::MoveFirst()
{
    requireOpen();
    finishEditBeforeMove();
    pos_ = 0;
}

void Recordset::MoveLast()
{
    requireOpen();
    finishEditBeforeMove();
    pos_ = view_.empty() ? 0 : int(view_.size()) - 1;
}

void Recordset::MoveNext()
{
    requireOpen();
    if (isEOF())
        throw DbError(kNoRow);
    finishEditBeforeMove();
    ++pos_;
}

void Recordset::MovePrevious()
{
    requireOpen();
    if (isBOF())
        throw DbError(kNoRow);
    finishEditBeforeMove();
    --pos_;
}

int Recordset::RecordCount() const
{
    requireOpen();
    return int(view_.size());
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    if (isBOF() || isEOF())
        return 0;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(int pos)
{
    requireOpen();
    // Comes before the range check because it may add a row: with three visible rows and a new one
    // pending, position 4 is valid.
    finishEditBeforeMove();
    if (pos < 1 || pos > int(view_.size()))
        throw DbError(QStringLiteral("Position %1 is outside the record set.").arg(pos));
    pos_ = pos - 1;
}

// -------------------------------------------------------------------- fields

int Recordset::fieldCount() const
{
    requireOpen();
    return int(names_.size());
}

QString Recordset::fieldName(int i) const
{
    requireOpen();
    if (i < 0 || i >= names_.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return names_[i];
}

int Recordset::fieldIndex(QStringView name) const
{
    return index_.value(name.toString().toLower(), -1);
}

void Recordset::requireRow() const
{
    requireOpen();
    // A row being added has no place in view_ yet, so it counts as current even in an empty record
    // set.
    if (editMode_ == Edit::Added)
        return;
    if (isBOF() || isEOF())
        throw DbError(kNoRow);
}

Recordset::Row& Recordset::currentRow() { return rows_[size_t(view_[size_t(pos_)])]; }
const Recordset::Row& Recordset::currentRowConst() const { return rows_[size_t(view_[size_t(pos_)])]; }

QVariant Recordset::value(int column) const
{
    requireRow();
    if (column < 0 || column >= names_.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    // During an edit the pending values are returned, so a caller reads back what it has just set.
    if (editMode_ != Edit::None)
        return editRow_[size_t(column)];
    return currentRowConst()[size_t(column)];
}

QVariant Recordset::value(QStringView column) const
{
    const int c = fieldIndex(column);
    if (c < 0) {
        // The names outlive Close(), so fieldIndex works on a closed set. Checking here reports a
        // closed set as closed rather than as lacking the item.
        requireOpen();
        throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.")
                          .arg(column.toString()));
    }
    return value(c);
}

QVariant Recordset::valueAt(int visibleRow, int column) const
{
    requireOpen();
    // The indexes are not checked: visibleRow must lie in 0 to rowCount() - 1 and column in 0 to
    // fieldCount() - 1. Values of a pending edit do not show here until Update.
    return rows_[size_t(view_[size_t(visibleRow)])][size_t(column)];
}

// Turns a value into its stored form and back, so that an edited field holds the type its column
// kind calls for, whatever type the caller passed. For a Boolean column, a stored 1 comes back as
// true. Plain columns take the value as it is.
QVariant Recordset::normalise(int column, const QVariant& v) const
{
    const ColumnKind k = kinds_[size_t(column)];
    if (k == ColumnKind::Plain)
        return v;
    const QVariant stored = toStored(v, k); // throws on a value of the wrong type
    if (stored.isNull())
        return QVariant();
    switch (k) {
    case ColumnKind::Money: return QVariant::fromValue(Currency::fromRaw(stored.toLongLong()));
    case ColumnKind::Date: return QDate::fromString(stored.toString(), Qt::ISODate);
    case ColumnKind::DateTime: return QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case ColumnKind::Boolean: return QVariant(stored.toLongLong() != 0);
    case ColumnKind::Plain: break;
    }
    return v;
}

void Recordset::setValue(int column, const QVariant& v)
{
    requireRow();
    if (lock_ == LockMode::ReadOnly)
        throw DbError(kReadOnly);
    if (column < 0 || column >= names_.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    // The first change copies the current row; later ones add to that copy. The row in rows_ stays
    // untouched until Update, which is what lets CancelUpdate simply drop the copy.
    if (editMode_ == Edit::None) {
        editMode_ = Edit::Changed;
        editRow_ = currentRowConst();
        changed_.assign(names_.size(), false);
    }
    // May throw on a value of the wrong type. The column is marked as changed only afterwards, so
    // a refused value is not written.
    editRow_[size_t(column)] = normalise(column, v);
    changed_[size_t(column)] = true;
}

void Recordset::setValue(QStringView column, const QVariant& v)
{
    const int c = fieldIndex(column);
    if (c < 0) {
        requireOpen();
        throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.")
                          .arg(column.toString()));
    }
    setValue(c, v);
}

// ------------------------------------------------------------------- changes

void Recordset::AddNew()
{
    requireOpen();
    if (lock_ == LockMode::ReadOnly)
        throw DbError(kReadOnly);
    if (editMode_ != Edit::None)
        Update();
    editMode_ = Edit::Added;
    editRow_.assign(names_.size(), QVariant());
    changed_.assign(names_.size(), false);
    // Taken after the Update above, which may itself have moved the cursor to a row it added.
    editSavedPos_ = pos_;
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (editMode_ == Edit::Added)
        pos_ = editSavedPos_;
    editMode_ = Edit::None;
    editRow_.clear();
}

void Recordset::writeInsert()
{
    if (!conn_ || !conn_->isOpen() || conn_->generation() != connGeneration_)
        throw DbError(kClosed);
    QStringList cols, marks;
    QVariantList params;
    // Null fields are left out so that the table's defaults apply to them. With fields a = 1, b =
    // Null and c = 2, the statement names a and c with two marks.
    for (int i = 0; i < names_.size(); ++i) {
        if (editRow_[size_t(i)].isNull())
            continue;
        cols << quoteIdent(names_[i]);
        marks << QStringLiteral("?");
        params << toStored(editRow_[size_t(i)], kinds_[size_t(i)]);
    }
    // SQLite does not accept an empty column list, so a row without values needs the DEFAULT
    // VALUES form.
    const QString sql = cols.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualifiedTable())
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualifiedTable(), cols.join(u','), marks.join(u','));
    {
        Connection::WriterScope self(*conn_, this); // its own rows stay: they are what was stored
        conn_->execute(sql, params);
    }
    // Must be read before anything else inserts on this connection, or it would name another row.
    const qint64 id = conn_->lastInsertRowId();
    // Read the stored row back: defaults and an assigned key become visible.
    auto st = conn_->prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(qualifiedTable()));
    st->bindAll({id});
    if (st->step()) {
        // Column 0 is the rowid, hence i + 1 for field i.
        for (int i = 0; i < names_.size(); ++i)
            editRow_[size_t(i)] = st->value(i + 1, kinds_[size_t(i)]);
    }
    st->reset();
    // Pairs with the rows_.push_back in Update: both vectors must grow together, since one index
    // serves both.
    rowIds_.push_back(id);
}

void Recordset::writeUpdate()
{
    if (!conn_ || !conn_->isOpen() || conn_->generation() != connGeneration_)
        throw DbError(kClosed);
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < names_.size(); ++i) {
        if (!changed_[size_t(i)])
            continue;
        sets << quoteIdent(names_[i]) + QStringLiteral(" = ?");
        params << toStored(editRow_[size_t(i)], kinds_[size_t(i)]);
    }
    if (sets.isEmpty())
        return;
    // Added last because the WHERE mark follows those of the SET list. The id is found through
    // view_, as pos_ counts visible rows.
    params << rowIds_[size_t(view_[size_t(pos_)])];
    Connection::WriterScope self(*conn_, this);
    const int n = conn_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualifiedTable(), sets.join(u',')), params);
    // The WHERE names just the rowid, so no row is counted when the stored one is gone. Throwing
    // keeps the edit pending and rows_ as it was.
    if (n != 1)
        throw DbError(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
}

void Recordset::Update()
{
    requireOpen();
    if (editMode_ == Edit::None)
        return;
    const bool writeThrough = lock_ == LockMode::Optimistic && (source_ == Source::Table || source_ == Source::WorkTable);
    if (editMode_ == Edit::Added) {
        if (writeThrough)
            writeInsert(); // throws: the edit stays pending so the caller may cancel
        rows_.push_back(editRow_);
        // Keeps rowIds_ as long as rows_ for a table set that does not write. The 0 is a filler,
        // as no stored row exists; query sets hold no row ids at all.
        if (!writeThrough && (source_ == Source::Table || source_ == Source::WorkTable))
            rowIds_.push_back(0);
        // The new row goes to the end and becomes current whatever the filter and sort say; they
        // apply to it at the next rebuildView.
        view_.push_back(int(rows_.size()) - 1);
        pos_ = int(view_.size()) - 1;
    } else {
        if (writeThrough)
            writeUpdate();
        currentRow() = editRow_;
    }
    editMode_ = Edit::None;
    editRow_.clear();
}

void Recordset::Delete()
{
    requireOpen();
    if (lock_ == LockMode::ReadOnly)
        throw DbError(kReadOnly);
    // The new row has not been stored or listed yet, so deleting it amounts to dropping the edit.
    // No existing row is removed.
    if (editMode_ == Edit::Added) {
        CancelUpdate();
        return;
    }
    editMode_ = Edit::None;
    if (isBOF() || isEOF())
        throw DbError(kNoRow);
    const int r = view_[size_t(pos_)];
    if (lock_ == LockMode::Optimistic && (source_ == Source::Table || source_ == Source::WorkTable)) {
        if (!conn_ || !conn_->isOpen() || conn_->generation() != connGeneration_)
            throw DbError(kClosed);
        Connection::WriterScope self(*conn_, this);
        // The table comes first: if this throws, the row is still in rows_ and view_.
        conn_->execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedTable()), {rowIds_[size_t(r)]});
    }
    rows_[size_t(r)].clear(); // kept as a hole so indexes stay valid
    view_.erase(view_.begin() + pos_);
    // The cursor now stands on the row after the deleted one; a following
    // MoveNext must not skip it, so step back one (BOF when it was the first).
    --pos_;
}

// ----------------------------------------------------------------- searching

int Recordset::compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs)
{
    // Null sorts before any value and ties with another Null. That tie serves sorting; valuesEqual
    // rejects Null before it gets here.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int cur = qMetaTypeId<Currency>();
    if (isNumberLike(a) && isNumberLike(b)) {
        if (a.typeId() == cur || b.typeId() == cur) {
            // Money against whole numbers is compared as Currency without passing through a
            // double. With any other number, that number is turned into Currency first, so the
            // comparison is made at Currency's precision.
            if ((a.typeId() == cur || isIntegralLike(a)) && (b.typeId() == cur || isIntegralLike(b))) {
                const Currency x = a.typeId() == cur ? a.value<Currency>() : Currency::fromRupees(a.toLongLong());
                const Currency y = b.typeId() == cur ? b.value<Currency>() : Currency::fromRupees(b.toLongLong());
                return x < y ? -1 : (x == y ? 0 : 1);
            }
            const Currency x = a.typeId() == cur ? a.value<Currency>() : Currency::fromDouble(a.toDouble());
            const Currency y = b.typeId() == cur ? b.value<Currency>() : Currency::fromDouble(b.toDouble());
            return x < y ? -1 : (x == y ? 0 : 1);
        }
        // Kept apart from the double case because large integers would merge there:
        // 9007199254740993 and 9007199254740992 become the same double.
        if (isIntegralLike(a) && isIntegralLike(b)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x == y ? 0 : 1);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate ||
        b.typeId() == QMetaType::QDateTime) {
        // A plain date counts as midnight: 5 March equals 5 March 00:00 and comes before 5 March
        // 08:30. If either side gives no valid date and time, the text comparison below decides.
        const QDateTime x = a.typeId() == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = b.typeId() == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x == y ? 0 : 1);
    }
    const int r = QString::compare(a.toString(), b.toString(), cs);
    return r < 0 ? -1 : (r == 0 ? 0 : 1);
}

bool Recordset::valuesEqual(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs)
{
    // Because of this, Find with a Null value ends at EOF and Filter with one hides the whole set.
    if (a.isNull() || b.isNull())
        return false; // nothing equals Null
    return compareValues(a, b, cs) == 0;
}

bool Recordset::Find(QStringView column, const QVariant& v, Qt::CaseSensitivity cs)
{
    requireOpen();
    finishEditBeforeMove();
    const int c = fieldIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.")
                          .arg(column.toString()));
    // From BOF the search starts at the first row. As the current row is included, repeating a
    // successful Find returns the same row; a caller wanting the next match must call MoveNext
    // first.
    int i = pos_ < 0 ? 0 : pos_;
    for (; i < int(view_.size()); ++i) {
        if (valuesEqual(rows_[size_t(view_[size_t(i)])][size_t(c)], v, cs)) {
            pos_ = i;
            return true;
        }
    }
    pos_ = int(view_.size());
    return false;
}

void Recordset::Filter(QStringView column, const QVariant& v, Qt::CaseSensitivity cs)
{
    requireOpen();
    finishEditBeforeMove();
    if (fieldIndex(column) < 0)
        throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.")
                          .arg(column.toString()));
    // Set only after the column is known to exist, so a wrong name leaves the earlier filter in
    // force. A new filter replaces the old one rather than narrowing it, and the sort order is
    // applied again by rebuildView.
    filtered_ = true;
    filterColumn_ = column.toString();
    filterValue_ = v;
    filterCs_ = cs;
    rebuildView();
}

void Recordset::clearFilter()
{
    requireOpen();
    finishEditBeforeMove();
    // The sort stays in force, and the cursor goes to the first row rather than staying on the
    // current one.
    filtered_ = false;
    rebuildView();
}

void Recordset::Sort(const QStringList& columns, bool ascending)
{
    requireOpen();
    finishEditBeforeMove();
    // The names are checked before any is stored, so a wrong one leaves the former order as it
    // was. An empty list passes and brings back the order of rows_.
    for (const QString& c : columns)
        if (fieldIndex(c) < 0)
            throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.").arg(c));
    sortColumns_ = columns;
    sortAscending_ = ascending;
    rebuildView();
}

} // namespace korvana
