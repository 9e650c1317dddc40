#include "InvoicingTables.h"

#include "CashSummary.h"

#include "platform/db/Schema.h"

namespace data {

void declareInvoicingTables(db::Schema &schema)
{
    // The invoice number is decimal text here and in INVDETAIL.INVNUM, a number in DEBTORS.
    // INVOICENO serves the invoice window's duplicate check and every look-up of a company's
    // invoice by its number, which would otherwise read all of the company's headers.
    schema.add(db::TableDef("LQINVOICE")
                   .chr("CLICODE", 20)
                   .chr("LINKCODE", 10)
                   .chr("COYCODE", 3)
                   .chr("CLIJOBNO", 20)
                   .chr("CLIJOBCOY", 43)
                   .chr("CLIENTCOY", 25)
                   .chr("INVCLICOY", 43)
                   .chr("ACCTNO", 25)
                   .date("INVDATE")
                   .chr("INVOICENO", 20)
                   .dbl("INVAMOUNT")
                   .dbl("INVGST")
                   .chr("DESC", 200)
                   .date("DUEDATE")
                   .integer("HASDETAILS")
                   .chr("STATUS", 1)        // "U" open, "C" credit coupon
                   .integer("GSTCALC")
                   .date("GST_DATE")
                   .dbl("CRAMT")
                   .dbl("DRAMT")
                   .integer("ZERORATED")
                   .chr("FORCURR", 20)
                   .dbl("FCURAMT")
                   .dbl("FCEXRATE")
                   .tags({"CLICODE", "CLIENTCOY", "CLIJOBCOY", "CLIJOBNO", "COYCODE", "DUEDATE", "INVCLICOY",
                          "INVDATE", "LINKCODE", "INVOICENO"})
                   // A company's invoices of a period: the GST return's sums, audits and finalise.
                   .tag("COYINVDATE", {"COYCODE", "INVDATE"})
                   // A company's invoice by its number: the invoice window's duplicate check, and
                   // whether a written-off invoice is zero-rated (the GST return).
                   .tag("COYINVNO", {"COYCODE", "INVOICENO"})
                   // The invoice of a client order (its number in ACCTNO): the client order
                   // window's invoiced test at every order shown.
                   .tag("COYACCTNO", {"COYCODE", "ACCTNO"}));

    // DETTYPE holds up to three characters: "E" labour, "P" plant, "J" collected labour.
    schema.add(db::TableDef("INVDETAIL")
                   .dbl("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CLIJOBNO", 30)
                   .chr("CLIJOBCOY", 35)
                   .chr("INVCLICOY", 35)
                   .chr("INVNUM", 20)
                   .dbl("INVLINENUM")
                   .chr("LINEITEM", 10)
                   .chr("DETTYPE", 3)
                   .dbl("NETAMT")
                   .dbl("LINEAMT")
                   .dbl("LINEDISC")
                   .dbl("LINEUNITS")
                   .dbl("LINEGST")
                   .chr("LINEDESC", 200)
                   .dbl("UNITCHAR")
                   .dbl("CRAMT")
                   .dbl("DRAMT")
                   .chr("STOCKNO", 25)
                   .tags({"CLICODE", "CLIJOBCOY", "CLIJOBNO", "COYCODE", "INVCLICOY", "INVNUM", "STOCKNO"})
                   // An item's invoice lines of the company, with their invoices: the stock card
                   // and the invoiced-sales graph.
                   .tag("COYITEMINV", {"COYCODE", "STOCKNO", "INVNUM"}));

    // Owing = (AMOUNT + TOTDEBIT) - (AMTPAID + TOTCREDIT + WROFF + REFUND).
    // CLIJOBNO holds a whole job number (CLIJOBS.JOBNO); it held ten characters once, and the
    // start-up upgrades mend the rows that width cut.
    schema.add(db::TableDef("DEBTORS")
                   .chr("CLIJOBNO", 20)
                   .chr("CLIJOBLINK", 22)
                   .chr("COYCODE", 3)
                   .chr("LINKCODE", 10)
                   .num("INVOICENO", 10)
                   .chr("CLIENTCOY", 22)
                   .chr("INVCLILNK", 35)
                   .chr("CLICODE", 10)
                   .chr("ACCTNO", 25)
                   .date("ENTRYDATE")
                   .date("DUEDATE")
                   .dbl("AMOUNT")
                   .dbl("GSTAMOUNT")
                   .dbl("MINUSGST")
                   .integer("DEPOSITED")
                   .date("DEPDATE")
                   .dbl("TOTCREDIT")
                   .dbl("TOTDEBIT")
                   .dbl("WROFF")
                   .dbl("AMTPAID")
                   .dbl("REFUND")
                   .integer("HASNOTES")
                   .tags({"CLICODE", "CLIENTCOY", "CLIJOBLINK", "CLIJOBNO", "COYCODE", "DUEDATE", "ENTRYDATE",
                          "INVCLILNK", "INVOICENO", "LINKCODE"})
                   // The unpaid-invoice list of a company a page at a time by customer, invoice
                   // number, invoice date and due date (the row number breaks ties).
                   .tag("COYCLICODE", {"COYCODE", "CLICODE"})
                   .tag("COYINVNO", {"COYCODE", "INVOICENO"})
                   .tag("COYENTRY", {"COYCODE", "ENTRYDATE"})
                   .tag("COYDUEDATE", {"COYCODE", "DUEDATE"})
                   // One customer's invoices in due-date order: the statement of a customer.
                   .tag("COYCLIDUE", {"COYCODE", "CLICODE", "DUEDATE"})
                   // What a company's customers owe (the main window's total), read from the tag
                   // alone.
                   .tag("COYOWED", {"COYCODE", "AMOUNT", "TOTDEBIT", "AMTPAID", "TOTCREDIT", "WROFF", "REFUND"})
                   // The job invoices' rows whose job number is as long as the old width let it
                   // be, the only rows the start-up mend of cut numbers looks at: each start
                   // reads these, not every job invoice's row.
                   .tag("CUTJOBNO", {"CLIJOBLINK", "CLIJOBNO"},
                        QStringLiteral("CLIJOBLINK > '' AND LENGTH(CLIJOBNO) = %1").arg(kOldDebtorJobNoWidth)));

    // Each company's months of its debtor rows by the day they were written, kept by the engine
    // as every row is written: the statements' invoices up to a day are the months before that
    // day's and the rows of its month.
    schema.add(db::TableDef("DEBTORMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .dbl("AMOUNT")
                   .dbl("GSTAMOUNT")
                   .keeps({"DEBTORS", {{"COYCODE"}, {"MONTH", "ENTRYDATE", true}},
                           {{"AMOUNT", "AMOUNT"}, {"GSTAMOUNT", "GSTAMOUNT"}}, {}}));

    // What each company's customers owe, the open balance of every debtor row (the main
    // window's total, data::computeCashSummary), kept by the engine as every row is written.
    schema.add(db::TableDef("DEBTORTOTAL")
                   .chr("COYCODE", 3)
                   .dbl("OWED")
                   .keeps({"DEBTORS", {{"COYCODE"}}, {{"OWED", data::debtorOwedSql()}}, {}}));

    schema.add(db::TableDef("LQINVCON")
                   .integer("COYCODE")
                   .chr("CLICODE", 20)
                   .chr("CONCODE", 20)
                   .chr("INVNUM", 40)
                   .chr("INVCLIENT", 51)
                   .chr("CLIENTCOY", 50)
                   .chr("INVLINK", 60)
                   .tags({"CLIENTCOY", "COYCODE"}));

    // Its presence offers "Recurring invoices". Rows are read by COYNO, NEXTRUN and TRACTIVE.
    schema.add(db::TableDef("LQINVRECTR")
                   .chr("TRANCODE", 20)
                   .integer("COYNO")
                   .dbl("BRANCH")
                   .chr("LINKCODE", 9)
                   .chr("LASTINVNO", 25)
                   .chr("CLIENTCOY", 25)
                   .chr("JOBNO", 25)
                   .chr("BANKACCT", 20)
                   .chr("TRANLINK", 30)
                   .integer("TRACTIVE")
                   .dbl("AMOUNT")
                   .dbl("ACTAMT")
                   .dbl("BUSAMT")
                   .dbl("GSTAMT")
                   .chr("FREQ", 2)
                   .integer("DEPOSIT")
                   .chr("WHO", 250)         // the customer code
                   .chr("DESCR", 250)
                   .date("NEXTRUN")
                   .date("RUNDATE")
                   .date("FINDATE")
                   .chr("TYPE", 5)          // "CONT", "SDATE", "FXNUM"
                   .chr("TRANTYPE", 1)
                   .integer("NUMTRANS")
                   .integer("TRANSNO")
                   .integer("RUNON")
                   .integer("RUNDAY")
                   .integer("RUNMTH")
                   .integer("WEEKLY")
                   .integer("AUTORUN")
                   .integer("HASGST")
                   .tags({"COYNO"}));

    // One row per note line, in the order added; DEPTCODE is the kind ("", "JOB", "QUOTE").
    schema.add(db::TableDef("INVNOTES")
                   .integer("COYCODE")
                   .chr("DEPTCODE", 20)
                   .integer("LINENO")
                   .chr("NOTE", 250)
                   .tags({"COYCODE"}));
}

}  // namespace data
