#pragma once

// The dates and fixed texts of a GST return: the period rule, the next period after a company's
// last stored return, Inland Revenue's due date, and the captions and lines that name the
// company's rate, basis and period length.
//
//     const QDate start = gst::nextPeriodStart(db, coy).value_or(gst::firstPeriodStart(db, coy, today));
//     const QDate end = gst::periodEnd(start, 2);      // 1 May 2024 -> 30 June 2024
//     const QDate due = gst::dueDate(end);             // 28 July 2024
//
// Due dates: the 28th of the month after the period ends, except 7 May for a period ending in
// March and 15 January for one ending in November (Inland Revenue's dates; the end date plus 28
// or 30 days misses both).

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Database;
}

namespace gst {

// The last day of a period that starts on `start` and runs `months` months (the start month
// counting as the first, whatever its day). Fewer than one month counts as one.
QDate periodEnd(const QDate &start, int months);

// The first day of the month after the company's last stored return (its most recently stored
// LQGST row); nothing when the company has stored no return.
std::optional<QDate> nextPeriodStart(const db::Database &db, int coyCode);

// The start of a company's first period when it has stored no return: the first of the month
// its financial year begins in (the month of the ledger control record's current period, else
// April, as in New Zealand), in the financial year that holds `today`.
QDate firstPeriodStart(const db::Database &db, int coyCode, const QDate &today);

// When the return and payment of a period ending on `end` are due.
QDate dueDate(const QDate &end);

// 100 / rate + 1: what a GST-inclusive amount is divided by to give its GST (9.00 at 12.5 %);
// 0 for a rate that is not positive.
double divisor(double rate);

// The window's captions of boxes 8 and 12: "Multiply Box 7 by three (3) and divide by
// twenty-three (23)." at exactly 15 %, else "Divide Box 7 by " and the divisor ("0.00").
QString windowBox8Caption(double rate);
QString windowBox12Caption(double rate);
// The printed return's: "Multiply the amount in Box 7 by three (3) and divide by twenty-three
// (23)." at exactly 15 %, else "Divide the amount in Box 7 by " (Box 11: two blanks) and the
// divisor.
QString returnBox8Caption(double rate);
QString returnBox12Caption(double rate);

// "Payments Basis", "Invoice Basis", "Hybrid Basis" for GSTTYPE "P", "I", "H"; else empty.
QString basisLine(const QString &gstType);
// "ONE MONTH", "TWO MONTHLY", "SIX MONTHLY" for 1, 2 and 6 months; else empty.
QString periodLine(int months);

}  // namespace gst
