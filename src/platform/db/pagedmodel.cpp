/*
 * Reads the result of a query a page at a time and lists it in Qt views. PagedQuery wraps the
 * query as a subquery, sorts it by a key that ends in unique columns, and starts a page at the
 * stored key of the row next to it, reading on or, with the order turned round, back. A running
 * total travels with the pages as a stored value, since it is no column of the SQL.
 * PagedTableModel strings the pages together, drops the cells of those longest unused and reads
 * them again from the key of the page before. A query must be set before anything is listed, and
 * the reads of pages first check that the connection is still the one the query was set on.
 */
#include "pagedmodel.h"

#include "../currency.h"
#include "../longwork.h"
#include "recordset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <deque>
#include <sqlite3.h>

namespace korvana {

namespace {

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b". Column and table names put
// into SQL text here go through this, so odd names cannot end the identifier early.
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The query is set inside "(...) AS q", where a closing semicolon would end the statement halfway.
QString trimmedSql(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

// Compares without regard to case, as SQLite does for ASCII column names. The first match wins and
// -1 means none; callers test for it before they use the result as an index.
int indexIn(const std::vector<QString>& names, QStringView name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

// "*" does not bring the rowid along, so it is selected under a name of its own to serve as the
// unique key, then hidden from the listed columns. With no other order given, rows come in rowid
// order. A table without a rowid fails when the query is prepared.
PagedQuerySpec PagedTableRows(const QString& table, const QString& schema)
{
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT rowid AS korvana_row, * FROM %1.%2").arg(quoteIdent(schema), quoteIdent(table));
    s.unique = {QStringLiteral("korvana_row")};
    s.hidden = s.unique;
    return s;
}

// ---------------------------------------------------------------- PagedQuery

PagedQuery::PagedQuery(Connection& c, PagedQuerySpec spec, int pageSize)
    : conn_(c), spec_(std::move(spec)), pageSize_(std::max(1, pageSize))
{
    spec_.sql = trimmedSql(spec_.sql);
    // Before setSort(), which looks the key's columns up among those found here and relies on the
    // order and unique columns having been checked.
    describe();
    setSort(std::nullopt);
}

void PagedQuery::describe()
{
    // Prepared for its column names and kinds and reset without a step: no row is read here, and
    // the parameters need no values yet.
    auto st = conn_.prepare(QStringLiteral("SELECT * FROM (%1) AS q").arg(spec_.sql));
    // Keyed in lower case because a hash finds exact keys alone, while column names match in any
    // case.
    QHash<QString, ColumnKind> overrides;
    for (auto it = spec_.kinds.begin(); it != spec_.kinds.end(); ++it)
        overrides.insert(it.key().toLower(), it.value());
    for (int i = 0; i < st->columnCount(); ++i) {
        const QString name = st->columnName(i);
        allColumns_.push_back(name);
        kinds_.push_back(overrides.value(name.toLower(), st->columnKind(i)));
    }
    st->reset();
    // The running total is worked out here and not by SQL, so it goes last, after the query's own
    // columns. Other code counts on this: it reads one column fewer from the statement and tells
    // the total by its index, size - 1.
    if (spec_.running) {
        allColumns_.push_back(spec_.running->name);
        kinds_.push_back(spec_.running->kind);
    }
    // A hidden column keeps its place in allColumns_ and its cells in every page, so it can serve
    // as a key or be asked for by name; it is just left out of listed_ and columns_.
    QStringList hidden;
    for (const QString& h : spec_.hidden)
        hidden << h.toLower();
    for (size_t i = 0; i < allColumns_.size(); ++i) {
        if (hidden.contains(allColumns_[i].toLower()))
            continue;
        listed_.push_back(int(i));
        columns_ << allColumns_[i];
    }
    // Refuses the running total as well as unknown names: the SQL has no such column to order by
    // or add up.
    auto requireColumn = [&](const QString& name) {
        const int at = indexIn(allColumns_, name);
        if (at < 0 || (spec_.running && at == int(allColumns_.size()) - 1))
            throw DbError(QStringLiteral("The list cannot be ordered by '%1': the query has no such column.").arg(name));
    };
    for (const SortKey& k : spec_.order)
        requireColumn(k.column);
    for (const QString& u : spec_.unique)
        requireColumn(u);
    // The amounts are found by position once, here. A position below zero later stands for "no
    // such column": nothing to subtract, or no condition on which rows carry a total.
    if (spec_.running) {
        requireColumn(spec_.running->plus);
        plusPos_ = indexIn(allColumns_, spec_.running->plus);
        if (!spec_.running->minus.isEmpty()) {
            requireColumn(spec_.running->minus);
            minusPos_ = indexIn(allColumns_, spec_.running->minus);
        }
        if (!spec_.running->onlyWhere.isEmpty()) {
            requireColumn(spec_.running->onlyWhere);
            onlyWherePos_ = indexIn(allColumns_, spec_.running->onlyWhere);
        }
    }
    // Without them two rows could share a key, and a page break between them would lose one: with
    // the values 5, 5 and a page ending on the first, "> 5" skips the second.
    if (spec_.unique.isEmpty())
        throw DbError(QStringLiteral("A paged list needs the columns that make each row's place its own."));
    // At least one key column must be left to place the query's own row and at least one to order
    // the rows under it. With two order columns and one unique column, keys may be 1 or 2.
    if (spec_.under && (spec_.under->keys <= 0 || spec_.under->keys >= spec_.unique.size() + spec_.order.size() ||
                        !spec_.under->rows))
        throw DbError(QStringLiteral("The rows under each row of a list need the last columns of its key that order them."));
}

int PagedQuery::columnIndex(QStringView name) const { return indexIn(allColumns_, name); }

// Builds the key: the chosen column first, then the list's own order, then the unique columns. A
// column already in the key is not added again, so its first direction stands: order day, unique
// id, sorted by id descending gives id DESC, day ASC.
void PagedQuery::setSort(const std::optional<SortKey>& by)
{
    if (by && spec_.under)
        throw DbError(QStringLiteral("The list keeps its own order: the rows under each row stay under it."));
    if (by) {
        const int at = indexIn(allColumns_, by->column);
        if (at < 0 || (spec_.running && at == int(allColumns_.size()) - 1))
            throw DbError(QStringLiteral("The list cannot be sorted by '%1'.").arg(by->column));
    }
    // The refusals above come before anything is changed, so a sort that throws leaves the earlier
    // order and its key in force.
    sortedBy_ = by;
    // The cached SQL names the old key's columns. Keys taken from pages read before this no longer
    // fit either, so the caller must read the list anew.
    shapes_.clear();
    keys_.clear();
    auto add = [&](const SortKey& k) {
        for (const SortKey& have : keys_)
            if (have.column.compare(k.column, Qt::CaseInsensitive) == 0)
                return;
        keys_.push_back(k);
    };
    if (by)
        add(*by);
    for (const SortKey& k : spec_.order)
        add(k);
    for (const QString& u : spec_.unique)
        add({u, true});
    // Runs parallel to keys_: entry k is where key column k stands in a row.
    keyPos_.clear();
    for (const SortKey& k : keys_)
        keyPos_.push_back(indexIn(allColumns_, k.column));
}

// The rows after a key, in the listed order: for each key column, either it
// comes strictly after the key's value, or it equals it and the next column
// decides. Nulls stand first in ascending order and last in descending order,
// as SQLite sorts them. Read backward, every column's order is turned round:
// the rows before the key come first, nearest first.
const PagedQuery::Shape& PagedQuery::shape(const std::optional<Key>& after, bool backward) const
{
    // The text depends only on the direction, whether there is a key and which of its values are null.
    quint64 mask = (after ? 1 : 0) | (backward ? 2 : 0);
    // Bit 0 says there is a key, bit 1 that it reads backward, and from bit 2 on one bit a key
    // column tells a null. A forward read with the second value null gives 1 + 8 = 9. The bound of
    // 61 keeps the shift inside 64 bits.
    for (size_t i = 0; after && i < keys_.size() && i < 61; ++i)
        mask |= quint64((*after)[i].isNull() ? 1 : 0) << (i + 2);
    auto found = shapes_.constFind(mask);
    if (found != shapes_.constEnd())
        return *found;

    // Reading back flips the direction of each column, so the conditions and the ORDER BY below
    // serve both ways without a second version.
    auto ascending = [&](size_t i) { return keys_[i].ascending != backward; };
    Shape shape;
    QString order;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!order.isEmpty())
            order += QStringLiteral(", ");
        order += QStringLiteral("q.") + quoteIdent(keys_[i].column) + (ascending(i) ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    QString where;
    // A list with rows under its rows reads from the query's row the key lies
    // in or under: that row again (the rows under it beyond the key are wanted), then those beyond it.
    const size_t n = rowKeys();
    const bool orEqual = spec_.under.has_value();
    // Only reading up an ascending order: a null in a later column makes
    // SQLite's comparison of whole keys unknown, and such a row (nulls stand
    // first) lies behind the key reading on, but ahead of it reading back.
    bool ascendingAndKnown = after.has_value();
    for (size_t i = 0; after && i < n; ++i)
        ascendingAndKnown = ascendingAndKnown && ascending(i) && !(*after)[i].isNull();
    if (ascendingAndKnown) {
        // One comparison of the whole key: SQLite seeks straight to it in an index that holds the key.
        QStringList cols, marks;
        // For the key columns day and id this gives (q."day", q."id") > (?, ?) and keyBinds 0, 1.
        // keyBinds names the key value for each question mark, in the order the marks stand in the
        // text.
        for (size_t i = 0; i < n; ++i) {
            cols << QStringLiteral("q.") + quoteIdent(keys_[i].column);
            marks << QStringLiteral("?");
            shape.keyBinds.push_back(int(i));
        }
        where = QStringLiteral(" WHERE (%1) %2 (%3)")
                    .arg(cols.join(QStringLiteral(", ")), orEqual ? QStringLiteral(">=") : QStringLiteral(">"),
                         marks.join(QStringLiteral(", ")));
    } else if (after) {
        // Built from the last key inwards.
        QString cond;
        // Parameters are bound by position, so these lists must grow exactly as the text does. For
        // day descending, id ascending: first "id > ?" with 1, then "((day < ? OR day IS NULL) OR
        // (day = ? AND id > ?))" with 0, 0, 1.
        std::vector<int> condBinds;
        for (int i = int(n) - 1; i >= 0; --i) {
            const QString c = QStringLiteral("q.") + quoteIdent(keys_[size_t(i)].column);
            const bool asc = ascending(size_t(i));
            QString strict, equal;
            std::vector<int> strictBinds, equalBinds;
            // A null cannot be compared with "=" or "<" in SQL, so it gets its own tests and takes
            // no bind. Ascending, whatever is not null follows it; descending, nulls are last, so
            // nothing strictly follows and the condition is 0.
            if ((*after)[size_t(i)].isNull()) {
                strict = asc ? c + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
                equal = c + QStringLiteral(" IS NULL");
            } else {
                // Descending, nulls come after every value and must be named, since "< ?" leaves
                // them out. Ascending, "> ?" leaves them out rightly: they stand first.
                strict = asc ? c + QStringLiteral(" > ?") : QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c);
                strictBinds.push_back(i);
                equal = c + QStringLiteral(" = ?");
                equalBinds.push_back(i);
            }
            // The innermost condition is the one place where equality of the whole key is decided,
            // so letting it in here brings back the row the key lies in or under.
            if (cond.isEmpty() && orEqual) {
                cond = QStringLiteral("(%1 OR %2)").arg(strict, equal);
                condBinds = strictBinds;
                condBinds.insert(condBinds.end(), equalBinds.begin(), equalBinds.end());
            } else if (cond.isEmpty()) {
                cond = strict;
                condBinds = strictBinds;
            } else {
                cond = QStringLiteral("(%1 OR (%2 AND %3))").arg(strict, equal, cond);
                strictBinds.insert(strictBinds.end(), equalBinds.begin(), equalBinds.end());
                strictBinds.insert(strictBinds.end(), condBinds.begin(), condBinds.end());
                condBinds = std::move(strictBinds);
            }
        }
        // A plain bound on the first column lets an index on it start there.
        if (ascending(0) && !after->front().isNull()) {
            where = QStringLiteral(" WHERE q.%1 >= ? AND %2").arg(quoteIdent(keys_.front().column), cond);
            // This question mark stands before those of the condition, so its bind goes in before
            // theirs.
            shape.keyBinds.push_back(0);
        } else {
            where = QStringLiteral(" WHERE ") + cond;
        }
        shape.keyBinds.insert(shape.keyBinds.end(), condBinds.begin(), condBinds.end());
    }
    // The three texts go in with one call of arg(), which fills the places at once: a "%2" inside
    // the query's own text is left alone. The subquery's parameters come first in the text, then
    // the key's, then the limit, the order pageBinds() keeps.
    shape.sql = QStringLiteral("SELECT * FROM (%1) AS q%2 ORDER BY %3 LIMIT ?").arg(spec_.sql, where, order);
    return *shapes_.insert(mask, std::move(shape));
}

// The shape must have been made for this same key: its keyBinds index into it, and without a key
// there are none. Values are bound in text order: the query's own, the key's, the limit.
QVariantList PagedQuery::pageBinds(const Shape& shaped, const std::optional<Key>& key, int limit, bool backward) const
{
    QVariantList binds = spec_.params;
    for (int k : shaped.keyBinds)
        binds << (*key)[size_t(k)];
    binds << limit;
    // The query's own bound of its first order column moved to the key: the
    // lower one reading on, the upper one reading back.
    const int bound = backward ? spec_.upperBoundParam : spec_.lowerBoundParam;
    // Holds just while the list keeps its own order and that order's first column ascends, since
    // the bound speaks of that column. With a lower bound of 10 and a key at 25 the query itself
    // can start at 25; the key's condition still settles the exact row.
    if (key && bound >= 0 && bound < spec_.params.size() && !sortedBy_ && !spec_.order.isEmpty() &&
        spec_.order.front().ascending) {
        const QVariant own = toStored(spec_.params[bound], ColumnKind::Plain);
        const QVariant& at = key->front();
        const bool texts = own.typeId() == QMetaType::QString && at.typeId() == QMetaType::QString;
        const bool numbers = isNumberVariant(own) && isNumberVariant(at);
        // The sign of key against bound. Two texts or two numbers can be compared; other pairs
        // give 0, which leaves the bound as it was. The bound is moved inward alone, never past
        // what the query asked for.
        const int beyond = texts ? at.toString().compare(own.toString()) : numbers ? (at.toDouble() > own.toDouble()) - (at.toDouble() < own.toDouble()) : 0;
        if (!at.isNull() && (texts || numbers) && (backward ? beyond < 0 : beyond > 0))
            binds[bound] = at;
    }
    return binds;
}

// A stored number as it adds up: whole numbers (and money) exactly, others as
// floating point. A sum past the 64-bit range shows as "Overflow", never as
// a wrapped or clamped figure.
struct PagedQuery::RunningSum {
    // Whole amounts and fractions are kept apart, so an integer sum stays exact however long the
    // list. One fractional amount makes the total floating from then on.
    qint64 whole = 0;
    double fraction = 0;
    bool floating = false;
    bool overflow = false;

    explicit RunningSum(const QVariant& stored)
    {
        add(stored, 1);
    }
    // sign is 1 or -1. A null adds nothing, so a row with an amount in just one of the two columns
    // needs no special care.
    void add(const QVariant& stored, int sign)
    {
        if (stored.isNull())
            return;
        if (isIntegralVariant(stored)) {
            const qint64 v = stored.toLongLong();
            // The builtin returns true when the result did not fit and leaves a wrapped figure
            // behind. The flag therefore stays set, and no whole amount is added after it.
            overflow = overflow || (sign > 0 ? __builtin_add_overflow(whole, v, &whole) : __builtin_sub_overflow(whole, v, &whole));
        } else {
            floating = true;
            fraction += sign * stored.toDouble();
        }
    }
    // The total in the form the next page's RunningSum takes up again, not the form the list
    // shows.
    QVariant stored() const { return floating ? QVariant(double(whole) + fraction) : QVariant::fromValue(whole); }
    // Adds a row's amounts (stored values); returns the total after it as the list shows it.
    QVariant after(const QVariant& plus, const QVariant& minus, ColumnKind kind)
    {
        // With a total of 100, plus 30 and a null minus give 130; then a null plus and minus 50
        // give 80.
        add(plus, 1);
        add(minus, -1);
        if (overflow)
            return QStringLiteral("Overflow");
        if (kind != ColumnKind::Money)
            return stored();
        if (!floating)
            return QVariant::fromValue(Currency::fromRaw(whole));
        const double d = double(whole) + fraction;
        // Written as "not below" so that a NaN is caught too. The limit lies just inside the
        // 64-bit range (about 9.22e18), past which llround() has no defined result.
        if (!(std::fabs(d) < 9.2e18))
            return QStringLiteral("Overflow");
        return QVariant::fromValue(Currency::fromRaw(std::llround(d)));
    }
};

// A row whose onlyWhere column is null shows an empty balance and leaves the total untouched. The
// amounts are read as stored, not as the cells show them.
QVariant PagedQuery::runningAfter(const Statement& st, RunningSum& running) const
{
    if (onlyWherePos_ >= 0 && st.isNull(onlyWherePos_))
        return {};
    return running.after(st.value(plusPos_, ColumnKind::Plain), minusPos_ < 0 ? QVariant() : st.value(minusPos_, ColumnKind::Plain),
                         spec_.running->kind);
}

// Turns listed cells back into stored values, the form in which a key is bound into SQL and
// compared with the columns of a statement.
PagedQuery::Key PagedQuery::keyOf(const QVariant* row) const
{
    Key key(keyPos_.size());
    for (size_t k = 0; k < keyPos_.size(); ++k)
        key[k] = toStored(row[keyPos_[k]], kinds_[size_t(keyPos_[k])]);
    return key;
}

// The same condition as in runningAfter(), asked of a row of cells, because rows supplied from
// outside the query have no statement to ask.
bool PagedQuery::carriesTotal(const QVariant* row) const { return onlyWherePos_ < 0 || !row[onlyWherePos_].isNull(); }

// For each query row, appends it, asks for the rows under it (one flat run of cells, `read` to a
// row) and lists them until the page is full. Returns how many query rows were stepped, which
// fetch() holds against its limit to tell the end of the list.
int PagedQuery::fillUnder(Statement& st, const std::optional<Key>& after, int size, RunningSum& running, Page& page) const
{
    const int read = spec_.running ? int(allColumns_.size()) - 1 : int(allColumns_.size());
    const int width = int(allColumns_.size());
    const size_t lead = rowKeys();
    auto stored = [&](const QVariant* row, int column) {
        return column < 0 ? QVariant() : toStored(row[column], kinds_[size_t(column)]);
    };
    std::vector<QVariant> under;
    bool first = true;
    int stepped = 0;
    while (page.rows < size && st.step()) {
        ++stepped;
        // The row goes into the page before it is known to stay, because the rows under it are
        // asked for with a pointer to its cells. This mark is where to cut it off again.
        const size_t at = page.cells.size();
        for (int i = 0; i < read; ++i)
            page.cells.push_back(st.value(i, kinds_[size_t(i)]));
        // The row the key lies in or under lists only what comes after the key.
        bool keysRow = first && after;
        // The SQL reads from the key's row inclusive, so just the first row stepped can be it. If
        // that row is gone, the first one differs and is listed whole.
        for (size_t k = 0; keysRow && k < lead; ++k)
            keysRow = st.value(keyPos_[k], ColumnKind::Plain) == (*after)[k];
        first = false;
        under.clear();
        spec_.under->rows(conn_, &page.cells[at], under);
        // A part of a row would shift the cells of the rows after it into wrong columns.
        if (under.size() % size_t(read) != 0)
            throw DbError(QStringLiteral("The rows under a row of the list lack some of its columns."));
        if (keysRow || spec_.under->replaces) {
            // Either the rows under it stand in its place, or it was already dealt with on the
            // page that ended at the key; its amount is in the total handed on and must not count
            // twice.
            page.cells.resize(at);
        } else {
            if (spec_.running)
                page.cells.push_back(runningAfter(st, running));
            ++page.rows;
        }
        // A group may be cut by the page's end. With room for 3 and a row with 4 under it, the
        // page takes the row and 2; the next page steps the row again, skips those 2 by the key
        // and lists the other 2.
        for (size_t r = 0; r < under.size() && page.rows < size; r += size_t(read)) {
            QVariant* row = &under[r];
            if (keysRow) {
                int order = 0;
                for (size_t k = lead; k < keyPos_.size() && order == 0; ++k)
                    order = Recordset::compareValues(stored(row, keyPos_[k]), (*after)[k], Qt::CaseSensitive);
                if (order <= 0)
                    continue;
            }
            QVariant balance;
            // Before the cells are moved into the page below, which would leave nothing to add.
            if (spec_.running && carriesTotal(row))
                balance = running.after(stored(row, plusPos_), stored(row, minusPos_), spec_.running->kind);
            ++page.rows;
            page.cells.insert(page.cells.end(), std::make_move_iterator(row), std::make_move_iterator(row + read));
            if (spec_.running)
                page.cells.push_back(std::move(balance));
        }
    }
    // Where the next page starts: the stored key of the last row listed.
    if (page.rows > 0) {
        // Taken from the cells and not from the statement: the last row listed may be one under
        // the query's row.
        page.lastKey = keyOf(&page.cells[size_t(page.rows - 1) * size_t(width)]);
        page.runningAfter = running.stored();
    }
    return stepped;
}

// Pages grow by half as the reading goes on, never below the page size: with pageSize_ 100 and
// longest 200, a page of 100 is followed by 150, then 200 (225 cut down). The sums are 64-bit so
// that lastRows * 3 cannot overflow.
int PagedQuery::nextPageRows(int lastRows, int longest) const
{
    const qint64 first = pageSize_;
    const qint64 most = std::max<qint64>(first, longest > 0 ? longest : first * kLongestPage);
    return int(std::min(most, std::max<qint64>(first, qint64(lastRows) * 3 / 2)));
}

PagedQuery::Page PagedQuery::fetch(const std::optional<Key>& after, const QVariant& runningBefore, int rows)
{
    const int size = rows > 0 ? rows : pageSize_;
    // A reference into the cache of shapes. Use it up before another call of shape() or setSort(),
    // either of which may move or remove it.
    const Shape& shaped = shape(after);
    // Each row of the query lists at least itself, but for the one the key lies under.
    const int limit = spec_.under ? size + 1 : size;
    auto st = conn_.prepare(shaped.sql);
    st->bindAll(pageBinds(shaped, after, limit, false));
    Page page;
    const int n = int(allColumns_.size());
    const int read = spec_.running ? n - 1 : n; // the running total is not a column of the query
    page.cells.reserve(size_t(size) * size_t(n));
    // A null total means the list's beginning, where the spec's start applies; a later page takes
    // up the runningAfter of the one before it.
    RunningSum running(runningBefore.isNull() && spec_.running ? toStored(spec_.running->start, spec_.running->kind)
                                                               : runningBefore);
    int stepped = 0;
    try {
        if (spec_.under) {
            stepped = fillUnder(*st, after, size, running, page);
        } else {
            while (st->step()) {
                for (int i = 0; i < read; ++i)
                    page.cells.push_back(st->value(i, kinds_[size_t(i)]));
                if (spec_.running)
                    page.cells.push_back(runningAfter(*st, running));
                ++page.rows;
                // Where the next page starts: the stored values of a full page's last row.
                if (page.rows == size) {
                    // Read plain from the statement, so the key holds the values exactly as
                    // stored. A page that falls short gets no key here and needs none: nothing
                    // follows it.
                    page.lastKey.resize(keyPos_.size());
                    for (size_t k = 0; k < keyPos_.size(); ++k)
                        page.lastKey[k] = st->value(keyPos_[k], ColumnKind::Plain);
                    page.runningAfter = running.stored();
                }
            }
            stepped = page.rows;
        }
    } catch (...) {
        // A SQLite statement left in mid-read keeps its read transaction open, so it is reset
        // before the error goes on.
        st->reset();
        throw;
    }
    st->reset();
    // A page not full is the last, unless (rows standing in for their query's
    // row) the query's rows ran out at the limit.
    page.atEnd = page.rows < size && stepped < limit;
    return page;
}

// Explains the same text with the same kind of binds as a page read, so it shows whether an index
// is really used. In SQLite's answer column 3 holds the description.
QString PagedQuery::pagePlan(const std::optional<Key>& key, bool backward) const
{
    const Shape& shaped = shape(key, backward);
    auto st = conn_.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + shaped.sql);
    st->bindAll(pageBinds(shaped, key, pageSize_, backward));
    QStringList details;
    while (st->step())
        details << st->text(3);
    st->reset();
    return details.join(u'\n');
}

// Reading from the end needs the total after the last row: given by the spec, or summed over the
// query. The sum would miss rows that come from outside the query, so with rows under rows it must
// be given.
bool PagedQuery::readsBackwards() const { return !spec_.running || !spec_.running->end.isNull() || !spec_.under; }

// The stored total after the last row: start + sum(plus) - sum(minus). A start of 100 with 500 in
// and 430 out gives 170. Call it just for a list with a running total, since spec_.running is read
// unchecked.
QVariant PagedQuery::runningEnd() const
{
    const PagedQuerySpec::Running& r = *spec_.running;
    if (!r.end.isNull())
        return toStored(r.end, r.kind);
    // Summed in SQL over the query's rows, as the list would add them up row
    // by row: whole numbers exactly; a sum past the 64-bit range fails there.
    QString sql = QStringLiteral("SELECT sum(q.%1), %2 FROM (%3) AS q")
                      .arg(quoteIdent(r.plus), r.minus.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("sum(q.%1)").arg(quoteIdent(r.minus)),
                           spec_.sql);
    if (!r.onlyWhere.isEmpty())
        sql += QStringLiteral(" WHERE q.%1 IS NOT NULL").arg(quoteIdent(r.onlyWhere));
    auto st = conn_.prepare(sql);
    st->bindAll(spec_.params);
    RunningSum total(toStored(r.start, r.kind));
    // Every row of a long list (a busy item's year) is read: seconds on big
    // books, so the read runs as long work, under a window once it lasts.
    bool summed = false;
    conn_.lendToLongWork(QStringLiteral("Adding up the list to its last line"), [&](sqlite3*, WorkProgress& progress) {
        progress.step(QStringLiteral("Every line of the list is read once."), 0, 0);
        summed = st->stepWhileLent();
    });
    if (summed) {
        // Over no rows SQLite's sum() is null, which add() passes over, so an empty list ends at
        // its start.
        total.add(st->value(0, ColumnKind::Plain), 1);
        total.add(st->value(1, ColumnKind::Plain), -1);
    }
    st->reset();
    // Thrown and not shown as "Overflow": this figure is what the totals of a page read from the
    // end are worked back from.
    if (total.overflow)
        throw DbError(QStringLiteral("The list's running total runs past the largest number it can hold."));
    return total.stored();
}

// Steps the query in reverse order and puts what it finds at the front, so the rows end up in the
// listed order. The totals come afterwards, once the first row of the page is known. Without a key
// it reads the list's last page.
PagedQuery::Page PagedQuery::fetchBefore(const std::optional<Key>& before, const QVariant& runningAfter, int rows)
{
    if (!readsBackwards())
        throw DbError(QStringLiteral("The list cannot be read from its end: its running total is known only from its start."));
    const int size = rows > 0 ? rows : pageSize_;
    const Shape& shaped = shape(before, true);
    const int limit = spec_.under ? size + 1 : size;
    auto st = conn_.prepare(shaped.sql);
    st->bindAll(pageBinds(shaped, before, limit, true));
    const int n = int(allColumns_.size());
    const int read = spec_.running ? n - 1 : n;
    const size_t lead = rowKeys();
    // Below zero when a is listed before b: for a descending column the result is turned round.
    auto compareKeys = [&](const Key& a, const Key& b) {
        for (size_t k = 0; k < keys_.size(); ++k)
            if (const int c = Recordset::compareValues(a[k], b[k], Qt::CaseSensitive))
                return keys_[k].ascending ? c : -c;
        return 0;
    };
    // The rows in the listed order, built from the last: each query row with
    // the rows under it (or in its place), nearest the key first.
    std::deque<std::vector<QVariant>> listed;
    int stepped = 0;
    bool exhausted = false;
    try {
        std::vector<QVariant> under;
        // Groups are taken whole, so the count may pass the size; the surplus is cut from the
        // front below.
        while (listed.size() < size_t(size)) {
            if (!st->step()) {
                exhausted = true;
                break;
            }
            std::vector<QVariant> row(static_cast<size_t>(read));
            for (int i = 0; i < read; ++i)
                row[size_t(i)] = st->value(i, kinds_[size_t(i)]);
            std::vector<std::vector<QVariant>> group;
            if (spec_.under) {
                under.clear();
                spec_.under->rows(conn_, row.data(), under);
                if (under.size() % size_t(read) != 0)
                    throw DbError(QStringLiteral("The rows under a row of the list lack some of its columns."));
                // Moved after the rows under it were made from its cells. The key test further
                // down reads the statement, so it does not miss them.
                if (!spec_.under->replaces)
                    group.push_back(std::move(row));
                for (size_t r = 0; r < under.size(); r += size_t(read))
                    group.emplace_back(std::make_move_iterator(under.begin() + std::ptrdiff_t(r)),
                                       std::make_move_iterator(under.begin() + std::ptrdiff_t(r + size_t(read))));
                // The query's row the key lies in or under gives only what comes before the key.
                if (stepped == 0 && before) {
                    // As in fillUnder(), just the first row stepped can be the key's. The key's
                    // own row and those listed after it belong to the page already read.
                    bool keysRow = true;
                    for (size_t k = 0; keysRow && k < lead; ++k)
                        keysRow = st->value(keyPos_[k], ColumnKind::Plain) == (*before)[k];
                    if (keysRow)
                        std::erase_if(group, [&](const std::vector<QVariant>& r) { return compareKeys(keyOf(r.data()), *before) >= 0; });
                }
            } else {
                group.push_back(std::move(row));
            }
            ++stepped;
            // From the group's last row to its first, since each goes to the front: the group
            // keeps its own order.
            for (auto it = group.rbegin(); it != group.rend(); ++it)
                listed.push_front(std::move(*it));
        }
    } catch (...) {
        st->reset();
        throw;
    }
    st->reset();
    bool trimmed = false;
    // The rows farthest from the key go. They are not lost: the next read back starts at the first
    // row kept and steps their query row again.
    while (listed.size() > size_t(size)) {
        listed.pop_front();
        trimmed = true;
    }

    Page page;
    page.rows = int(listed.size());
    // Running out of rows proves the start only if the limit was not what stopped the query and
    // nothing was cut. A page that fills exactly does not know; the next read back then finds no
    // rows.
    page.atStart = !trimmed && exhausted && stepped < limit;
    page.atEnd = !before;
    if (page.rows == 0)
        return page;
    page.firstKey = keyOf(listed.front().data());
    page.lastKey = keyOf(listed.back().data());
    page.cells.reserve(size_t(page.rows) * size_t(n));
    if (spec_.running) {
        // The total before the page: the one after it less every row's amount.
        auto stored = [&](const std::vector<QVariant>& row, int column) {
            return column < 0 ? QVariant() : toStored(row[size_t(column)], kinds_[size_t(column)]);
        };
        // Worked back from the end: with 170 after the page and rows of +30 and -50, the total
        // before is 170 - 30 + 50 = 190. Reading forward again gives 220, then 170.
        RunningSum total(runningAfter.isNull() ? runningEnd() : runningAfter);
        for (const auto& row : listed)
            if (carriesTotal(row.data())) {
                // The signs are the reverse of after()'s, and the rows that carry no total are
                // passed over as they are there.
                total.add(stored(row, plusPos_), -1);
                total.add(stored(row, minusPos_), 1);
            }
        page.runningBefore = total.stored();
        RunningSum running(page.runningBefore);
        // A second pass, forward, because a row's balance depends on those above it. The balance
        // is taken before the row's cells are moved away.
        for (auto& row : listed) {
            QVariant balance;
            if (carriesTotal(row.data()))
                balance = running.after(stored(row, plusPos_), stored(row, minusPos_), spec_.running->kind);
            page.cells.insert(page.cells.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
            page.cells.push_back(std::move(balance));
        }
        page.runningAfter = running.stored();
    } else {
        for (auto& row : listed)
            page.cells.insert(page.cells.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    }
    return page;
}

// The place, counted from 0, of a row with this value in the list's present order, or nothing when
// no row has it. Where the value occurs more than once, it is the place of whichever row SQLite
// returns first.
std::optional<qint64> PagedQuery::position(QStringView column, const QVariant& value)
{
    const int at = columnIndex(column);
    if (at < 0 || (spec_.running && at == int(allColumns_.size()) - 1))
        throw DbError(QStringLiteral("The list has no column '%1' to search.").arg(column));
    if (spec_.under)
        throw DbError(QStringLiteral("The list cannot count its way to a row: some of its rows come from outside its query."));
    // The row's key, then the rows listed after it: the rows before it are the rest.
    QStringList keyColumns;
    for (const SortKey& k : keys_)
        keyColumns << QStringLiteral("q.") + quoteIdent(k.column);
    auto find = conn_.prepare(QStringLiteral("SELECT %1 FROM (%2) AS q WHERE q.%3 = ? LIMIT 1")
                                  .arg(keyColumns.join(QStringLiteral(", ")), spec_.sql, quoteIdent(allColumns_[size_t(at)])));
    // The query's own parameters come before the searched value, as in the text, and the value is
    // turned into its stored form to match the column.
    find->bindAll(QVariantList(spec_.params) << toStored(value, kinds_[size_t(at)]));
    if (!find->step()) {
        find->reset();
        return std::nullopt;
    }
    Key key(keyPos_.size());
    for (size_t k = 0; k < keyPos_.size(); ++k)
        key[k] = find->value(int(k), ColumnKind::Plain);
    find->reset();

    auto count = [&](const QString& sql, const QVariantList& binds) {
        auto st = conn_.prepare(sql);
        st->bindAll(binds);
        const qint64 n = st->step() ? st->int64(0) : 0;
        st->reset();
        return n;
    };
    // Of 10 rows with 3 after the key, 10 - 3 - 1 = 6 come before it, which is its place from 0.
    // Both counts read the query, so this costs more than a page.
    const qint64 all = count(QStringLiteral("SELECT count(*) FROM (%1) AS q").arg(spec_.sql), spec_.params);
    const Shape& after = shape(key);
    QVariantList binds = spec_.params;
    for (int k : after.keyBinds)
        binds << key[size_t(k)];
    binds << -1; // no limit
    return all - count(QStringLiteral("SELECT count(*) FROM (%1)").arg(after.sql), binds) - 1;
}

// ----------------------------------------------------------- PagedTableModel

PagedTableModel::PagedTableModel(QObject* parent) : QAbstractTableModel(parent) {}
PagedTableModel::~PagedTableModel() = default;

// Titles and alignments go by column number and so fall with the old query; the formatter and the
// role functions stay. If the new query is refused, the model is left empty.
void PagedTableModel::setQuery(Connection& c, PagedQuerySpec spec, int pageSize)
{
    clear();
    titles_.clear();
    alignments_.clear();
    query_ = std::make_unique<PagedQuery>(c, std::move(spec), pageSize);
    // Noted before load(), whose checkConnection() compares against them.
    generation_ = c.generation();
    connection_ = &c;
    load();
}

// Both ends count as reached, so a view asks for no more rows of a list that has none.
void PagedTableModel::clear()
{
    beginResetModel();
    pages_.clear();
    loaded_.clear();
    rows_ = 0;
    atEnd_ = true;
    atStart_ = true;
    query_.reset();
    endResetModel();
}

// Reads from the first page again, in the order last set. A DbError goes on to the caller, unlike
// in fetchMore() and fetchBefore(), which keep its text in lastError_.
void PagedTableModel::refresh()
{
    if (query_)
        load();
}

// An open connection is not enough: it must also be in the generation noted when the query was
// set.
void PagedTableModel::checkConnection() const
{
    if (!connection_ || !connection_->isOpen() || connection_->generation() != generation_)
        throw DbError(QStringLiteral("The list was read from a company that is no longer open."));
}

void PagedTableModel::load()
{
    beginResetModel();
    pages_.clear();
    loaded_.clear();
    rows_ = 0;
    // Set before the read, so a read that fails leaves an empty model that does not ask again.
    // appendPage() puts in the page's own answer.
    atEnd_ = true;
    atStart_ = true;
    lastError_.clear();
    try {
        checkConnection();
        appendPage(query_->fetch(std::nullopt));
    } catch (...) {
        // A reset once begun must be ended, or the views stay stuck in it.
        endResetModel();
        throw;
    }
    endResetModel();
}

// firstRow and used are left to the caller, as they depend on where the page is put.
PagedTableModel::PageSlot PagedTableModel::slotOf(PagedQuery::Page&& p)
{
    PageSlot slot;
    slot.rows = p.rows;
    slot.lastKey = std::move(p.lastKey);
    slot.runningAfter = p.runningAfter;
    slot.firstKey = std::move(p.firstKey);
    slot.runningBefore = p.runningBefore;
    slot.cells = std::make_shared<std::vector<QVariant>>(std::move(p.cells));
    return slot;
}

// Sends no signals: the caller must have begun a reset or an insertion. The page starts at the old
// rows_, so that is raised after the slot is placed, and old pages are dropped last, when the new
// one counts.
void PagedTableModel::appendPage(PagedQuery::Page&& p)
{
    atEnd_ = p.atEnd;
    if (p.rows == 0) {
        atEnd_ = true;
        return;
    }
    const int rows = p.rows;
    PageSlot slot = slotOf(std::move(p));
    slot.firstRow = rows_;
    slot.used = ++tick_;
    pages_.push_back(std::move(slot));
    loaded_.push_back(int(pages_.size()) - 1);
    rows_ += rows;
    dropOldPages();
}

void PagedTableModel::fetchBefore()
{
    if (!canFetchBefore() || pages_.empty())
        return;
    PagedQuery::Page p;
    try {
        checkConnection();
        // Reads back from the first page's key, with the total before that page as the total after
        // the new one.
        const PageSlot& first = pages_.front();
        p = query_->fetchBefore(first.firstKey, first.runningBefore, query_->nextPageRows(first.rows, longestPage_));
    } catch (const DbError& e) {
        lastError_ = e.text();
        // Stops the view from trying the same failing read over and over; a reload clears it.
        atStart_ = true;
        return;
    }
    if (p.rows == 0) {
        atStart_ = true;
        return;
    }
    const int rows = p.rows;
    const bool atStart = p.atStart;
    beginInsertRows({}, 0, rows - 1);
    // The pages in hand move down by the new rows, and their numbers in loaded_ by one. Both must
    // happen before the new page enters as number 0, or it would be shifted as well.
    for (PageSlot& s : pages_)
        s.firstRow += rows;
    for (int& page : loaded_)
        ++page;
    PageSlot slot = slotOf(std::move(p));
    slot.used = ++tick_;
    pages_.insert(pages_.begin(), std::move(slot));
    loaded_.push_back(0);
    rows_ += rows;
    // Before dropOldPages(), which asks it whether the first page may lose its cells.
    atStart_ = atStart;
    dropOldPages();
    endInsertRows();
}

// Replaces the list by its last page. Rows are then numbered from that page's first, and
// fetchBefore() adds the earlier ones above.
bool PagedTableModel::readLast()
{
    if (!query_ || !query_->readsBackwards())
        return false;
    PagedQuery::Page p;
    try {
        checkConnection();
        // Read before the reset begins, so a failure leaves the rows on show as they were.
        p = query_->fetchBefore(std::nullopt);
    } catch (const DbError& e) {
        lastError_ = e.text();
        return false;
    }
    beginResetModel();
    pages_.clear();
    loaded_.clear();
    rows_ = 0;
    lastError_.clear();
    atStart_ = p.atStart || p.rows == 0;
    appendPage(std::move(p));
    atEnd_ = true;
    endResetModel();
    return true;
}

bool PagedTableModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && query_ && !atEnd_; }

void PagedTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    PagedQuery::Page p;
    try {
        checkConnection();
        const PageSlot* last = pages_.empty() ? nullptr : &pages_.back();
        p = last ? query_->fetch(last->lastKey, last->runningAfter, query_->nextPageRows(last->rows, longestPage_))
                 : query_->fetch(std::nullopt);
    } catch (const DbError& e) {
        lastError_ = e.text();
        atEnd_ = true;
        return;
    }
    // Reached when the list's length is a whole number of pages: the last full page could not tell
    // that nothing followed.
    if (p.rows == 0) {
        atEnd_ = true;
        return;
    }
    beginInsertRows({}, rows_, rows_ + p.rows - 1);
    appendPage(std::move(p));
    endInsertRows();
}

int PagedTableModel::rowsInMemory() const
{
    int rows = 0;
    for (int p : loaded_)
        rows += pages_[size_t(p)].rows;
    return rows;
}

// The least recently used page goes first, and at least two stay, however long they are. With
// three or more loaded, two or more may be dropped, so the page just touched, having the newest
// tick, is not the one chosen.
void PagedTableModel::dropOldPages() const
{
    // The first page, when the list's first rows lie before it, has nothing
    // to be read again from: it stays.
    auto droppable = [&](int page) { return page > 0 || atStart_; };
    while (loaded_.size() > 2 && rowsInMemory() > rowsKept_) {
        auto oldest = loaded_.end();
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
            if (droppable(*it) && (oldest == loaded_.end() || pages_[size_t(*it)].used < pages_[size_t(*oldest)].used))
                oldest = it;
        if (oldest == loaded_.end())
            return;
        // Just the cells go. The slot keeps its rows, keys and totals, so row numbers hold and the
        // page, or the one after it, can be read again.
        pages_[size_t(*oldest)].cells.reset();
        loaded_.erase(oldest);
    }
}

int PagedTableModel::pagesInMemory() const { return int(loaded_.size()); }

int PagedTableModel::pageAt(int row) const
{
    // Finds the first page that starts after the row; the one before it holds the row. With pages
    // starting at 0, 100 and 250, row 120 stops at the third and gives page 1. Without pages the
    // result is -1.
    auto it = std::upper_bound(pages_.begin(), pages_.end(), row, [](int r, const PageSlot& s) { return r < s.firstRow; });
    return int(it - pages_.begin()) - 1;
}

// Reads a dropped page again when it is wanted, so even a const lookup may query the database. The
// pointer lasts until the page's cells are dropped: copy values out before asking for another
// page. On failure it is null and lastError_ tells why.
const std::vector<QVariant>* PagedTableModel::pageCells(int page) const
{
    PageSlot& slot = pages_[size_t(page)];
    slot.used = ++tick_;
    if (slot.cells)
        return slot.cells.get();
    // Dropped earlier: read again from the key of the page before it.
    try {
        checkConnection();
        // Asks for exactly the rows the slot had, since pages grow and the default size may not
        // fit. The first page has none before it and is read from the list's start.
        PagedQuery::Page p = page > 0 ? query_->fetch(pages_[size_t(page - 1)].lastKey, pages_[size_t(page - 1)].runningAfter, slot.rows)
                                      : query_->fetch(std::nullopt, {}, slot.rows);
        // Rows changed since the page was first read show as they are now, in
        // the places the view already knows.
        p.cells.resize(size_t(slot.rows) * size_t(query_->allColumnCount()));
        slot.cells = std::make_shared<std::vector<QVariant>>(std::move(p.cells));
        loaded_.push_back(page);
    } catch (const DbError& e) {
        lastError_ = e.text();
        return nullptr;
    }
    dropOldPages();
    return slot.cells.get();
}

// resultColumn counts the hidden columns and the running total too, not just the listed ones. Out
// of range, or when the page cannot be read, the value is empty.
QVariant PagedTableModel::cell(int row, int resultColumn) const
{
    if (!query_ || row < 0 || row >= rows_ || resultColumn < 0 || resultColumn >= query_->allColumnCount())
        return {};
    const int page = pageAt(row);
    if (page < 0)
        return {};
    const std::vector<QVariant>* cells = pageCells(page);
    if (!cells)
        return {};
    // Cells lie row after row: row 120 in a page starting at 100, with 5 columns, column 2, is at
    // 20 * 5 + 2 = 102.
    const size_t at = size_t(row - pages_[size_t(page)].firstRow) * size_t(query_->allColumnCount()) + size_t(resultColumn);
    return at < cells->size() ? (*cells)[at] : QVariant();
}

int PagedTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int PagedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !query_ ? 0 : int(query_->columns().size());
}

namespace {
QString defaultText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Tested apart from the switch: the id of a type of one's own is given at run time and cannot
    // be a case label.
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toString2();
    switch (v.typeId()) {
    case QMetaType::QDate: {
        // dd-MMM-yyyy with English months whatever the locale; lists write thousands of them.
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const QDate d = v.toDate();
        if (!d.isValid())
            return {};
        // The 5th of March 2024 gives 05-Mar-2024.
        return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QChar(u'0')).arg(QLatin1String(months[d.month() - 1])).arg(d.year());
    }
    case QMetaType::QDateTime: return QLocale::c().toString(v.toDateTime(), QStringLiteral("dd-MMM-yyyy hh:mm:ss"));
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3. The C locale
    // keeps the point as the decimal sign.
    case QMetaType::Double: return QLocale::c().toString(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}
} // namespace

QVariant PagedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !query_ || index.column() >= columnCount())
        return {};
    // The view's column numbers skip the hidden columns, so they are translated before a cell is
    // looked up. The formatter, the alignments and the titles go by the view's number.
    const int resultColumn = query_->listedPosition(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = cell(index.row(), resultColumn);
        return formatter_ ? formatter_(index.column(), v) : defaultText(v);
    }
    case Qt::EditRole:
        return cell(index.row(), resultColumn);
    case Qt::TextAlignmentRole: {
        if (alignments_.contains(index.column()))
            return alignments_.value(index.column());
        const QVariant v = cell(index.row(), resultColumn);
        // Numbers stand right and the rest left, judged cell by cell, so a null in a column of
        // numbers counts as left. Truth values are kept out of the numbers.
        return int((isNumberVariant(v) && v.typeId() != QMetaType::Bool ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return rowRoles_ && index.row() < rows_ ? rowRoles_(index.row(), role) : QVariant();
    }
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || !query_ || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return titles_.value(section, query_->columns()[section]);
    if (role == Qt::TextAlignmentRole && alignments_.contains(section))
        return alignments_.value(section);
    // Asked after the titles and set alignments, so it cannot override those; an invalid answer
    // falls through to Qt's default.
    if (headerRoles_)
        if (QVariant v = headerRoles_(section, role); v.isValid())
            return v;
    return QAbstractTableModel::headerData(section, o, role);
}

void PagedTableModel::setHeaderRoles(HeaderRoles f)
{
    headerRoles_ = std::move(f);
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A negative column, which Qt's views pass for "unsorted", brings back the list's own order.
void PagedTableModel::sort(int column, Qt::SortOrder order)
{
    if (!query_ || column >= columnCount())
        return;
    // Kept so that a read failing under the new order does not leave the query sorted by it: the
    // next refresh reads in the earlier order.
    const std::optional<SortKey> before = query_->sortedBy();
    try {
        if (column < 0)
            query_->setSort(std::nullopt);
        else
            query_->setSort(SortKey{query_->columns()[column], order == Qt::AscendingOrder});
        load();
    } catch (const DbError& e) {
        // Set after load(), which clears the last error when it begins.
        lastError_ = e.text();
        try {
            query_->setSort(before);
        } catch (const DbError&) {
        }
    }
}

void PagedTableModel::setFormatter(Formatter f)
{
    formatter_ = std::move(f);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::DisplayRole});
}

