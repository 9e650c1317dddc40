#pragma once

// The payments tables: the cash journal LQACTTR (one row per ledger-account line of every bank,
// payment, cash, deposit and journal transaction), payment headers LQCHHDR and payment lines
// LQCHQDET.

namespace db {
class Schema;
}

namespace data {

void declarePaymentTables(db::Schema &schema);

}  // namespace data
