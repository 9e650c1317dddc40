#include "CreditorTables.h"

#include "platform/db/Schema.h"

namespace data {

QString chargeDueSql()
{
    return QStringLiteral("IFNULL(AMOUNT, 0) - IFNULL(AMTPAID, 0) - IFNULL(TOTCREDIT, 0) + IFNULL(TOTDEBIT, 0)");
}

QString chargeOwingCondition() { return QStringLiteral("ROUND(%1, 2) <> 0").arg(chargeDueSql()); }

QList<db::KeptSum> customerNoteSums()
{
    return {{QStringLiteral("CA"), QStringLiteral("CASE WHEN CRDR = 'CR' THEN CRDRAMOUNT END")},
            {QStringLiteral("CG"), QStringLiteral("CASE WHEN CRDR = 'CR' THEN GSTAMT END")},
            {QStringLiteral("DA"), QStringLiteral("CASE WHEN CRDR = 'DR' THEN CRDRAMOUNT END")},
            {QStringLiteral("DG"), QStringLiteral("CASE WHEN CRDR = 'DR' THEN GSTAMT END")}};
}

QString customerNoteCondition() { return QStringLiteral("IFNULL(CLICODE, '') <> ''"); }

void declareCreditorTables(db::Schema &schema)
{
    // SUPPCOY puts the company first: company number, "-", supplier code. SUPTRNO is the
    // supplier's last transaction number, held as text.
    schema.add(db::TableDef("LQSUPP")
                   .integer("COYNO")
                   .chr("SUPPCODE", 10)
                   .chr("SUPPCOY", 14)
                   .chr("BUSNAME", 50)
                   .integer("GSTREG")
                   .chr("EMAIL", 40)
                   .chr("SUPTRNO", 10)
                   .chr("POST_ADDR1", 35)
                   .chr("POST_ADDR2", 35)
                   .chr("POST_ADDR3", 35)
                   .chr("POSTCODE", 5)
                   .chr("FULLNAME", 50)
                   .tags({"COYNO", "FULLNAME", "SUPPCODE", "SUPPCOY"})
                   // A company's suppliers in code order: the supplier lists and the aged
                   // creditors run.
                   .tag("COYSUPP", {"COYNO", "SUPPCODE"}));

    // One row per supplier invoice; INVSUPCOY is invoice number, supplier code and company
    // number joined with "-". Due = AMOUNT - TOTCREDIT + TOTDEBIT - AMTPAID.
    schema.add(db::TableDef("CREDITORS")
                   .chr("INVSUPCOY", 35)
                   .chr("INVOICENO", 15)
                   .chr("SUPPCODE", 10)
                   .chr("SUPPCOY", 20)
                   .chr("COYCODE", 3)
                   .chr("DESC", 250)
                   .dbl("AMOUNT")
                   .dbl("BUSAMT")
                   .dbl("GSTAMOUNT")
                   .dbl("MINUSGST")
                   .dbl("TOTCREDIT")
                   .dbl("TOTDEBIT")
                   .dbl("AMTPAID")
                   .integer("GSTCALC")
                   .integer("HASGST")
                   .date("ENTRYDATE")
                   .date("DUEDATE")
                   .chr("SUPTRNO", 10)
                   .chr("INVSUPLNK", 20)    // the stock order the charge was raised from
                   .chr("LINKCODE", 9)
                   .integer("HASNOTES")
                   .tags({"COYCODE", "DUEDATE", "ENTRYDATE", "INVOICENO", "INVSUPCOY", "INVSUPLNK", "SUPPCODE",
                          "SUPPCOY"})
                   // A company's charges of a period: the GST return's sums, audits and finalise.
                   .tag("COYCHGDATE", {"COYCODE", "ENTRYDATE"})
                   // What a company owes, by supplier and due date, read from the tag alone.
                   .tag("COYSUPDUE", {"COYCODE", "SUPPCODE", "DUEDATE", "AMOUNT", "TOTCREDIT", "TOTDEBIT", "AMTPAID"})
                   // A company's charges still owing, by the day they were entered, with what
                   // their shares are worked out from: what suppliers are owed at a day starts
                   // from these, read from the tag alone (most charges are paid within weeks, so
                   // it holds a few of the company's charges). A charge left out owes nothing to
                   // the cent, as its due amount rounds.
                   .tag("COYOWING",
                        {"COYCODE", "ENTRYDATE", "INVSUPCOY", "AMOUNT", "BUSAMT", "GSTAMOUNT", "HASGST", "AMTPAID", "TOTCREDIT",
                         "TOTDEBIT"},
                        chargeOwingCondition())
                   // The same charges by supplier and due date, with their amounts: the aged
                   // creditors run reads them from the tag alone, in supplier order.
                   .tag("COYSUPOWING", {"COYCODE", "SUPPCODE", "DUEDATE", "AMOUNT", "TOTCREDIT", "TOTDEBIT", "AMTPAID"},
                        chargeOwingCondition()));

    // What each company owes its suppliers, the due amount of every charge (the main window's
    // total, data::computeCashSummary), kept by the engine as every charge is written.
    schema.add(db::TableDef("CREDITORTOTAL")
                   .chr("COYCODE", 3)
                   .dbl("OWED")
                   .keeps({"CREDITORS", {{"COYCODE"}}, {{"OWED", chargeDueSql()}}, {}}));

    // Charge lines. INVSUPLINE (invoice number, supplier code, line number joined with "-") is
    // wide enough for a 15-character invoice number, a 10-character code and a 3-digit line.
    schema.add(db::TableDef("LQCRDET")
                   .chr("SUPPCOY", 20)
                   .chr("SUPPCODE", 10)
                   .integer("COYCODE")
                   .num("LINENO", 3)
                   .chr("INVSUPCOY", 35)
                   .chr("LINKCODE", 9)
                   .chr("INVSUPLINE", 30)
                   .chr("ACCTNO", 20)
                   .num("UNITS", 5, 2)
                   .chr("INVOICENO", 15)
                   .chr("NARRATIVE", 250)
                   .dbl("GSTAMT")
                   .dbl("BUS_AMT")
                   .dbl("TOT_AMT")
                   .dbl("DOM_AMT")
                   .dbl("CRAMT")
                   .dbl("DRAMT")
                   .dbl("CHAR_AMT")
                   .integer("HASGST")
                   .chr("STATUS", 1)        // "U" open for payment, "B" paid
                   .chr("STOCKNO", 25)
                   .tags({"ACCTNO", "COYCODE", "INVOICENO", "INVSUPCOY", "INVSUPLINE", "LINKCODE", "SUPPCODE",
                          "SUPPCOY", "STOCKNO"}));

    // Credit ("CR") and debit ("DR") notes; a supplier's note has SUPPCODE, a customer's
    // CLICODE. Amounts are stored positive for both kinds.
    schema.add(db::TableDef("LQNOTES")
                   .chr("INVCODECOY", 100)
                   .chr("CLICODE", 25)
                   .chr("COYCODE", 3)
                   .chr("CLIENTCOY", 75)
                   .chr("INVCODLINE", 60)
                   .chr("CRDR", 2)
                   .chr("DESC", 240)
                   .date("CRDR_DATE")
                   .dbl("CRDRAMOUNT")
                   .dbl("GSTAMT")
                   .dbl("BUSAMT")
                   .integer("GSTCALC")
                   .date("GSTDATE")
                   .chr("SUPPCODE", 10)
                   .chr("SUPPCOY", 20)
                   .chr("SUPPTYPE", 4)
                   .chr("CLIJOBNO", 25)
                   .chr("CLIJOBLNK", 50)
                   .num("TRANNUM", 11)
                   .tags({"CLICODE", "CLIENTCOY", "COYCODE", "CLIJOBNO", "CLIJOBLNK", "INVCODECOY", "INVCODLINE",
                          "SUPPCODE", "SUPPCOY"})
                   // A company's notes of a period: the GST return's sums, audits and finalise.
                   .tag("COYNOTEDATE", {"COYCODE", "CRDR_DATE"})
                   // One customer's notes in date order: the statement of a customer.
                   .tag("COYCLIDATE", {"COYCODE", "CLICODE", "CRDR_DATE"}));

    // What each supplier of a company is owed (the supplier control centre's list), kept by the
    // engine as every charge is written: the sum of its charges' due amounts.
    schema.add(db::TableDef("SUPPLIEROWED")
                   .chr("COYCODE", 3)
                   .chr("SUPPCODE", 10)
                   .dbl("AMOUNTDUE")
                   .keeps({"CREDITORS", {{"COYCODE"}, {"SUPPCODE"}},
                           {{"AMOUNTDUE", chargeDueSql()}}, {}}));

    // Each company's months of its customers' credit notes (CA amount, CG GST) and debit notes
    // (DA, DG), kept by the engine as every note is written: the statements' notes up to a day
    // are the months before that day's and the notes of its month.
    schema.add(db::TableDef("CUSTNOTEMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .dbl("CA")
                   .dbl("CG")
                   .dbl("DA")
                   .dbl("DG")
                   .keeps({"LQNOTES", {{"COYCODE"}, {"MONTH", "CRDR_DATE", true}}, customerNoteSums(),
                           customerNoteCondition()}));
}

}  // namespace data
