/*
 * Fills a test database for the financial statements by inserting rows straight into the tables.
 * The small methods write one row each, and smallBook() and firstYearBook() combine them into two
 * complete books. Nothing ties the rows together by itself: a line marked as banked makes no bank
 * transaction, and payments, notes and the totals of a charge are separate rows whose amounts have
 * to be kept in step by hand. Many dates lie on or next to kFrom and kTo, so a window that is off
 * by a day changes the sums.
 */
#include "StatementFixture.h"

namespace stmtest {

StatementFixture::StatementFixture()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "P"}});
}

// A private share above 0 also sets DOMESTIC, so 5300 with 100 gets DOMESTIC 1 and ALLOCPER 100.
// With the default link "0" the FULLCODE of account 5000 is "0-5000".
void StatementFixture::account(const QString &code, const QString &descr, const QString &type, int inclPl,
                               const QString &link, int allocPer, const QString &coy)
{
    insert(QStringLiteral("LQACCDET"),
           {{"COYCODE", coy}, {"ACCTCODE", code}, {"FULLCODE", link + "-" + code}, {"DESCR", descr},
            {"LINKCODE", link}, {"TYPECODE", type}, {"INCLPL", inclPl}, {"GSTAPPLIES", 1},
            {"DOMESTIC", allocPer > 0 ? 1 : 0}, {"ALLOCPER", allocPer}, {"ACTACTIVE", 1}});
}

// An empty link becomes the company number, so a line of account 5000 gets LINKCODE "1" and
// FULLCODE "1-5000", while the account itself has "0" and "0-5000". A company-level account can
// therefore not be matched to its lines by FULLCODE. Any busAmt below 0 means the whole amount:
// the line of -115 gets BUSAMT -115, and an explicit 0 stays 0. The GST is stored as given and not
// worked out from the amount.
void StatementFixture::line(const Line &l, const QString &tranType)
{
    const QString link = l.link.isEmpty() ? l.coy : l.link;
    insert(QStringLiteral("LQACTTR"),
           {{"COYCODE", l.coy}, {"ACCTCODE", l.acct}, {"FULLCODE", link + "-" + l.acct}, {"LINKCODE", link},
            {"TRANTYPE", tranType}, {"TRANDATE", l.date}, {"AMOUNT", l.amount},
            {"BUSAMT", l.busAmt < 0 ? l.amount : l.busAmt}, {"GSTAMT", l.gst}, {"HASGST", l.gst != 0.0 ? 1 : 0},
            {"DESC", QStringLiteral("Line on ") + l.acct}, {"REASON", l.banked ? "DEP" : "CASH"}, {"GSTTYPE", "N"},
            {"HASBNKACCT", l.banked ? 1 : 0}, {"BNKLINKNO", l.banked ? "1-12-1" : "0-0-0"}});
}

void StatementFixture::bankAccount(const QString &acctNo, const QDate &start, double openBal)
{
    insert(QStringLiteral("LQBNKACT"), {{"COYCODE", "1"}, {"ACCTNO", acctNo}, {"BANKLINK", "1-" + acctNo},
                                        {"DESC", "Account " + acctNo}, {"STARTDATE", start}, {"OPENBAL", openBal}});
}

// The amount is signed, with money paid out below 0. The row finds its account by the bare number
// in BANKACCT, not by the BANKLINK that bankAccount() builds.
void StatementFixture::bankTransaction(const QString &acctNo, const QDate &date, double amount)
{
    insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKACCT", acctNo}, {"TRANDATE", date}, {"AMOUNT", amount}});
}

void StatementFixture::capital(const QString &purchases, const QString &sales, const QString &loans, const QString &tax)
{
    insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", 1}, {"CAPCODE1", purchases}, {"CAPCODE2", sales},
                                         {"CAPCODE3", loans}, {"CAPCODE4", tax}, {"CURR_YEAR", "2016/2017"}});
}

