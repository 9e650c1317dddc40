#pragma once

// What the client order window hands the invoice generator over the order shown, valid while
// the generator is open: the connection, the company and its GST settings, the order with its
// lines in the order of the line list, and the item look-up (MATCODE, else BARCODE).

#include "ClientOrderPosting.h"
#include "OrderRecords.h"

#include "platform/db/Database.h"
#include "stock/StockRecords.h"

#include <QList>

#include <optional>

struct ClientOrderContext {
    db::Database db;
    int iCoyCode = 0;
    ordering::OrderGst gst;
    std::optional<ordering::OrderHeader> order;
    QList<ordering::OrderLine> lines;

    std::optional<stock::StockItem> findItem(const QString &code) const
    {
        return stock::findStockItem(db, iCoyCode, code);
    }
};
