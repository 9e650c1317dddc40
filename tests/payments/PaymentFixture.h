#pragma once

// A company that pays its suppliers: GST at 15 % on the invoice basis, two banks and two bank
// accounts, a GST-registered and an unregistered supplier, and one customer.
//   ANZ 01-0123-0123456-00  "Cheque account", the default; LASTCHQ 100, LASTREFNO 500
//   ASB 12-3456-7654321-00  "Savings"; LASTCHQ 2000, LASTREFNO 9000
//   ACME  "Acme Timber Ltd", GST registered      BOB  "Bob's Cartage", not registered
//   SMITH "Jane Smith", customer

#include "AppDatabase.h"

#include <QDate>
#include <QString>

#include <utility>

namespace paytest {

inline const QString kAnzLink = QStringLiteral("1-ANZ-01-0123-0123456-00");
inline const QString kAnzAcct = QStringLiteral("01-0123-0123456-00");
inline const QString kAsbLink = QStringLiteral("1-ASB-12-3456-7654321-00");
inline const QString kAsbAcct = QStringLiteral("12-3456-7654321-00");

void seedCompany(tvtest::AppDatabase &app);

// LASTCHQ and LASTREFNO of an account.
std::pair<qint64, qint64> countersOf(tvtest::AppDatabase &app, const QString &bankLink);
void setCounters(tvtest::AppDatabase &app, const QString &bankLink, qint64 lastChq, qint64 lastRefNo);

// A saved payment of the company as the payment window writes it; returns its record number.
struct SavedPayment {
    qint64 number = 0;
    QString payType = QStringLiteral("CHQ");
    QString bankCode = QStringLiteral("ANZ");
    QString acctNo = kAnzAcct;
    QString supplier = QStringLiteral("ACME");
    QString suppType = QStringLiteral("REG");
    QString cliCode;
    QDate date = QDate(2024, 5, 10);
    double amount = 0.0;
    double gst = 0.0;
    int confirmed = 0;
    int gstCalc = 0;
};
qint64 addPayment(tvtest::AppDatabase &app, const SavedPayment &payment);
// A line of a payment and the bank transaction of a payment, as the line editor writes them.
void addLine(tvtest::AppDatabase &app, const SavedPayment &payment, int lineNo, const QString &acctNo, double amount,
             const QString &invSupLine = {});
qint64 addBankTransaction(tvtest::AppDatabase &app, const QString &bankLink, qint64 tranNum, double amount,
                          int reconciled = 0);

}  // namespace paytest
