#pragma once

// The one place where amounts are brought to cents and where GST and shares are worked out.
//
// Amounts are doubles, as the record formats keep them. Every amount that is saved, compared or
// tested for "owing" passes roundCents() (half away from zero on the decimal value, so 2.675
// becomes 2.68 and -2.675 becomes -2.68) or is compared with sameCents() / cents().
//
// The GST and share helpers work in whole cents: the amount is taken to cents, multiplied by the
// rate exactly and the result rounded half away from zero, so that 1.50 with 15 % added gives
// 0.23 and not the 0.22 a binary product would round to. Their results are always whole cents.
// Rates are taken to four decimals of a per cent (12.5, 15, 9.1667).

#include <QString>
#include <QtGlobal>

namespace money {

// The largest amount the books hold, as the cash journal's numeric(14,2) does. Every amount box
// refuses a typed amount beyond it and every posting routine refuses one, so that no amount is
// stored that a ledger line cannot carry.
inline constexpr double kLargestAmount = 999999999999.99;
// Whether the amount, rounded to cents, is within plus or minus kLargestAmount.
bool fitsTheBooks(double amount);
// "An amount cannot be more than 999,999,999,999.99."
QString tooLargeText();

// To cents, half away from zero (db::roundDecimal(value, 2)).
double roundCents(double value);

// The amount in whole cents after rounding (12.345 -> 1235, -0.005 -> -1). An amount beyond
// what whole cents can count (about 9.2e16) gives the largest count of its sign, and NaN 0, so
// comparisons stay true to the sign rather than wrapping round.
qint64 cents(double value);

// Whether two amounts are the same to the cent once each is rounded.
bool sameCents(double a, double b);

// The GST held in a GST-inclusive amount, amount x rate / (100 + rate) (the same as
// amount / (100 / rate + 1)), to the cent; 0 when the rate is not positive.
double gstContent(double inclusiveAmount, double ratePercent);

// The GST to add to a GST-exclusive amount, amount x rate / 100, to the cent; 0 when the rate is
// not positive.
double gstOfExclusive(double amount, double ratePercent);

// The GST of part of a document whose total and GST are known: amount x GST / total, to the cent
// (a part of an invoice that holds zero-rated lines carries less than the full rate, a part of a
// zero-rated invoice none; likewise any part's share of what a whole holds, as the business
// share of what a charge still owes); 0 when the total is 0.
double gstShare(double amount, double documentTotal, double documentGst);

// `percent` per cent of an amount, to the cent (a business share: 60 % of 0.05 is 0.03).
double percentOf(double amount, double percent);

// What a partly private purchase may claim: `businessPercent` per cent of `amount` held to
// cents, its GST content at `rate` held to cents, and of that and the GST the row stores the
// smaller in size, with the stored GST's sign.
double businessGstClaim(double storedGst, double amount, double businessPercent, double rate);

}  // namespace money
