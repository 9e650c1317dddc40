#pragma once

// What the creditors windows share: a double click on a row that presses Select, but only
// while the opener lets the user choose (Select shown and enabled); and a cursor read again
// after a posting routine wrote its table, standing on the row the routine wrote.

#include <QtGlobal>

class QPushButton;

namespace db {
class Table;
}

namespace ui {
class Grid;
}

namespace creditors {

void selectOnDoubleClick(ui::Grid *grid, QPushButton *select);

// Reads the cursor's rows again and moves to `recNo`; when that row is gone (0: deleted), to
// the row now at the place the cursor was, or the last.
void refreshAt(db::Table &table, qint64 recNo);

}  // namespace creditors
