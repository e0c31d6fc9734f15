#pragma once
// A client-side record set: the whole result is read when it opens, rows of
// named fields (null-aware QVariants), a cursor that moves both ways, and
// typed Find / Filter / Sort (a column and a value, never criteria text).
//
// Lock modes:
//  - ReadOnly: no change allowed;
//  - Optimistic: each Update or Delete of a row of a table record set is
//    written to the table at once;
//  - BatchOptimistic: changes and new rows stay in memory and are never written.
#include "connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace korvana {

enum class LockMode { ReadOnly, Optimistic, BatchOptimistic };

class Recordset {
public:
    explicit Recordset(QString name = {});
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const QString& name() const { return name_; }

    // -- opening ------------------------------------------------------------
    // Every row and column of a table (plus the hidden row id used to write back).
    void openTable(Connection& c, const QString& table, LockMode lock);
    // The rows of the TEMP table of that name (a report work table, see
    // DataEnvironment::workTable); rows added or changed are written through.
    void openWorkTable(Connection& c, const QString& table);
    // The rows of a query; `kinds` names result columns whose kind the engine
    // cannot tell (money sums, dates from expressions). With `longWork`, the
    // rows are read as long work (Connection::lendToLongWork) under a window
    // that says it once it lasts: a query that reads seconds of lines on big
    // books before its first row. The user may leave that reading (WorkLeft
    // is thrown, the record set left closed).
    void openQuery(Connection& c, const QString& sql, const QVariantList& params = {},
                   LockMode lock = LockMode::ReadOnly, const QHash<QString, ColumnKind>& kinds = {},
                   const QString& longWork = {});
    // Reopens from the definition it was last opened with; for a query, with the
    // same parameters.
    void Requery();
    void Close();
    bool isOpen() const { return open_; }

    // -- cursor ----------------------------------------------------------------
    bool isBOF() const;
    bool isEOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;              // rows visible through the filter
    int AbsolutePosition() const;         // 1-based; 0 when at BOF or EOF
    void setAbsolutePosition(int pos);    // 1-based

    // -- fields ----------------------------------------------------------------
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(QStringView name) const; // case-insensitive; -1 when absent
    QVariant value(QStringView column) const;
    QVariant value(int column) const;
    bool isNull(QStringView column) const { return value(column).isNull(); }
    void setValue(QStringView column, const QVariant& v);
    void setValue(int column, const QVariant& v);

    // -- changes ---------------------------------------------------------------
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    bool editing() const { return editMode_ != Edit::None; }

    // -- searching -------------------------------------------------------------
    // Searches forward from the current row (included) for a row whose column
    // equals `v`; text compares without regard to case unless told otherwise.
    // Without a match the record set stands at EOF.
    bool Find(QStringView column, const QVariant& v, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // Shows only the rows whose column equals `v`; clearFilter shows all again.
    void Filter(QStringView column, const QVariant& v, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    void clearFilter();
    bool filtered() const { return filtered_; }
    void Sort(const QStringList& columns, bool ascending = true);
    void Sort(QStringView column, bool ascending = true) { Sort(QStringList{column.toString()}, ascending); }

    // The visible rows in order, for models and builders.
    int rowCount() const { return RecordCount(); }
    QVariant valueAt(int visibleRow, int column) const;

    // Compares two values the way Find and Sort do.
    static int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs);
    static bool valuesEqual(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs);

private:
    enum class Source { None, Table, WorkTable, Query };
    enum class Edit { None, Changed, Added };
    using Row = std::vector<QVariant>;

    void openFrom(Connection& c, Source source, const QString& sql, const QVariantList& params, LockMode lock,
                  const QHash<QString, ColumnKind>& kinds, const QString& longWork = {});
    void requireOpen() const;
    void requireRow() const;
    // Reads every row of `st`; as long work on `c` when `longWork` is given.
    void readStatement(Connection& c, Statement& st, const QHash<QString, ColumnKind>& kinds, bool withRowId,
                       const QString& longWork);
    void attach(Connection& c);
    void detach();
    QString qualifiedTable() const;
    void rebuildView();
    void finishEditBeforeMove();
    QVariant normalise(int column, const QVariant& v) const;
    Row& currentRow();
    const Row& currentRowConst() const;
    void writeInsert();
    void writeUpdate();

    QString name_;
    bool open_ = false;
    Source source_ = Source::None;
    LockMode lock_ = LockMode::ReadOnly;
    Connection* conn_ = nullptr;
    quint64 connGeneration_ = 0;
    int closeListener_ = 0;
    QString table_;          // table record sets
    QString schema_;         // "temp" for work tables, else empty
    QString sql_;            // query record sets
    QVariantList params_;
    QHash<QString, ColumnKind> kindOverrides_;
    QString longWork_;

    QStringList names_;
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<ColumnKind> kinds_;
    // What the columns above were read from: a record set opened again on the
    // same statement (a named command run once per number proposed) keeps them.
    QByteArray columnsSql_;
    QHash<QString, ColumnKind> columnsKinds_;
    bool columnsWithRowId_ = false;
    const Connection* columnsConn_ = nullptr;
    quint64 columnsGeneration_ = 0;
    std::vector<Row> rows_;
    std::vector<qint64> rowIds_; // table record sets: the stored row of each row
    std::vector<int> view_;      // visible rows (filter and sort) as indexes into rows_
    int pos_ = 0;                // index into view_; -1 BOF; view_.size() EOF
    bool filtered_ = false;
    QString filterColumn_;
    QVariant filterValue_;
    Qt::CaseSensitivity filterCs_ = Qt::CaseInsensitive;
    QStringList sortColumns_;
    bool sortAscending_ = true;

    Edit editMode_ = Edit::None;
    Row editRow_;
    std::vector<bool> changed_;
    int editSavedPos_ = 0;
};

} // namespace korvana
