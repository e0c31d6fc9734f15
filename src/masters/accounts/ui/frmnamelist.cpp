/*
 * Runs the one-column name windows, all with the same code and told apart by the NameList passed
 * in. Changes go to the stored list first through AddName, RenameName or DeleteName, and the grid
 * follows only when the result is ok. A rename updates its one row, while an add or a delete
 * reloads the model and then finds a row again by key, because row numbers do not survive a
 * reload. The window and its model both keep a reference to the NameList, so it must outlive them.
 */
#include "frmnamelist.h"

#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "core/ui/textlimit.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
void showMessage(const QString& text) { MainWindow().setStatusPanel(1, text); }
} // namespace

// ------------------------------------------------------------ NameListModel

NameListModel::NameListModel(const NameList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) { reload(); }

// The catch sits between beginResetModel and endResetModel, so the reset is closed on a failed
// read too. The grid is then empty instead of showing names that may be out of date, and the
// reason goes out through refused.
void NameListModel::reload()
{
    beginResetModel();
    try {
        rows_ = LoadNames(list_);
    } catch (const DbError& e) {
        rows_.clear();
        emit refused(e.text());
    }
    endResetModel();
}

int NameListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int NameListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    // EditRole gives the name as well, so an in-place editor opens with the present text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_[size_t(index.row())].name;
}

// The order matters. An unchanged name counts as success with no question and no write; then
// beforeStoring may stop the change; then RenameName must accept it. The row in memory is touched
// last, so a false return leaves the grid showing the stored name.
bool NameListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    NameEntry& e = rows_[size_t(index.row())];
    const QString name = value.toString();
    if (name == e.name)
        return true;
    if (beforeStoring && !beforeStoring())
        return false;
    const NameResult r = RenameName(list_, e.key, name);
    if (!r.ok) {
        emit refused(r.message);
        return false;
    }
    e.name = name;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant NameListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QStringLiteral("Name");
    return {};
}

// Returns -1 for a key not in the loaded rows, which select() takes as nothing to do. Rows are
// matched by key because a reload may move them.
int NameListModel::rowOfKey(std::int32_t key) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            return int(i);
    return -1;
}

// --------------------------------------------------------------- frmNameList

frmNameList::frmNameList(const NameList& list, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      list_(list)
{
    setObjectName(QString::fromLatin1(list.window));
    setWindowTitle(QString::fromLatin1(list.title ? list.title : list.caption));

    auto* nameLabel = new QLabel(QStringLiteral("&Name"), this);
    nameLabel->setObjectName(QStringLiteral("Name"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    LimitText(txtName);
    nameLabel->setBuddy(txtName);
    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // A dialog clicks an auto-default button on Enter, so with this left on, Enter in the grid
    // could save the name box. Enter in the box is handled by eventFilter instead.
    cmdSave->setAutoDefault(false);

    lblCaption = new QLabel(QString::fromLatin1(list.caption), this);
    lblCaption->setObjectName(QStringLiteral("DataGrid1Caption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setAutoFillBackground(true);
    QPalette pal = lblCaption->palette();
    pal.setColor(QPalette::Window, QColor(60, 90, 140));
    pal.setColor(QPalette::WindowText, Qt::white);
    lblCaption->setPalette(pal);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);

    model_ = new NameListModel(list, this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(model_);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model's flags call every cell editable, so for a list that only adds it is the missing
    // edit triggers that keep names from being typed over.
    if (list.addOnly)
        DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        DataGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the next control instead of moving from cell to cell.
    DataGrid1->setTabKeyNavigation(false);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 8);
    DataGrid1->installEventFilter(this);
    connect(model_, &NameListModel::refused, this, [](const QString& m) { showMessage(m); });
    // An in-place rename never passes through a button, so the model asks the same question here
    // that the key handlers in eventFilter ask.
    model_->beforeStoring = [this] { return GoOnAfterRefusals(this); };

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(txtName, 1);
    top->addWidget(cmdSave);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lblCaption);
    outer->addWidget(DataGrid1, 1);
    outer->setSpacing(4);
    setFixedSize(420, 400);

    connect(cmdSave, &QPushButton::clicked, this, &frmNameList::cmdSave_Click);
    txtName->installEventFilter(this);
    ApplySkin(this);
    if (model_->rowCount() > 0)
        select(model_->entry(0).key);
    txtName->setFocus();
}

void frmNameList::select(std::int32_t key)
{
    const int row = model_->rowOfKey(key);
    if (row < 0)
        return;
    DataGrid1->selectRow(row);
    DataGrid1->setCurrentIndex(model_->index(row, 0));
    DataGrid1->scrollTo(model_->index(row, 0));
}

// A refused name stays in the box for correction; only a stored one clears it. The empty test does
// not trim, so a name of blanks alone still goes to AddName.
void frmNameList::cmdSave_Click()
{
    if (txtName->text().isEmpty()) {
        txtName->setFocus();
        return;
    }
    const NameResult r = AddName(list_, txtName->text());
    showMessage(r.message);
    txtName->setFocus();
    if (!r.ok) {
        // A duplicate: the grid shows the row that has the name.
        if (r.message == kDuplicateEntryMessage)
            for (const NameEntry& e : LoadNames(list_))
                if (e.name.compare(txtName->text(), Qt::CaseInsensitive) == 0) {
                    select(e.key);
                    break;
                }
        return;
    }
    txtName->clear();
    // The reload must come before select(), which looks the new key up in the loaded rows.
    model_->reload();
    select(r.key);
}

void frmNameList::DeleteSelectedName()
{
    const QModelIndex current = DataGrid1->currentIndex();
    if (!current.isValid() || list_.addOnly)
        return;
    // A copy, not a reference, because the reload below replaces the rows.
    const NameEntry e = model_->entry(current.row());
    if (!Messages::askBeforeDestroying(QStringLiteral("You want to delete item ") + e.name))
        return;
    const NameResult r = DeleteName(list_, e.key);
    showMessage(r.ok ? QString::fromLatin1(list_.caption) + QStringLiteral(" Deleted") : r.message);
    if (!r.ok)
        return;
    const int row = current.row();
    model_->reload();
    // The selection stays at the same place, or moves to the new last row. With five rows,
    // deleting row 1 selects the name that moved up into row 1; deleting row 4 leaves four rows,
    // and min(4, 3) selects row 3.
    if (model_->rowCount() > 0)
        select(model_->entry(std::min(row, model_->rowCount() - 1)).key);
}

bool frmNameList::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the number pad arrives with KeypadModifier, so that counts as plain; with
        // Shift, Ctrl or Alt the keys keep their usual meaning.
        const bool plain = k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier;
        // Keys that act as the buttons do ask about a refusal as they do.
        if (o == txtName && plain && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (GoOnAfterRefusals(this))
                cmdSave_Click();
            // The key is used up even when the user chose not to go on, so the dialog does not act
            // on it as well.
            return true;
        }
        if (o == DataGrid1 && plain && k->key() == Qt::Key_Delete) { // an open editor takes its own keys
            if (GoOnAfterRefusals(this))
                DeleteSelectedName();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmNameList::done(int r)
{
    // Accepting, rejecting and the close button all come through done(), so the message is cleared
    // whichever way the window closes.
    QDialog::done(r);
    showMessage({});
}

bool ShowNameList(const QString& window, QWidget* parent)
{
    const NameList* list = FindNameList(window);
    if (!list)
        return false;
    frmNameList w(*list, parent);
    w.exec();
    return true;
}

} // namespace korvana
