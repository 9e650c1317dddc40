#pragma once

// What the pickers of this subsystem share: the columns of an account list, and a double click
// on a row that presses Select while Select is enabled.

class QPushButton;

namespace ui {
class Grid;
}

namespace company {

// "Code", "Description", "Type", "Department" (the link code) over ACCTCODE, DESCR, TYPECODE,
// LINKCODE.
void addAccountColumns(ui::Grid *grid);
void selectOnDoubleClick(ui::Grid *grid, QPushButton *select);

}  // namespace company
