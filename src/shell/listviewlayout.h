#pragma once
// The stored layout of a configurable list: each column's title, width,
// alignment and visibility kept as company settings, and the rows of a record
// set as the list shows them. The lists themselves are in ui/listviews.h.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvana {

class Recordset;

// "frmTaxNew" + "TaxList" + "Name" + "Width" -> "frmTaxNew.TaxList.Name.Width".
QString ListViewLayoutKey(const QString& form, const QString& list, const QString& field, const QString& property);

// The layout of one column as stored; reading a key creates it with its default.
struct ListViewColumn {
    QString field;
    QString title;        // "Title", default the field name
    int widthTwips = 1500;// "Width"; a value that is not a number counts as 1500
    int alignment = 0;    // "Alignment": 0 left, 1 right, 2 centre; anything else left
    bool visible = true;  // "Visible": "0" hides; anything else shows
    int widthPixels() const; // 0 when hidden
    Qt::Alignment qtAlignment() const;
};
std::vector<ListViewColumn> ReadListViewLayout(const QString& form, const QString& list, const QStringList& fields);

// Rows of a record set as text (NullToText), from its current record to its
// end, with the column titles and alignments of a layout.
class ListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListViewModel(QObject* parent = nullptr);
    void fill(Recordset& records, const std::vector<ListViewColumn>& columns);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<ListViewColumn> columns_;
    std::vector<QStringList> rows_;
};

} // namespace korvana
