#pragma once

// What one customer owes as a statement tells it: the invoices of a date selection, the
// receipts, write-offs and credit and debit notes of the same selection, and their sums. Every
// statement and debtor report reads a customer through readCustomerDebt() and only lays the
// result out, so that the printed, previewed and e-mailed statement of one customer and date
// read the same rows and come to the same total.
//
//     debtors::DebtSelection sel{1, QStringLiteral("SMITH"), QDate(2025, 3, 31)};
//     debtors::CustomerDebt debt;
//     if (debtors::readCustomerDebt(db, sel, true, debt, &error))
//         ... debt.invoices, debt.payments, debt.totalDue(), debt.totalGst() ...
//
// The selection dates invoices by DUEDATE, on or before the date or strictly after it. A receipt,
// a write-off or a credit or debit note follows the invoice it belongs to (its INVOICENO, or a
// note's INVCODECOY key): it is in the selection when its invoice is, so that a statement never
// counts the credit of an invoice it leaves out. One that names no invoice of the customer is
// dated by its own date (PAY_DATE, ENT_DATE, CRDR_DATE). Every table is held to the company
// and the customer; a receipt is a PAYEE "C" row, so a supplier refund whose supplier code equals
// a customer code never counts as that customer's payment.
//
// Sums: totalDue() = invoices + debit notes - (write-offs + credit notes + receipts). Receipts
// always count; write-offs and notes only when itemised. A note row carries its amount signed as
// it prints, a credit note as entered and a debit note negated, and notesTotal() sums those signed
// amounts (a credit and a debit note of 20.00 come to 0.00).

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace debtors {

struct DebtSelection {
    int coyCode = 0;
    QString cliCode;
    QDate date;
    bool after = false;  // items dated strictly after the date; else on or before it
};

struct StatementInvoice {
    QString invoiceNo;
    QString desc;  // the invoice header's DESC
    double amount = 0.0;
    double gst = 0.0;
    QDate dueDate;
};

// A receipt or a write-off.
struct StatementItem {
    QString invoiceNo;
    QString narrative;
    double amount = 0.0;
    double gst = 0.0;
    QDate date;
};

struct StatementNote {
    QString crDr;  // "CR" or "DR"
    QString desc;
    double amount = 0.0;  // signed as it prints: a debit note negated
    double gst = 0.0;     // signed likewise
    QDate date;
};

struct CustomerDebt {
    bool itemised = false;
    QList<StatementInvoice> invoices;
    QList<StatementItem> payments;  // itemised only
    QList<StatementItem> writeOffs;  // itemised only
    QList<StatementNote> notes;     // itemised only

    double debt = 0.0, debtGst = 0.0;          // invoices
    double paid = 0.0, paidGst = 0.0;          // receipts, itemised or not
    double writeOff = 0.0, writeOffGst = 0.0;  // itemised only
    double credit = 0.0, creditGst = 0.0;      // credit notes, itemised only
    double debit = 0.0, debitGst = 0.0;        // debit notes, itemised only

    double notesTotal() const;  // credit - debit
    double totalDue() const;
    // The GST content of what is due: invoices and debit notes less receipts, write-offs and
    // credit notes, each by the GST recorded on it.
    double totalGst() const;
};

// The GST a statement prints beside an amount due, so that the amount excluding GST, the GST and
// the total due add up: the GST worked out, but none on nothing due or on a credit, and never
// more than is due.
double printedGst(double totalDue, double totalGst);

// Reads the customer's rows and sums. False with `error` set when a read failed.
bool readCustomerDebt(const db::Database &db, const DebtSelection &sel, bool itemise, CustomerDebt &out,
                      db::Error *error = nullptr);

// The statements of several customers of one company and date in one pass per table: the
// customers in the order given, each with what readCustomerDebt() would give it.
bool readCustomerDebts(const db::Database &db, int coyCode, const QStringList &cliCodes, const QDate &date,
                       bool itemise, QList<CustomerDebt> &out, db::Error *error = nullptr);

}  // namespace debtors
