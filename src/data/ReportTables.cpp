/*
 * Declares the report work tables and the stored GST returns on the schema. Tables of one shape
 * share a builder, so a field added there reaches both tables made from it. In the work tables
 * KEYCODE marks the rows of a run and is tagged, so that they can be found together; LQGST has no
 * run key, and its rows are looked up by company, branch, year or link.
 */
#include "ReportTables.h"

#include "platform/db/Schema.h"

namespace data {

// A report header row: the run key, the title lines and twelve column headings.
static db::TableDef reportHeader(const char *name)
{
    db::TableDef t(name);
    t.chr("KEYCODE", 5).chr("BUSNAME", 200).chr("FROMTO", 150).chr("CURRENT", 150).chr("TODATE", 150);
    // Counts from 1, so the fields are COLHDR1 to COLHDR12.
    for (int i = 1; i <= 12; ++i)
        t.chr(QStringLiteral("COLHDR%1").arg(i), 150);
    t.tags({"KEYCODE"});
    return t;
}

// ACCTKEY is the five-character run key, "-", and a fifteen-character account code.
constexpr int kAccountKeyWidth = 5 + 1 + 15;

static db::TableDef budgetCrossTab(const char *name, bool twoMonths)
{
    db::TableDef t(name);
    // ACCTKEY has room for a full KEYCODE, the dash and a full ACCTCODE, 21 characters in all;
    // widening either field means changing kAccountKeyWidth too.
    t.chr("KEYCODE", 5)
        .integer("LINENO")
        .chr("ACCTKEY", kAccountKeyWidth)
        .chr("ACCTCODE", 15)
        .chr("COL0", 200)
        .chr("RPTCAT", 1)
        .dbl("ACT1")
        .dbl("BUD1")
        .dbl("DIFF1")
        .dbl("TACT")
        .dbl("TBUD")
        .dbl("TDIFF")
        .dbl("REMAINDER");
    // The second period's columns come after REMAINDER, so the fields that both tables have stand
    // in the same order.
    if (twoMonths)
        t.dbl("ACT2").dbl("BUD2").dbl("DIFF2");
    t.tags({"ACCTCODE", "ACCTKEY", "KEYCODE"});
    return t;
}

void declareReportTables(db::Schema &schema)
{
    schema.add(reportHeader("LQRPTHDR"));
    schema.add(budgetCrossTab("XTAB1MTH", false));
    schema.add(budgetCrossTab("XTAB2MTH", true));
    schema.add(reportHeader("LQHDRACT"));

    db::TableDef actuals("XTABACT1");
    actuals.chr("KEYCODE", 5)
        .integer("LINENO")
        .chr("ACCTCODE", 15)
        .chr("ACCTKEY", kAccountKeyWidth)
        .chr("COL0", 200)
        .chr("RPTCAT", 1);
    // ACT1 to ACT12, as many as the column headings reportHeader declares for LQHDRACT.
    for (int i = 1; i <= 12; ++i)
        actuals.dbl(QStringLiteral("ACT%1").arg(i));
    actuals.dbl("TOTAL").tags({"KEYCODE", "ACCTCODE", "ACCTKEY"});
    schema.add(actuals);

    // One row per finalised GST return, inserted only; box values as shown, two decimals.
    schema.add(db::TableDef("LQGST")
                   .chr("LINKCODE", 9)
                   .integer("COYNO")
                   .integer("BRANCH")
                   .date("GSTBEGDATE")
                   .date("GSTENDDATE")
                   .dbl("INCOME")
                   .dbl("ZERORATED")
                   .dbl("TOTSALES")
                   .dbl("INCOMEGST")
                   .dbl("SALEADJGST")
                   .dbl("GSTCOLLECT")
                   .dbl("PUREXP")
                   .dbl("EXPGST")
                   .dbl("CREDADJ")
                   .dbl("GSTCREDIT")
                   .dbl("GSTAMOUNT")
                   .integer("REFUND")
                   .chr("CURRYEAR", 11)
                   .dbl("PERIOD")
                   .chr("ELINKREFNO", 30)
                   .tags({"BRANCH", "COYNO", "CURRYEAR", "LINKCODE"}));
}

}  // namespace data
