#pragma once

// The colours of the lists of cash-journal lines: money green rows with the amount column in
// sky blue, the selected row drawn as every list draws it.

namespace ui {
class Grid;
}

namespace payments {

void paintMoneyRows(ui::Grid *grid, int amountColumn);

}  // namespace payments
