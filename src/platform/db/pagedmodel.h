#pragma once
// Lists that can be long (registers, the day book, statements, searches,
// lists of masters) read their rows a page at a time as the view scrolls: a
// page is one query that continues after the last row of the page before it
// (keyset paging), so reading page n costs the same whatever n is. Sorting is
// done by the query. Only the pages near what the view shows keep their rows;
// a page read earlier is read again by its key when it comes back into view,
// so a window's memory grows with the rows on screen, not with the books.
#include "connection.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvana {

struct SortKey {
    QString column; // a result column of the query
    bool ascending = true;
};

// What a paged list reads.
struct PagedQuerySpec {
    // One SELECT, without ORDER BY or LIMIT; its result columns are the list's
    // columns. Parameters are bound by position.
    QString sql;
    QVariantList params;
    // The order the rows are listed in, before a user sorts by a column.
    QList<SortKey> order;
    // Result columns that, after `order`, give every row a place of its own
    // (a transaction id, a rowid alias); ascending. Needed: pages continue
    // after the last row's values of these and of `order`.
    QStringList unique;
    // Result columns read but not listed (ids the window acts on, the unique key).
    QStringList hidden;
    // Kinds of computed columns whose kind the engine cannot tell.
    QHash<QString, ColumnKind> kinds;
    // The parameter (from 0) that bounds the first `order` column from below
    // in `sql`, or -1. A page after a key binds it to the larger of itself and
    // the key's value, so an index on that column starts at the page, not at
    // the bound (SQLite takes the query's own bound over the page's).
    int lowerBoundParam = -1;
    // The same from above: a page read back from a key (towards the start)
    // binds it to the smaller of itself and the key's value.
    int upperBoundParam = -1;
    // A running total listed as the last column: `start` plus the column
    // `plus` less the column `minus` (optional), summed over the row and every
    // row before it in the listed order (a balance: debits less credits). A
    // missing value counts as 0; whole numbers and money add up exactly.
    // With `onlyWhere`, rows whose value in that column is missing list no
    // total and add nothing (the detail rows under a statement's lines).
    // `end`, when known (a statement's closing balance, from the kept
    // totals), is the total after the last row; when not, reading from the
    // end takes it from one summed read of the query's rows (not possible
    // with rows under the rows, which the query does not give).
    struct Running {
        QString name;
        QString plus;
        QString minus;
        QVariant start;
        ColumnKind kind = ColumnKind::Plain;
        QString onlyWhere;
        QVariant end;
    };
    std::optional<Running> running;
    // Rows listed under each row of the query that the query does not give
    // itself (a statement's bill rows under each ledger line, read by a few
    // look-ups as the line is listed): a page then reads only the query's
    // rows it lists and the rows under them, however many there are. `rows`
    // is called with the connection and each row the query gives (every
    // result column in program form) and appends the rows to list under it,
    // each with every result column, already in the listed order. The last
    // `keys` columns of `unique` order the rows under a row; the query's own
    // row holds their least values, so that it stands first. Such a list is
    // listed in its own order only, not sorted by a column, and has no row
    // positions to search. With `replaces`, the query's row is not listed:
    // the rows `rows` gives stand in its place (a document's rows, its
    // summary first), the query's own row only saying which rows to read and
    // where they stand.
    struct Under {
        int keys = 0;
        std::function<void(Connection& c, const QVariant* row, std::vector<QVariant>& cells)> rows;
        bool replaces = false;
    };
    std::optional<Under> under;
};

// Every row of a table in the order it was written (its rowid, read but not
// listed): a report work table, say, as its builder filled it.
PagedQuerySpec PagedTableRows(const QString& table, const QString& schema = QStringLiteral("temp"));

// The paging itself, without a view: pages of rows in the listed order.
class PagedQuery {
public:
    using Key = std::vector<QVariant>; // stored values of the order columns of a row

    struct Page {
        std::vector<QVariant> cells; // rows x columns(), in program form
        int rows = 0;
        Key lastKey;                 // of the page's last row
        QVariant runningAfter;       // the running total after its last row (stored form)
        bool atEnd = false;          // no row follows
        // Of a page read back from a key (fetchBefore):
        Key firstKey;                // of its first row
        QVariant runningBefore;      // the running total before its first row (stored form)
        bool atStart = false;        // no row precedes
    };

    // Fails (DbError) when the SQL cannot be prepared or a key column is not among its results.
    PagedQuery(Connection& c, PagedQuerySpec spec, int pageSize = 100);

