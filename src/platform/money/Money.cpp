#include "Money.h"

#include "platform/db/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace money {

namespace {

// A rate in ten-thousandths of a per cent: 15 % is 150000, 12.5 % is 125000.
constexpr qint64 kRateUnitsPerPercent = 10000;
constexpr qint64 kRateUnitsPerWhole = 100 * kRateUnitsPerPercent;

// value x scale as a whole number when it is one within a hair (amounts in cents, rates in
// units); nothing otherwise, and the caller rounds the decimal value. A value that close to a
// whole number is far from a half, so both ways give the same result.
std::optional<qint64> nearWhole(double value, double scale)
{
    const double scaled = value * scale;
    if (!(std::fabs(scaled) < 1e12))
        return std::nullopt;
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) >= 1e-6)
        return std::nullopt;
    return qint64(whole);
}

qint64 rateUnits(double ratePercent)
{
    if (const auto units = nearWhole(ratePercent, double(kRateUnitsPerPercent)))
        return *units;
    return qint64(std::llround(db::roundDecimal(ratePercent, 4) * double(kRateUnitsPerPercent)));
}

// value x rate / denominator for a positive rate and denominator, rounded half away from zero.
// The value is split by the denominator first, so that amounts of the record formats (up to 14
// digits of cents) times a rate up to 100 % never leave 64 bits.
qint64 scaleRounded(qint64 value, qint64 rate, qint64 denominator)
{
    const bool negative = value < 0;
    const qint64 v = negative ? -value : value;
    const qint64 rest = (v % denominator) * rate;
    qint64 result = (v / denominator) * rate + rest / denominator;
    if (2 * (rest % denominator) >= denominator)
        ++result;
    return negative ? -result : result;
}

// A whole number of cents as an amount: the quotient of two exact numbers is the double nearest
// to the decimal amount, the same one that reading "13.04" gives.
double fromCents(qint64 value) { return double(value) / 100.0; }

}  // namespace

double roundCents(double value)
{
    if (const auto whole = nearWhole(value, 100.0))
        return fromCents(*whole);
    return db::roundDecimal(value, 2);
}

bool fitsTheBooks(double amount)
{
    return std::isfinite(amount) && std::fabs(roundCents(amount)) <= kLargestAmount;
}

QString tooLargeText() { return QStringLiteral("An amount cannot be more than 999,999,999,999.99."); }

qint64 cents(double value)
{
    if (const auto whole = nearWhole(value, 100.0))
        return *whole;
    if (std::isnan(value))
        return 0;
    // The rounded value is within a hair of a whole number of cents; llround takes it there,
    // while it is within the range of a whole number of cents.
    const double scaled = db::roundDecimal(value, 2) * 100.0;
    constexpr double limit = 9.2e18;
    if (scaled >= limit)
        return std::numeric_limits<qint64>::max();
    if (scaled <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(scaled));
}

bool sameCents(double a, double b) { return cents(a) == cents(b); }

double gstContent(double inclusiveAmount, double ratePercent)
{
    if (!(ratePercent > 0.0))
        return 0.0;
    const qint64 rate = rateUnits(ratePercent);
    return fromCents(scaleRounded(cents(inclusiveAmount), rate, kRateUnitsPerWhole + rate));
}

double gstOfExclusive(double amount, double ratePercent)
{
    if (!(ratePercent > 0.0))
        return 0.0;
    return fromCents(scaleRounded(cents(amount), rateUnits(ratePercent), kRateUnitsPerWhole));
}

double gstShare(double amount, double documentTotal, double documentGst)
{
    const qint64 total = cents(documentTotal);
    if (total == 0)
        return 0.0;
    // In 128 bits: two amounts of the books multiplied leave 64.
    __extension__ typedef __int128 Wide;
    const Wide product = Wide(cents(amount)) * Wide(cents(documentGst));
    const bool negative = (product < 0) != (total < 0);
    const Wide p = product < 0 ? -product : product;
    const Wide t = total < 0 ? -Wide(total) : Wide(total);
    Wide result = p / t;
    if (2 * (p % t) >= t)
        ++result;
    return fromCents(qint64(negative ? -result : result));
}

double percentOf(double amount, double percent)
{
    if (percent < 0.0)
        return -percentOf(amount, -percent);
    return fromCents(scaleRounded(cents(amount), rateUnits(percent), kRateUnitsPerWhole));
}

double businessGstClaim(double storedGst, double amount, double businessPercent, double rate)
{
    const double share = businessPercent >= 100.0 ? roundCents(amount) : percentOf(amount, businessPercent);
    const double content = std::fabs(gstContent(share, rate));
    const double stored = roundCents(storedGst);
    const double size = std::min(std::fabs(stored), content);
    return stored < 0 ? -size : size;
}

}  // namespace money
