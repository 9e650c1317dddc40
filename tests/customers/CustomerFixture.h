#pragma once

// Two companies and the customers every customer test starts from:
//
//   company 1 "Harbour Traders"                    company 2 "Second Ltd"
//   SMITH   John A SMITH, open, two contacts        SMITH   Mary SMITH (the same code)
//   BROWN   Ann BROWN, closed
//   NOADDR  No ADDRESS, without its address row
//   PAID    Pat PAID, a deposited receipt
//   BILLED  Bill INVOICED, an invoice with a line, its debtor row and a write-off
//   JOBS    Jo JOBS, a job card and only billed job-cost entries
//   ACME    ACME LTD, beside the supplier ACME, which has a refund in the receipts journal
//
// Company 1 has one ledger account; the cash journal has lines naming SMITH in both companies.
// The job features are off until a case installs them (installJobs).

#include "AppDatabase.h"

namespace tvtest {

class CustomerFixture : public AppDatabase {
public:
    CustomerFixture();

    // The employee table whose presence switches the job features on.
    void installJobs();
    // A customer as a dialog creates it.
    void addCustomer(int coyCode, const QString &code, const QString &fname, const QString &lname,
                     const QString &phone = {}, const QString &postAddr1 = {});
    void addContact(const QString &clientCoy, const QString &contCode, const QString &firstName,
                    const QString &lastName, const QString &postAddr1 = {});
    // Rows under a key in a table (CLIENTCOY unless told).
    int rowsOf(const QString &table, const QString &clientCoy, const QString &keyField = QStringLiteral("CLIENTCOY"));
};

}  // namespace tvtest