void PagedTableModel::setColumnTitle(int column, const QString& title)
{
    titles_.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void PagedTableModel::setColumnAlignment(int column, Qt::Alignment a)
{
    alignments_.insert(column, int(a));
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant PagedTableModel::value(int row, QStringView column) const
{
    // Finds hidden columns and the running total by name too; an unknown name gives -1, for which
    // cell() returns an empty value.
    return query_ ? cell(row, query_->columnIndex(column)) : QVariant();
}

// Asks the database for the place, then reads pages on until that row is in the list. May thus
// load many rows and, for a list read from its end, starts it over from the top. Returns -1 when
// the row is not found or a read fails.
int PagedTableModel::rowOf(QStringView column, const QVariant& value)
{
    if (!query_)
        return -1;
    std::optional<qint64> at;
    try {
        checkConnection();
        at = query_->position(column, value);
    } catch (const DbError& e) {
        lastError_ = e.text();
        return -1;
    }
    if (!at)
        return -1;
    // Places count from the list's first row.
    if (!atStart_) {
        try {
            load();
        } catch (const DbError& e) {
            lastError_ = e.text();
            return -1;
        }
    }
    // Ends on a failed read too, since fetchMore() then marks the end as reached.
    while (rows_ <= *at && canFetchMore({}))
        fetchMore({});
    if (*at >= rows_)
        return -1;
    // The rows read before a change of the books keep their places until the next refresh.
    const int row = int(*at);
    // The place was counted in the data as it is now, while the pages may be older. If another row
    // stands there, -1 is returned rather than a wrong row.
    const QVariant found = this->value(row, column);
    return Recordset::valuesEqual(found, value, Qt::CaseInsensitive) ? row : -1;
}

QStringList PagedTableModel::columnNames() const { return query_ ? query_->columns() : QStringList(); }

} // namespace korvana
