/*
 * Shows the items in a sortable table and starts their entry, change, deletion and printing from
 * menu, toolbar or keyboard. Rows pass from ItemListRows through ItemListModel and a sorting proxy
 * to the table, so a row number in the view is a proxy row and has to be looked up through shown_.
 * Commands take their item from selectedItem(), and the ones that may change data finish with
 * LoadItemList, which reads everything again and restores the choice by item number.
 */
#include "frmlistitem.h"

#include "core/ui/skinui.h"
#include "dialoghelpers.h"
#include "frmitem.h"
#include "printing/listprints.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "shell/listviews.h"
#include "shell/toolbaricons.h"
#include "shell/tools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvana {

namespace {
// The order must match the order of the cells in ItemListRow, since data() picks a cell by column
// number. The column count comes from this array too.
const char* const kHeads[] = {"ID", "Name", "Description", "Unit", "Price", "Opening Stock", "Opening Stock Price",
                              "Closing Stock Price"};
constexpr int kNameColumn = 1;
} // namespace

// ---------------------------------------------------------------- the rows

ItemListModel::ItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ItemListModel::reload()
{
    // The rows are read before the reset begins. If the read throws, the old rows stay in place
    // and the model is not left in the middle of a reset.
    std::vector<ItemListRow> rows = ItemListRows();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(std::size(kHeads)); }

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const ItemListRow& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return r.cells.value(index.column());
    // Every column answers with the item number, so LoadItemList can identify a row whatever its
    // cells show.
    case Qt::UserRole: return r.itemNo;
    case Qt::TextAlignmentRole:
        // Name, Description and Unit are text and sit on the left; the ID, prices and stock
        // columns are aligned on the right.
        return index.column() == kNameColumn || index.column() == 2 || index.column() == 3
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(std::size(kHeads)))
        return QString::fromLatin1(kHeads[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// ---------------------------------------------------------------- the window

frmListItem::frmListItem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmListItem"));
    setWindowTitle(QStringLiteral("Items"));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto entry = [file](const char* name, const QString& caption) {
        QAction* a = file->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(entry("mnuNew", QStringLiteral("&New")), &QAction::triggered, this, &frmListItem::mnuNew_Click);
    connect(entry("mnuModify", QStringLiteral("&Modify")), &QAction::triggered, this, &frmListItem::mnuModify_Click);
    connect(entry("mnuDelete", QStringLiteral("&Delete")), &QAction::triggered, this, &frmListItem::DeleteSelectedItem);

    tlBar = new QToolBar(this);
    tlBar->setObjectName(QStringLiteral("tlBar"));
    tlBar->setOrientation(Qt::Vertical);
    tlBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlBar->setIconSize(QSize(32, 32));
    auto button = [this](const QString& key, const QIcon& icon) {
        QAction* a = tlBar->addAction(icon, key);
        a->setObjectName(key);
        return a;
    };
    connect(button(QStringLiteral("New"), style()->standardIcon(QStyle::SP_FileIcon)), &QAction::triggered, this,
            &frmListItem::mnuNew_Click);
    connect(button(QStringLiteral("Modify"), QIcon(ToolbarImage(QStringLiteral("Modify"), 32))), &QAction::triggered,
            this, &frmListItem::mnuModify_Click);
    connect(button(QStringLiteral("Delete"), style()->standardIcon(QStyle::SP_TrashIcon)), &QAction::triggered, this,
            &frmListItem::DeleteSelectedItem);
    connect(button(QStringLiteral("Print"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
            &QAction::triggered, this, &frmListItem::cmdPrint_Click);
    connect(button(QStringLiteral("Help"), QIcon(ToolbarImage(QStringLiteral("Help"), 32))), &QAction::triggered, this,
            &frmListItem::cmdHelp_Click);

    items_ = new ItemListModel(this);
    // Sorting happens in the proxy alone: items_ keeps the order it was read in, and the table
    // shows that order until the Name header is clicked.
    shown_ = new QSortFilterProxyModel(this);
    shown_->setSourceModel(items_);
    shown_->setSortCaseSensitivity(Qt::CaseInsensitive);
    lvDetail = new QTableView(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setModel(shown_);
    lvDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDetail->setShowGrid(false);
    lvDetail->verticalHeader()->hide();
    lvDetail->horizontalHeader()->setSectionsClickable(true);
    lvDetail->horizontalHeader()->setHighlightSections(false);
    lvDetail->horizontalHeader()->setStretchLastSection(true);
    // One width for each entry in kHeads, in the same order. The last column also stretches over
    // the space that is left.
    const int widths[] = {50, 200, 150, 60, 85, 105, 135, 120};
    for (int c = 0; c < int(std::size(widths)); ++c)
        lvDetail->setColumnWidth(c, widths[c]);
    lvDetail->installEventFilter(this);
    connect(lvDetail->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmListItem::headerClicked);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(tlBar);
    body->addWidget(lvDetail, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(menu);
    outer->addLayout(body);
    setFixedSize(1000, 460);

    ApplySkin(this);
    LoadItemList();
    lvDetail->setFocus();
}

void frmListItem::LoadItemList()
{
    // Has to be read before the reload, because a model reset clears the table's current row and
    // selection.
    const std::optional<std::int32_t> was = selectedItem();
    items_->reload();
    // The row chosen before stays chosen while it is there; else the first.
    int row = 0;
    for (int r = 0; was && r < shown_->rowCount(); ++r)
        if (shown_->index(r, 0).data(Qt::UserRole).toInt() == *was) {
            row = r;
            break;
        }
    if (shown_->rowCount() > 0)
        lvDetail->setCurrentIndex(shown_->index(row, 0));
}

// The current row counts only if it is also selected, as a table can keep a current cell after its
// row is deselected. The name is filled in only when there is a selection, so callers test the
// result first.
std::optional<std::int32_t> frmListItem::selectedItem(QString* name) const
{
    const QModelIndex at = lvDetail->currentIndex();
    if (!at.isValid() || !lvDetail->selectionModel()->isRowSelected(at.row(), {}))
        return std::nullopt;
    if (name)
        *name = shown_->index(at.row(), kNameColumn).data().toString();
    // The number is parsed from the ID cell's text, so that cell must hold plain digits: "1024"
    // gives 1024, but "1,024" would give 0.
    return shown_->index(at.row(), 0).data().toString().toInt();
}

// Clicks on other headers sort nothing. The proxy keeps its sort column through a reload, so once
// sorted by name the list stays that way until the window closes.
void frmListItem::headerClicked(int section)
{
    if (section != kNameColumn)
        return;
    // Ascending every time: there is no descending order.
    shown_->sort(kNameColumn, Qt::AscendingOrder);
    lvDetail->horizontalHeader()->setSortIndicatorShown(true);
    // A clickable header can turn its own arrow on a second click, so the ascending arrow is set
    // again each time to match the rows.
    lvDetail->horizontalHeader()->setSortIndicator(kNameColumn, Qt::AscendingOrder);
}

// The list is reloaded however the form was closed. If that read fails, the message is shown and
// the earlier rows remain.
void frmListItem::mnuNew_Click()
{
    ShowNewItemForm(this);
    try {
        LoadItemList();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

void frmListItem::mnuModify_Click()
{
    const auto item = selectedItem();
    if (!item)
        return;
    ShowItemForm(this, *item);
    try {
        LoadItemList();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

// Unlike Modify, which does nothing without a selection, this says why it cannot go on. The name
// is fetched along with the number so that the question can show which item is meant.
void frmListItem::DeleteSelectedItem()
{
    QString name;
    const auto item = selectedItem(&name);
    if (!item) {
        Messages::show(kCannotDeleteItemMessage);
        return;
    }
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete item ") + name))
        return;
    // DeleteItem hands back a reason when it refuses and nothing when the item is gone; on a
    // refusal the list is left as it is.
    if (const auto why = DeleteItem(*item)) {
        Messages::show(*why);
        return;
    }
    // The deleted number is no longer found by the reload, so the choice falls to the first row.
    try {
        LoadItemList();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

void frmListItem::cmdPrint_Click() { PrintItemList(); }

void frmListItem::cmdHelp_Click() { OpenHelp(); }

// The table has the focus and would get these keys first, so they are caught on their way to it.
// Returning true keeps Enter and Delete from being handled a second time by the table or the
// dialog.
bool frmListItem::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvDetail && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mnuModify_Click();
            return true;
        case Qt::Key_Delete:
            DeleteSelectedItem();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmListItem::resizeEvent(QResizeEvent* e)
{
    // The stripes are set after the base class has handled the new size. The window is fixed in
    // size, but Qt still sends a resize event when it is first shown, so they are in place from
    // the start.
    QDialog::resizeEvent(e);
    SetListViewStripes(lvDetail, 0xF7F7F7, 0xE0E0E0, 0, 1);
}

void ShowItemList(QWidget* parent) { ShowModal<frmListItem>(parent); }

} // namespace korvana
