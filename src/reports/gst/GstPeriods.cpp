/*
 * Works out period dates by calendar month, looks up where a company's next or first period
 * starts, and builds the captions and descriptive lines of a return. periodEnd and dueDate give an
 * invalid date for an invalid one, so a caller can chain start, end and due date and test only the
 * last. The two functions that take a database only read from it; the others depend on their
 * arguments alone.
 */
#include "GstPeriods.h"

#include "ledger/LedgerControl.h"
#include "platform/db/Query.h"
#include "platform/ui/Format.h"

#include <cmath>

namespace gst {

QDate periodEnd(const QDate &start, int months)
{
    if (!start.isValid())
        return {};
    const int length = months < 1 ? 1 : months;
    // The start month is itself one of the months, hence the minus 1. Six months from November
    // 2024 give 11 + 6 - 1 = 16, which the loop turns into month 4 of 2025, so the period ends on
    // 30 April 2025.
    int month = start.month() + length - 1;
    int year = start.year();
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

std::optional<QDate> nextPeriodStart(const db::Database &db, int coyCode)
{
    db::Query last(db, QStringLiteral("SELECT GSTENDDATE FROM LQGST WHERE COYNO = :iCoyCode "
                                      "ORDER BY rowid DESC LIMIT 1"));
    last.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!last.open() || last.isEmpty())
        return std::nullopt;
    const QDate end = last.date(QStringLiteral("GSTENDDATE"));
    if (!end.isValid())
        return std::nullopt;
    // Counts from the first of the end month, so the stored day has no influence: 31 January and
    // 28 January both lead to 1 February.
    return QDate(end.year(), end.month(), 1).addMonths(1);
}

QDate firstPeriodStart(const db::Database &db, int coyCode, const QDate &today)
{
    int month = 4;
    if (const auto control = ledger::readLedgerControl(db, coyCode); control && control->periodBegin.isValid())
        month = control->periodBegin.month();
    const QDate start(today.year(), month, 1);
    // A start later than today belongs to the next financial year. With April and today 10
    // February 2025, 1 April 2025 is still ahead, so the result is 1 April 2024.
    return start > today ? start.addYears(-1) : start;
}

QDate dueDate(const QDate &end)
{
    if (!end.isValid())
        return {};
    if (end.month() == 3)
        return QDate(end.year(), 5, 7);
    if (end.month() == 11)
        return QDate(end.year() + 1, 1, 15);
    // addMonths carries the year over: a period ending 31 December 2024 is due on 28 January 2025.
    const QDate next = QDate(end.year(), end.month(), 1).addMonths(1);
    return QDate(next.year(), next.month(), 28);
}

double divisor(double rate) { return rate > 0.0 ? 100.0 / rate + 1.0 : 0.0; }

namespace {

// The rate is a double, so it is compared within a tiny tolerance. At 15 % the divisor is 23/3,
// which two decimals could show only as 7.67; the captions therefore give the exact fraction.
bool isFifteen(double rate) { return std::fabs(rate - 15.0) < 1e-9; }

QString divisorText(double rate) { return ui::formatNumber(divisor(rate), QStringLiteral("0.00")); }

}  // namespace

QString windowBox8Caption(double rate)
{
    return isFifteen(rate) ? QStringLiteral("Multiply Box 7 by three (3) and divide by twenty-three (23).")
                           : QStringLiteral("Divide Box 7 by ") + divisorText(rate);
}

QString windowBox12Caption(double rate)
{
    return isFifteen(rate) ? QStringLiteral("Multiply Box 11 by three (3) and divide by twenty-three (23).")
                           : QStringLiteral("Divide Box 11 by ") + divisorText(rate);
}

QString returnBox8Caption(double rate)
{
    return isFifteen(rate) ? QStringLiteral("Multiply the amount in Box 7 by three (3) and divide by twenty-three (23).")
                           : QStringLiteral("Divide the amount in Box 7 by ") + divisorText(rate);
}

QString returnBox12Caption(double rate)
{
    return isFifteen(rate)
               ? QStringLiteral("Multiply the amount in Box 11 by three (3) and divide by twenty-three (23).")
               : QStringLiteral("Divide the amount in Box 11 by  ") + divisorText(rate);
}

QString basisLine(const QString &gstType)
{
    const QString t = gstType.trimmed().toUpper();
    if (t == QLatin1String("P"))
        return QStringLiteral("Payments Basis");
    if (t == QLatin1String("I"))
        return QStringLiteral("Invoice Basis");
    if (t == QLatin1String("H"))
        return QStringLiteral("Hybrid Basis");
    return {};
}

QString periodLine(int months)
{
    switch (months) {
    case 1:
        return QStringLiteral("ONE MONTH");
    case 2:
        return QStringLiteral("TWO MONTHLY");
    case 6:
        return QStringLiteral("SIX MONTHLY");
    default:
        return {};
    }
}

}  // namespace gst
