#pragma once

// What the customer balance reports and the customer payments report compute, apart from how
// they are drawn. A period runs from its start to its end, both included; with no start given it
// starts on 1 January 1900. Every table is held to the company, and a receipt is a PAYEE "C" row.
//
// - Due-date balance (one customer): the invoices falling due in the period, the receipts, the
//   write-offs and the credit and debit notes of the period; balance = billed - credits + debits
//   - (paid + written off). A note's row is signed as it prints (a credit as entered, a debit
//   negated) and the notes' total is the sum of the signed amounts.
// - Entry-date balances (every customer, or the one named): the invoices entered in the period,
//   the customer's receipts, credit notes and cash refunds of the period; balance = billed -
//   (paid + credits + refunds). Only a customer with an invoice entered in the period has a
//   balance; every sum is the customer's own.
// - Payments (every customer, or the one named): the invoices falling due in the period and the
//   receipts of the period; balance = billed - paid. Only a customer with an invoice due in the
//   period counts.
//
// Customers are read in the order the reports give them, the rows of each table in one pass for
// the company.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace debtors {

struct BalancePeriod {
    int coyCode = 0;
    QDate from;  // invalid: from 1 January 1900
    QDate to;
    QDate start() const { return from.isValid() ? from : QDate(1900, 1, 1); }
};

// One row of a list: a number or code, a text, an amount and a date.
struct BalanceLine {
    QString no;
    QString text;
    double amount = 0.0;
    QDate date;
};

struct CustomerBalance {
    QString cliCode, clientCoy, fullName;
    bool canPrint = false;  // has an invoice in the period (by due date or entry date)
    QList<BalanceLine> invoices, payments, writeOffs, notes, refunds;
    double debt = 0.0, paid = 0.0, writeOff = 0.0, credit = 0.0, debit = 0.0, refund = 0.0;

    double notesTotal() const;  // credit - debit
    double dueDateBalance() const;
    double entryDateBalance() const;
    double paymentsBalance() const;
};

bool readDueDateBalance(const db::Database &db, const BalancePeriod &period, const QString &cliCode, CustomerBalance &out,
                        db::Error *error = nullptr);

// `onlyCode` set: that customer alone (none when the code is not the company's).
bool readEntryDateBalances(const db::Database &db, const BalancePeriod &period, const QString *onlyCode,
                           QList<CustomerBalance> &out, db::Error *error = nullptr);
bool readPaymentBalances(const db::Database &db, const BalancePeriod &period, const QString *onlyCode,
                         QList<CustomerBalance> &out, db::Error *error = nullptr);

}  // namespace debtors
