#pragma once

// Books written the way the program writes them: every posting goes through the routine behind
// its window (bank entries, recurring runs, statement imports, cash transactions, invoices and
// their lines, receipts and their deposit, customer notes, write-offs, supplier charges and
// notes, payments and refunds, supplier refunds, journals, the asset register and its
// depreciation run), so that the statements are read from the rows those routines leave.
//
// everyWriter(): a year, 1 April 2024 to 31 March 2025, of "Harbour Traders" on the GST basis
// given, with a row of every writer, in both halves of the year:
//   200 Sales (GST)          210 Interest (no GST)        230 Refunds to customers (no GST)
//   400 Office (GST)
//   410 Vehicle (GST, 40 % private)                        420 Home (GST, wholly private)
//   450 Bank fees (no GST)   700 Asset purchases (GST)    710 Asset sales (GST)
//   800 Loans (balance sheet)   3000 Capital (balance sheet)   6000 Deposits paid (balance sheet)
//   900 Income tax paid (balance sheet)
// two bank accounts (ANZ, opened on 1 April with 8,450.75; ASB, opened on 15 April), the
// supplier ACME and the customer SMITH.
//
// typedBook(): the small book of a new user, 1 April to 31 December 2026: a bank account opened
// with a statement balance of 8,450.75, an invoice of 1,643.00 with one 35.00 line at no GST and
// its receipt, a zero-rated invoice of 1,920.00, a credit note of 64.00 on the first invoice, an
// expense paid from the bank, and a journal moving 100.00 between two expense accounts.
//
// Each routine's refusal or failure is kept in failures(), named by the step.

#include "AppDatabase.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace stmtest {

inline const QDate kYearFrom(2024, 4, 1);
inline const QDate kYearTo(2025, 3, 31);
inline const QDate kSecondHalf(2024, 10, 1);
inline const QString kAnzAcct = QStringLiteral("01-0123-0123456-00");
inline const QString kAsbAcct = QStringLiteral("12-3456-7654321-00");

class WrittenBook : public tvtest::AppDatabase {
public:
    explicit WrittenBook(const QString &basis);

    void everyWriter();
    void typedBook();

    const QStringList &failures() const { return m_failures; }
    // What the payment window shows as still due on the company's charges, all of them.
    double chargesDue();

private:
    void account(const QString &code, const QString &descr, const QString &type, int inclPl, bool gst,
                 int allocPer = 0);
    void bankAccount(const QString &bankCode, const QString &acctNo, const QDate &start, double openBal);
    void supplierAndCustomer();
    QString bankLink(const QString &bankCode, const QString &acctNo) const;

    // The writers.
    void bankEntry(const QString &what, int type, const QString &bankLink, const QDate &date, double amount,
                   const QString &purpose, const QString &destBank = {}, const QString &destAcct = {});
    void invoice(const QString &no, const QDate &date, const QList<std::pair<double, double>> &lines,
                 bool zeroRated = false);
    qint64 receipt(const QString &invoiceNo, const QDate &date, double amount);
    void depositReceipt(qint64 receiptRecNo, const QString &bankLink);
    void customerNote(const QString &invoiceNo, bool credit, const QDate &date, double amount, double gst);
    void writeOff(const QString &invoiceNo, const QDate &date, double amount);
    QString charge(const QString &no, const QDate &date, const QString &acct, double amount, double gst);
    void supplierNote(const QString &chargeKey, bool credit, const QDate &date, double amount, double gst);
    // A payment from the ANZ account with its lines: account, amount, tax, invoice reference
    // and the charge line it pays (empty when none).
    struct PaymentLine {
        QString acct;
        double amount = 0;
        double tax = 0;
        QString invoiceRef;
        QString invSupLine;
    };
    void payment(qint64 number, const QDate &date, const QString &payee, bool refund, const QList<PaymentLine> &lines);
    void supplierRefund(const QString &invoiceNo, const QDate &date, double amount, double gst);
    void cashTransaction(const QString &acct, const QDate &date, double amount, double tax);
    void journal(const QDate &date, const QString &debit, const QString &credit, double amount);
    void recurringDeposit(const QDate &date, double amount);
    void importedLines(const QDate &date);
    void assets();

    void fail(const QString &step, const QString &why);

    QString m_basis;
    QStringList m_failures;
    qint64 m_nextRef = 1000;
    qint64 m_nextJournal = 0;
};

}  // namespace stmtest
