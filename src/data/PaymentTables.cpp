#include "PaymentTables.h"

#include "LedgerLines.h"

#include "platform/db/Schema.h"

namespace data {

void declarePaymentTables(db::Schema &schema)
{
    // The cash journal. REASON holds six characters: the statement import writes "CHEQUE".
    schema.add(db::TableDef("LQACTTR")
                   .chr("ACCTCODE", 30)
                   .chr("FULLCODE", 40)
                   .chr("SRCHCODE", 50)
                   .chr("REF", 20)
                   .chr("SUPPCODE", 20)
                   .chr("CLIENTCODE", 20)
                   .chr("GSTTYPE", 1)
                   .num("LINENO", 3)
                   .chr("LINKCODE", 9)
                   .chr("BANKACCT", 30)
                   .chr("BNKTRNLNK", 50)
                   .chr("COYCODE", 3)
                   .num("BRANCH", 5)
                   .num("PERIODNO", 2)
                   .chr("DESC", 250)
                   .num("AMOUNT", 14, 2)
                   .num("BUSAMT", 14, 2)
                   .num("ZERORATED", 1)
                   .num("GSTAMT", 14, 2)
                   .num("GSTCALC", 1)
                   .date("GSTDATE")
                   .num("TRANNUM", 11)
                   .date("TRANDATE")
                   .num("HASBNKACCT", 1)
                   .chr("BNKLINKNO", 50)
                   .chr("TRANTYPE", 25)     // "I" income, "E" expense
                   .chr("SPLITDEST", 30)
                   .num("SPLITNO", 15)
                   .chr("SPLITSOURC", 30)
                   .chr("SPLITLINK", 33)
                   .chr("REASON", 6)
                   .chr("CLIJOBNO", 25)
                   .num("HASGST", 1)
                   // The charge line a cash or bank line paying a supplier charge pays, so that
                   // it is given back when the line stops paying it (added at start-up).
                   .chr("INVSUPLINE", 30)
                   .tags({"ACCTCODE", "BANKACCT", "BNKLINKNO", "BNKTRNLNK", "BRANCH", "CLIENTCODE", "CLIJOBNO",
                          "COYCODE", "FULLCODE", "LINKCODE", "SPLITLINK", "SRCHCODE", "SUPPCODE", "TRANNUM"})
                   // A ledger account's lines of a period (data::accountLinesSql): the GST return's
                   // sums, audits and finalise, and every figure over accounts.
                   .tag("ACCTLINES", {"COYCODE", "ACCTCODE", "TRANDATE"})
                   // A company's income and expenses of a period (the main window's cash
                   // summary), read from the tag alone.
                   .tag("COYDATE", {"COYCODE", "TRANDATE", "TRANTYPE", "AMOUNT", "GSTAMT"})
                   // A company's unbanked lines ("0-0-0") in record order, with their total: the
                   // ledger lines of bank transactions and the cash transactions.
                   .tag("COYBNKLINK", {"COYCODE", "BNKLINKNO"})
                   // The highest line number of a company's cash and ledger lines ("CSH"): the
                   // number of a new line.
                   .tag("COYRSNLINE", {"COYCODE", "REASON", "LINENO"}));

    // Each ledger account's months (data/LedgerLines.h), kept by the engine as every line is
    // written: the statements read whole months from here and only their part-months' lines;
    // and the same sums by year (YEARSTART, 1 January), so that a figure over many years reads
    // a row a year for its whole years and its months only at either end.
    const auto ledgerTotals = [&schema](const QString &name, const QString &period, const QString &companyTag,
                                        bool byYear) {
        db::TableDef kept(name);
        kept.chr("COYCODE", 3).chr("ACCTCODE", 30).date(period).chr("LINKCODE", 9).chr("TRANTYPE", 25);
        const QList<db::KeptSum> sums = ledgerMonthSums();
        for (const db::KeptSum &s : sums)
            kept.dbl(s.field);
        // A company's periods of every account (the period's GST).
        kept.tag(companyTag, {"COYCODE", period});
        db::KeptGroup group{period, QStringLiteral("TRANDATE"), !byYear};
        group.year = byYear;
        kept.keeps({"LQACTTR", {{"COYCODE"}, {"ACCTCODE"}, group, {"LINKCODE"}, {"TRANTYPE"}}, sums, ledgerMonthCondition()});
        schema.add(kept);
    };
    ledgerTotals(QStringLiteral("LEDGERMONTH"), QStringLiteral("MONTH"), QStringLiteral("COYMONTH"), false);
    ledgerTotals(QStringLiteral("LEDGERYEAR"), QStringLiteral("YEARSTART"), QStringLiteral("COYYEAR"), true);

    // Each company's months of its cash journal's income ("I") and expenses ("E"), every line
    // counted (data::computeCashSummary), kept by the engine as every line is written: the main
    // window's summary reads the months its range holds whole from here.
    schema.add(db::TableDef("JOURNALMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .chr("TRANTYPE", 25)
                   .dbl("AMOUNT")
                   .dbl("GSTAMT")
                   .keeps({"LQACTTR", {{"COYCODE"}, {"MONTH", "TRANDATE", true}, {"TRANTYPE"}},
                           {{"AMOUNT", "AMOUNT"}, {"GSTAMT", "GSTAMT"}}, "TRANTYPE IN ('I', 'E')"}));

    // Payment headers. The amounts carry the cash journal's width, so that a payment's total
    // fits wherever its lines fit; TRANNUM holds every cheque and reference number of a bank
    // account (LASTREFNO has sixteen digits).
    schema.add(db::TableDef("LQCHHDR")
                   .chr("BANKCODE", 10)
                   .chr("FULLCODE", 40)
                   .chr("ACCTCODE", 25)
                   .chr("CHQBNKCOY", 60)
                   .chr("SUPPLIER", 50)
                   .chr("SUPPCOY", 20)
                   .chr("CLICODE", 20)
                   .num("CLIREFUND", 1)
                   .chr("CHQSUPLNK", 50)
                   .chr("SUPPTYPE", 4)      // "REG", "MISC", empty for a customer refund
                   .chr("CHEQUENO", 11)
                   .chr("LINKCODE", 9)
                   .chr("COYCODE", 3)
                   .num("PERIODNO", 2)
                   .chr("VALIDATED", 1)
                   .num("PRINTED", 1)
                   .num("CONFIRMED", 1)
                   .num("AMOUNT", 14, 2)
                   .num("BUSAMT", 14, 2)
                   .num("GSTAMT", 14, 2)
                   .date("CHQDATE")
                   .num("GSTCALC", 1)
                   .date("GSTDATE")
                   .num("TRANNUM", 16)
                   .num("NUMLINES", 5)
                   .chr("TRANTYPE", 3)      // always "CHQ"
                   .chr("PAYTYPE", 3)       // "CHQ", "EDI", "CSH"
                   .tags({"ACCTCODE", "BANKCODE", "CHEQUENO", "CHQBNKCOY", "CHQDATE", "CHQSUPLNK", "CLICODE",
                          "COYCODE", "FULLCODE", "LINKCODE", "SUPPCOY", "SUPPLIER"})
                   // A company's payment by its number: the number checks of the payment window,
                   // the look-ups of the cheque report dialog, the cheque and the refund note.
                   .tag("COYTRANNUM", {"COYCODE", "TRANNUM"})
                   // A company's payments in a date range: the cheque report, the GST return's
                   // finalise.
                   .tag("COYCHQDATE", {"COYCODE", "CHQDATE"}));

    // Each company's months of its refunds to customers, kept by the engine as every payment is
    // written: the statements' refunds up to a day are the months before that day's and the
    // refunds of its month.
    schema.add(db::TableDef("REFUNDMONTH")
                   .chr("COYCODE", 3)
                   .date("MONTH")
                   .dbl("BUSAMT")
                   .dbl("GSTAMT")
                   .keeps({"LQCHHDR", {{"COYCODE"}, {"MONTH", "CHQDATE", true}},
                           {{"BUSAMT", "BUSAMT"}, {"GSTAMT", "GSTAMT"}}, "IFNULL(CLICODE, '') <> ''"}));

    // Payment lines, tied to their header by CHQBNKCOY. INVSUPLINE has the width of the charge
    // line's key that it points to.
    schema.add(db::TableDef("LQCHQDET")
                   .num("COYCODE", 3)
                   .chr("SUPPCODE", 10)
                   .chr("CHEQUENO", 11)
                   .chr("CHQBNKCOY", 60)
                   .chr("SUPPCOY", 20)
                   .chr("CHQSUPLNK", 55)
                   .chr("ACCTNO", 20)
                   .chr("CLICODE", 20)
                   .chr("LINKCODE", 9)
                   .chr("BANKACCT", 30)
                   .chr("INVOICENO", 25)
                   .chr("INVSUPLINE", 30)
                   .chr("JOBNO", 10)
                   .chr("NARRATIVE", 250)
                   .num("CHAR_AMT", 14, 2)
                   .chr("STATUS", 1)
                   .num("TOT_AMT", 14, 2)
                   .num("BUS_AMT", 14, 2)
                   .num("DOM_AMT", 14, 2)
                   .num("GSTAMT", 14, 2)
                   .num("UNITS", 5, 2)
                   .date("CHARDATE")
                   .date("DUE_DATE")
                   .num("CRAMT", 14, 2)
                   .num("DRAMT", 14, 2)
                   .num("LINENO", 3)
                   .date("CHQDATE")
                   .num("GSTCALC", 1)
                   .date("GST_DATE")
                   .chr("SUPTRNO", 10)
                   .num("SPLITNO", 10)
                   .chr("SPLITDEST", 33)
                   .chr("SPLITSOURC", 33)
                   .chr("INVSUPCOY", 55)
                   .chr("SUPTRNCOY", 55)
                   .num("HASGST", 1)
                   .tags({"ACCTNO", "BANKACCT", "CHARDATE", "CHEQUENO", "CHQBNKCOY", "CHQDATE", "CHQSUPLNK",
                          "CLICODE", "COYCODE", "INVOICENO", "INVSUPCOY", "JOBNO", "LINKCODE", "SUPPCODE", "SUPPCOY",
                          "SUPTRNCOY", "SUPTRNO"})
                   // A company's payment lines in a date range: the GST return's finalise.
                   .tag("COYLINEDATE", {"COYCODE", "CHQDATE"})
                   // A company's payment lines that pay a charge, by date, read from the tag
                   // alone: the charges paid since a day (what suppliers were owed at it).
                   .tag("COYCHGPAY", {"COYCODE", "CHQDATE", "INVSUPCOY"}, QStringLiteral("INVSUPCOY <> ''")));
}

}  // namespace data
