/*
 * Supplies the grid, the buttons and the key handling on which a derived window builds its own
 * fields. The derived class calls makeGrid first, then fills the grid with clearGrid and addRow;
 * the record id travels in the first cell of each row, and chosenId reads it back from there. Key
 * presses in the grid pass through eventFilter, which turns them into the virtual gridEnter and
 * gridDelete. A gridDelete can hand its checks to deleteChosen, which leaves refreshing the grid
 * to the caller.
 */
#include "mastergrid.h"

#include "core/mainwindowmenus.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace korvana {

MasterGridDialog::MasterGridDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
}

void MasterGridDialog::makeGrid(const QStringList& heads, const QString& caption)
{
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    grid_ = new QStandardItemModel(0, int(heads.size()), DataGrid1);
    grid_->setHorizontalHeaderLabels(heads);
    DataGrid1->setModel(grid_);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Lets eventFilter see the grid's key presses before the table view handles them.
    DataGrid1->installEventFilter(this);
    gridCaption = new QLabel(caption, this);
    gridCaption->setObjectName(QStringLiteral("DataGrid1Caption"));
    gridCaption->setAlignment(Qt::AlignCenter);
    gridCaption->setAutoFillBackground(true);
    gridCaption->setBackgroundRole(QPalette::Mid);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog presses an auto-default button on Enter; with this off, Enter in a text field
        // does not set off one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    cmdSave = DeclareAct(button("cmdSave", QStringLiteral("&Save")));
    cmdNew = button("cmdNew", QStringLiteral("N&ew"));
    cmdModify = button("cmdModify", QStringLiteral("&Modify"));
}

// removeRows keeps the column heads, which QStandardItemModel::clear would drop as well.
void MasterGridDialog::clearGrid() { grid_->removeRows(0, grid_->rowCount()); }

void MasterGridDialog::addRow(std::int32_t id, const QStringList& cells, std::int32_t current)
{
    QList<QStandardItem*> row;
    for (const QString& c : cells)
        row << new QStandardItem(c);
    row.first()->setData(id, Qt::UserRole);
    grid_->appendRow(row);
    // An item has a valid index only once it is in the model, so this has to follow appendRow.
    if (id == current)
        DataGrid1->setCurrentIndex(row.first()->index());
}

std::optional<std::int32_t> MasterGridDialog::chosenId() const
{
    const QModelIndex at = DataGrid1->currentIndex();
    if (!at.isValid())
        return std::nullopt;
    // The id sits in column 0, whichever cell of the row is current.
    return grid_->item(at.row(), 0)->data(Qt::UserRole).toInt();
}

QString MasterGridDialog::chosenText(int column) const
{
    const QModelIndex at = DataGrid1->currentIndex();
    return at.isValid() ? grid_->item(at.row(), column)->text() : QString();
}

bool MasterGridDialog::deleteChosen(const Refusal& inUse, const QString& question, const Refusal& remove)
{
    const auto id = chosenId();
    if (!id)
        return false;
    try {
        // Checked before the question, so that the user is not asked to confirm the deletion of a
        // record that is in use.
        if (const auto why = inUse(*id)) {
            Messages::info(*why);
            return false;
        }
        if (!Messages::askBeforeDestroying(question))
            return false;
        if (const auto why = remove(*id)) {
            Messages::error(*why);
            return false;
        }
        return true;
    } catch (const DbError& e) {
        // A DbError from either callback ends here as a message and false, so the caller sees it
        // like a refusal; other exceptions pass through.
        Messages::error(e.text());
        return false;
    }
}

void MasterGridDialog::say(const QString& text) { MainWindow().setStatusPanel(1, text); }

bool MasterGridDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Delete: // asked about a refusal as the Delete button is
            if (GoOnAfterRefusals(this))
                gridDelete();
            // The key counts as handled even when nothing was deleted, so neither the table view
            // nor the dialog acts on it.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            gridEnter();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MasterGridDialog::done(int r)
{
    // Accepting, rejecting and closing a visible QDialog all end in done, so the message line is
    // emptied whichever way the window goes.
    say(QString());
    QDialog::done(r);
}

} // namespace korvana
