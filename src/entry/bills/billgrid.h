#pragma once
// The rows of a bill being entered: each row a bill line with its kind, its
// nine cell texts and, on an item line, the item attributes of that line, so
// that inserting or removing a row takes its attributes along. A table model:
// the bill screen shows it in a view and writes it through its cell editors;
// the bill computations and the save read and write it here.
#include "posting/inventory.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace korvana {

// The kind of a bill line. A row may carry any other value (a stored form
// kept it as a plain number); such a row counts as nothing, like Blank.
enum BillGridRowKind : int { Blank = 0, ItemLine = 1, ItemTaxLine = 2, BillTaxLine = 3 };

// The columns of the bill grid. Tax lines use 3, 5, 6, 7 and 8 in their own sense.
namespace BillCol {
inline constexpr int ItemNo = 0, Name = 1, Quantity = 2, Unit = 3, Description = 4, Free = 5, Batch = 6, Rate = 7,
                     Amount = 8;
inline constexpr int TaxName = 3, Direction = 5, RateKind = 6, TaxValue = 7, TaxAmount = 8; // "Add" / "Fixed"
inline constexpr int Count = 9;
} // namespace BillCol

struct BillRow {
    int kind = Blank;
    std::array<QString, BillCol::Count> cells;
    // Nothing: the line's attributes were never loaded; empty: the item has none.
    std::optional<LineAttributeList> attributes;
};

class BillGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    // The kind of a row, for a view or a delegate: Qt::UserRole.
    static constexpr int KindRole = Qt::UserRole;

    // A new grid holds one Blank row, as a bill form starts.
    explicit BillGrid(QObject* parent = nullptr);

    int rows() const { return int(rows_.size()); }
    // More rows append Blank rows at the end; fewer drop the last ones.
    void setRows(int count);
    const BillRow& row(int r) const { return rows_.at(size_t(r)); }

    QString cell(int r, int col) const { return rows_.at(size_t(r)).cells.at(size_t(col)); }
    void setCell(int r, int col, const QString& text);
    int kind(int r) const { return rows_.at(size_t(r)).kind; }
    void setKind(int r, int kind);
    const std::optional<LineAttributeList>& attributes(int r) const { return rows_.at(size_t(r)).attributes; }
    void setAttributes(int r, std::optional<LineAttributeList> attributes);

    // insertRow(r) / insertRows: Blank rows without attributes put in at r
    // (0..rows()), the rows from r on moving down with their attributes;
    // removeRow(r) / removeRows: the rows go with their attributes.
    // Every cell emptied; the rows, their kinds and attributes stay.
    void clearCells();
    // Every line's attributes forgotten (not loaded).
    void clearAttributes();
    // The whole grid replaced (a stored bill loaded, a test's bill).
    void setAllRows(std::vector<BillRow> rows);
    // The rows line `r` stands for: an item line and the item-tax lines right
    // under it; any other row alone.
    int lineRows(int r) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    std::vector<BillRow> rows_;
};

} // namespace korvana
