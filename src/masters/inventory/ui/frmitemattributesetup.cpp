/*
 * Edits the attribute settings of one chosen item through a single combo box that is laid over
 * whichever grid cell is current. Choosing an item reloads the grid, moving to another cell
 * refills the combo for that column, and each choice is written into the cell at once. Saving
 * therefore reads the cells alone and never the combo. The flag filling_ marks the times when
 * code, not the user, changes a combo, so that the signal handlers skip those changes.
 */
#include "frmitemattributesetup.h"

#include "dialoghelpers.h"
#include "core/ui/skinui.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
// The order must agree with the header labels and widths set in the constructor. The three columns
// from AttributeColumn on are the ones edited, and moveCell relies on their being adjacent.
enum Column { FieldColumn = 0, AttributeColumn = 1, RequiredColumn = 2, LOVColumn = 3 };
}

frmItemAttributeSetup::frmItemAttributeSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmItemAttributeSetup"));
    setWindowTitle(QStringLiteral("Item Attributes"));

    txtItem = new QComboBox(this);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    txtItem->setEditable(false);
    txtItem->setMinimumWidth(260);
    auto* Label1 = new QLabel(QStringLiteral("&Item Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtItem);

    FGrid = new QTableWidget(kAttributeColumns, 4, this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Attribute"), QStringLiteral("LOV Required"),
                                      QStringLiteral("LOV")});
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(22);
    // The cells take no typing of their own; the user changes them only through txtCombo.
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
    const int widths[] = {80, 160, 100, 160};
    for (int c = 0; c < 4; ++c)
        FGrid->setColumnWidth(c, widths[c]);
    FGrid->setMinimumSize(520, 360);
    // Focus entering the grid is caught in eventFilter, which opens the editor on the current
    // cell.
    FGrid->installEventFilter(this);

    // As a child of the viewport the combo shares the coordinates of the cells it covers and is
    // clipped to the visible part of the grid.
    txtCombo = new QComboBox(FGrid->viewport());
    txtCombo->setObjectName(QStringLiteral("txtCombo"));
    txtCombo->setEditable(false);
    txtCombo->hide();
    txtCombo->installEventFilter(this);
    // A name refused in the editor is told by the cell it was typed into.
    SetRefusalPlace(txtCombo, [this] {
        const QModelIndex cell = FGrid->currentIndex();
        const QTableWidgetItem* head = FGrid->horizontalHeaderItem(cell.column());
        return GridCellPlace(FGrid, cell, GridCellName(head ? head->text() : QString(), cell.row()));
    });

    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Without this a QDialog may press the button on Enter, and a key meant for the editor would
    // save.
    cmdSave->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtItem, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(FGrid, 1);
    outer->addLayout(buttons);

    setTabOrder(txtItem, FGrid);
    setTabOrder(FGrid, txtCombo);
    setTabOrder(txtCombo, cmdSave);

    connect(txtItem, &QComboBox::currentIndexChanged, this, [this] { LoadItemAttributeConfig(); });
    // Clicks, arrow keys and setCurrentCell all end here, so code that wants another cell edited
    // need only make it current.
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this] { FillAttributeCellCombo(); });
    connect(txtCombo, &QComboBox::currentIndexChanged, this, [this] {
        // Every choice goes into the cell at once; the empty entry empties it.
        if (filling_)
            return;
        if (QTableWidgetItem* cell = FGrid->currentItem())
            cell->setText(txtCombo->currentText());
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmItemAttributeSetup::cmdSave_Click);

    ApplySkin(this);
    // The cells must exist before a handler or a save reads them, since item() gives null for a
    // cell never set.
    SetupAttributeGrid();
    // The first entry added to an empty combo becomes current and emits the signal, which would
    // load that item's settings. The flag stops that, and the index -1 then leaves no item chosen
    // until the user picks one.
    filling_ = true;
    for (const NamedId& item : AttributeItemChoices())
        txtItem->addItem(item.name, item.id);
    txtItem->setCurrentIndex(-1);
    filling_ = false;
    setFixedSize(sizeHint());
    txtItem->setFocus();
}

// Gives each cell of the grid a fresh item, so it serves both as first set-up and as reset before
// a load. The table owns its items and deletes the old one when setItem replaces it, so no pointer
// to a cell item may be kept across this call. Row 0 is labelled "Field1", row 29 "Field30".
void frmItemAttributeSetup::SetupAttributeGrid()
{
    for (int r = 0; r < kAttributeColumns; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(c == FieldColumn ? QStringLiteral("Field%1").arg(r + 1) : QString());
            if (c == FieldColumn) {
                cell->setBackground(palette().button());
                // Leaves out the selectable and editable flags, as the label is fixed.
                cell->setFlags(Qt::ItemIsEnabled);
            }
            FGrid->setItem(r, c, cell);
        }
}

// Resets the grid and then writes the stored settings over it, row r taking entry r. It does
// nothing while the constructor fills the item list or when no item is chosen.
void frmItemAttributeSetup::LoadItemAttributeConfig()
{
    if (filling_ || txtItem->currentIndex() < 0)
        return;
    // Changes to the item chosen before are dropped without a question.
    SetupAttributeGrid();
    try {
        // The korvana:: prefix is needed: inside the class the plain name finds this method, which
        // hides the free function.
        const AttributeSettings rows = korvana::LoadItemAttributeConfig(txtItem->currentData().toInt());
        for (int r = 0; r < kAttributeColumns; ++r) {
            const AttributeSetting& s = rows[size_t(r)];
            FGrid->item(r, AttributeColumn)->setText(s.attribute);
            // A row without an attribute shows an empty cell here, whatever lovRequired holds.
            FGrid->item(r, RequiredColumn)->setText(s.attribute.isEmpty() ? QString() : s.lovRequired);
            FGrid->item(r, LOVColumn)->setText(s.lov);
        }
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    // The current cell has not moved, so no signal refreshes the open editor; without this it
    // would go on showing the former item's value.
    if (txtCombo->isVisible())
        FillAttributeCellCombo();
}

// Places the editor on the current cell, offers the choices of that column below an empty entry,
// and selects the one the cell holds. With no current cell it does nothing.
void frmItemAttributeSetup::FillAttributeCellCombo()
{
    int row = FGrid->currentRow();
    if (row < 0)
        return;
    if (FGrid->currentColumn() == FieldColumn) {
        // Changing the cell emits currentCellChanged, which runs this method again for the new
        // column; the outer call has nothing left to do.
        FGrid->setCurrentCell(row, AttributeColumn); // only the other columns are edited
        return;
    }
    LayOverCurrentCell(FGrid, txtCombo);
    // Clearing and refilling change the combo's index. Without the flag the handler would write
    // the passing empty entry into the cell and lose its text before it is read below.
    filling_ = true;
    txtCombo->clear();
    txtCombo->addItem(QString());
    try {
        switch (FGrid->currentColumn()) {
        case AttributeColumn: txtCombo->addItems(AttributeNames()); break;
        case RequiredColumn: txtCombo->addItems({kYes, kNo}); break;
        case LOVColumn:
            for (const NamedId& l : LOVChoices())
                txtCombo->addItem(l.name);
            break;
        default: break;
        }
    } catch (const DbError& e) {
        // The choices are fetched before any is added, so after a failure the combo offers just
        // the empty entry.
        Messages::error(e.text());
    }
    const QString text = FGrid->currentItem() ? FGrid->currentItem()->text() : QString();
    // findText gives -1 for a text not among the choices, which max turns into 0, the empty entry.
    // The cell keeps its text, because filling_ is still set.
    txtCombo->setCurrentIndex(text.isEmpty() ? 0 : std::max(0, txtCombo->findText(text, Qt::MatchExactly)));
    filling_ = false;
    txtCombo->show();
    txtCombo->setFocus();
}

// Steps are -1, 0 or 1. The column is counted from AttributeColumn for the wrap: from column 3 a
// step right starts at index 2, wraps to 0 and lands on column 1. The editor follows through
// currentCellChanged.
void frmItemAttributeSetup::moveCell(int rowStep, int columnStep)
{
    int row = FGrid->currentRow(), column = FGrid->currentColumn();
    if (columnStep != 0) // within the columns 1 to 3
        column = AttributeColumn + WrappedRow(column - AttributeColumn, columnStep, 3);
    row = WrappedRow(row, rowStep, kAttributeColumns);
    FGrid->setCurrentCell(row, column);
}

// Collects the rows from the cells and hands them over with the item. With no item chosen the
// optional stays empty, and the answer of SaveItemAttributeConfig decides what is shown.
void frmItemAttributeSetup::cmdSave_Click()
{
    std::optional<std::int32_t> item;
    if (txtItem->currentIndex() >= 0)
        item = txtItem->currentData().toInt();
    AttributeSettings rows;
    for (int r = 0; r < kAttributeColumns; ++r)
        rows[size_t(r)] = {FGrid->item(r, AttributeColumn)->text(), FGrid->item(r, RequiredColumn)->text(),
                           FGrid->item(r, LOVColumn)->text()};
    const AttributeSaveResult result = SaveItemAttributeConfig(item, rows);
    if (!result.saved)
        Messages::show(result.message);
    // The grid and the chosen item stay as they are.
}

// Handles focus entering the grid and the keys pressed in the editor. With no current cell,
// setCurrentCell opens the editor through the signal; otherwise the cell does not change, no
// signal comes, and the editor must be filled directly.
bool frmItemAttributeSetup::eventFilter(QObject* o, QEvent* e)
{
    if (o == FGrid && e->type() == QEvent::FocusIn) {
        // Entering the grid edits its current cell (the first attribute at first).
        if (FGrid->currentRow() < 0)
            FGrid->setCurrentCell(0, AttributeColumn);
        else
            FillAttributeCellCombo();
    } else if (o == txtCombo && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backtab) {
            txtItem->setFocus(); // back past the grid, which would hand the focus to the editor again
            return true;
        }
        // Shift must be the only modifier. Plain arrows stay with the combo, where they change the
        // choice; returning true keeps a Shift arrow from doing both.
        if (k->modifiers() == Qt::ShiftModifier) {
            switch (k->key()) {
            case Qt::Key_Left: moveCell(0, -1); return true;
            case Qt::Key_Right: moveCell(0, 1); return true;
            case Qt::Key_Up: moveCell(-1, 0); return true;
            case Qt::Key_Down: moveCell(1, 0); return true;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvana
