#pragma once

// A company set up for banking: GST at 15 %, a department without GST, income and expense
// accounts (one 40 % and one wholly private), and two bank accounts:
//   ANZ 01-0123-0123456-00  "Cheque account", the default, no overdraft, balance 100.00
//   ASB 12-3456-7654321-00  "Savings", overdraft to 500.00, balance 0.00

#include "AppDatabase.h"

#include <QString>

namespace bankingtest {

inline const QString kAnzLink = QStringLiteral("1-ANZ-01-0123-0123456-00");
inline const QString kAnzAcct = QStringLiteral("01-0123-0123456-00");
inline const QString kAsbLink = QStringLiteral("1-ASB-12-3456-7654321-00");
inline const QString kAsbAcct = QStringLiteral("12-3456-7654321-00");

void seedCompany(tvtest::AppDatabase &app);

// Field values of the account's row.
double balanceOf(tvtest::AppDatabase &app, const QString &bankLink);
qint64 lastRefNoOf(tvtest::AppDatabase &app, const QString &bankLink);
// The record number of the first row of a table that matches the condition (0 when none does).
qint64 recNoOf(tvtest::AppDatabase &app, const QString &table, const QString &condition, const QVariantList &params = {});

}  // namespace bankingtest
