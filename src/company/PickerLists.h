#pragma once

// What the pickers of this subsystem share: the columns of an account list.

class QPushButton;

namespace ui {
class Grid;
}

namespace company {

// "Code", "Description", "Type", "Department" (the link code) over ACCTCODE, DESCR, TYPECODE,
// LINKCODE.
void addAccountColumns(ui::Grid *grid);

}  // namespace company
