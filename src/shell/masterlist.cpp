/*
 * Wraps a table model supplied by the derived class in a dialog, and turns toolbar clicks, menu
 * choices, shortcuts, double-clicks and two keys in the list into key strings for
 * tlBar_ButtonClick. That method calls the derived class's hooks, except for Help, which it
 * handles itself. The hooks can read the chosen row through selectedId and selectedText, and
 * selectId chooses a row again after the model is reloaded. Column 0 of the model must hold the
 * row's id as text. TextRowsModel is a plain string model of that shape.
 */
#include "masterlist.h"

#include "core/ui/skinui.h"
#include "shell/listviews.h"
#include "shell/toolbaricons.h"
#include "shell/tools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvana {

// ------------------------------------------------------------ TextRowsModel

TextRowsModel::TextRowsModel(QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), alignments_(size_t(titles_.size()), Qt::AlignLeft | Qt::AlignVCenter)
{
}

// Vertical centring is added here, so callers pass only the horizontal part. The column is not
// checked and must be below the number of titles.
void TextRowsModel::setAlignment(int column, Qt::Alignment a) { alignments_[size_t(column)] = a | Qt::AlignVCenter; }

void TextRowsModel::setRows(std::vector<QStringList> rows)
{
    // The reset makes attached views drop their indexes and selection. To keep the user's place,
    // note the id before setRows and pass it to selectId afterwards.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children.
int TextRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TextRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(titles_.size()); }

QString TextRowsModel::text(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    // The row is checked above because the vector does not check it. The column needs no check:
    // value() gives "" for it, so a row of three texts asked for column 4 shows an empty cell.
    return rows_[size_t(row)].value(column);
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(alignments_[size_t(index.column())]);
    return {};
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return titles_.value(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section < int(alignments_.size()))
        return int(alignments_[size_t(section)]);
    return {};
}

// ---------------------------------------------------------- MasterListWindow

void SetUpReportView(QTableView* v)
{
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(false);
    v->setWordWrap(false);
    // Tab then moves on to the next control instead of stepping from cell to cell.
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    // One height serves every row, taken from the font: a 15 pixel font gives rows of 21.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
}

// The view does not take ownership of the model, so the model must stay alive for as long as the
// list uses it. ApplySkin comes last, when all child widgets exist.
MasterListWindow::MasterListWindow(const QString& name, const QString& caption, QAbstractItemModel* model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setSizeGripEnabled(true);

    tlBar = new QToolBar(this);
    tlBar->setObjectName(QStringLiteral("tlBar"));
    tlBar->setOrientation(Qt::Vertical);
    tlBar->setIconSize(QSize(48, 48));
    tlBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlBar->setMovable(false);
    QAction* newAction = addButton("New");
    addButton("Modify");
    addButton("Delete");
    QAction* printAction = addButton("Print");
    QAction* helpAction = addButton("Help");
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    for (QAction* a : {newAction, printAction, helpAction})
        a->setShortcutContext(Qt::WindowShortcut);

    lvDetail = new QTableView(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setModel(model);
    SetUpReportView(lvDetail);
    // Lets eventFilter see the list's key presses before the table handles them.
    lvDetail->installEventFilter(this);
    connect(lvDetail, &QTableView::doubleClicked, this, [this] { tlBar_ButtonClick(QStringLiteral("Modify")); });

    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    struct Entry {
        const char* name;
        const char* caption;
        const char* key;
    };
    // These actions get no shortcuts of their own: Ctrl+N on two actions of one window would be
    // ambiguous and trigger neither.
    for (const Entry& e : {Entry{"mnuNew", "New", "New"}, Entry{"mnuModify", "Modify", "Modify"}, Entry{"mnuDelete", "Delete", "Delete"}}) {
        QAction* a = file->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        const QString key = QString::fromLatin1(e.key);
        // The key is captured by value, because the loop's variables are gone when the action
        // fires.
        connect(a, &QAction::triggered, this, [this, key] { tlBar_ButtonClick(key); });
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(tlBar);
    body->addWidget(lvDetail, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(menuBar_);
    outer->addLayout(body);
    resize(820, 520);
    ApplySkin(this);
}

// The one key serves as picture key, caption, action data and click argument, so "New" yields an
// action named "tlBar_New". The toolbar owns the returned action.
QAction* MasterListWindow::addButton(const char* key)
{
    const QString k = QString::fromLatin1(key);
    QAction* a = tlBar->addAction(QIcon(ToolbarImage(k)), k);
    a->setObjectName(QStringLiteral("tlBar_") + k);
    a->setData(k);
    connect(a, &QAction::triggered, this, [this, k] { tlBar_ButtonClick(k); });
    return a;
}

void MasterListWindow::tlBar_ButtonClick(const QString& key)
{
    // Keys are compared with letter case, and an unknown key does nothing.
    if (key == u"New")
        newEntry();
    else if (key == u"Modify")
        modifyEntry();
    else if (key == u"Delete")
        deleteEntry();
    else if (key == u"Print")
        printList();
    else if (key == u"Help")
        OpenHelp();
}

std::optional<std::int32_t> MasterListWindow::selectedId() const
{
    const QModelIndex current = lvDetail->selectionModel()->currentIndex();
    // A row can stay current after its selection is cleared, so being current is not enough to
    // count as chosen.
    if (!current.isValid() || !lvDetail->selectionModel()->isRowSelected(current.row(), {}))
        return std::nullopt;
    bool ok = false;
    const int id = lvDetail->model()->index(current.row(), 0).data().toString().toInt(&ok);
    // An id cell that is not a whole number counts as no choice, rather than as id 0.
    return ok ? std::optional<std::int32_t>(id) : std::nullopt;
}

QString MasterListWindow::selectedText(int column) const
{
    const QModelIndex current = lvDetail->selectionModel()->currentIndex();
    if (!current.isValid() || !lvDetail->selectionModel()->isRowSelected(current.row(), {}))
        return {};
    return lvDetail->model()->index(current.row(), column).data().toString();
}

void MasterListWindow::selectId(std::int32_t id)
{
    QAbstractItemModel* m = lvDetail->model();
    // Starts at the fallback row, or -1 for an empty list. With ids 3, 7 and 9, asking for 7
    // chooses row 1 and asking for 8 chooses row 0.
    int row = m->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().toInt() == id) {
            row = r;
            break;
        }
    if (row < 0)
        return;
    lvDetail->selectRow(row);
    // selectedId reads the current index, so the row must be current as well as selected.
    lvDetail->setCurrentIndex(m->index(row, 0));
    lvDetail->scrollTo(m->index(row, 0));
}

void MasterListWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The stripes are set again at each size change, after the base class has handled it.
    SetListViewStripes(lvDetail, 0xF7F7F7, 0xE0E0E0, 0, 1);
}

bool MasterListWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvDetail && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the number pad carries KeypadModifier and must pass too. Combinations such as
        // Shift+Delete go on to the table.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                tlBar_ButtonClick(QStringLiteral("Modify"));
                // Returning true ends the event here; a Return left unhandled could press a
                // default button of the dialog.
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                tlBar_ButtonClick(QStringLiteral("Delete"));
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvana
