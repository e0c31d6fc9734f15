/*
 * Places an editor over a grid's current cell and works out the row reached when a move runs past
 * either end.
 */
#include "dialoghelpers.h"

#include <QScrollBar>
#include <QTableWidget>

namespace korvana {

void LayOverCurrentCell(QTableWidget* grid, QWidget* editor)
{
    if (editor->parentWidget() != grid->viewport())
        editor->setParent(grid->viewport());
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid()) {
        editor->hide();
        return;
    }
    // Scrolling comes first, because visualRect gives the cell's place at the present scroll
    // position.
    grid->scrollTo(at);
    const QRect cell = grid->visualRect(at);
    editor->setGeometry(cell.left(), cell.top(), std::max(1, cell.width() - 2), cell.height());
    // Scrolling moves the cell: the editor follows it.
    if (!editor->property("korvanaFollows").toBool()) {
        // The property marks the editor as connected, so later calls for other cells add no
        // further connections.
        editor->setProperty("korvanaFollows", true);
        for (QScrollBar* bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
            QObject::connect(bar, &QScrollBar::valueChanged, editor, [grid, editor] {
                if (editor->isVisible())
                    LayOverCurrentCell(grid, editor);
            });
    }
}

int WrappedRow(int row, int step, int count)
{
    if (count <= 0)
        return 0;
    // The remainder of a negative number is negative: from row 0 with step -1 among 5, -1 % 5 is
    // -1, and adding 5 gives row 4.
    return ((row + step) % count + count) % count;
}

} // namespace korvana
