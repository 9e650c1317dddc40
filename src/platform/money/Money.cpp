#include "Money.h"

#include "platform/db/Values.h"

#include <cmath>

namespace money {

double roundCents(double value) { return db::roundDecimal(value, 2); }

qint64 cents(double value)
{
    // The rounded value is within a hair of a whole number of cents; llround takes it there.
    return qint64(std::llround(roundCents(value) * 100.0));
}

bool sameCents(double a, double b) { return cents(a) == cents(b); }

double gstContent(double inclusiveAmount, double ratePercent)
{
    if (!(ratePercent > 0.0))
        return 0.0;
    return inclusiveAmount / (100.0 / ratePercent + 1.0);
}

double gstOfExclusive(double amount, double ratePercent)
{
    if (!(ratePercent > 0.0))
        return 0.0;
    return ratePercent / 100.0 * amount;
}

}  // namespace money
