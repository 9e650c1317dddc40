#pragma once

// What the creditors pickers share: a double click on a row presses Select, but only while
// the opener lets the user choose (Select shown and enabled).

class QPushButton;

namespace ui {
class Grid;
}

namespace creditors {

void selectOnDoubleClick(ui::Grid *grid, QPushButton *select);

}  // namespace creditors
