#pragma once

// The one place where amounts are brought to cents and where GST is worked out.
//
// Amounts are doubles, as the record formats keep them. Every amount that is saved, compared or
// tested for "owing" passes roundCents() (half away from zero on the decimal value, so 2.675
// becomes 2.68 and -2.675 becomes -2.68) or is compared with sameCents() / cents().
//
// The GST helpers give the exact formula and do not round: the screens show a computed amount
// with the mask "0.00" and save it from that display (roundCents), while a report may add many
// unrounded contents first and round the total once. Callers that save a GST amount round it.

#include <QtGlobal>

namespace money {

// To cents, half away from zero (db::roundDecimal(value, 2)).
double roundCents(double value);

// The amount in whole cents after rounding (12.345 -> 1235, -0.005 -> -1).
qint64 cents(double value);

// Whether two amounts are the same to the cent once each is rounded.
bool sameCents(double a, double b);

// The GST held in a GST-inclusive amount: amount / (100 / rate + 1); 0 when the rate is not
// positive. Not rounded.
double gstContent(double inclusiveAmount, double ratePercent);

// The GST to add to a GST-exclusive amount: rate / 100 x amount; 0 when the rate is not
// positive. Not rounded.
double gstOfExclusive(double amount, double ratePercent);

}  // namespace money
