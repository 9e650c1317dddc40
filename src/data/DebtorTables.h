#pragma once

// The debtors tables: the receipts journal TRANJOU, the ageing work table WOBDEBT (aged debtors
// and aged creditors runs) and the write-offs WRITEOFF.

namespace db {
class Schema;
}

namespace data {

void declareDebtorTables(db::Schema &schema);

}  // namespace data
