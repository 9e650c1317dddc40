/*
 * Fills a test database with a small set of books for company 1: its settings, accounts,
 * customers, jobs, invoices and one supplier with a paid invoice. The constructor lays down the
 * common rows through the same addCustomer and addInvoice helpers that tests can call for more.
 * The other add helpers each write one row to one table and do not carry its amount into the
 * debtor, ledger or job totals. The readers fetch those stored totals back, so a test can compare
 * them before and after the code it runs. Rows are tied together by text keys built here, such as
 * SMITH-1 for customer SMITH in company 1.
 */
#include "DebtorFixture.h"

#include "data/InvoiceKeys.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace tvtest {

DebtorFixture::DebtorFixture()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"BUSCODE", "KT"}, {"ADDRESS1", "12 Wharf Road"},
                {"ADDRESS2", "Onehunga"}, {"ADDRESS3", "Auckland"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0},
                {"GSTTYPE", "I"}, {"GSTNUMBER", "12-345-678"}});
    insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"LINKCODE", "1-1"}, {"BRANCH", 1}, {"BUSNAME", "Main"}, {"GSTENABLED", 1}});
    // The full code is the link code 1-1 followed by the account code, so account 200 is stored as
    // 1-1-200.
    const auto account = [this](const char *code, const char *descr, int gst, int domestic, int allocPer) {
        insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", QStringLiteral("1-1-") + code},
                                            {"DESCR", descr}, {"LINKCODE", "1-1"}, {"BRANCH", 1}, {"TYPECODE", "INC"},
                                            {"GSTAPPLIES", gst}, {"DOMESTIC", domestic}, {"ALLOCPER", allocPer}});
    };
    // The accounts differ in the flags that matter: 200 has GST and is not domestic, 210 and 220
    // are domestic with 40 and 100 in ALLOCPER, and 300 has no GST.
    account("200", "Sales", 1, 0, 0);
    account("210", "Rent", 1, 1, 40);
    account("220", "Private use", 1, 1, 100);
    account("300", "Interest", 0, 0, 0);

    addCustomer(QStringLiteral("SMITH"), QStringLiteral("John Smith"), QStringLiteral("Smith"), 41);
    addCustomer(QStringLiteral("SMART"), QStringLiteral("Ann Smart"), QStringLiteral("Smart"));
    addCustomer(QStringLiteral("OLD"), QStringLiteral("Old Timer"), QStringLiteral("Timer"), 0, 0);
    // JOBNO happens to read the same as the customer key, SMITH-1, but it is a separate value.
    // Invoice 1009 below refers to this job by that JOBNO and by the link SMITH-1-1, not by JB77.
    insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                       {"JOBNO", "SMITH-1"}, {"CLIJOBNO", "JB77"}, {"CLIJOBLINK", "SMITH-1-1"},
                                       {"DESC", "Fence repair"}});
    insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                       {"JOBNO", "SMITH-2"}, {"CLIJOBNO", "JB78"}, {"CLIJOBLINK", "SMITH-2-1"},
                                       {"DESC", "Gate"}});

    // The four plain invoices cover different states: 1005 has nothing paid, 1006 is paid in full,
    // 1007 is overpaid by 10 (60 against 50), and 1008 has 80 paid with a refund of 20. These
    // amounts go straight into the debtor rows, with no receipt rows behind them.
    addInvoice(QStringLiteral("SMITH"), 1005, 230.0);
    addInvoice(QStringLiteral("SMITH"), 1006, 100.0, {{"AMTPAID", 100.0}});
    addInvoice(QStringLiteral("SMART"), 1007, 50.0, {{"AMTPAID", 60.0}});
    addInvoice(QStringLiteral("SMART"), 1008, 100.0, {{"AMTPAID", 80.0}, {"REFUND", 20.0}});
    // As the invoice window writes a job invoice: the job number in both rows, the job key in
    // the header and the job's ledger link in the debtor row.
    addInvoice(QStringLiteral("SMITH"), 1009, 115.0, {{"CLIJOBNO", "SMITH-1"}, {"CLIJOBLINK", "SMITH-1-1"}},
               {{"CLIJOBNO", "SMITH-1"}, {"CLIJOBCOY", "SMITH-1-1"}});

    // Supplier keys put the company first (1-ACME), whereas customer keys put it last (SMITH-1).
    insert(QStringLiteral("LQSUPP"), {{"COYNO", coy}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                      {"BUSNAME", "Acme Supplies"}, {"GSTREG", 1}, {"SUPTRNO", "7"}});
    insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "R1-ACME-1"}, {"INVOICENO", "R1"}, {"SUPPCODE", "ACME"},
                                         {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"DESC", "Overcharge"},
                                         {"DUEDATE", QDate(2024, 8, 1)}, {"AMOUNT", 500.0}, {"AMTPAID", 500.0}});
}

