#pragma once

// A company with GST at 15 % on the invoice basis ("Kauri Traders", code KT), one department,
// four income accounts (200 Sales with GST, 210 Rent 40 % domestic, 220 Private use wholly
// domestic, 300 Interest without GST), two customers whose codes share letters (SMITH "John
// Smith" with PAYREF 41 and a job card, SMART "Ann Smart"), a closed customer OLD, the supplier
// ACME with its charge R1, and invoices with their debtor rows:
//
//     1005 SMITH  230.00  unpaid
//     1006 SMITH  100.00  paid in full
//     1007 SMART   50.00  overpaid (60.00 received)
//     1008 SMART  100.00  80.00 received and 20.00 refunded
//     1009 SMITH  115.00  unpaid, for the job SMITH-1 (bar code JB77)

#include "AppDatabase.h"

#include <QDate>

namespace tvtest {

class DebtorFixture : public AppDatabase {
public:
    DebtorFixture();

    static constexpr int coy = 1;

    void addCustomer(const QString &cliCode, const QString &fullName, const QString &lastName, double payRef = 0,
                     int canBill = 1);
    // An invoice header and its debtor row; `debtor` fields override the debtor row's defaults
    // (GSTAMOUNT: the GST content of the amount at 15 %).
    void addInvoice(const QString &cliCode, int invoiceNo, double amount, const FieldValues &debtor = {},
                    const FieldValues &header = {});
    void setGstBasis(const QString &basis, bool enabled = true);

    // A receipt row as another writer leaves it (the point-of-sale product, the statement
    // import), with no cash-journal line.
    qint64 addReceiptRow(const QString &cliCode, const QString &invoiceNo, double amount, const FieldValues &more = {});

    void addWriteOff(const QString &cliCode, const QString &invoiceNo, const QDate &date, double amount, double gst);
    void addNote(const QString &cliCode, const QString &crDr, const QDate &date, double amount, double gst,
                 const QString &coyText = QStringLiteral("1"));
    // JONES: invoice 2001 of 200.00 (GST 26.09) due 10 March 2025 and 2002 of 115.00 (GST 15.00) due
    // 20 April; receipts of 50.00 on 15 March and 10.00 on 25 April; a write-off of 5.50 on 20 March;
    // a credit and a debit note of 20.00 (GST 2.61) on 21 and 22 March. Around it: company 2's
    // JONES with its own invoice, receipt and note, and a supplier refund of company 1 whose
    // supplier code is JONES.
    void addJones();

    double amtPaid(int invoiceNo);
    double ledgerPaid(const QString &cliCode);
    double jobPaid(const QString &jobNo);
    qint64 payRef(const QString &cliCode);
};

}  // namespace tvtest
