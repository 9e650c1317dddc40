#pragma once

// Books for the transaction exchange tests: company 1 with a chart, a bank account and April
// 2024's transactions of every kind the writers treat apart, and company 2 with the same chart
// and bank account but nothing posted, to import into.
//
// Company 1's journal lines (LQACTTR), by date:
//   2 Apr  ref 6    DEP  I  200  115.00 GST 15.00             "Sales, cash"     (bank, a comma)
//   3 Apr  ref 7    WD   E  610   57.50 GST  7.50             Paper "A4"        (bank, quotes)
//   4 Apr  ref 8    CSH  E  650   40.00 GST  5.22  BUSAMT 0   "Home phone"      (domestic, private 100)
//   5 Apr  ref 9    CSH  E  660  100.00 GST 13.04  BUSAMT 60  "Vehicle Ōtaki"  (domestic, private 40)
//   6 Apr  ref 101  CHQ  E  610   23.00 GST  3.00  line 1     "Pens"            (cheque to ACME)
//   6 Apr  ref 101  CHQ  E  700   11.50 GST  1.50  line 2     "=1+2 misc"       (no export code)
// and one line of 2 May (outside the period). Bank transactions 6, 7 and 101 of those lines
// and a transfer 12 (-200.00, SOURCE TRNFR); the payment header 101 with its two lines.

#include "AppDatabase.h"

#include <QDate>

namespace tvtest {

inline const QString kExchangeAccount = QStringLiteral("12-3456-7890123-00");
inline const QDate kExchangeFrom(2024, 4, 1);
inline const QDate kExchangeTo(2024, 4, 30);

// The chart (accounts 200, 610, 650, 660, 700; `withCodes` gives them export codes) and the
// bank account of a company.
void addExchangeChart(AppDatabase &app, int coyCode, double balance = 0.0);
// Company 1 with the transactions above, company 2 with the chart and the account.
void addExchangeBooks(AppDatabase &app);

// A file's lines without their CR LF (read as UTF-8 or as Latin-1), and whether every line
// ended in CR LF.
QStringList crlfLines(const QByteArray &bytes, bool utf8 = false, bool *allCrLf = nullptr);

}  // namespace tvtest
