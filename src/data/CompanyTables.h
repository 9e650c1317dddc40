#pragma once

// The tables of company set-up and the chart of accounts: the company control record
// LQCNTRL (one row per company), the departments LQCOY and the ledger accounts LQACCDET.

namespace db {
class Schema;
}

namespace data {

void declareCompanyTables(db::Schema &schema);

}  // namespace data
