#pragma once

// What an invoice line does to stock. A stock line takes its units off its item's units on hand
// (MATERIALS.NOITEMS) and adds them to its units sold (ITEMSOLD); a package moves each of its
// components by the component row's multiplier (STKITEMS.SOLD) as well. Saving a line moves the
// stock from the units it had to the units it has now; deleting a line moves it from its units
// back to none, which returns to stock what the line took (its units sold stay counted).
//
// The item record, its look-up by a typed code and the one routine that changes an item's
// quantities are the stock records' (stock/StockRecords.h); the invoicing routines use them
// under these names. An item not kept in stock (NONSTOCK 1) never moves, and the routine posts
// inside the caller's unit of work (it joins an open transaction): a failed post leaves nothing
// of the movement, and makes the caller's unit roll back.

#include "stock/StockRecords.h"

namespace invoicing {

using stock::findStockItem;
using stock::moveLineStock;
using stock::StockItem;
using stock::StockMove;
using stock::UnitsSold;

}  // namespace invoicing
