/*
 * Keeps the bill's rows in one vector and tells attached views about each change of text, kind or
 * row count. Writes through the model interface (setData) and direct writes end in the same
 * setCell and setKind, which signal only a real change. Row counts change through insertRows and
 * removeRows, or through a full reset in setAllRows. Attributes have no role in data(), so
 * changing them signals nothing.
 */
#include "billgrid.h"

namespace korvana {

namespace {
const char* const kCaptions[BillCol::Count] = {"ID", "Name", "Qnty", "Unit", "Desc", "Free", "Batch", "Rate", "Amount"};
}

BillGrid::BillGrid(QObject* parent) : QAbstractTableModel(parent), rows_(1) {}

void BillGrid::setRows(int count)
{
    // A negative count empties the grid. Going from 5 rows to 3 calls removeRows(3, 2), so the
    // first three rows keep their contents.
    count = std::max(count, 0);
    if (count > rows())
        insertRows(rows(), count - rows());
    else if (count < rows())
        removeRows(count, rows() - count);
}

void BillGrid::setCell(int r, int col, const QString& text)
{
    // A row or column out of range throws std::out_of_range here, before anything is changed or
    // signalled.
    QString& c = rows_.at(size_t(r)).cells.at(size_t(col));
    if (c == text)
        return;
    c = text;
    const QModelIndex i = index(r, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void BillGrid::setKind(int r, int kind)
{
    int& k = rows_.at(size_t(r)).kind;
    if (k == kind)
        return;
    k = kind;
    // The kind belongs to the whole row, so all nine columns are signalled and a delegate can
    // repaint each of them.
    emit dataChanged(index(r, 0), index(r, BillCol::Count - 1), {KindRole});
}

void BillGrid::setAttributes(int r, std::optional<LineAttributeList> attributes)
{
    rows_.at(size_t(r)).attributes = std::move(attributes);
}

void BillGrid::clearCells()
{
    for (auto& row : rows_)
        row.cells = {};
    // An empty grid has no last row to name in the signal, hence the test.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rows() - 1, BillCol::Count - 1), {Qt::DisplayRole, Qt::EditRole});
}

void BillGrid::clearAttributes()
{
    for (auto& row : rows_)
        row.attributes.reset();
}

void BillGrid::setAllRows(std::vector<BillRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int BillGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }
int BillGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : BillCol::Count; }

QVariant BillGrid::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const BillRow& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return r.cells[size_t(index.column())];
    case KindRole: return r.kind;
    default: return {};
    }
}

bool BillGrid::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // An edit that leaves the text as it was still returns true: the write was accepted, though
    // setCell signals nothing.
    if (role == Qt::EditRole || role == Qt::DisplayRole)
        setCell(index.row(), index.column(), value.toString());
    else if (role == KindRole)
        setKind(index.row(), value.toInt());
    else
        return false;
    return true;
}

QVariant BillGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section;
    if (section < 0 || section >= BillCol::Count)
        return {};
    return QString::fromLatin1(kCaptions[section]);
}

Qt::ItemFlags BillGrid::flags(const QModelIndex& index) const
{
    // Cells are never typed into: the screen's floating editors write them.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool BillGrid::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > rows() || count < 1)
        return false;
    // Qt wants the last row inclusive, and the vector changed between begin and end: 2 rows put in
    // at 3 are announced as 3 to 4.
    beginInsertRows({}, row, row + count - 1);
    rows_.insert(rows_.begin() + row, size_t(count), BillRow{});
    endInsertRows();
    return true;
}

bool BillGrid::removeRows(int row, int count, const QModelIndex& parent)
{
    // A range reaching past the end is refused whole, not cut short, so a false return means no
    // row went.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rows())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

// For an item line followed by two item taxes and a bill tax the result is 3. Asked on one of
// those tax rows, it is 1.
int BillGrid::lineRows(int r) const
{
    int count = 1;
    if (kind(r) == ItemLine)
        while (r + count < rows() && kind(r + count) == ItemTaxLine)
            ++count;
    return count;
}

} // namespace korvana