// CUR_VALUE starts at the purchase price, and period() does not lower it.
void StatementFixture::asset(const QString &key, const QDate &bought, double price, int disposed)
{
    insert(QStringLiteral("DEPITEM"), {{"COYCODE", 1}, {"SRCHCODE", key}, {"ITEMDESC", "Asset " + key},
                                       {"PUR_DATE", bought}, {"PUR_PRICE", price}, {"CUR_VALUE", price},
                                       {"DISPOSED", disposed}});
}

// The key has to be the one given to asset(), as SRCHCODE is what the two rows share.
void StatementFixture::period(const QString &key, const QDate &begins, const QDate &ends, double amount)
{
    insert(QStringLiteral("DEPDETAILS"), {{"COYCODE", 1}, {"SRCHCODE", key}, {"PER_BEG", begins},
                                          {"PER_END", ends}, {"DEP_AMOUNT", amount}});
}

void StatementFixture::smallBook()
{
    insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "MAIN"}, {"BUSNAME", "Main shop"}});
    insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-2"}, {"DEPTCODE", "EXPORT"}, {"BUSNAME", "Exports"}});
    // Code 4000 exists three times, in both departments and in company 2 further down, so neither
    // the code alone nor company and code together name a single account.
    account("4000", "Sales", "INC", 1, "1-1");
    account("4000", "Export sales", "INC", 1, "1-2");
    account("4100", "Interest", "INC", 1);
    account("4200", "Swaps", "INC", 1);
    account("710", "Asset sales", "INC", 1);
    account("5000", "Purchases", "EXP", 1);
    account("5100", "Odd", "EXP", 1);
    account("5200", "Late", "EXP", 1);
    account("5300", "Home", "EXP", 1, "0", 100);
    account("700", "Asset purchases", "EXP", 1);
    // The 0 goes into INCLPL and keeps the three accounts from here to 6000 out of profit and
    // loss, although their types are INC and EXP.
    account("3000", "Capital", "INC", 0);
    account("800", "Loans", "INC", 0);
    account("6000", "Deposits", "EXP", 0);
    account("4000", "Sales", "INC", 1, "0", 0, "2");
    capital("700", "710", "800");

    // Before the year.
    income({"4000", 1150, 150, QDate(2016, 3, 1), -1, "1-1"});
    expense({"5000", 230, 30, QDate(2016, 3, 2)});
    // This is the only banked line of the small book. Of the sales before the year 1150 is cash
    // and 575 is not, so a cash balance brought forward must leave the 575 out.
    income({"4000", 575, 75, QDate(2016, 3, 3), -1, "1-1", true});
    income({"800", 1000, 0, QDate(2016, 2, 1)});
    income({"800", 500, 0, QDate(2016, 3, 1)});
    income({"3000", 2000, 0, QDate(2015, 4, 1)});
    // In the year.
    income({"4000", 115, 15, kFrom, -1, "1-1"});
    income({"4000", 230, 30, QDate(2016, 5, 1), -1, "1-2"});
    income({"4100", 50, 0, QDate(2016, 6, 1)});
    income({"4200", 115, 15, QDate(2016, 6, 2)});
    // Cancels the line before it, so 4200 has lines in the year but a sum of 0.
    income({"4200", -115, -15, QDate(2016, 6, 3)});
    expense({"5000", 460, 60, QDate(2016, 7, 1)});
    expense({"5100", 50, 0, QDate(2016, 7, 2), 0});
    expense({"5200", 115, 15, QDate(2016, 7, 3)});
    // The latest line of 5200 is 0 while its sum is still 115, so taking the last line for the
    // total would lose the account.
    expense({"5200", 0, 0, QDate(2016, 7, 4)});
    expense({"5300", 57.50, 7.50, QDate(2016, 7, 5), 0});
    income({"3000", 5000, 0, kFrom});
    expense({"6000", 300, 0, QDate(2016, 8, 1)});
    income({"710", 1150, 150, QDate(2016, 9, 1)});
    // Same code, date within the year, but company 2. The empty link makes its LINKCODE "2".
    income({"4000", 999, 0, QDate(2016, 5, 1), -1, {}, false, "2"});
    // After it.
    income({"4000", 7000, 0, QDate(2017, 4, 1), -1, "1-1"});

    bankAccount("12-1", kFrom, 1000);
    // Starts the day before the year, and a transaction of 100 falls on that same day, so both it
    // and the 500 lie before the year.
    bankAccount("12-2", kFrom.addDays(-1), 500);
    bankAccount("12-3", QDate(2016, 6, 1), 0);
    bankTransaction("12-1", QDate(2016, 5, 1), 200);
    bankTransaction("12-2", kFrom.addDays(-1), 100);
    bankTransaction("12-2", QDate(2016, 5, 1), 50);
    // Dated before the year and also before the start of its own account on 1 June.
    bankTransaction("12-3", QDate(2016, 3, 15), -40);
    bankTransaction("12-3", QDate(2016, 7, 1), 10);
    bankTransaction("12-1", QDate(2017, 4, 1), 9999);

    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"ENTRYDATE", QDate(2016, 5, 10)},
                                       {"AMOUNT", 2300.0}, {"GSTAMOUNT", 300.0}});
    // The last day of the year still counts. The debtors of company 1 in the year are 2300 + 115 =
    // 2415 with 315 GST; the 5000 a day later and the 800 of company 2 stay out.
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"ENTRYDATE", kTo},
                                       {"AMOUNT", 115.0}, {"GSTAMOUNT", 15.0}});
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"ENTRYDATE", kTo.addDays(1)},
                                       {"AMOUNT", 5000.0}, {"GSTAMOUNT", 0.0}});
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "2"}, {"CLICODE", "SMITH"}, {"ENTRYDATE", kFrom},
                                       {"AMOUNT", 800.0}, {"GSTAMOUNT", 0.0}});
    // A note belongs to a customer or a supplier depending on which code is filled, and the unused
    // one is stored as an empty text, not left out of the row.
    const auto note = [&](const char *crdr, const char *cli, const char *supp, double amount, double gst, const QDate &d) {
        insert(QStringLiteral("LQNOTES"), {{"COYCODE", "1"}, {"CLICODE", cli}, {"SUPPCODE", supp}, {"CRDR", crdr},
                                           {"CRDR_DATE", d}, {"CRDRAMOUNT", amount}, {"BUSAMT", amount}, {"GSTAMT", gst}});
    };
    note("CR", "SMITH", "", 115.0, 15.0, kTo);
    note("DR", "SMITH", "", 57.50, 7.50, QDate(2016, 6, 1));
    note("CR", "", "ACME", 46.0, 6.0, QDate(2016, 6, 2));
    note("DR", "", "ACME", 23.0, 3.0, QDate(2016, 6, 3));
    insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"INVOICENO", "1001"}, {"PAY_DATE", QDate(2016, 6, 10)},
                                       {"AMOUNT", 1150.0}, {"GSTAMT", 150.0}});
    // Customer receipts and supplier entries share this table. Only this row has SUPPCOY, and its
    // invoice number is that of the charge C1 below.
    insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"INVOICENO", "C1"}, {"SUPPCOY", "1-ACME"},
                                       {"PAY_DATE", QDate(2016, 6, 11)}, {"AMOUNT", 23.0}, {"GSTAMT", 3.0}});
    insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"CHEQUENO", "201"}, {"CLICODE", "SMITH"},
                                       {"CHQDATE", QDate(2016, 6, 12)}, {"AMOUNT", 23.0}, {"BUSAMT", 23.0}, {"GSTAMT", 3.0}});
    insert(QStringLiteral("WRITEOFF"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"INVOICENO", "1001"},
                                        {"ENT_DATE", QDate(2016, 8, 1)}, {"AMOUNT", 115.0}, {"GSTAMT", 15.0}});
    // A charge part paid, with its notes in its totals, as the writers leave it.
    insert(QStringLiteral("CREDITORS"), {{"COYCODE", "1"}, {"INVOICENO", "C1"}, {"SUPPCODE", "ACME"},
                                         {"INVSUPCOY", "C1-ACME-1"}, {"ENTRYDATE", QDate(2016, 5, 2)},
                                         {"AMOUNT", 690.0}, {"BUSAMT", 690.0}, {"GSTAMOUNT", 90.0}, {"HASGST", 1},
                                         {"TOTCREDIT", 46.0}, {"TOTDEBIT", 23.0}, {"AMTPAID", 230.0}});
    // The 230 is the AMTPAID of charge C1, and INVSUPCOY repeats the charge's key. The notes for
    // ACME above, 46 and 23, are likewise its TOTCREDIT and TOTDEBIT, so a change to one needs the
    // other changed too.
    insert(QStringLiteral("LQCHQDET"), {{"COYCODE", 1}, {"CHEQUENO", "202"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "C1"},
                                        {"INVSUPCOY", "C1-ACME-1"}, {"CHQDATE", QDate(2016, 6, 20)},
                                        {"TOT_AMT", 230.0}, {"BUS_AMT", 230.0}, {"GSTAMT", 30.0}});
    // Has no INVSUPCOY, so it cannot be matched to a charge by that key as cheque 202 can.
    insert(QStringLiteral("LQCHQDET"), {{"COYCODE", 1}, {"CHEQUENO", "203"}, {"SUPPCODE", "ACME"}, {"INVOICENO", ""},
                                        {"CHQDATE", QDate(2016, 6, 21)}, {"BUS_AMT", 99.0}, {"GSTAMT", 0.0}});
}

