#include "CompanyTables.h"

#include "platform/db/Schema.h"

namespace data {

void declareCompanyTables(db::Schema &schema)
{
    // One row per company; every window finds its company's row by COYCODE. A first row whose
    // BUSNAME is "Name" marks a blank database and starts the first-run set-up.
    schema.add(db::TableDef("LQCNTRL")
                   .integer("COYCODE")
                   .chr("BUSNAME", 45)
                   .chr("BUSCODE", 10)
                   .chr("COYDESC", 100)
                   .chr("ADDRESS1", 25)
                   .chr("ADDRESS2", 25)
                   .chr("ADDRESS3", 25)
                   .chr("PHONENO", 25)
                   .chr("FAXNO", 25)
                   .chr("SIGNAME", 45)      // the company's e-mail address
                   .integer("GSTENABLED")
                   .dbl("GSTPERCENT")
                   .chr("GSTNUMBER", 18)
                   .chr("GSTTYPE", 1)       // "I" invoice, "P" payments, "H" hybrid basis
                   .integer("GSTEXCL")
                   .integer("GSTPERIOD")    // months in a GST period
                   .integer("USETABLE1")
                   .integer("USETABLE2")    // 1 = automatic customer codes
                   .integer("NOMINUTES")    // minutes in a charged hour
                   .num("SCHEDTABNO", 10)   // the last automatic customer number
                   .dbl("LASTINV")          // the last invoice number, a whole number
                   .integer("BUDGETON")
                   .integer("RECAUTO")      // 1 = back up the whole system on closing
                   .tags({"COYCODE"}));

    // Departments: LINKCODE is the company number, "-", the department number.
    schema.add(db::TableDef("LQCOY")
                   .integer("COYCODE")
                   .chr("LINKCODE", 9)
                   .chr("DEPTCODE", 10)
                   .chr("BUSNAME", 45)
                   .integer("BRANCH")
                   .integer("GSTENABLED")
                   .chr("BUSCODE", 10)
                   .chr("MANLNAME", 45)
                   .tags({"BRANCH", "BUSCODE", "BUSNAME", "COYCODE", "DEPTCODE", "LINKCODE", "MANLNAME"}));

    // Ledger accounts, one row per account and department. FULLCODE (department link code,
    // "-", account code) is the unique key; a budget link reaches 22 characters.
    schema.add(db::TableDef("LQACCDET")
                   .chr("COYCODE", 3)
                   .chr("ACCTCODE", 15)
                   .chr("FULLCODE", 25)
                   .chr("DESCR", 250)
                   .chr("LINKCODE", 9)
                   .integer("BRANCH")
                   .chr("TYPECODE", 10)     // "INC" income, "EXP" expense
                   .chr("RPTCAT", 1)        // "I", "E", "O"
                   .integer("INCLPL")
                   .integer("GSTAPPLIES")
                   .integer("ACTACTIVE")
                   .integer("DOMESTIC")
                   .integer("ALLOCPER")     // private share in per cent, 0 to 100
                   .chr("DOMLINK", 9)
                   .chr("DOMACCT", 15)
                   .chr("DOMDEPT", 5)
                   .chr("DOMFULLCOD", 25)
                   .integer("LASTBNO")
                   .chr("BUDGLINK", 22)
                   .integer("HASBUDGET")
                   .chr("EXPCODE", 15)
                   .chr("COYACCT", 20)
                   .tags({"ACCTCODE", "BRANCH", "BUDGLINK", "COYCODE", "DOMACCT", "DOMDEPT", "DOMFULLCOD",
                          "DOMLINK", "FULLCODE", "LINKCODE", "COYACCT"}));
}

}  // namespace data
