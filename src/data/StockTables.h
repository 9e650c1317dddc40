#pragma once

// The stock tables: stock items MATERIALS, stock lines STKLINE and groups STCKGRP, the stock
// configuration STKCNTRL, our account numbers with suppliers STKCUST, the detail rows of items
// STKITEMS, the A4 price-label queue BARCODES, multi-item discounts HXBUCKPR and HXBUCKCODE,
// price breaks PENROCKSPL and the stocktake work table STKTAKE. The point-of-sale product
// shares these tables.

namespace db {
class Schema;
}

namespace data {

void declareStockTables(db::Schema &schema);

}  // namespace data
