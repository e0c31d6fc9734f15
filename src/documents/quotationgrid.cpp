/*
 * Keeps a quotation's lines in rows_ and serves them by two numberings: the editor's calls use
 * grid rows, with the titles at 0, while the view uses model rows, one lower. The changing methods
 * subtract that one, alter rows_ and signal the view. From construction on rows_ holds at least
 * one element, which removal and replacement preserve. Two free functions split a quantity cell
 * into number and unit.
 */
#include "quotationgrid.h"

#include "core/converters.h"

namespace korvana {

namespace {
const char* const kTitles[QuotationCol::Count] = {"Name", "Description", "Quantity", "Unit Price", "Discount", "Amount"};
}

QuotationGrid::QuotationGrid(QObject* parent) : QAbstractTableModel(parent), rows_(1) {}

QString QuotationGrid::title(int col) { return QString::fromLatin1(kTitles[col]); }

int QuotationGrid::kind(int r) const { return isDataRow(r) ? row(r).kind : int(Blank); }

QString QuotationGrid::cell(int r, int col) const
{
    // Row 0 must be answered first: row(0) would turn -1 into a huge size_t and at() would throw,
    // as it does beyond lastRow().
    if (r == 0)
        return title(col);
    return row(r).cells.at(size_t(col));
}

void QuotationGrid::changedRow(int r)
{
    emit dataChanged(index(r - 1, 0), index(r - 1, QuotationCol::Count - 1));
}

void QuotationGrid::setKind(int r, int kind)
{
    rows_.at(size_t(r - 1)).kind = kind;
    changedRow(r);
}

void QuotationGrid::setCell(int r, int col, const QString& text)
{
    QString& c = rows_.at(size_t(r - 1)).cells.at(size_t(col));
    // Writing the same text again sends no dataChanged.
    if (c == text)
        return;
    c = text;
    const QModelIndex i = index(r - 1, col);
    emit dataChanged(i, i);
}

// No signal goes out, since data() never shows this mark.
void QuotationGrid::setDeducted(int r, std::optional<Currency> amount) { rows_.at(size_t(r - 1)).deducted = amount; }

void QuotationGrid::growTo(int count)
{
    if (count <= rows())
        return;
    // Qt needs the range before the vector changes. Growing from 2 grid rows to 5 announces model
    // rows 1 to 3 and takes rows_ from 1 element to 4.
    beginInsertRows({}, int(rows_.size()), count - 2);
    rows_.resize(size_t(count - 1));
    endInsertRows();
}

void QuotationGrid::insertRowAt(int r)
{
    // With r equal to rows() the new row lands at the end.
    beginInsertRows({}, r - 1, r - 1);
    rows_.insert(rows_.begin() + (r - 1), QuotationRow{});
    endInsertRows();
}

void QuotationGrid::removeRowAt(int r)
{
    if (rows_.size() <= 1 || !isDataRow(r))
        return;
    beginRemoveRows({}, r - 1, r - 1);
    rows_.erase(rows_.begin() + (r - 1));
    endRemoveRows();
}

void QuotationGrid::clearCells()
{
    for (QuotationRow& row : rows_) {
        row.cells = {};
        row.deducted.reset();
    }
    emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, QuotationCol::Count - 1));
}

void QuotationGrid::setAllRows(std::vector<QuotationRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    if (rows_.empty())
        rows_.resize(1);
    endResetModel();
}

int QuotationGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int QuotationGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : QuotationCol::Count; }

QVariant QuotationGrid::data(const QModelIndex& index, int role) const
{
    // This check covers the unchecked [] below: an index out of range or of another model gets an
    // empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return rows_[size_t(index.row())].cells[size_t(index.column())];
    case Qt::TextAlignmentRole:
        // Columns 0 to 2 align left, 3 to 5 right; headerData repeats the test, so change both
        // together.
        return QVariant::fromValue((index.column() <= QuotationCol::Quantity ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    default: return {};
    }
}

QVariant QuotationGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= QuotationCol::Count)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return title(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section <= QuotationCol::Quantity ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags QuotationGrid::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

double GetLineQuantity(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    // "5" without a blank gives 0 here, while GetLineUnit returns "5" as the unit.
    return blank < 0 ? 0 : LeadingNumber(text.left(blank));
}

QString GetLineUnit(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.mid(blank + 1);
}

} // namespace korvana