// Writes the three rows that make up a customer, all under one key, with the company fixed at 1.
// The canBill value fills both CANBILL and OPEN, so a customer who cannot be billed, such as OLD,
// is also not open.
void DebtorFixture::addCustomer(const QString &cliCode, const QString &fullName, const QString &lastName, double payRef,
                                int canBill)
{
    const QString key = cliCode + QStringLiteral("-1");
    insert(QStringLiteral("CLIENTS"), {{"CLICODE", cliCode}, {"COYCODE", "1"}, {"CLIENTCOY", key}, {"FULLNAME", fullName},
                                       {"LNAME", lastName}, {"PAYREF", payRef}, {"CANBILL", canBill}, {"OPEN", canBill}});
    insert(QStringLiteral("CLIWIP"), {{"CLICODE", cliCode}, {"CLIENTCOY", key}, {"COYCODE", "1"},
                                      {"POSTADDR1", "PO Box 12"}, {"POSTADDR2", "Newmarket"}, {"POSTADDR3", "Auckland"},
                                      {"POSTZONE", "1149"}});
    insert(QStringLiteral("CLILEDG"), {{"CLICODE", cliCode}, {"COYCODE", "1"}, {"CLIENTCOY", key}});
}

// Writes an invoice as a pair of rows, the header in LQINVOICE and the balance in DEBTORS, joined
// by the same key in INVCLICOY and INVCLILNK. Dates follow from the number: 1005 is dated 6 May
// 2024 and due 25 June, while 1009 is dated 10 May and due 21 June, so higher numbers fall due
// earlier.
void DebtorFixture::addInvoice(const QString &cliCode, int invoiceNo, double amount, const FieldValues &debtor,
                               const FieldValues &header)
{
    const QString number = QString::number(invoiceNo);
    const QString key = data::invoiceKey(number, cliCode, coy);
    FieldValues h{{"CLICODE", cliCode}, {"COYCODE", "1"}, {"CLIENTCOY", cliCode + QStringLiteral("-1")},
                  {"INVCLICOY", key}, {"INVOICENO", number}, {"INVDATE", QDate(2024, 5, 1).addDays(invoiceNo - 1000)},
                  {"DUEDATE", QDate(2024, 6, 20).addDays(1010 - invoiceNo)}, {"INVAMOUNT", amount},
                  {"DESC", QStringLiteral("Goods ") + number}, {"STATUS", "U"}};
    // Extra header fields reach this row alone. A date given in the debtor fields leaves the
    // header with the date worked out from the number.
    h.append(header);
    insert(QStringLiteral("LQINVOICE"), h);
    FieldValues d{{"COYCODE", "1"}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + QStringLiteral("-1")},
                  {"INVCLILNK", key}, {"INVOICENO", invoiceNo}, {"ACCTNO", "200"},
                  {"ENTRYDATE", QDate(2024, 5, 1).addDays(invoiceNo - 1000)},
                  {"DUEDATE", QDate(2024, 6, 20).addDays(1010 - invoiceNo)}, {"AMOUNT", amount}};
    // A standard-rated invoice holds the GST content of its total, as the invoice window saves it.
    if (std::none_of(debtor.begin(), debtor.end(), [](const auto &f) { return f.first == QLatin1String("GSTAMOUNT"); }))
        d.append({QStringLiteral("GSTAMOUNT"), money::gstContent(amount, 15.0)});
    // The caller's fields come last, after the defaults they may repeat. GSTAMOUNT is looked for
    // beforehand, so it is in the list just once; without a caller's figure, 230.00 at 15 per cent
    // holds 30.00.
    d.append(debtor);
    insert(QStringLiteral("DEBTORS"), d);
}

// Names just these two settings. GST amounts already stored on invoices are not worked out again.
void DebtorFixture::setGstBasis(const QString &basis, bool enabled)
{
    setCompany({{"GSTTYPE", basis}, {"GSTENABLED", enabled ? 1 : 0}});
}

// Writes the receipt and nothing else, so AMTPAID on the invoice stays as it was. The number is
// text because it may be a supplier's, such as R9. REF is built from the arguments, for example
// JONES-200-2001-1, and does not follow an account code changed through the extra fields.
qint64 DebtorFixture::addReceiptRow(const QString &cliCode, const QString &invoiceNo, double amount, const FieldValues &more)
{
    FieldValues row{{"CLICODE", cliCode}, {"COYCODE", "1"}, {"CLIENTCOY", cliCode + QStringLiteral("-1")},
                    {"INVOICENO", invoiceNo}, {"PAYEE", "C"}, {"REF", cliCode + QStringLiteral("-200-") + invoiceNo + QStringLiteral("-1")},
                    {"BANKLINK", "0-0-0"}, {"BNKTRNLNK", "0-0-0"}, {"ACCTCODE", "200"}, {"LINKCODE", "1-1"},
                    {"PAY_DATE", QDate(2024, 7, 1)}, {"AMOUNT", amount}, {"PAYMETHOD", "CC"}};
    row.append(more);
    return insert(QStringLiteral("TRANJOU"), row);
}

// Matches on the number alone, without the company. After addJones two debtor rows hold 2001, so
// use this for numbers that occur once. A null value reads as 0.
double DebtorFixture::amtPaid(int invoiceNo)
{
    return value(QStringLiteral("DEBTORS"), QStringLiteral("AMTPAID"), QStringLiteral("INVOICENO = ?"), {invoiceNo}).toDouble();
}