    const QStringList& columns() const { return columns_; } // the listed columns
    int listedPosition(int column) const { return listed_[size_t(column)]; } // its place among all columns
    int columnIndex(QStringView name) const;                 // case-insensitive, listed or hidden; -1 when absent
    int allColumnCount() const { return int(allColumns_.size()); }
    const QString& allColumnName(int i) const { return allColumns_[size_t(i)]; }
    int pageSize() const { return pageSize_; }
    const PagedQuerySpec& spec() const { return spec_; }

    // Reading on reads longer pages, each half as long again as the one
    // before, up to `longest` rows (0: kLongestPage times the page size):
    // fewer queries for a long read, memory still bounded by the longest page.
    static constexpr int kLongestPage = 8;
    // The rows to read after a page of `lastRows`.
    int nextPageRows(int lastRows, int longest = 0) const;

    // The listed order: `by` first (a result column), then the query's own order.
    void setSort(const std::optional<SortKey>& by);
    const std::optional<SortKey>& sortedBy() const { return sortedBy_; }

    // The page of `rows` rows (0: the page size) after the row with key
    // `after` (none: the first page), whose running total starts from
    // `runningBefore` (null: the spec's start).
    Page fetch(const std::optional<Key>& after, const QVariant& runningBefore = {}, int rows = 0);

    // Whether the list can be read back from its end: always, but for a
    // running total whose end is not known over rows under the rows.
    bool readsBackwards() const;
    // The page of at most `rows` rows (0: the page size) that ends just
    // before the row with key `before` (none: the list's last rows), in the
    // listed order, read backwards by the query's order; `runningAfter` is
    // the running total after its last row (null: the spec's end, or the
    // summed read's). Fails (DbError) when the list cannot be read backwards
    // or a read fails.
    Page fetchBefore(const std::optional<Key>& before, const QVariant& runningAfter = {}, int rows = 0);

    // How SQLite reads the page after (or, backward, before) a key: the
    // details of EXPLAIN QUERY PLAN, one a line. For tests of the indexes
    // that give a list's order without a sort.
    QString pagePlan(const std::optional<Key>& key, bool backward = false) const;

    // The place (from 0) in the listed order of the first row whose result
    // column `column` holds `value`; nothing when no row does. Found by
    // counting in SQL, without reading the rows before it. Fails (DbError)
    // when there is no such column or a read fails.
    std::optional<qint64> position(QStringView column, const QVariant& value);

private:
    // The SQL of a page and, for each of its key marks, which key value goes there.
    struct Shape {
        QString sql;
        std::vector<int> keyBinds;
    };
    // Rows after the key, or (backward) before it, read in the order that
    // comes to them first.
    const Shape& shape(const std::optional<Key>& after, bool backward = false) const;
    void describe();
    struct RunningSum;
    // The running total after the statement's row (null on a row that carries none).
    QVariant runningAfter(const Statement& st, RunningSum& running) const;
    // The running total after the list's last row (stored form): the spec's
    // end, or its start plus one summed read of the amounts of every row.
    QVariant runningEnd() const;
    // Returns the query's rows stepped.
    int fillUnder(Statement& st, const std::optional<Key>& after, int size, RunningSum& running, Page& page) const;
    // The stored key of a row in program form (every result column).
    Key keyOf(const QVariant* row) const;
    // Whether a row in program form carries a running total.
    bool carriesTotal(const QVariant* row) const;
    // The parameters of a page's query: the spec's, the key's values, the
    // limit, and a bound of the first order column moved to the key.
    QVariantList pageBinds(const Shape& shaped, const std::optional<Key>& key, int limit, bool backward) const;
    // The query's keys before those of the rows under each row (all keys without `under`).
    size_t rowKeys() const { return keys_.size() - size_t(spec_.under ? spec_.under->keys : 0); }

    Connection& conn_;
    PagedQuerySpec spec_;
    int pageSize_;
    std::optional<SortKey> sortedBy_;
    std::vector<SortKey> keys_;          // the full listed order
    std::vector<QString> allColumns_;    // every result column, in result order (running last)
    std::vector<int> listed_;            // result position of each listed column
    std::vector<int> keyPos_;            // result position of each key
    int plusPos_ = -1, minusPos_ = -1;   // result positions of the running total's columns
    int onlyWherePos_ = -1;              // rows with a null here carry no running total
    std::vector<ColumnKind> kinds_;      // per result column
    mutable QHash<quint64, Shape> shapes_;
    QStringList columns_;
};

