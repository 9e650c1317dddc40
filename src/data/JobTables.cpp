#include "JobTables.h"

#include "platform/db/Schema.h"

namespace data {

static void declareJobCards(db::Schema &schema)
{
    // JOBNO is the customer code, "-", a sequence; CLIJOBLINK is JOBNO "-" COYCODE "-0". In
    // this table CLIJOBNO is the job's bar code, not its number.
    db::TableDef jobs("CLIJOBS");
    jobs.chr("CLICODE", 20)
        .chr("JOBNO", 20)
        .chr("CLIJOBLINK", 25)
        .chr("CLIJOBNO", 25)
        .chr("COYCODE", 3)
        .chr("LINKCODE", 10)
        .chr("DEPTCODE", 20)
        .chr("CLIENTCOY", 22)
        .chr("EMPCODE", 10)
        .chr("CONTACT", 40)
        .chr("WORKTYPE", 20)
        .chr("DESC", 250)
        .chr("LOCATION1", 40)
        .chr("LOCATION2", 40)
        .chr("LOCATION3", 40)
        .dbl("BUDGET")
        .integer("OPEN")
        .integer("ENABLED");
    for (const char *total : {"TOTALCHARG", "TOTALWROFF", "TOTALCOST", "TOTALBILL", "TOTALDEBIT", "TOTALCRED",
                              "TOTALGST", "CURRDUE", "UNCHTIME", "UNCHDISB", "UNCHMAT"})
        jobs.dbl(total);
    jobs.date("LASTIDATE");
    for (const char *amount : {"C_TSCHARG", "C_DISCHARG", "C_MATCHARG", "ACTTIMCHA", "ACTDISCHA", "ACTMATCHA",
                               "YTDDISCOST", "YTDMATCOST", "YTDBILLED", "YTDPAID", "LYRBILLED", "C_TSCOST",
                               "C_DISCOST", "C_MATCOST", "YTDTSCOST", "YTDTSCHA", "YTDMATCH", "YTDDICHA",
                               "WITHHELD", "C_WROFF", "YTDWROFF", "LYTIMCHA", "LYTIMCOST", "LYMATCHA", "LTMATCOST",
                               "LYDISCHA", "LYRWROFF", "LYRPAID"})
        jobs.dbl(amount);
    jobs.date("CHARDATE")
        .integer("INVOICED")
        .date("STARTDATE")
        .date("ENDDATE")
        .dbl("LYPLTCOST")
        .dbl("LYPLTCHAR")
        .dbl("YTDPLTCOST")
        .dbl("YTDPLTCHAR")
        .integer("PRIORITY")         // 0 low, 1 medium, 2 high
        .integer("BAYNO")
        .integer("JOBOPEN")
        .chr("REGIOID", 25)
        .chr("ITEMID", 25)
        .chr("REASON", 50)           // the standard service code
        .chr("JOBNOTES", 250)
        .chr("TESTBY", 50)
        .chr("CHECKBY", 50)
        .tags({"CLIENTCOY", "JOBNO", "CLIJOBLINK", "COYCODE"});
    schema.add(jobs);

    // Shared with the point-of-sale bookings; booking reasons have SERVTYPE "POS".
    schema.add(db::TableDef("HXSERVICE")
                   .integer("COYCODE")
                   .chr("SERVCODE", 30)
                   .chr("SERVDESCR", 250)
                   .chr("STARTTIME", 20)
                   .chr("STOPTIME", 10)
                   .integer("HASMENU")
                   .chr("SERVTYPE", 10)
                   .tags({"COYCODE"}));
}

static void declareEstimates(db::Schema &schema)
{
    // QUOTENO is the job's CLIJOBLINK, "/", the estimate's number; every table that repeats a
    // value of another job table holds it whole (a cut number gave two estimates one number).
    schema.add(db::TableDef("VYQUOTES")
                   .integer("COYCODE")
                   .chr("LINKCODE", 15)
                   .chr("CLICODE", 20)
                   .chr("JOBNO", 20)
                   .chr("CLIJOBLINK", 30)
                   .chr("QUOTENO", kEstimateNumberWidth)
                   .chr("CLIENTCOY", 25)
                   .chr("CLIQUOTECO", 20 + 1 + kEstimateNumberWidth + 1 + 6)
                   .chr("QUDESC", 200)
                   .date("QUDATE")
                   .dbl("QUAMOUNT")
                   .tags({"COYCODE", "LINKCODE", "CLICODE", "CLIJOBLINK", "QUOTENO", "CLIENTCOY", "JOBNO",
                          "CLIQUOTECO"})
                   // An estimate found by its number.
                   .tag("COYQUOTENO", {"COYCODE", "QUOTENO"}));

    schema.add(db::TableDef("TSQUOTE")
                   .integer("COYCODE")
                   .chr("LINKCODE", 15)
                   .chr("QUOTENO", kEstimateNumberWidth)
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 25)
                   .chr("CLIQUOTECO", 25)
                   .chr("JOBNO", 20)
                   .chr("EMPCODE", 20)
                   .chr("JOBCODE", 5)
                   .dbl("UNITS")
                   .dbl("COSTAMT")
                   .dbl("CHARAMT")
                   .chr("DESCR", 200)
                   .chr("TTYPE", 3)         // "NT", "OT", "DT"
                   .tags({"COYCODE", "LINKCODE", "CLICODE", "CLIQUOTECO", "QUOTENO", "JOBNO", "CLIENTCOY",
                          "EMPCODE"})
                   // An estimate's lines: its totals, its printing, copying and posting.
                   .tag("COYQUOTENO", {"COYCODE", "QUOTENO"}));

