#pragma once
// The lines of a quotation as its window shows them: a title row and data
// rows, each with its kind (an item line, a tax on the item line above it, a
// tax on the whole quotation, or blank) and six cell texts. Rows are numbered
// as the quotation's editor counts them: row 0 is the title row, which never
// has a kind; the data rows are 1 to rows() - 1. A read-only table model of
// the data rows for the window's view.
//
// What the cells of each kind hold:
//   column  item line                 item tax / bill tax
//   0       item name                 (empty)
//   1       description               tax name
//   2       "2 Nos": quantity, unit   "Add" / "Subtract"
//   3       unit price                "Fixed" / "Percent"
//   4       discount as typed         value as typed
//   5       amount                    signed tax amount
#include "entry/bills/billgrid.h" // BillGridRowKind
#include "masters/inventory/taxes.h" // TaxWords
#include "platform/currency.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace korvana {

namespace QuotationCol {
inline constexpr int Name = 0, Description = 1, Quantity = 2, Rate = 3, Discount = 4, Amount = 5;
inline constexpr int TaxName = 1, Direction = 2, RateKind = 3, TaxValue = 4, TaxAmount = 5;
inline constexpr int Count = 6;
} // namespace QuotationCol

// The words of the tax rows' direction and kind cells: the bill forms' own,
// but "Percent" where they say "Percentage".
namespace QuotationWords {
using TaxWords::Add;
using TaxWords::Fixed;
using TaxWords::Subtract;
inline const QString Percent = QStringLiteral("Percent");
} // namespace QuotationWords

struct QuotationRow {
    int kind = Blank;
    std::array<QString, QuotationCol::Count> cells;
    // An item tax worked out on the tax-exclusive part of the line above it
    // took this (signed) amount out of that line; nothing when it took none.
    std::optional<Currency> deducted;
};

class QuotationGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    // The title row and one blank data row, as the window opens.
    explicit QuotationGrid(QObject* parent = nullptr);

    // Rows, the title row included: the last data row is rows() - 1.
    int rows() const { return int(rows_.size()) + 1; }
    int lastRow() const { return int(rows_.size()); }
    bool isDataRow(int r) const { return r >= 1 && r <= lastRow(); }

    // The title row reads as Blank with the titles as its cells.
    int kind(int r) const;
    QString cell(int r, int col) const;
    const QuotationRow& row(int r) const { return rows_.at(size_t(r - 1)); }
    void setKind(int r, int kind);
    void setCell(int r, int col, const QString& text);
    void setDeducted(int r, std::optional<Currency> amount);

    // Blank rows added at the end until the grid has `count` rows (title included).
    void growTo(int count);
    // A blank row put in at `r` (1 .. rows()), the rows from r on moving down.
    void insertRowAt(int r);
    // Removes data row r; the rows below move up. The last data row is never
    // removed: a grid always keeps one.
    void removeRowAt(int r);
    // Empties every cell of the data rows; the rows and their kinds stay, the
    // titles too. Marks of deducted taxes go with the cells.
    void clearCells();
    // The whole grid replaced (at least one data row is kept).
    void setAllRows(std::vector<QuotationRow> rows);

    static QString title(int col);

    // QAbstractTableModel: model row m is grid row m + 1.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void changedRow(int r);
    std::vector<QuotationRow> rows_;
};

// The quantity of a quantity cell ("12.5 Kg" gives 12.5): the number the text
// before its first blank starts with, a period as the decimal point; 0 when
// that text starts with no number or the cell holds no blank.
double GetLineQuantity(const QString& text);
// The unit of a quantity cell: the text after its first blank ("Box of 10"
// from "2 Box of 10"); the whole text when it holds no blank.
QString GetLineUnit(const QString& text);

} // namespace korvana
