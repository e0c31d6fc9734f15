/*
 * Runs a list window whose derived class supplies the query and the add, modify, delete and print
 * steps. Toolbar buttons, menu entries, double clicks and list keys lead to one dispatcher that
 * picks the step by a text key. The derived class hands over its query through setList, which
 * keeps it, so a later reload can open the list again after a failure. Across reloads and sorts
 * the chosen row is remembered by its id, not its position. Database errors caught while reading
 * end as a message.
 */
#include "masterlist.h"

#include "core/converters.h"
#include "core/ui/skinui.h"
#include "listviews.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "toolbaricons.h"
#include "frmtools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace korvana {

MasterListWindow::MasterListWindow(const QString& name, const QString& caption, QSize size, Border border, QWidget* parent)
    : QDialog(parent, border == Border::Sizable
                          ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                          : Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);

    tlBar = new QToolBar(this);
    tlBar->setObjectName(QStringLiteral("tlBar"));
    tlBar->setOrientation(Qt::Vertical);
    tlBar->setIconSize(QSize(48, 48));
    tlBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlBar->setMovable(false);
    // The flag marks acts: Delete and Print go through DeclareAct, the others straight to the
    // dispatcher. The Delete action is kept because the event filter triggers it.
    QAction* newAction = addButton("New", false);
    QAction* modifyAction = addButton("Modify", false);
    deleteAction_ = addButton("Delete", true);
    QAction* printAction = addButton("Print", true);
    QAction* helpAction = addButton("Help", false);
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    for (QAction* a : {newAction, printAction, helpAction})
        a->setShortcutContext(Qt::WindowShortcut);
    // The buttons show their keys under their captions; their tips name them
    // too. Modify and Delete are the list's own keys (see eventFilter).
    const std::pair<QAction*, QString> keys[] = {
        {newAction, newAction->shortcut().toString(QKeySequence::NativeText)},
        {modifyAction, QStringLiteral("Enter")},
        {deleteAction_, QStringLiteral("Del")},
        {printAction, printAction->shortcut().toString(QKeySequence::NativeText)},
        {helpAction, helpAction->shortcut().toString(QKeySequence::NativeText)},
    };
    // Only the icon text gets the second line, as in "New" over "Ctrl+N"; text() stays the bare
    // caption, from which the tip "New (Ctrl+N)" is built.
    for (const auto& [a, key] : keys) {
        a->setIconText(a->text() + u'\n' + key);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(a->text(), key));
    }

    model_ = new PagedTableModel(this);
    lvDetail = new QTableView(this);
    lvDetail->setObjectName(QStringLiteral("lvDetail"));
    lvDetail->setModel(model_);
    SetUpReportView(lvDetail);
    lvDetail->installEventFilter(this);
    connect(lvDetail, &QTableView::doubleClicked, this, [this] { tlBar_ButtonClick(QStringLiteral("Modify")); });
    connect(lvDetail->horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterListWindow::lvDetail_ColumnClick);

    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    struct Entry {
        const char* name;
        const char* caption;
        const char* key;
        bool acts;
    };
    for (const Entry& e : {Entry{"mnuNew", "&New", "New", false}, Entry{"mnuModify", "&Modify", "Modify", false},
                           Entry{"mnuDelete", "&Delete", "Delete", true}}) {
        QAction* a = file->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        onTrigger(a, QString::fromLatin1(e.key), e.acts);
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
    ApplySkin(this);
    // Never so low that a button of the bar, with its key under it, goes
    // behind the bar's overflow.
    const QSize opening(size.width(), std::max(size.height(), menuBar_->sizeHint().height() + tlBar->sizeHint().height()));
    // The opening height covers at least the menu bar plus the tool bar: with 24 and 460 pixels, a
    // requested 400 becomes 484. A Fixed window keeps that size; a Sizable one merely starts with
    // it.
    if (border == Border::Fixed) {
        setFixedSize(opening);
    } else {
        setSizeGripEnabled(true);
        resize(opening);
    }
    lvDetail->setFocus();
}

// One key serves as caption, image name, object name suffix, action data and dispatch key, so
// changing its spelling also means changing tlBar_ButtonClick.
QAction* MasterListWindow::addButton(const char* key, bool acts)
{
    const QString k = QString::fromLatin1(key);
    QAction* a = tlBar->addAction(QIcon(ToolbarImage(k)), k);
    a->setObjectName(QStringLiteral("tlBar_") + k);
    a->setData(k);
    onTrigger(a, k, acts);
    return a;
}

void MasterListWindow::onTrigger(QAction* a, const QString& key, bool acts)
{
    if (acts)
        DeclareAct(a, this, [this, key] { tlBar_ButtonClick(key); });
    else
        connect(a, &QAction::triggered, this, [this, key] { tlBar_ButtonClick(key); });
}

