#pragma once

// The ordering tables: stock orders STKORDER (supplier and client orders) with their lines
// ORDDETAIL, and requisitions LQREQUISITION with their lines LQREQDET.

namespace db {
class Schema;
}

namespace data {

void declareOrderingTables(db::Schema &schema);

}  // namespace data
