#pragma once

// The lists of stock orders that the order list and the order window read, each a page at a
// time through a tag that serves it (checked by the plan tests).

#include <QString>

namespace db {
class PagedQuery;
}

namespace ordering {

// The order list's three orders.
enum class OrderListSort { BySupplier, ByDate, ByCustomer };

// The company's orders (supplier and client orders alike) in a sort order; with `keyCode` only
// those of that supplier (BySupplier) or customer (ByCustomer), compared whole.
bool readOrderList(db::PagedQuery &list, int coyCode, OrderListSort sort, const QString &keyCode = {});

// The incremental searches: the company's orders whose supplier (or customer) code contains the
// text, in either case, in the order they were added.
enum class OrderSearch { SupplierCode, CustomerCode };
bool searchOrderList(db::PagedQuery &list, int coyCode, OrderSearch field, const QString &typed);

}  // namespace ordering