    schema.add(db::TableDef("MATQUOTE")
                   .integer("COYCODE")
                   .chr("JOBNO", 20)
                   .chr("LINKCODE", 30)
                   .chr("QUOTENO", kEstimateNumberWidth)
                   .chr("MATCODE", 25)
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 25)
                   .dbl("MATQUAT")
                   .dbl("MATCHAR")
                   .dbl("MATCOST")
                   .dbl("MATDISC")
                   .chr("SUPPCODE", 20)
                   .chr("CALCTYPE", 1)      // "R", "B", "T", "M"
                   .dbl("UNITPRICE")
                   .dbl("MARKUP")
                   .tags({"COYCODE", "JOBNO", "LINKCODE", "CLIENTCOY", "QUOTENO", "MATCODE", "CLICODE"})
                   .tag("COYQUOTENO", {"COYCODE", "QUOTENO"}));

    // The table's name has no U after the Q.
    schema.add(db::TableDef("PLTQOTE")
                   .integer("COYCODE")
                   .chr("LINKCODE", 15)
                   .chr("QUOTENO", kEstimateNumberWidth)
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 25)
                   .chr("CLIQUOTECO", 45)
                   .chr("JOBNO", 20)
                   .chr("PLTCODE", 30)
                   .chr("JOBCODE", 25)
                   .dbl("UNITS")
                   .dbl("COSTAMT")
                   .dbl("CHARAMT")
                   .chr("DESCR", 200)
                   .chr("TTYPE", 3)
                   .tags({"COYCODE", "PLTCODE", "JOBNO", "QUOTENO"})
                   .tag("COYQUOTENO", {"COYCODE", "QUOTENO"}));
}

