#pragma once

// What the supplier order window hands the windows it opens over an order (the line editor, the
// sales pick list, the partial receipt, the batch window, the supplier invoice and the order-line
// labels), valid while the child is open: the company and its GST settings, the supplier shown,
// the order shown with its value, its lines with the selected line, and the connection.

#include "OrderRecords.h"

#include "creditors/CreditorRecords.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {
class Table;
}

struct StockOrderContext {
    db::Database db;
    int iCoyCode = 0;
    double dGSTPercent = 0.0;
    bool bCoyGST = false;      // the company is GST registered
    bool bAddGST = false;      // the company's retail prices include GST (USETABLE1 not 1)
    bool bClSh = false;        // clothing shop (HXGLOBAL.CLOTHING 1)
    bool bGSTEnabled = false;  // the supplier shown is GST registered
    bool hasStockLines = false;  // STKLINE has rows: the item picker by line and group
    QString suppCode;          // "Supplier Code :" as shown
    creditors::Supplier supplier;  // its LQSUPP row
    QString supplierEmail;     // its EMAIL
    std::optional<ordering::OrderHeader> order;  // the order shown
    db::Table *lines = nullptr;  // its lines; the current row is the selected line
    // Shows a new order value in "Order value:" (and keeps the order's ORDAMOUNT).
    std::function<void(double)> showOrderValue;
};
