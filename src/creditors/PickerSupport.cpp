/*
 * Routes a grid's double click through the button's own click(), with the button as context so its
 * destruction disconnects the lambda.
 */
#include "PickerSupport.h"

#include "platform/ui/Grid.h"

#include <QPushButton>

namespace creditors {

void selectOnDoubleClick(ui::Grid *grid, QPushButton *select)
{
    QObject::connect(grid, &ui::Grid::rowDoubleClicked, select, [select] {
        if (!select->isHidden() && select->isEnabled())
            select->click();
    });
}

}  // namespace creditors