static void declareQuickQuotes(db::Schema &schema)
{
    // CLIQUOTECO (QUOTENO "-" CLICODE "-" company number) holds the longest quote number and
    // customer code with the company number.
    schema.add(db::TableDef("LQQUOTES")
                   .integer("COYCODE")
                   .chr("LINKCODE", 15)
                   .chr("CLICODE", 20)
                   .chr("JOBNO", 15)
                   .chr("CLIJOBLINK", 30)
                   .chr("QUOTENO", 20)      // "QUO-" and a number shared with invoices
                   .chr("CLIENTCOY", 25)
                   .date("CURRTO")
                   .chr("CLIQUOTECO", 20 + 1 + 20 + 1 + 3)
                   .chr("QUDESC", 200)
                   .date("QUDATE")
                   .dbl("QUAMOUNT")
                   .chr("PERSON", 40)
                   .tags({"CLIENTCOY", "CLIQUOTECO", "COYCODE"})
                   // A quote found by its number: the duplicate check of a new quote, the
                   // quote search's "Number" and the printed quote.
                   .tag("COYQUOTENO", {"COYCODE", "QUOTENO"}));

    schema.add(db::TableDef("QUOTEDET")
                   .integer("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CLIJOBNO", 50)
                   .chr("CLIJOBCOY", 50)
                   .chr("QUOCLICOY", 60)    // the quote's CLIQUOTECO
                   .chr("QUONUM", 25)
                   .integer("QUOLINENUM")
                   .chr("LINEITEM", 10)
                   .dbl("NETAMT")
                   .dbl("LINEAMT")
                   .dbl("LINEDISC")
                   .dbl("LINEUNITS")
                   .dbl("LINEGST")
                   .chr("LINEDESC", 200)
                   .dbl("UNITCHAR")
                   .chr("STOCKNO", 25)
                   .tags({"QUOCLICOY"})
                   // A quote's lines in line order: the new line's number and the printed quote.
                   .tag("QUOLINES", {"QUOCLICOY", "QUOLINENUM"}));
}

static void declareJobLedgers(db::Schema &schema)
{
    // The ledgers hold what is copied into them from estimate lines and job cards, so each
    // column is as wide as the widest of its sources. LNKCLIJOB is the job's CLIJOBLINK.
    schema.add(db::TableDef("TSLEDGER")
                   .integer("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 25)
                   .chr("EMPCODE", 20)
                   .chr("EMPCOY", 25)
                   .chr("JOBNO", 20)
                   .chr("LNKCLIJOB", 30)
                   .chr("LINKCODE", 10)
                   .chr("JOBCODE", 25)
                   .chr("DESCR", 200)
                   .dbl("COSTAMT")
                   .dbl("CHARAMT")
                   .chr("TTYPE", 3)
                   .dbl("UNITS")
                   .integer("BILLED")
                   .date("ENTRYDATE")
                   .chr("BUSCODE", 10)
                   .tags({"COYCODE", "LINKCODE", "EMPCODE", "BUSCODE", "JOBNO", "LNKCLIJOB", "CLIENTCOY", "JOBCODE",
                          "ENTRYDATE", "EMPCOY", "CLICODE"}));

    // A materials entry's job is found by CLIJOBNO (the job's JOBNO); there is no JOBNO column.
    schema.add(db::TableDef("MATLEDG")
                   .integer("COYCODE")
                   .chr("LNKCLIJOB", 30)
                   .chr("CLICODE", 20)
                   .chr("CLIJOBNO", 20)
                   .chr("CLIENTCOY", 25)
                   .chr("MATCODE", 25)
                   .chr("MATCOY", 30)
                   .dbl("MARKUP")
                   .dbl("MATUNITS")
                   .dbl("MATDISC")
                   .chr("CALCTYPE", 1)
                   .dbl("MATCOST")
                   .dbl("MATCHARGE")
                   .date("MATDATE")
                   .integer("MATBILLED")
                   .chr("LINKCODE", 10)
                   .chr("BUSCODE", 10)
                   .tags({"COYCODE", "LINKCODE", "MATCODE", "BUSCODE", "CLIJOBNO", "LNKCLIJOB", "CLIENTCOY",
                          "MATDATE", "MATCOY", "CLICODE"}));

    schema.add(db::TableDef("PLTLEDGER")
                   .integer("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 25)
                   .chr("PLTCODE", 30)
                   .chr("PLTCOY", 35)
                   .chr("JOBNO", 20)
                   .chr("LNKCLIJOB", 30)
                   .chr("LINKCODE", 10)
                   .chr("JOBCODE", 25)
                   .chr("DESCR", 200)
                   .dbl("COSTAMT")
                   .dbl("CHARAMT")
                   .dbl("UNITS")
                   .integer("BILLED")
                   .date("ENTRYDATE")
                   .tags({"COYCODE", "PLTCODE", "JOBNO", "CLICODE", "CLIENTCOY", "JOBCODE", "LNKCLIJOB"}));
}

void declareJobTables(db::Schema &schema)
{
    declareJobCards(schema);
    declareEstimates(schema);
    declareQuickQuotes(schema);
    declareJobLedgers(schema);
}

}  // namespace data
