#pragma once

// The financial-report tables: the work tables of the actual-against-budget reports (LQRPTHDR,
// XTAB1MTH, XTAB2MTH) and of the actuals-to-date report (LQHDRACT, XTABACT1), filled under a
// run key and emptied afterwards, and the stored GST returns LQGST.

namespace db {
class Schema;
}

namespace data {

void declareReportTables(db::Schema &schema);

}  // namespace data
