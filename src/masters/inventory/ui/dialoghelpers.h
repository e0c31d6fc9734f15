#pragma once
// What the windows of the inventory masters share: a modal opener that
// shows a database failure as a message, and, for the grids of the
// attribute windows, the editors laid over a grid's current cell, moved from
// row to row with the last row wrapping to the first.
#include "platform/db/connection.h"
#include "platform/messages.h"

#include <utility>

class QTableWidget;
class QWidget;

namespace korvana {

// Makes window W with `args` and shows it modally; a database failure while
// it is made or shown is shown as a message.
template <class W, class... Args> void ShowModal(QWidget* parent, Args&&... args)
{
    try {
        W dlg(parent, std::forward<Args>(args)...);
        dlg.exec();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

// Lays `editor` (a child of the grid's viewport) over the grid's current
// cell, as wide as the cell less two pixels, and keeps it there while the
// grid scrolls.
void LayOverCurrentCell(QTableWidget* grid, QWidget* editor);
// The row `step` rows away from `row` among `count` rows (0-based), the last
// row wrapping to the first and back.
int WrappedRow(int row, int step, int count);

} // namespace korvana