void MasterListWindow::tlBar_ButtonClick(const QString& key)
{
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

// ------------------------------------------------------------------ the rows

void MasterListWindow::setList(PagedQuerySpec query, const QString& idColumn, std::vector<Column> columns, int nameColumn)
{
    // The members are set before the first reading, so that when it fails reloadList still has all
    // it needs to try again.
    query_ = std::move(query);
    idColumn_ = idColumn;
    columns_ = std::move(columns);
    nameColumn_ = nameColumn;
    try {
        openList();
    } catch (const DbError& e) {
        reportFailure(e.text());
    }
    selectId(-1);
}

void MasterListWindow::openList()
{
    // The query is set first, as the loop below depends on the model's column count. Surplus
    // entries on either side are left alone.
    model_->setQuery(DataEnv().Connection1(), query_);
    model_->setFormatter([](int, const QVariant& v) { return NullToText(v); });
    for (int c = 0; c < int(columns_.size()) && c < model_->columnCount(); ++c) {
        model_->setColumnTitle(c, QString::fromUtf8(columns_[size_t(c)].title));
        model_->setColumnAlignment(c, columns_[size_t(c)].alignment | Qt::AlignVCenter);
        lvDetail->setColumnWidth(c, columns_[size_t(c)].width);
    }
    // A sort by name chosen earlier is applied again after the query is set afresh. sort reports
    // failure through lastError; throwing it here gives callers one kind of error to catch.
    if (byName_) {
        model_->sort(nameColumn_, Qt::AscendingOrder);
        if (!model_->lastError().isEmpty())
            throw DbError(model_->lastError());
    }
}

void MasterListWindow::reloadList()
{
    // The id is taken before the rows change, because a position would not hold: if a new row
    // sorts in above, the row at 12 moves to 13.
    const std::optional<std::int32_t> chosen = selectedId();
    try {
        if (model_->columnCount() == 0)
            openList(); // the first reading failed: try again
        else
            model_->refresh();
    } catch (const DbError& e) {
        reportFailure(e.text());
    }
    selectId(chosen.value_or(-1));
}

void MasterListWindow::lvDetail_ColumnClick(int column)
{
    // Only the name sorts, always ascending; there is no descending order.
    if (nameColumn_ < 0 || column != nameColumn_ || model_->columnCount() == 0)
        return;
    const std::optional<std::int32_t> chosen = selectedId();
    byName_ = true;
    model_->sort(nameColumn_, Qt::AscendingOrder);
    if (!model_->lastError().isEmpty())
        reportFailure(model_->lastError());
    showSort();
    selectId(chosen.value_or(-1));
}

void MasterListWindow::showSort()
{
    QHeaderView* header = lvDetail->horizontalHeader();
    header->setSortIndicatorShown(byName_);
    if (byName_)
        header->setSortIndicator(nameColumn_, Qt::AscendingOrder);
}

void MasterListWindow::reportFailure(const QString& text) const
{
    Messages::error(QStringLiteral("The list could not be read: %1").arg(text));
}

// ------------------------------------------------------------ the chosen row

std::optional<std::int32_t> MasterListWindow::selectedId() const
{
    // A current cell can exist without its row being selected, so both are checked.
    const QModelIndex current = lvDetail->selectionModel()->currentIndex();
    if (!current.isValid() || !lvDetail->selectionModel()->isRowSelected(current.row(), {}))
        return std::nullopt;
    const QVariant id = model_->value(current.row(), idColumn_);
    bool ok = false;
    const int value = id.toInt(&ok);
    // A null id can convert to 0 with ok set, so isNull is tested as well to keep it from passing
    // for a row's id.
    return ok && !id.isNull() ? std::optional<std::int32_t>(value) : std::nullopt;
}

QString MasterListWindow::selectedText(int column) const
{
    const QModelIndex current = lvDetail->selectionModel()->currentIndex();
    if (!current.isValid() || !lvDetail->selectionModel()->isRowSelected(current.row(), {}))
        return {};
    return model_->index(current.row(), column).data().toString();
}

void MasterListWindow::selectId(std::int32_t id)
{
    // A negative id skips the search. When no row is found, row 0 is taken; an empty list leaves
    // the selection untouched.
    int row = id >= 0 ? model_->rowOf(idColumn_, id) : -1;
    if (row < 0)
        row = model_->rowCount() > 0 ? 0 : -1;
    if (row < 0)
        return;
    const QModelIndex at = model_->index(row, 0);
    // selectedId needs both a current cell and a selected row, so both are set before scrolling to
    // it.
    lvDetail->setCurrentIndex(at);
    lvDetail->selectRow(row);
    lvDetail->scrollTo(at);
}

// ------------------------------------------------------------------ the look

void MasterListWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Qt sends a resize event before a window is first shown, so the stripes are in place from the
    // start. Mode 0 makes rows one pixel higher than the text, and each band is one row.
    SetListViewStripes(lvDetail, 0xF7F7F7, 0xE0E0E0, 0, 1);
}

bool MasterListWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == lvDetail && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Keys of the numeric pad carry KeypadModifier, so its Enter and Delete count too; with
        // Ctrl, Shift or Alt the key is not taken here.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                tlBar_ButtonClick(QStringLiteral("Modify"));
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                deleteAction_->trigger(); // an act, as its button is
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvana
