#include "OrderingTables.h"

#include "platform/db/Schema.h"

namespace data {

void declareOrderingTables(db::Schema &schema)
{
    // ORDCOYNO is ORDERNO, "-", company number; the company column is text here.
    schema.add(db::TableDef("STKORDER")
                   .chr("SUPPCODE", 10)
                   .chr("ORDSUPNO", 25)
                   .chr("LINKCODE", 10)
                   .chr("COYCODE", 3)
                   .date("ORDDATE")
                   .chr("ORDERNO", 20)
                   .chr("ORDCOYNO", 25)
                   .dbl("ORDAMOUNT")
                   .dbl("ORDGST")
                   .chr("DESC", 200)
                   .date("DUEDATE")
                   .integer("HASDETAILS")
                   .integer("STATUS")       // 0 open, 1 closed
                   .integer("SENT")
                   .chr("CLIENTCOY", 35)
                   .chr("CLICODE", 20)
                   .tags({"COYCODE", "ORDCOYNO", "CLIENTCOY"})
                   // The order window (a supplier's orders) and the order list's three orders.
                   .tag("COYSUPDATE", {"COYCODE", "SUPPCODE", "ORDDATE"})
                   .tag("COYORDDATE", {"COYCODE", "ORDDATE"})
                   .tag("COYCLIDATE", {"COYCODE", "CLICODE", "ORDDATE"}));

    // BATCHID, MANDATE and EXPDATE are added to older tables at start-up, in another order:
    // readers address them by name.
    schema.add(db::TableDef("ORDDETAIL")
                   .dbl("COYCODE")
                   .chr("SUPPCODE", 25)
                   .chr("ORDNOCOY", 22)
                   .chr("ORDNUM", 20)
                   .dbl("ORDLINENUM")
                   .chr("LINEITEM", 10)     // empty, "S" or "P"
                   .dbl("NETAMT")
                   .dbl("LINEAMT")
                   .dbl("LINEDISC")
                   .dbl("LINEUNITS")
                   .dbl("LINEGST")
                   .chr("LINEDESC", 50)
                   .dbl("UNITCHAR")
                   .chr("STOCKNO", 25)
                   .dbl("ORDPROV")
                   .chr("BATCHID", 25)
                   .date("MANDATE")
                   .date("EXPDATE")
                   .tags({"COYCODE", "ORDNOCOY"})
                   // An item's order lines of the company: the stock items window's has-orders
                   // test and batch list, at every move to another item.
                   .tag("ORDITEMS", {"COYCODE", "STOCKNO", "ORDNUM"}));

    schema.add(db::TableDef("LQREQUISITION")
                   .integer("COYCODE")
                   .chr("REQNOCOY", 50)
                   .chr("REQNO", 40)        // "REQ-" and the stock order counter
                   .chr("WHOFOR", 100)
                   .chr("REASON", 240)
                   .date("REQDATE")
                   .integer("DRAWDOWN")
                   .tags({"COYCODE", "REQNOCOY"})
                   // The requisition list, in date order.
                   .tag("REQDATES", {"COYCODE", "REQDATE"}));

    schema.add(db::TableDef("LQREQDET")
                   .integer("COYCODE")
                   .chr("REQNOCOY", 50)
                   .chr("REQNO", 40)
                   .chr("MATCODE", 40)
                   .dbl("QUANTITY")
                   .tags({"REQNOCOY"}));
}

}  // namespace data
