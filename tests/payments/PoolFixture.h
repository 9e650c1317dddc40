#pragma once

// The payment company of LineFixture.h with what the pool of unbanked lines, the deposit details
// and the receipts to deposit need besides:
//   income accounts 200 Sales (GST, department 1-1), 210 Rent (GST, 40 % private), 220 Private
//   use (GST, wholly private), 300 Interest (no GST, company level); 410 and 700 as there
//   SMITH "Jane Smith" with PAYREF 7, a ledger row and the job card J1 "Deck"
//   invoices of SMITH: 1005 (230.00, unpaid), 1006 (100.00, paid), 1009 (115.00, for job J1)
//   ACME's SUPTRNO is 20; its refund charge R1 of 80.00 is paid in full
//   ANZ 01-0123-0123456-00 (balance 1000.00) as the bank account of the deposits

#include "LineFixture.h"

#include <QVariantMap>

namespace pooltest {

class PoolFixture : public tvtest::AppDatabase {
public:
    explicit PoolFixture(const QString &gstBasis = QStringLiteral("I"));

    // An unbanked line as a line dialog leaves it ("CSH", "0-0-0"); `more` overrides.
    qint64 addPoolLine(const QString &acctCode, double amount, int lineNo, const tvtest::FieldValues &more = {});
    // A bank transaction of the ANZ account numbered `refNo`, made up of lines (CSHACCDET 1).
    qint64 addDeposit(qint64 refNo, double amount, const tvtest::FieldValues &more = {});
    // A line banked in that transaction.
    qint64 addBankedLine(qint64 refNo, const QString &acctCode, double amount, const QString &tranType,
                         const tvtest::FieldValues &more = {});
    // A customer receipt of SMITH as the receipts routine writes it, with its cash-journal line.
    qint64 addReceipt(const QString &invoiceNo, double amount, double gst, qint64 number);

    QVariantMap row(const QString &table, qint64 recNo);
    // The record number of the first row that matches (0 when none does).
    qint64 recNoOf(const QString &table, const QString &condition);
    double chargePaid(const QString &invoice);
    QString chargeLineStatus(const QString &invSupLine);
    double balance();
    double debtorPaid(int invoiceNo);
    double ledgerPaid();
    double jobPaid();
    qint64 payRef();
};

// The ANZ account's keys as the bank transaction window hands them to the dialogs.
QString depositTranLink(qint64 refNo);      // bank code, account number, reference number
QString depositJournalLink(qint64 refNo);   // the same and the company
QString depositBankLinkNo(qint64 refNo);    // BNKLINKNO of a ledger line

}  // namespace pooltest
