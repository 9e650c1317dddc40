#include "BankingTables.h"

#include "platform/db/Schema.h"

namespace data {

void declareBankingTables(db::Schema &schema)
{
    // Bank codes are ten characters wide wherever they are stored.
    schema.add(db::TableDef("LQBKHDR")
                   .chr("BANKCODE", 10)
                   .integer("BRANCH")
                   .chr("BANKNAME", 50)
                   .tags({"BANKCODE", "BRANCH"}));

    // A company's bank accounts. BANKLINK is the company number, bank code and account number
    // joined with "-"; the counters LASTCHQ and LASTREFNO are advanced and posted at once.
    schema.add(db::TableDef("LQBNKACT")
                   .chr("COYCODE", 3)
                   .chr("BANKLINK", 30)
                   .chr("ACCTNO", 30)
                   .chr("BANKCODE", 10)
                   .chr("DESC", 50)
                   .integer("DEFAULT")
                   .integer("BRALLOC")
                   .integer("BRANCH")
                   .integer("ALLOWOD")
                   .dbl("ODAMOUNT")
                   .dbl("CURRBAL")
                   .num("LASTCHQ", 10)
                   .num("LASTREFNO", 16)
                   .date("STARTDATE")
                   .dbl("OPENBAL")
                   .chr("BUSCODE", 10)
                   .chr("LINKCODE", 9)
                   .tags({"ACCTNO", "BANKCODE", "BANKLINK", "BRANCH", "BUSCODE", "COYCODE", "LINKCODE",
                          "STARTDATE"}));

    // Bank transactions. BNKTRNLNK here is bank code, account number and reference number
    // (without the company number that the journals add). TRANNUM holds reference numbers of up
    // to sixteen digits exactly, which a double cannot promise.
    schema.add(db::TableDef("LQBNKTR")
                   .chr("BANKLINK", 30)
                   .chr("FULLLINK", 35)
                   .chr("FULLCODE", 25)
                   .chr("LINKCODE", 9)
                   .chr("BANKCODE", 10)
                   .integer("COYCODE")
                   .integer("BRANCH")
                   .date("TRANDATE")
                   .chr("TRANTYPE", 10)     // "DEP", "WD", "TR", "INT", "FEES", "CHQ"
                   .dbl("AMOUNT")           // signed: deposits positive
                   .chr("BANKACCT", 30)
                   .chr("PURPOSE", 50)
                   .integer("CONFIRMED")
                   .integer("RECONCILED")
                   .integer("CSHACCDET")
                   .chr("SOURCE", 12)
                   .chr("REASON", 200)
                   .num("TRANNUM", 16)
                   .chr("BNKTRNLNK", 50)
                   .chr("DESTBANK", 10)
                   .chr("SOURCEBANK", 10)
                   .chr("DESTACCT", 30)
                   .chr("SOURCEACCT", 30)
                   .chr("TRANREF", 41)
                   .chr("DETCODE", 25)
                   .dbl("GSTAMT")           // GST of a deposit of receipts
                   .tags({"BANKACCT", "BANKCODE", "BANKLINK", "BNKTRNLNK", "BRANCH", "COYCODE", "DESTBANK",
                          "DETCODE", "FULLCODE", "FULLLINK", "LINKCODE", "SOURCEACCT", "SOURCEBANK", "TRANDATE",
                          "TRANNUM", "DESTACCT"})
                   // An account's transactions in date order: the banking, transaction and
                   // reconciliation windows' pages, the duplicate and already-imported checks
                   // of a date.
                   .tag("BANKDATE", {"BANKLINK", "TRANDATE", "TRANNUM"})
                   // A company's account by number in date order with its amounts: the bank
                   // statement's rows and its opening balance, read from the tag alone.
                   .tag("ACCTDATE", {"COYCODE", "BANKACCT", "TRANDATE", "TRANNUM", "AMOUNT"})
                   // An account's reconciled total, read from the tag alone.
                   .tag("BANKRECON", {"BANKLINK", "RECONCILED", "AMOUNT"})
                   // A payment's or a cheque's row of an account by its number.
                   .tag("BANKNUM", {"BANKLINK", "TRANNUM"})
                   // The other row of a transfer.
                   .tag("TRANREFCOY", {"TRANREF", "COYCODE"}));

    // Each bank account's reconciled total (its ticked rows' amounts), kept by the engine as
    // every bank row is written: the reconciliation window's "Reconciled balance" is the opening
    // balance and this one row.
    schema.add(db::TableDef("RECONTOTAL")
                   .integer("COYCODE")
                   .chr("BANKLINK", 30)
                   .dbl("AMOUNT")
                   .keeps({"LQBNKTR", {{"COYCODE"}, {"BANKLINK"}}, {{"AMOUNT", "AMOUNT"}}, "RECONCILED = 1"}));

    // Each bank account's months (the amounts of its rows dated in each month), kept by the
    // engine as every bank row is written: a bank statement's opening balance is the months
    // before its first and the days of that month before its first day.
    schema.add(db::TableDef("BANKMONTH")
                   .integer("COYCODE")
                   .chr("BANKACCT", 30)
                   .date("MONTH")
                   .dbl("AMOUNT")
                   .keeps({"LQBNKTR", {{"COYCODE"}, {"BANKACCT"}, {"MONTH", "TRANDATE", true}}, {{"AMOUNT", "AMOUNT"}}, {}}));

    // Recurring bank transactions: each entry posts a bank row and a cash-journal line when due.
    schema.add(db::TableDef("LQRECTR")
                   .integer("COYNO")
                   .chr("TRANCODE", 10)
                   .chr("TRANLINK", 20)     // company number, "-", TRANCODE
                   .chr("BANK", 30)         // the bank account's BANKLINK
                   .chr("BANKCODE", 10)
                   .chr("BANKACCT", 30)
                   .chr("ACCTCODE", 15)
                   .chr("LINKCODE", 9)
                   .integer("BRANCH")
                   .chr("DOMLINK", 9)
                   .chr("DOMACCT", 15)
                   .chr("DOMDEPT", 5)
                   .chr("DOMFULLCOD", 25)
                   .chr("DESC", 100)
                   .dbl("AMOUNT")
                   .chr("TRANTYPE", 3)      // "DEP" or "WD"
                   .chr("SUPPCODE", 10)
                   .chr("CLIENTCODE", 20)
                   .chr("FREQUENCY", 1)     // "W", "F", "M", "Q", "Y"
                   .date("NEXTDATE")
                   .integer("ACTIVE")
                   .tags({"ACCTCODE", "BANK", "BANKACCT", "BANKCODE", "BRANCH", "COYNO", "DOMACCT", "DOMDEPT",
                          "DOMFULLCOD", "DOMLINK", "LINKCODE", "TRANCODE", "TRANLINK"}));
}

}  // namespace data
