#include "LedgerTables.h"

#include "platform/db/Schema.h"

namespace data {

static void declareJournalTables(db::Schema &schema)
{
    schema.add(db::TableDef("LQJOURNAL")
                   .integer("COYCODE")
                   .chr("JCODE", 25)
                   .chr("JDESC", 150)
                   .dbl("JCURRBAL")
                   .dbl("JCURRAMT")
                   .chr("JCODECOY", 30)     // JCODE, "-", company number
                   .chr("JDEFDRLNK", 25)
                   .chr("JALTDRLNK1", 25)
                   .chr("JALTDRLNK2", 25)
                   .chr("JALTDRLNK3", 25)
                   .chr("JDEFCRLNK", 25)
                   .chr("JALTCRLNK1", 25)
                   .chr("JALTCRLNK2", 25)
                   .chr("JALTCRLNK3", 25)
                   .tags({"COYCODE"}));

    schema.add(db::TableDef("LQJOUTRAN")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .chr("JCODE", 30)
                   .chr("JCODECOY", 30)
                   .chr("JTRANNO", 30)
                   .chr("JCRDR", 2)         // "CR" or "DR"
                   .chr("JTYPE", 1)
                   .dbl("JAMOUNT")          // debits stored negated
                   .chr("JACCTCODE", 25)
                   .date("JDATE")
                   .chr("JDESC", 200)
                   .integer("JPOSTED")
                   .tags({"COYCODE", "JCODECOY"})
                   // The journal window's lists of a journal's unposted and posted entries, in
                   // stored order, the sum of its unposted entries (its JCURRBAL), the numbers
                   // they carry, and the test for any entry before a journal account goes.
                   .tag("COYJOURNAL", {"COYCODE", "JCODECOY", "JPOSTED"}));

    // JDESC holds "Journal control for :  " and a company name; CURR_YEAR is "yyyy/yyyy".
    schema.add(db::TableDef("LQJOUCNTR")
                   .integer("COYCODE")
                   .chr("JDESC", 100)
                   .date("PER_BEG")
                   .date("PER_END")
                   .chr("CURR_YEAR", 9)
                   .integer("LSTJOUNO")
                   .tags({"COYCODE"}));
}

static void declareBudgetTables(db::Schema &schema)
{
    // FULLCODE copies the account's FULLCODE and is as wide, so that an account's budgets are
    // found by it.
    schema.add(db::TableDef("LQBUDCNTR")
                   .chr("BUDGCOY", 14)
                   .chr("BUDGCODE", 10)
                   .chr("BUDGLINK", 22)
                   .chr("LINKCODE", 10)
                   .chr("COYCODE", 3)
                   .chr("ACCTCODE", 15)
                   .chr("FULLCODE", 25)
                   .num("CURRYR", 1)
                   .chr("DESCR", 250)
                   .chr("STATUS", 1)        // "T" trial, "A" active, "I" inactive
                   .chr("BUDG_YR", 10)
                   .date("BUD_START")
                   .date("BUD_FIN")
                   .num("BUSAMOUNT", 9, 2)
                   .num("TOTAMOUNT", 9, 2)
                   .chr("BCRITERIA1", 2)    // "FR", "SP", "SA", "ME"
                   .chr("BCRITERIA2", 2)
                   .chr("BCRITERIA3", 2)
                   .chr("BCRITERIA4", 2)
                   .chr("BCRITERIA5", 2)
                   .chr("BCRITERIA6", 2)
                   .num("PERCENT1", 10, 2)
                   .date("PER1START")
                   .date("PER1END")
                   .num("PERCENT2", 10, 2)
                   .date("PER2START")
                   .date("PER2END")
                   .num("MINMAX", 1)
                   .chr("PERIODBRK", 1)     // "M", "Q", "6", "1"
                   .tags({"ACCTCODE", "BUDGCODE", "BUDGCOY", "BUDGLINK", "COYCODE", "FULLCODE", "LINKCODE"}));

    schema.add(db::TableDef("LQACCBUD")
                   .chr("BUDGCODE", 10)
                   .chr("BUDGLINK", 22)
                   .chr("LINKCODE", 10)
                   .chr("COYCODE", 3)
                   .chr("ACCTCODE", 15)
                   .chr("FULLCODE", 25)
                   .integer("BMONTH")
                   .date("PERIOD_BEG")
                   .date("PERIOD_END")
                   .dbl("BAMOUNT")
                   .dbl("TAMOUNT")
                   .dbl("DAMOUNT")
                   .dbl("EXP_MAX")
                   .dbl("EXP_MIN")
                   .tags({"ACCTCODE", "BUDGCODE", "BUDGLINK", "COYCODE", "FULLCODE", "LINKCODE"})
                   // A budget's periods in date order: the maintenance window, the reports.
                   .tag("BUDPERIODS", {"FULLCODE", "BUDGLINK", "PERIOD_BEG"}));
}

static void declareAssetTables(db::Schema &schema)
{
    // DEPCODE holds a full account code (FULLCODE); DEPLINK that code, "-", the company number.
    schema.add(db::TableDef("LQDEPCNTR")
                   .integer("COYCODE")
                   .chr("DEPCODE", 25)
                   .chr("DEPLINK", 29)
                   .chr("LINKCODE", 10)
                   .chr("DEPDESC", 100)
                   .chr("CAPCODE1", 25)
                   .chr("CAPCODE2", 25)
                   .chr("CAPCODE3", 25)
                   .chr("CAPCODE4", 25)
                   .integer("FINYRBEG_D")
                   .integer("FINYRBEG_M")
                   .integer("FINYREND_D")
                   .integer("FINYREND_M")
                   .chr("CURR_YEAR", 9)
                   .tags({"COYCODE", "DEPCODE"}));

    // SRCHCODE is the asset's key, taken from the purchase line's cash-journal SRCHCODE.
    schema.add(db::TableDef("DEPITEM")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .chr("DEPCODE", 25)
                   .chr("SRCHCODE", 50)
                   .date("PUR_DATE")
                   .date("DIS_DATE")
                   .dbl("PUR_PRICE")
                   .dbl("DIS_PRICE")
                   .chr("MATCODE", 25)
                   .chr("CAPCODE", 25)
                   .chr("ITEMCODE", 40)
                   .chr("DEPMETHOD", 2)     // "SL" or "DV"
                   .dbl("PER_DEP")
                   .dbl("DEP_RATE")
                   .chr("ITEMDESC", 200)
                   .dbl("DOM_PER")
                   .integer("DISPOSED")
                   .dbl("CUR_VALUE")
                   .chr("ASSETPOOL", 25)
                   .dbl("GLDISPOSAL")
                   .integer("POOLED")
                   .tags({"COYCODE", "SRCHCODE", "ASSETPOOL"})
                   // An asset found by its key within its company: the load's test for a line
                   // loaded before, the older asset's key in use, the schedule dialog's code.
                   .tag("ASSETKEY", {"COYCODE", "SRCHCODE"}));

    // An asset's schedule rows are those with its SRCHCODE, which they hold in full.
    schema.add(db::TableDef("DEPDETAILS")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .chr("DEPLINK", 40)
                   .chr("SRCHCODE", 50)
                   .date("PER_BEG")
                   .date("PER_END")
                   .dbl("DEP_AMOUNT")
                   .dbl("CUR_VALUE")
                   .dbl("RES_VALUE")
                   .tags({"COYCODE", "SRCHCODE"})
                   // An asset's schedule in date order: the yearly run's test for a year already
                   // run, the maintenance window's grid, the schedule report, deleting an asset.
                   .tag("ASSETROWS", {"COYCODE", "SRCHCODE", "PER_BEG"}));

    schema.add(db::TableDef("DEPYRS")
                   .integer("COYCODE")
                   .chr("DEPYEAR", 9)
                   .dbl("TOTDEP")
                   .tags({"COYCODE"}));

    schema.add(db::TableDef("DEPPOOL")
                   .integer("COYCODE")
                   .chr("POOLCODE", 25)
                   .chr("POOLDESC", 200)
                   .dbl("DEP_RATE")
                   .chr("DEP_TYPE", 2)
                   .dbl("POOL_VALUE")
                   .dbl("CAP_VALUE")
                   .tags({"COYCODE", "POOLCODE"}));
}

void declareLedgerTables(db::Schema &schema)
{
    declareJournalTables(schema);
    declareBudgetTables(schema);
    declareAssetTables(schema);
}

}  // namespace data