// A table model over a PagedQuery for QTableView: rows appear as the view
// scrolls (canFetchMore / fetchMore), clicking a header sorts through the
// query, and values come back typed (EditRole) or as text (DisplayRole).
class PagedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PagedTableModel(QObject* parent = nullptr);
    ~PagedTableModel() override;

    // Lists the query's rows from the first page; fails (DbError) when the
    // query cannot run. The connection must outlive the model's use of it.
    void setQuery(Connection& c, PagedQuerySpec spec, int pageSize = 100);
    // Reads the rows again from the first page, in the same order (after a
    // change to what the query lists).
    void refresh();
    void clear();

    // How a listed column's values are written (DisplayRole); the default
    // writes money with two decimals and dates as dd-MMM-yyyy.
    using Formatter = std::function<QString(int column, const QVariant& value)>;
    void setFormatter(Formatter f);
    // Column titles and alignments (default: the column's name; numbers right).
    void setColumnTitle(int column, const QString& title);
    void setColumnAlignment(int column, Qt::Alignment a);
    // Further roles of a row's cells (a heading row's bold font, say): asked
    // with the row and the role for every role the model does not answer
    // itself; an invalid value gives nothing. Kept across queries.
    using RowRoles = std::function<QVariant(int row, int role)>;
    void setRowRoles(RowRoles f) { rowRoles_ = std::move(f); }
    // The same for the column titles (a title in blue, say): asked with the
    // column and the role. Kept across queries.
    using HeaderRoles = std::function<QVariant(int column, int role)>;
    void setHeaderRoles(HeaderRoles f);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Whether every row has been read (nothing more to fetch).
    bool atEnd() const { return atEnd_; }
    // Whether the first row listed is the list's first: false after
    // readLast, until the rows before have been read back.
    bool atStart() const { return atStart_; }
    bool canFetchBefore() const { return query_ && !atStart_; }
    // Reads back the rows before the first row listed (longer pages as it
    // goes on), inserting them at the top.
    void fetchBefore();
    // Lists the last screen of rows, read backwards from the end without the
    // rows before it (their running total counted back from the total after
    // the last row); the rows above are read back as the view scrolls up
    // (fetchBefore). False, with the list as it was, when the list cannot be
    // read so (lastError says why when a read failed).
    bool readLast();
    // Whether a key or scroll to the end of the list lists its last rows at
    // once (readLast) rather than reading every row on the way: every list
    // that can be read backwards (PagedQuery::readsBackwards).
    bool jumpsToEnd() const { return query_ && query_->readsBackwards(); }
    // The typed value of a row's column, listed or hidden (e.g. the T_ID of the selected row).
    QVariant value(int row, QStringView column) const;
    // The row whose column (listed or hidden) holds `value`, reading on to
    // it when it lies beyond the rows read so far; -1 when no row holds it
    // or a read fails (lastError says why).
    int rowOf(QStringView column, const QVariant& value);
    QStringList columnNames() const;
    // The last failure of a read the view asked for (an empty text when none).
    QString lastError() const { return lastError_; }
    // Pages and rows held in memory now (a few, whatever the row count).
    int pagesInMemory() const;
    int rowsInMemory() const;

    // Pages read are kept while they hold at most this many rows (and always
    // the last two pages read).
    static constexpr int kRowsKept = 2000;
    void setRowsKept(int rows) { rowsKept_ = rows; }
    // Scrolling on reads longer pages (PagedQuery::nextPageRows), few rows
    // read ahead of the view. The longest page in rows (0: PagedQuery::kLongestPage times
    // the first page), for a list whose pages cost more to start than to read
    // on: the first page a screen, long scrolls in long pages.
    void setLongestPage(int rows) { longestPage_ = rows; }

private:
    struct PageSlot {
        int firstRow = 0;
        int rows = 0;
        PagedQuery::Key lastKey;
        QVariant runningAfter;
        PagedQuery::Key firstKey;      // pages read back only
        QVariant runningBefore;
        std::shared_ptr<std::vector<QVariant>> cells; // null once dropped
        quint64 used = 0;
    };

    void load(); // the first page
    void checkConnection() const;
    void appendPage(PagedQuery::Page&& p);
    static PageSlot slotOf(PagedQuery::Page&& p);
    const std::vector<QVariant>* pageCells(int page) const;
    void dropOldPages() const;
    QVariant cell(int row, int resultColumn) const;

    std::unique_ptr<PagedQuery> query_;
    Connection* connection_ = nullptr;
    quint64 generation_ = 0;
    int pageAt(int row) const; // the page holding a row
    mutable std::vector<PageSlot> pages_;
    mutable std::vector<int> loaded_; // pages holding their rows
    int rowsKept_ = kRowsKept;
    int longestPage_ = 0;
    mutable quint64 tick_ = 0;
    mutable QString lastError_;
    bool atEnd_ = true;
    bool atStart_ = true;
    int rows_ = 0;
    Formatter formatter_;
    RowRoles rowRoles_;
    HeaderRoles headerRoles_;
    QHash<int, QString> titles_;
    QHash<int, int> alignments_;
};

} // namespace korvana
