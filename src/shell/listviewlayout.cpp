/*
 * Turns company settings into column descriptions and serves record set rows as a read-only table.
 * ReadListViewLayout() builds one ListViewColumn per field, replacing unusable numbers with
 * defaults; fill() then copies those columns and the rows into the model, which answers from its
 * copies. Columns and record fields are matched by position, not by name, so both must come in the
 * same order.
 */
#include "listviewlayout.h"

#include "core/converters.h"
#include "core/settings.h"
#include "platform/db/recordset.h"

namespace korvana {

namespace {
// Twips per pixel of the screens this program is laid out for (96 dots per inch).
constexpr int kTwipsPerPixel = 15;
} // namespace

QString ListViewLayoutKey(const QString& form, const QString& list, const QString& field, const QString& property)
{
    return form + u'.' + list + u'.' + field + u'.' + property;
}

// Negative widths count as 0 and the division drops the remainder: 1500 twips give 100 pixels, and
// so do 1510.
int ListViewColumn::widthPixels() const { return visible ? qMax(0, widthTwips) / kTwipsPerPixel : 0; }

Qt::Alignment ListViewColumn::qtAlignment() const
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

std::vector<ListViewColumn> ReadListViewLayout(const QString& form, const QString& list, const QStringList& fields)
{
    std::vector<ListViewColumn> out;
    for (const QString& field : fields) {
        auto key = [&](const char* property) { return ListViewLayoutKey(form, list, field, QString::fromLatin1(property)); };
        ListViewColumn c;
        c.field = field;
        c.title = GetCompanySetting(key("Title"), field);
        bool ok = false;
        // Read as a double so that a fraction is accepted: "1200.7" becomes 1200, while an empty
        // text fails to convert and gives 1500.
        const double width = GetCompanySetting(key("Width"), QStringLiteral("1500")).trimmed().toDouble(&ok);
        c.widthTwips = ok ? int(width) : 1500;
        const int align = GetCompanySetting(key("Alignment"), QStringLiteral("0")).trimmed().toInt(&ok);
        c.alignment = ok && align >= 0 && align <= 2 ? align : 0;
        const double visible = GetCompanySetting(key("Visible"), QStringLiteral("1")).trimmed().toDouble(&ok);
        // Compared as a number, so "0.0" hides the column too; text that is no number shows it.
        c.visible = !ok || visible != 0;
        out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------- model

ListViewModel::ListViewModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListViewModel::fill(Recordset& records, const std::vector<ListViewColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    rows_.clear();
    // Reads from the current record on and leaves the record set at its end; a caller wanting all
    // rows must position it first.
    for (; !records.isEOF(); records.MoveNext()) {
        QStringList row;
        for (int i = 0; i < records.fieldCount(); ++i)
            row << NullToText(records.value(i));
        rows_.push_back(row);
    }
    endResetModel();
}

// A table has no child rows, so a valid parent gives 0, as in columnCount().
int ListViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ListViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(columns_.size()))
        return {};
    // value() yields an empty string when the row has fewer fields than the layout has columns.
    if (role == Qt::DisplayRole)
        return rows_[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(columns_[index.column()].qtAlignment());
    return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headers are left to the base class, which numbers them from 1.
    if (o != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(columns_[section].qtAlignment());
    return {};
}

} // namespace korvana
