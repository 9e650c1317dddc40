#include "DebtorTables.h"

#include "platform/db/Schema.h"

namespace data {

void declareDebtorTables(db::Schema &schema)
{
    // One row per receipt (PAYEE "C") or supplier refund (PAYEE "S"). REF equals the SRCHCODE
    // of the receipt's cash-journal line and is as wide; LINKCODE is as wide as the department
    // link codes it copies, so that the two keep comparing equal.
    schema.add(db::TableDef("TRANJOU")
                   .chr("CLICODE", 20)
                   .chr("CLIJOBNO", 40)
                   .chr("CLIJOBLINK", 50)
                   .chr("COYCODE", 3)
                   .chr("LINKCODE", 9)
                   .chr("CLIENTCOY", 25)
                   .chr("INVOICENO", 20)
                   .chr("SUPPCOY", 30)
                   .chr("PAYEE", 1)
                   .num("TRANNO", 11)
                   .chr("REF", 50)
                   .chr("BANKLINK", 50)     // "0-0-0" until deposited
                   .chr("BNKTRNLNK", 50)
                   .chr("ACCTCODE", 25)
                   .chr("NARRATIVE", 100)
                   .date("PAY_DATE")
                   .dbl("AMOUNT")
                   .dbl("GSTAMT")
                   .integer("GSTCALC")
                   .integer("DEPOSITED")
                   .chr("PAYMETHOD", 20)
                   .integer("ZERORATED")
                   .chr("FORCURR", 20)
                   .dbl("FRCURAMT")
                   .dbl("FCEXRATE")
                   .tags({"ACCTCODE", "BANKLINK", "BNKTRNLNK", "CLICODE", "CLIENTCOY", "CLIJOBLINK", "CLIJOBNO",
                          "COYCODE", "INVOICENO", "LINKCODE", "REF", "SUPPCOY", "TRANNO"})
                   // The receipts list by customer, invoice number, narrative, payment date and
                   // amount a page at a time (the row number breaks ties); the company's
                   // receipts total is read from the amount tag alone. COYPAYDATE also serves a
                   // company's receipts of a period: the GST return's sums, audits and finalise.
                   .tag("COYCLICODE", {"COYCODE", "CLICODE"})
                   .tag("COYINVNO", {"COYCODE", "INVOICENO"})
                   .tag("COYNARR", {"COYCODE", "NARRATIVE"})
                   .tag("COYPAYDATE", {"COYCODE", "PAY_DATE"})
                   .tag("COYAMOUNT", {"COYCODE", "AMOUNT"})
                   // One customer's receipts in date order: the statement of a customer.
                   .tag("COYCLIPAY", {"COYCODE", "CLICODE", "PAY_DATE"})
                   // A company's undeposited receipts ("0-0-0") in record order, with their total:
                   // the receipts put into a bank deposit.
                   .tag("COYBANKLNK", {"COYCODE", "BANKLINK"}));

    // Each company's total of its receipts journal (the receipts window's total), kept by the
    // engine as every receipt is written.
    schema.add(db::TableDef("RECEIPTTOTAL")
                   .chr("COYCODE", 3)
                   .dbl("AMOUNT")
                   .keeps({"TRANJOU", {{"COYCODE"}}, {{"AMOUNT", "AMOUNT"}}, {}}));

    // Each company's months of its customers' receipts (not a supplier's refund), kept by the
    // engine as every receipt is written: the statements' receipts up to a day are the months
    // before that day's and the receipts of its month.
    schema.add(db::TableDef("RECEIPTMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .dbl("AMOUNT")
                   .dbl("GSTAMT")
                   .keeps({"TRANJOU", {{"COYCODE"}, {"MONTH", "PAY_DATE", true}},
                           {{"AMOUNT", "AMOUNT"}, {"GSTAMT", "GSTAMT"}}, "IFNULL(SUPPCOY, '') = ''"}));

    // Each company's months of the receipts the receipts journal marks as a customer's (PAYEE
    // "C"), kept by the engine as every receipt is written: the main window's receipts of its
    // range (data::computeCashSummary).
    schema.add(db::TableDef("RECEIVEDMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .dbl("AMOUNT")
                   .keeps({"TRANJOU", {{"COYCODE"}, {"MONTH", "PAY_DATE", true}}, {{"AMOUNT", "AMOUNT"}}, "PAYEE = 'C'"}));

    // Rows of one ageing run share KEYCODE: the company number, "-", a random number.
    schema.add(db::TableDef("WOBDEBT")
                   .integer("COYCODE")
                   .chr("KEYCODE", 12)
                   .integer("LINENO")
                   .chr("CLICODE", 20)
                   .chr("CLIENTDESC", 150)
                   .dbl("CURRENT")
                   .dbl("MTHONE")
                   .dbl("MTHTWO")
                   .dbl("MTHTHREE")
                   .dbl("AMOUNTDUE")
                   .tags({"KEYCODE", "COYCODE"}));

    schema.add(db::TableDef("WRITEOFF")
                   .chr("CLICODE", 10)
                   .chr("CLIJOBNO", 10)
                   .chr("CLIJOBLINK", 20)
                   .chr("INVCLICOY", 22)
                   .chr("LINKCODE", 10)
                   .chr("COYCODE", 3)
                   .chr("CLIENTCOY", 22)
                   .chr("NARRATIVE", 50)
                   .dbl("AMOUNT")
                   .dbl("GSTAMT")
                   .date("ENT_DATE")
                   .chr("INVOICENO", 20)
                   .integer("GSTCALC")
                   .tags({"CLIENTCOY", "CLIJOBLINK", "CLIJOBNO", "COYCODE", "CLICODE", "INVCLICOY", "INVOICENO",
                          "LINKCODE"})
                   // A company's write-offs of a period: the GST return's sums, audits and finalise,
                   // and the write-off report.
                   .tag("COYWRDATE", {"COYCODE", "ENT_DATE"})
                   // One customer's write-offs in date order: the statement of a customer.
                   .tag("COYCLIDATE", {"COYCODE", "CLICODE", "ENT_DATE"}));
}

}  // namespace data
