#pragma once

// The journals, budgets and fixed-asset tables: journal accounts LQJOURNAL, journal entries
// LQJOUTRAN and the ledger control record LQJOUCNTR; budget headers LQBUDCNTR and periods
// LQACCBUD; the depreciation control record LQDEPCNTR, the asset register DEPITEM, its schedule
// DEPDETAILS, yearly totals DEPYRS and asset pools DEPPOOL.

namespace db {
class Schema;
}

namespace data {

void declareLedgerTables(db::Schema &schema);

}  // namespace data
