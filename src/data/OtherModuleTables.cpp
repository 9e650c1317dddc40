/*
 * Describes to the schema the tables of the point of sale, the workshop and other systems that
 * this program shares data with. declareOtherModuleTables is the single way in and runs three
 * helpers, each of which adds TableDef objects built by chained calls. Every definition here
 * carries notInBlankDatabase, unlike the ledger and ordering tables, and a new table of this kind
 * needs the same mark. Some definitions name only a few fields or none. COYCODE, where declared,
 * is an integer here, while some budget and ordering tables hold it as text, so a comparison
 * across them must convert it.
 */
#include "OtherModuleTables.h"

#include "platform/db/Schema.h"

namespace data {

// Two pairs belong together: SALESDET lines meet their CSHSALES slip by SLIPNO, and LQLAYBYDET
// lines meet their LQLAYBY header by LAYBYCODE. Of the tables in this function only HXLOYALTY
// declares a tag.
static void declarePointOfSaleTables(db::Schema &schema)
{
    // The first row, or the company's row: CLOTHING 1 = clothing shop.
    schema.add(db::TableDef("HXGLOBAL")
                   .integer("COYCODE")
                   .integer("CLOTHING")
                   .integer("HASOPTIONS")
                   .notInBlankDatabase());

    // Loyalty card types; CARDFIRST or CARDLAST 0 leaves that end of the range open.
    schema.add(db::TableDef("HXLOYALTY")
                   .integer("COYCODE")
                   .chr("LOYALTYPE", 40)
                   .integer("CARDFIRST")
                   .integer("CARDLAST")
                   .dbl("LOYALMIN")
                   .dbl("DOLLARVAL")
                   .tags({"COYCODE"})
                   .notInBlankDatabase());

    // MATCODE is 50 wide here but 25 in SALESDET, LQLAYBYDET and HOSPBTNLNK, so a code that fits a
    // menu row may be too long for those.
    schema.add(db::TableDef("HXMENU")
                   .integer("COYCODE")
                   .chr("SERVCODE", 25)
                   .integer("MENUID")
                   .chr("MATCODE", 50)
                   .chr("MENDESC", 200)
                   .integer("CURRENT")
                   .integer("SPECIAL")
                   .integer("KITCHENPR")
                   .dbl("DISCOUNT")
                   .notInBlankDatabase());

    // Since returned lines are negative, a plain sum of NETPRICE is already net of returns: lines
    // of 20 and -5 give 15.
    schema.add(db::TableDef("SALESDET")
                   .integer("COYCODE")
                   .chr("MATCODE", 25)
                   .integer("SLIPNO")
                   .dbl("NETPRICE")         // below 0 on a returned line
                   .dbl("NOITEMS")
                   .date("SALEDATE")
                   .notInBlankDatabase());

    // SLIPNO is a double here and an integer in SALESDET, so the two should be matched as numbers
    // and not as text. There is no company field to narrow a search by.
    schema.add(db::TableDef("CSHSALES").dbl("SLIPNO").date("SLIPDATE").notInBlankDatabase());

    schema.add(db::TableDef("LQLAYBY")
                   .chr("LAYBYCODE", 40)
                   .integer("COYCODE")
                   .dbl("AMTPAID")
                   .dbl("AMTDUE")
                   .date("LAYBYDATE")
                   .date("PICKUP")
                   .chr("INSTR", 245)
                   .notInBlankDatabase());

    // The customer code is held on these lines and not on the LQLAYBY header, so finding a layby's
    // customer means reading its lines. LAYBYCODE must stay as wide as in the header for the two
    // to match.
    schema.add(db::TableDef("LQLAYBYDET")
                   .integer("COYCODE")
                   .chr("CLICODE", 10)
                   .chr("LAYBYCODE", 40)
                   .chr("MATCODE", 25)
                   .chr("CONDESC", 150)
                   .dbl("UNITS")
                   .notInBlankDatabase());

    schema.add(db::TableDef("HOSPBTN").notInBlankDatabase());
    schema.add(db::TableDef("HOSPBTNLNK").chr("MATCODE", 25).notInBlankDatabase());

    // DESC is an SQL keyword, so a query that names this field has to quote it.
    schema.add(db::TableDef("INVLINES")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .integer("INVLINENO")
                   .chr("DESC", 50)
                   .integer("BILL")
                   .notInBlankDatabase());
}

// Each name in a tags list repeats a field of the same definition, so renaming a field means
// changing both places.
static void declareWorkshopTables(db::Schema &schema)
{
    // Employees and vehicles; the file's presence switches the job features on.
    schema.add(db::TableDef("TIMCODE")
                   .integer("COYCODE")
                   .chr("EMPCODE", 20)
                   .chr("EMPCOY", 25)       // EMPCODE, "-", company number
                   .chr("EMPFNAME", 15)
                   .chr("EMPINIT", 10)
                   .chr("EMPLNAME", 25)
                   .chr("EMPFULLNA", 45)
                   .integer("EMPPRIM")
                   .integer("ACTIVE")
                   .integer("INVLINENO")
                   .tags({"COYCODE", "EMPCODE", "EMPCOY", "EMPFULLNA", "INVLINENO"})
                   .notInBlankDatabase());

    // Rates join to the employee in TIMCODE by EMPCODE or EMPCOY, which have the same widths in
    // both tables. A full 20-character EMPCODE and the "-" leave 4 places of EMPCOY's 25 for the
    // company number. STARTDATE has no tag, so choosing among an employee's rates by date is left
    // to the query.
    schema.add(db::TableDef("EMPRATES")
                   .integer("COYCODE")
                   .chr("EMPCODE", 20)
                   .chr("EMPCOY", 25)
                   .date("STARTDATE")
                   .dbl("COSTRATE")
                   .dbl("CHRATE")
                   .dbl("OTCOST")
                   .dbl("OTCHARGE")
                   .dbl("DTCOST")
                   .dbl("DTCHARGE")
                   .chr("NORMAL", 3)
                   .chr("OT", 3)
                   .chr("DT", 3)
                   .chr("HOL", 3)
                   .chr("SL", 3)
                   .dbl("HOLCOST")
                   .dbl("SLCOST")
                   .tags({"COYCODE", "EMPCODE", "EMPCOY"})
                   .notInBlankDatabase());

    schema.add(db::TableDef("JOBTYPE")
                   .integer("COYCODE")
                   .chr("TYPECODE", 20)
                   .chr("TYPEDESC", 100)
                   .tags({"COYCODE", "TYPECODE"})
                   .notInBlankDatabase());

    // The table and its code field share one name, as they do in OHCODE, so a search for the name
    // finds both uses.
    schema.add(db::TableDef("JOBCODE")
                   .integer("COYCODE")
                   .chr("JOBCODE", 5)
                   .chr("JOBDESC", 25)
                   .tags({"COYCODE", "JOBCODE"})
                   .notInBlankDatabase());

    // Plant items; STATUS "A" = active.
    schema.add(db::TableDef("ZEMPLANT")
                   .integer("COYCODE")
                   .chr("PLTCODE", 30)
                   .chr("PLTDESC", 250)
                   .dbl("COSTRATE")
                   .dbl("CHARGERATE")
                   .chr("SUPPCODE", 10)
                   .dbl("UNITRATE")
                   .chr("STATUS", 3)
                   .chr("TYPE", 10)
                   .date("PLTDATE")
                   .dbl("MAXUSAGE")
                   .dbl("ACTUSAGE")
                   .chr("LIMITATION", 250)
                   .integer("LINENO")
                   .tags({"COYCODE"})
                   .notInBlankDatabase());

    // Known to this system only by the tags maintenance rebuilds.
    schema.add(db::TableDef("OHCODE")
                   .integer("COYCODE")
                   .chr("LINKCODE", 9)
                   .chr("OHCODE", 20)
                   .tags({"COYCODE", "LINKCODE", "OHCODE"})
                   .notInBlankDatabase());
    schema.add(db::TableDef("PREXPCODE").notInBlankDatabase());
    // Both tables get one definition, so a field or tag changed here changes in both. A table that
    // has to differ must leave the loop and be declared by itself.
    for (const char *name : {"PMCUSTITEMS", "PMITEMHIST"})
        schema.add(db::TableDef(name)
                       .integer("COYCODE")
                       .chr("CLICODE", 20)
                       .chr("CLIENTCOY", 25)
                       .chr("ITEMID", 25)
                       .chr("ITEMCODE", 25)
                       .tags({"COYCODE", "CLICODE", "CLIENTCOY", "ITEMID", "ITEMCODE"})
                       .notInBlankDatabase());
}

static void declareOtherSystemTables(db::Schema &schema)
{
    // In this table and the next, USERNO is the only field declared, and it is there for the tag
    // built on it.
    schema.add(db::TableDef("SECLOG").integer("USERNO").tags({"USERNO"}).notInBlankDatabase());
    schema.add(db::TableDef("WOBPWORD").integer("USERNO").tags({"USERNO"}).notInBlankDatabase());

    // The other cash manager's table: the transaction export empties it and appends rows; the
    // export stops when it is missing.
    schema.add(db::TableDef("CASHMAN")
                   .date("DATE")
                   .chr("REF", 20)
                   .chr("ACCOUNT", 15)      // the ledger account's EXPCODE
                   .dbl("AMOUNT")
                   .dbl("GSTAMOUNT")
                   .dbl("QUANTITY")
                   .chr("DETAILS", 250)
                   .chr("SOURCE", 1)        // "D", "C" or "B"
                   .notInBlankDatabase());

    // Named only by the maintenance lists, which copy, pack and re-index whole files; no
    // field of theirs is read or written here.
    for (const char *name : {"LQXTABCOL", "LQXTABFM", "LQXTABHD", "XTAB3MTH"})
        schema.add(db::TableDef(name).notInBlankDatabase());
}

// The helpers use nothing from one another and declare no table twice, so a new table can go into
// whichever group it belongs to.
void declareOtherModuleTables(db::Schema &schema)
{
    declarePointOfSaleTables(schema);
    declareWorkshopTables(schema);
    declareOtherSystemTables(schema);
}

}  // namespace data
