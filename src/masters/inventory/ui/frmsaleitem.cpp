/*
 * Edits the values of one bill line by laying a single editor, Text1 or Combo1, over the value
 * cell of the current grid row. A change of current cell drives the rest: enterCell picks and
 * fills the editor, and the editor's text signal calls writeValue, which updates the line and the
 * grid cell together. filling_ is shared by these steps so that loading an editor is not mistaken
 * for typing. The event filter turns keys into row moves, which come back through the same cell
 * change.
 */
#include "frmsaleitem.h"

#include "dialoghelpers.h"
#include "core/ui/skinui.h"
#include "masters/inventory/itemattributes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
enum Column { NameColumn = 0, ValueColumn = 1 };
}

frmSaleItem::frmSaleItem(QWidget* parent, LineAttributes& line)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      line_(line)
{
    setObjectName(QStringLiteral("frmSaleItem"));
    setWindowTitle(QStringLiteral("Add/Modify Item Detail"));

    // A negative count becomes an empty grid.
    const int rows = std::max(0, line.count());
    FGrid = new QTableWidget(rows, 2, this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Attribute Name"), QStringLiteral("Value")});
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(24);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
    FGrid->setFixedSize(420, 220);
    FGrid->setColumnWidth(NameColumn, 200);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->installEventFilter(this);
    for (int r = 0; r < rows; ++r) {
        auto* name = new QTableWidgetItem(line.slot(r).name);
        name->setFlags(Qt::ItemIsEnabled);
        FGrid->setItem(r, NameColumn, name);
        FGrid->setItem(r, ValueColumn, new QTableWidgetItem(line.slot(r).value));
    }

    // Both editors are children of the viewport, so they share the coordinates of the cells and
    // are clipped to the grid's visible area.
    Text1 = new QLineEdit(FGrid->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Text1->installEventFilter(this);
    Combo1 = new QComboBox(FGrid->viewport());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert); // any text is taken; the list only offers values
    Combo1->hide();
    Combo1->installEventFilter(this);
    // Typing in an editable combo reaches its inner line edit, so that needs the filter as well as
    // the combo itself.
    Combo1->lineEdit()->installEventFilter(this);

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    auto* Label1 = new QLabel(QStringLiteral("Press Shift + Up/Down to change cell."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: #0000C0;"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1, 1);
    bottom->addWidget(cmdSave);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(FGrid);
    outer->addLayout(bottom);

    connect(FGrid, &QTableWidget::currentCellChanged, this, [this] { enterCell(); });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) { writeValue(t); });
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { writeValue(t); });
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);

    ApplySkin(this);
    setFixedSize(sizeHint());
    // The signals are connected by now, so choosing the first cell already runs enterCell and
    // opens the first editor.
    if (rows > 0)
        FGrid->setCurrentCell(0, ValueColumn);
    else
        cmdSave->setFocus();
}

void frmSaleItem::enterCell()
{
    const int row = FGrid->currentRow();
    if (row < 0)
        return;
    if (FGrid->currentColumn() != ValueColumn) {
        // This raises currentCellChanged and so runs enterCell again for the value cell, which is
        // why the outer call returns. A click on the name in row 2 ends with the editor over the
        // value in row 2.
        FGrid->setCurrentCell(row, ValueColumn); // only values are edited
        return;
    }
    const LineAttribute& a = line_.slot(row);
    // Needed before the editors are touched: clearing the combo emits an empty text, which
    // writeValue would otherwise store in the very value that a refers to, before it is shown.
    filling_ = true;
    // The new editor takes the focus before the other hides, so the focus
    // never passes through the grid.
    QWidget* editor = a.fromList() ? static_cast<QWidget*>(Combo1) : Text1;
    QWidget* other = a.fromList() ? static_cast<QWidget*>(Text1) : Combo1;
    LayOverCurrentCell(FGrid, editor);
    if (a.fromList()) {
        FillLOVCombo(a);
        // Set after the list is filled, because adding items to an empty combo selects the first
        // one. The stored value is shown even when the list does not hold it.
        Combo1->setEditText(a.value);
    } else {
        Text1->setText(a.value);
    }
    editor->show();
    editor->setFocus();
    other->hide();
    if (!a.fromList())
        Text1->selectAll();
    filling_ = false;
}

void frmSaleItem::FillLOVCombo(const LineAttribute& a)
{
    // Emptied first, so a failed read leaves no entries of another attribute; a value can still be
    // typed.
    Combo1->clear();
    // The list configured for this attribute of the item.
    try {
        if (a.lovId > 0)
            Combo1->addItems(modLOV::GetLOVMeanings(a.lovId));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

void frmSaleItem::writeValue(const QString& text)
{
    const int row = FGrid->currentRow();
    if (filling_ || row < 0)
        return;
    line_.slot(row).value = text;
    FGrid->item(row, ValueColumn)->setText(text);
}

void frmSaleItem::moveRow(int step)
{
    if (FGrid->rowCount() > 0)
        FGrid->setCurrentCell(WrappedRow(FGrid->currentRow(), step, FGrid->rowCount()), ValueColumn);
}

bool frmSaleItem::eventFilter(QObject* o, QEvent* e)
{
    // The grid keeps no focus for itself: it hands it to the editor of the current row, except
    // while enterCell is already switching editors.
    if (o == FGrid && e->type() == QEvent::FocusIn) {
        if (FGrid->rowCount() > 0 && !filling_)
            enterCell();
    } else if (e->type() == QEvent::KeyPress && (o == Text1 || o == Combo1 || o == Combo1->lineEdit())) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool inList = o != Text1;
        // In the list, plain Up and Down are left to the combo for choosing a value, so moving
        // between rows takes Shift there.
        const bool moveKeys = inList ? k->modifiers() == Qt::ShiftModifier : k->modifiers() == Qt::NoModifier;
        if (moveKeys && k->key() == Qt::Key_Up) {
            moveRow(-1);
            return true;
        }
        if (moveKeys && k->key() == Qt::Key_Down) {
            moveRow(1);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            moveRow(1);
            return true;
        }
        if (k->key() == Qt::Key_Backtab) {
            cmdSave->setFocus(); // past the grid, which would hand the focus back
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void EditLineAttributes(QWidget* parent, LineAttributes& line)
{
    frmSaleItem dlg(parent, line);
    // The result of exec is not needed, since writeValue has already stored each change; closing
    // the window keeps them just as Save does.
    dlg.exec();
}

} // namespace korvana
