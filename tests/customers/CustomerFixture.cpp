/*
 * Stores two companies and a set of customers that differ in what hangs on them: contacts, a
 * receipt, an invoice, jobs or a supplier of the same code. Ordinary customers go through
 * customers::createCustomer, while the rows around them are inserted straight into their tables.
 * Those rows are tied to a customer by CLIENTCOY, the code and company joined by a hyphen, so the
 * spelling must agree from table to table. Customers are created before the updates that amend
 * their rows.
 */
#include "CustomerFixture.h"

#include "customers/CustomerRecords.h"

#include <QTest>

namespace tvtest {

CustomerFixture::CustomerFixture()
{
    setCompany({{"BUSNAME", "Harbour Traders"}});
    insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Ltd"}});
    // The account that the cash journal lines at the end of the constructor name by ACCTCODE
    // "200".
    insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "200"}, {"FULLCODE", "0-200"},
                                        {"DESCR", "Sales"}, {"LINKCODE", "0"}, {"TYPECODE", "INC"}});

    addCustomer(1, QStringLiteral("SMITH"), QStringLiteral("John"), QStringLiteral("SMITH"), QStringLiteral("06 304 1234"),
                QStringLiteral("PO Box 9"));
    // Shares its code with company 1's SMITH; only the company, or CLIENTCOY "SMITH-2" against
    // "SMITH-1", keeps the two apart.
    addCustomer(2, QStringLiteral("SMITH"), QStringLiteral("Mary"), QStringLiteral("SMITH"));
    addCustomer(1, QStringLiteral("BROWN"), QStringLiteral("Ann"), QStringLiteral("BROWN"), QStringLiteral("07 111 2222"),
                QStringLiteral("12 Brown Street"));
    // addCustomer has no parameter for CANBILL, so BROWN is created like the others and closed
    // afterwards.
    update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"}, {{"CANBILL", 0}});
    addCustomer(1, QStringLiteral("PAID"), QStringLiteral("Pat"), QStringLiteral("PAID"));
    addCustomer(1, QStringLiteral("BILLED"), QStringLiteral("Bill"), QStringLiteral("INVOICED"));
    addCustomer(1, QStringLiteral("JOBS"), QStringLiteral("Jo"), QStringLiteral("JOBS"));
    addCustomer(1, QStringLiteral("ACME"), QString(), QStringLiteral("ACME LTD"));
    // A customer whose address row an interrupted save left missing.
    insert(QStringLiteral("CLIENTS"), {{"CLICODE", "NOADDR"}, {"COYCODE", "1"}, {"CLIENTCOY", "NOADDR-1"},
                                       {"FNAME", "No"}, {"LNAME", "ADDRESS"}, {"FULLNAME", "No  ADDRESS"},
                                       {"CANBILL", 1}, {"OPEN", 1}, {"LASTJOBNO", "0"}});
    // The ledger row is present and only the one in CLIWIP is left out, so a look-up there finds
    // nothing for a customer that otherwise exists. Going through addCustomer would write the
    // address row as well.
    insert(QStringLiteral("CLILEDG"), {{"CLICODE", "NOADDR"}, {"COYCODE", "1"}, {"CLIENTCOY", "NOADDR-1"}});
    // SMITH's address row in company 1 names the street of no other customer.
    update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"},
           {{"ADDRESS1", "1 Main Road"}, {"EMAILID", "john@smith.example"}});

    // The contacts overlap with customer codes: the last name here is Brown, and "Goldsmith" and
    // "Smithfield Road" below both contain "smith", so a search for part of a word can meet them
    // too.
    addContact(QStringLiteral("SMITH-1"), QStringLiteral("AB-1"), QStringLiteral("Alice"), QStringLiteral("Brown"),
               QStringLiteral("PO Box 1"));
    addContact(QStringLiteral("SMITH-1"), QStringLiteral("GS"), QStringLiteral("Gary"), QStringLiteral("Goldsmith"),
               QStringLiteral("Smithfield Road"));

    insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"CLICODE", "PAID"}, {"CLIENTCOY", "PAID-1"}, {"PAYEE", "C"},
                                       {"TRANNO", 1}, {"REF", "PAID-200-0-1"}, {"AMOUNT", 50.0}, {"DEPOSITED", 1},
                                       {"BANKLINK", "ANZ-1-1"}, {"BNKTRNLNK", "ANZ-1-7-1"}});

    // The key "1001-BILLED-1" is the invoice number followed by CLIENTCOY. The invoice line
    // repeats it in INVCLICOY and the debtor row in INVCLILNK, and all three carry 115.0, so they
    // have to be changed together.
    insert(QStringLiteral("LQINVOICE"), {{"CLICODE", "BILLED"}, {"COYCODE", "1"}, {"CLIENTCOY", "BILLED-1"},
                                         {"INVCLICOY", "1001-BILLED-1"}, {"INVOICENO", "1001"}, {"INVAMOUNT", 115.0}});
    insert(QStringLiteral("INVDETAIL"), {{"COYCODE", 1}, {"CLICODE", "BILLED"}, {"INVCLICOY", "1001-BILLED-1"},
                                         {"INVNUM", "1001"}, {"INVLINENUM", 1}, {"LINEAMT", 115.0}});
    insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "BILLED"}, {"CLIENTCOY", "BILLED-1"},
                                       {"INVOICENO", 1001}, {"INVCLILNK", "1001-BILLED-1"}, {"AMOUNT", 115.0}});
    insert(QStringLiteral("WRITEOFF"), {{"COYCODE", "1"}, {"CLICODE", "BILLED"}, {"CLIENTCOY", "BILLED-1"},
                                        {"INVOICENO", "1001"}, {"AMOUNT", 5.0}});

    // JOBNO and CLIENTCOY read the same here by coincidence: the 1 is the card's number in the
    // first and the company in the second.
    insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "JOBS"}, {"COYCODE", "1"}, {"CLIENTCOY", "JOBS-1"}, {"JOBNO", "JOBS-1"}});
    insert(QStringLiteral("TSLEDGER"), {{"COYCODE", 1}, {"CLICODE", "JOBS"}, {"CLIENTCOY", "JOBS-1"}, {"BILLED", 1}});
    insert(QStringLiteral("MATLEDG"), {{"COYCODE", 1}, {"CLICODE", "JOBS"}, {"CLIENTCOY", "JOBS-1"}, {"MATBILLED", 1}});

    insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"BUSNAME", "Acme Supplies"}});
    // CLIENTCOY is the same "ACME-1" that the customer ACME has, though this row belongs to the
    // supplier. PAYEE tells them apart: "S" here, "C" on the receipt of PAID.
    insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"CLICODE", "ACME"}, {"CLIENTCOY", "ACME-1"}, {"PAYEE", "S"},
                                       {"TRANNO", 3}, {"REF", "ACME-200-77-3"}, {"AMOUNT", 20.0}, {"DEPOSITED", 1}});

    // "1" is listed twice on purpose: SMITH has two lines in company 1, together 20.0, and one
    // line of 10.0 in company 2. Selecting by CLIENTCODE alone would find three lines and 30.0.
    for (const char *coy : {"1", "1", "2"})
        insert(QStringLiteral("LQACTTR"), {{"COYCODE", coy}, {"CLIENTCODE", "SMITH"}, {"CLIJOBNO", "J-1"},
                                           {"ACCTCODE", "200"}, {"AMOUNT", 10.0}, {"REASON", "PAY"}});
    insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"CLIENTCODE", "BROWN"}, {"ACCTCODE", "200"}, {"AMOUNT", 7.0}});
}

