#pragma once

// What the creditors windows share: a cursor read again after a posting routine wrote its
// table, standing on the row the routine wrote.

#include <QtGlobal>

namespace db {
class Table;
}

namespace creditors {

// Reads the cursor's rows again and moves to `recNo`; when that row is gone (0: deleted), to
// the row now at the place the cursor was, or the last.
void refreshAt(db::Table &table, qint64 recNo);

}  // namespace creditors
