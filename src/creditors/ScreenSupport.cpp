/*
 * Rereads a table, then finds the row by number or clamps the old position: with four rows, 4
 * becomes 3.
 */
#include "ScreenSupport.h"

#include "platform/db/Table.h"
#include "platform/ui/Grid.h"

#include <QPushButton>

namespace creditors {

void refreshAt(db::Table &table, qint64 recNo)
{
    const int position = table.position();
    table.refresh();
    if (!recNo || !table.gotoRecNo(recNo))
        table.moveTo(std::min(position, table.recordCount() - 1));
}

}  // namespace creditors
