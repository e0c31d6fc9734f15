/*
 * Fills list widgets from record sets or paged queries and gives them their look. Each fill reads
 * a stored column layout and applies titles, alignments and widths by position, so layout entry i
 * is taken to describe field i. The table fills keep a model on the view and reuse it next time,
 * while the tree fill builds its items anew. Striping is separate: it paints bands into the list's
 * background and sets row heights to match them.
 */
#include "listviews.h"

#include "core/converters.h"
#include "platform/db/pagedmodel.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>

namespace korvana {

namespace {
// Red sits in the lowest byte, so 0x0000FF becomes QColor(255, 0, 0); the top byte is dropped.
QColor windowsColour(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

QString formName(const QWidget* owner) { return owner ? owner->objectName() : QString(); }

QStringList fieldNames(const Recordset& records)
{
    QStringList names;
    for (int i = 0; i < records.fieldCount(); ++i)
        names << records.fieldName(i);
    return names;
}

// Rows of striped lists are exactly as high as the stripes.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(height_);
        return s;
    }

private:
    int height_;
};

void clearStripes(QAbstractItemView* list)
{
    // Only the background goes back to the application's brush; row heights and the delegate set
    // by striping stay.
    QPalette pal = list->palette();
    pal.setBrush(QPalette::Base, QApplication::palette(list).brush(QPalette::Base));
    list->setPalette(pal);
    list->viewport()->update();
}
} // namespace

// ---------------------------------------------------------------- filling

void FillConfiguredListView(QWidget* owner, Recordset& records, QTreeWidget* list, const QString& listName)
{
    list->clear();
    const auto columns = ReadListViewLayout(formName(owner), listName, fieldNames(records));
    list->setColumnCount(int(columns.size()));
    list->setRootIsDecorated(false);
    // A hidden column has width 0, which the header's default minimum would widen; stretching the
    // last section would likewise override its stored width.
    list->header()->setMinimumSectionSize(0);
    list->header()->setStretchLastSection(false);
    auto* header = list->headerItem();
    for (int i = 0; i < int(columns.size()); ++i) {
        header->setText(i, columns[i].title);
        header->setTextAlignment(i, columns[i].qtAlignment());
        list->header()->resizeSection(i, columns[i].widthPixels());
    }
    // Items are collected first and added in one call, so the widget is not updated for each row.
    // A record set already at its end leaves just the headings.
    QList<QTreeWidgetItem*> items;
    for (; !records.isEOF(); records.MoveNext()) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < int(columns.size()); ++i) {
            item->setText(i, NullToText(records.value(i)));
            item->setTextAlignment(i, columns[i].qtAlignment());
        }
        items << item;
    }
    list->addTopLevelItems(items);
}

namespace {
// The model of the view when it is of type M, else a new one given to the view.
template <typename M> M* modelOf(QTableView* list)
{
    auto* model = qobject_cast<M*>(list->model());
    if (!model) {
        // setModel does not delete the model it replaces. The old one is deleted only when the
        // view is its parent, since a model with another owner may still be in use.
        QAbstractItemModel* old = list->model();
        model = new M(list);
        list->setModel(model);
        if (old && old->parent() == list)
            old->deleteLater();
    }
    return model;
}

// Call this once the model has its columns: resizeSection has no effect on a section that does not
// exist yet.
void setColumnWidths(QTableView* list, const std::vector<ListViewColumn>& columns)
{
    list->horizontalHeader()->setMinimumSectionSize(0);
    for (int i = 0; i < int(columns.size()); ++i)
        list->horizontalHeader()->resizeSection(i, columns[i].widthPixels());
}
} // namespace

void FillConfiguredListView(QWidget* owner, Recordset& records, QTableView* list, const QString& listName)
{
    auto* model = modelOf<ListViewModel>(list);
    const auto columns = ReadListViewLayout(formName(owner), listName, fieldNames(records));
    model->fill(records, columns);
    setColumnWidths(list, columns);
}