void CustomerFixture::installJobs() { createTable(QStringLiteral("TIMCODE")); }

// Uses the same routine as the program, so the customer gets the rows that routine writes. A
// refusal fails the test with the routine's own text, but the caller carries on.
void CustomerFixture::addCustomer(int coyCode, const QString &code, const QString &fname, const QString &lname,
                                  const QString &phone, const QString &postAddr1)
{
    customers::CustomerInput in;
    in.code = code;
    in.fname = fname;
    in.lname = lname;
    in.phoneNum = phone;
    in.postAddr1 = postAddr1;
    const customers::Outcome done = customers::createCustomer(database(), coyCode, in);
    QVERIFY2(done.ok, qPrintable(done.text()));
}

// Splits at the last hyphen, so a code may contain hyphens itself: "SMITH-1" gives "SMITH" and 1,
// "A-B-2" gives "A-B" and 2. Without a hyphen the code would be empty and the company 0. The
// customer is not looked up.
void CustomerFixture::addContact(const QString &clientCoy, const QString &contCode, const QString &firstName,
                                 const QString &lastName, const QString &postAddr1)
{
    const QString code = clientCoy.section(QLatin1Char('-'), 0, -2);
    const int coy = clientCoy.section(QLatin1Char('-'), -1).toInt();
    insert(QStringLiteral("CONTACTS"), {{"COYCODE", coy}, {"CLIENTCOY", clientCoy}, {"CLICODE", code},
                                        {"CONTCODE", contCode}, {"FIRSTNAME", firstName}, {"LASTNAME", lastName},
                                        {"POSTADDR1", postAddr1}, {"EMAIL", firstName.toLower() + "@example.com"}});
}

// keyField becomes part of the SQL text, since a column name cannot be bound; the value is bound.
// With another key field the value is that field's key, for example "1001-BILLED-1" for INVCLICOY.
int CustomerFixture::rowsOf(const QString &table, const QString &clientCoy, const QString &keyField)
{
    return count(table, keyField + QStringLiteral(" = ?"), {clientCoy});
}

}  // namespace tvtest