double DebtorFixture::ledgerPaid(const QString &cliCode)
{
    return value(QStringLiteral("CLILEDG"), QStringLiteral("YTDPAID"), QStringLiteral("CLICODE = ?"), {cliCode}).toDouble();
}

// Takes the job's JOBNO, such as SMITH-2, not its CLIJOBNO, JB78.
double DebtorFixture::jobPaid(const QString &jobNo)
{
    return value(QStringLiteral("CLIJOBS"), QStringLiteral("YTDPAID"), QStringLiteral("JOBNO = ?"), {jobNo}).toDouble();
}

// The reference is passed in as a double but read back as a whole number, 41 for SMITH.
qint64 DebtorFixture::payRef(const QString &cliCode)
{
    return value(QStringLiteral("CLIENTS"), QStringLiteral("PAYREF"), QStringLiteral("CLICODE = ?"), {cliCode}).toLongLong();
}

void DebtorFixture::addWriteOff(const QString &cliCode, const QString &invoiceNo, const QDate &date, double amount,
                 double gst)
{
    insert(QStringLiteral("WRITEOFF"), {{"COYCODE", "1"}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + "-1"},
                                            {"INVOICENO", invoiceNo}, {"ENT_DATE", date}, {"AMOUNT", amount},
                                            {"GSTAMT", gst}, {"NARRATIVE", "Bad debt"}});
}

// The amount is passed positive for both kinds of note; CRDR alone tells a credit from a debit.
// The company is a parameter here because addJones also needs a note in company 2.
void DebtorFixture::addNote(const QString &cliCode, const QString &crDr, const QDate &date, double amount, double gst,
             const QString &coyText)
{
    insert(QStringLiteral("LQNOTES"), {{"COYCODE", coyText}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + "-" + coyText},
                                           {"CRDR", crDr}, {"DESC", crDr + " note"}, {"CRDR_DATE", date},
                                           {"CRDRAMOUNT", amount}, {"GSTAMT", gst}});
}

// Adds a customer whose activity lies around March 2025. The GST figures are the 15 per cent
// content of each amount, so 50.00 holds 6.52 and 5.50 holds 0.72. The credit and debit notes are
// equal and cancel out, and the receipt of 25 April falls after the rest.
void DebtorFixture::addJones()
{
    addCustomer(QStringLiteral("JONES"), QStringLiteral("Mary Jones"), QStringLiteral("Jones"));
    addInvoice(QStringLiteral("JONES"), 2001, 200.0, {{"GSTAMOUNT", 26.09}, {"ENTRYDATE", QDate(2025, 2, 10)}, {"DUEDATE", QDate(2025, 3, 10)}});
    addInvoice(QStringLiteral("JONES"), 2002, 115.0, {{"GSTAMOUNT", 15.0}, {"ENTRYDATE", QDate(2025, 3, 20)}, {"DUEDATE", QDate(2025, 4, 20)}});
    addReceiptRow(QStringLiteral("JONES"), QStringLiteral("2001"), 50.0,
                      {{"PAY_DATE", QDate(2025, 3, 15)}, {"GSTAMT", 6.52}, {"NARRATIVE", "Part payment"}});
    addReceiptRow(QStringLiteral("JONES"), QStringLiteral("2002"), 10.0, {{"PAY_DATE", QDate(2025, 4, 25)}, {"GSTAMT", 1.30}});
    addWriteOff(QStringLiteral("JONES"), QStringLiteral("2001"), QDate(2025, 3, 20), 5.5, 0.72);
    addNote(QStringLiteral("JONES"), QStringLiteral("CR"), QDate(2025, 3, 21), 20.0, 2.61);
    addNote(QStringLiteral("JONES"), QStringLiteral("DR"), QDate(2025, 3, 22), 20.0, 2.61);

    // Company 2 has the same customer code and invoice number. Its amounts of 1000, 300 and 400
    // are large enough to show in a total that fails to separate the companies. The row is
    // inserted directly because addInvoice writes company 1.
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "2"}, {"CLICODE", "JONES"}, {"CLIENTCOY", "JONES-2"},
                                           {"INVOICENO", 2001}, {"DUEDATE", QDate(2025, 3, 1)}, {"AMOUNT", 1000.0}});
    addReceiptRow(QStringLiteral("JONES"), QStringLiteral("2001"), 300.0,
                      {{"COYCODE", "2"}, {"CLIENTCOY", "JONES-2"}, {"PAY_DATE", QDate(2025, 3, 2)}});
    addNote(QStringLiteral("JONES"), QStringLiteral("CR"), QDate(2025, 3, 3), 400.0, 0.0, QStringLiteral("2"));
    // A payment to a supplier that still carries the customer code JONES. It is told apart by
    // PAYEE S and the empty customer key, so a sum of receipts by CLICODE alone would wrongly take
    // in the 77.
    addReceiptRow(QStringLiteral("JONES"), QStringLiteral("R9"), 77.0,
                      {{"PAYEE", "S"}, {"CLIENTCOY", ""}, {"SUPPCOY", "1-JONES"}, {"PAY_DATE", QDate(2025, 3, 4)}});
}

}  // namespace tvtest