PagedTableModel* FillConfiguredListView(QWidget* owner, Connection& c, const PagedQuerySpec& query, QTableView* list,
                                        const QString& listName)
{
    auto* model = modelOf<PagedTableModel>(list);
    model->setQuery(c, query);
    const auto columns = ReadListViewLayout(formName(owner), listName, model->columnNames());
    for (int i = 0; i < int(columns.size()); ++i) {
        model->setColumnTitle(i, columns[i].title);
        model->setColumnAlignment(i, columns[i].qtAlignment());
    }
    model->setFormatter([](int, const QVariant& v) { return NullToText(v); });
    setColumnWidths(list, columns);
    return model;
}

void SetUpReportView(QTableView* v)
{
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(false);
    v->setWordWrap(false);
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
}

QTableView* NewReportView(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    auto* v = new QTableView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setModel(model);
    SetUpReportView(v);
    v->setSortingEnabled(false);
    // A paged list showing its last rows (Ctrl+End) reads back the rows above
    // them as the user scrolls up: the dialog keys follow every list's scroll bar.
    return v;
}

void SetListedColumns(QTableView* view, PagedTableModel* model, std::initializer_list<ListedColumn> columns)
{
    // Names missing from the model are passed over, so the query has to be set before this is
    // called.
    const QStringList names = model->columnNames();
    for (int i = 0; i < names.size(); ++i)
        for (const ListedColumn& col : columns)
            if (names[i] == QLatin1String(col.name)) {
                model->setColumnTitle(i, QString::fromLatin1(col.title));
                model->setColumnAlignment(i, (col.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                view->setColumnWidth(i, col.width);
            }
}

// ---------------------------------------------------------------- stripes

int StripeRowHeight(int textHeight, int heightMode)
{
    switch (heightMode) {
    case 0:
    case 2:
        return textHeight + 1;
    case 1:
        // Text of 15 or 18 pixels gives 19 here, and text of 19 gives 20, so the row stays at
        // least one pixel higher than the text.
        return textHeight <= 18 ? 19 : textHeight + 1;
    default:
        return textHeight;
    }
}

void SetListViewStripes(QAbstractItemView* list, std::int32_t firstColour, std::int32_t secondColour, int heightMode,
                        int rowsPerBand)
{
    if (!list)
        return;
    if (rowsPerBand < 1) {
        clearStripes(list);
        return;
    }
    const int textHeight = QFontMetrics(list->font()).height();
    const int row = StripeRowHeight(textHeight, heightMode);
    const int band = rowsPerBand * row;
    // The tile holds one band of each colour: with text 16 high, mode 0 and two rows per band, row
    // is 17, band 34 and the tile 68 high.
    QPixmap stripes(64, 2 * band);
    {
        // The inner block ends the painter before the pixmap is used as a brush.
        QPainter p(&stripes);
        p.fillRect(0, 0, stripes.width(), band, windowsColour(firstColour));
        p.fillRect(0, band, stripes.width(), band, windowsColour(secondColour));
    }
    list->setAlternatingRowColors(false);
    if (auto* table = qobject_cast<QTableView*>(list)) {
        // The minimum is lowered so it cannot hold rows above the stripe height, and Fixed stops
        // the user dragging a row out of step with the bands.
        table->verticalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(row);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
        // setItemDelegate does not delete the delegate it replaces, so repeated calls would pile
        // them up. Only a RowHeightDelegate owned by the list is deleted; dynamic_cast is needed
        // since that class has no Q_OBJECT.
        if (auto* old = list->itemDelegate(); old && old->parent() == list && dynamic_cast<RowHeightDelegate*>(old))
            old->deleteLater();
        list->setItemDelegate(new RowHeightDelegate(row, list));
        if (auto* tree = qobject_cast<QTreeView*>(list))
            tree->setUniformRowHeights(true);
    }
    QPalette pal = list->palette();
    pal.setBrush(QPalette::Base, QBrush(stripes));
    list->setPalette(pal);
    list->viewport()->update();
}

} // namespace korvana
