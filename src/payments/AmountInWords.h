#pragma once

// The amount of a cheque in words, as the cheque prints it under the payee:
//
//     payments::amountInWords(1220.30)  // "One Thousand, Two Hundred and Twenty dollars and Thirty cents."
//     payments::amountInWords(0.50)     // "Fifty cents."
//     payments::amountInWords(0.00)     // ""
//
// The sign is ignored. The amount is taken to cents first, so the words always say what the
// cheque's figures say (0.995 is "One dollars and zero cents."). Whole dollars are said in groups
// of three digits up to the quadrillions; an amount beyond them, or one that is not a number,
// gives "ERROR:".

#include <QString>

namespace payments {

QString amountInWords(double amount);

}  // namespace payments
