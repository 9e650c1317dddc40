#include "CustomerTables.h"

#include "platform/db/Schema.h"

namespace data {

void declareCustomerTables(db::Schema &schema)
{
    // CLIENTCOY is the customer code, "-", the company number, unique in the data folder.
    // PHOTOLOC is added to older tables at start-up.
    schema.add(db::TableDef("CLIENTS")
                   .chr("CLICODE", 20)
                   .chr("COYCODE", 3)
                   .chr("CLIENTCOY", 22)
                   .dbl("PAYREF")           // the customer's last receipt number
                   .chr("FNAME", 15)
                   .chr("INITIALS", 5)
                   .chr("LNAME", 25)
                   .chr("FULLNAME", 45)
                   .date("OPENDATE")
                   .date("CLOSEDATE")
                   .chr("RESPEMP", 10)
                   .integer("CANBILL")      // 1 open, 0 closed customer
                   .integer("OPEN")
                   .chr("LASTJOBNO", 10)
                   .chr("PHOTOLOC", 250)
                   .tags({"CLICODE", "CLIENTCOY", "COYCODE"})
                   // The customer register and the customer picker list a company's customers a
                   // page at a time in each order they offer (code, full name, last name, first
                   // name); each tag ends in the code, which is unique within the company, so
                   // the order is total and a page is found again exactly.
                   .tag("COYCLICODE", {"COYCODE", "CLICODE"})
                   .tag("COYFULLNAM", {"COYCODE", "FULLNAME", "CLICODE"})
                   .tag("COYLNAME", {"COYCODE", "LNAME", "CLICODE"})
                   .tag("COYFNAME", {"COYCODE", "FNAME", "CLICODE"}));

    schema.add(db::TableDef("CLIWIP")
                   .chr("CLICODE", 10)
                   .chr("CLIENTCOY", 14)
                   .chr("COYCODE", 3)
                   .chr("TYPECODE", 5)
                   .chr("DESCR", 100)       // mobile phone number
                   .chr("ADDRESS1", 25)
                   .chr("ADDRESS2", 25)
                   .chr("ADDRESS3", 25)
                   .chr("PHONENUM", 18)
                   .chr("FAXNUM", 18)       // alternative phone
                   .chr("EMAILID", 100)
                   .chr("POSTADDR1", 50)
                   .chr("POSTADDR2", 50)
                   .chr("POSTADDR3", 50)
                   .chr("POSTZONE", 10)
                   .logical("BUDGET")
                   .dbl("BUDGAMT")
                   .chr("NOTES", 250)
                   .chr("COUNTRY", 50)
                   .tags({"CLICODE", "CLIENTCOY", "COYCODE"})
                   // The customer picker ordered or searched by postal address or phone.
                   .tag("COYPOSTAD1", {"COYCODE", "POSTADDR1", "CLICODE"})
                   .tag("COYPHONE", {"COYCODE", "PHONENUM", "CLICODE"}));

    // The key columns are as wide as the customer header's.
    schema.add(db::TableDef("CLILEDG")
                   .chr("CLICODE", 20)
                   .chr("COYCODE", 3)
                   .chr("CLIENTCOY", 22)
                   .dbl("YTDBILLED")
                   .dbl("YTDPAID")
                   .dbl("CURRDUE")
                   .date("CHARDATE")
                   .tags({"CLICODE", "CLIENTCOY", "COYCODE"}));

    schema.add(db::TableDef("CONTACTS")
                   .integer("COYCODE")
                   .chr("CLIENTCOY", 35)
                   .chr("CLICODE", 20)
                   .chr("CONTCODE", 10)
                   .chr("FIRSTNAME", 25)
                   .chr("INITIALS", 5)
                   .chr("LASTNAME", 25)
                   .date("BIRTHDAY")        // reminder date
                   .integer("PREFERENCE")
                   .chr("POSITION", 30)
                   .chr("HOMEADDR1", 25)
                   .chr("HOMEADDR2", 25)
                   .chr("HOMEADDR3", 25)
                   .chr("POSTADDR1", 25)
                   .chr("POSTADDR2", 25)
                   .chr("POSTADDR3", 25)
                   .chr("POSTZONE", 20)
                   .chr("EMAIL", 40)
                   .chr("DDI", 20)
                   .chr("MOBILE", 20)
                   .chr("CATCODE", 10)
                   .chr("PURPOSE", 10)
                   .integer("SPAMOK")
                   .integer("SELLADDR")
                   .chr("STAGE", 10)
                   .chr("NOTES", 254)
                   .tags({"CLIENTCOY"})
                   // The contact picker: one customer's contacts by last name.
                   .tag("CLILASTNAM", {"CLIENTCOY", "LASTNAME"})
                   // A company's reminders by their date: those due today, those due by today.
                   .tag("COYREMDATE", {"COYCODE", "BIRTHDAY", "CONTCODE"}));

    // Its presence in the data folder shows the loyalty button.
    schema.add(db::TableDef("LQLOYALTY")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .chr("CLICODE", 30)
                   .chr("CLIENTCOY", 35)
                   .dbl("DISCOUNT")
                   .date("STARTDATE")
                   .integer("LOYACTIVE")
                   .date("STOPDATE")
                   .dbl("CARDNUM")          // a whole number; 0 without an active card
                   .date("EXPDATE")
                   .chr("HOLDNAME", 40)
                   .dbl("POINTS")
                   .chr("CUSTTYPE", 10)     // "CASH" or "INV"
                   .chr("CARDID", 20)
                   .tags({"COYCODE"})
                   // The loyalty dialog finds a customer's record, the save and the labels a card.
                   .tag("COYCLICODE", {"COYCODE", "CLICODE"})
                   .tag("COYCARDNUM", {"COYCODE", "CARDNUM"}));

    // Actions have no key of their own; they are read by query. BEGINACT and FINACT are added
    // to older tables at start-up.
    schema.add(db::TableDef("CLICONTACT")
                   .integer("COYCODE")
                   .chr("CLICODE", 10)
                   .chr("CLIENTCOY", 30)
                   .chr("MATCODE", 25)
                   .chr("CONCODE", 25)      // "WAR"
                   .dbl("UNITS")
                   .chr("CONDESC", 150)
                   .date("OPENDATE")
                   .date("CONDATE")
                   .integer("CLOSED")
                   .date("PICKUP")
                   .dbl("PAID")
                   .chr("ACTCODE", 25)
                   .chr("KEYCODE", 25)
                   .date("ACTDATE")
                   .date("WARNDATE")
                   .chr("REGIDCOY", 25)
                   .chr("BEGINACT", 25)     // "hh:mm:ss"
                   .chr("FINACT", 25)
                   // One customer's actions (the customer actions window), and the actions
                   // centre's and the action report's lists of a company's actions of one kind
                   // by a range of finish dates.
                   .tags({"CLIENTCOY"})
                   .tag("COYCONDATE", {"COYCODE", "CONCODE", "CONDATE"}));

    // Its presence enables the group-discount button; rows are read by query.
    schema.add(db::TableDef("LQCUSTDISC")
                   .integer("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CLIENTCOY", 30)
                   .chr("STKLINE", 30)
                   .chr("STKGRP", 30)
                   .dbl("DISCOUNT")
                   // One customer's discounts.
                   .tag("COYCLICODE", {"COYCODE", "CLICODE"}));
}

}  // namespace data
