/*
 * Builds the customer key with the shared joinKey, customer code first.
 */
#include "CustomerKeys.h"

#include "BankingKeys.h"

namespace data {

QString customerKey(const QString &cliCode, int coyCode) { return joinKey({cliCode, keyNumber(coyCode)}); }

}  // namespace data