// Each banked line is followed by a bank transaction of the same date and amount, below 0 for an
// expense. The bank ends at 5000 - 2300 + 1150 - 230 + 1150 = 4770, and the cash lines add 575 -
// 115 = 460.
void StatementFixture::firstYearBook()
{
    account("4000", "Sales", "INC", 1);
    account("5000", "Purchases", "EXP", 1);
    account("700", "Asset purchases", "EXP", 1);
    account("800", "Loans", "INC", 0);
    capital("700", "710", "800");
    bankAccount("01", kFrom, 0);

    // A loan into the bank, an asset bought from it.
    income({"800", 5000, 0, kFrom, -1, {}, true});
    bankTransaction("01", kFrom, 5000);
    expense({"700", 2300, 300, QDate(2016, 4, 2), -1, {}, true});
    bankTransaction("01", QDate(2016, 4, 2), -2300);
    // The price is the 2300 paid less its 300 GST. The 200 of depreciation below covers the whole
    // year, although the desk was bought on its second day.
    asset("DESK", QDate(2016, 4, 2), 2000);
    period("DESK", kFrom, kTo, 200);
    // Sales and expenses through the bank and in cash.
    income({"4000", 1150, 150, QDate(2016, 5, 1), -1, {}, true});
    bankTransaction("01", QDate(2016, 5, 1), 1150);
    income({"4000", 575, 75, QDate(2016, 5, 2)});
    expense({"5000", 230, 30, QDate(2016, 5, 3), -1, {}, true});
    bankTransaction("01", QDate(2016, 5, 3), -230);
    expense({"5000", 115, 15, QDate(2016, 5, 4)});
    // An invoice, half of it received into the bank.
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"ENTRYDATE", QDate(2016, 6, 1)},
                                       {"AMOUNT", 2300.0}, {"GSTAMOUNT", 300.0}});
    insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"INVOICENO", "1001"}, {"PAY_DATE", QDate(2016, 7, 1)},
                                       {"AMOUNT", 1150.0}, {"GSTAMT", 150.0}});
    // The receipt is entered three times, in TRANJOU, as a sales line and in the bank. The other
    // 1150 of the 2300 invoice stays owed.
    income({"4000", 1150, 150, QDate(2016, 7, 1), -1, {}, true});
    bankTransaction("01", QDate(2016, 7, 1), 1150);
    // A supplier charge not paid yet.
    insert(QStringLiteral("CREDITORS"), {{"COYCODE", "1"}, {"INVOICENO", "C9"}, {"SUPPCODE", "ACME"},
                                         {"INVSUPCOY", "C9-ACME-1"}, {"ENTRYDATE", QDate(2016, 8, 1)},
                                         {"AMOUNT", 345.0}, {"BUSAMT", 345.0}, {"GSTAMOUNT", 45.0}, {"HASGST", 1}});
}

}  // namespace stmtest
