#pragma once

// The key a customer's three rows (CLIENTS, CLIWIP, CLILEDG) share, and that invoices, debtor
// rows, receipts, notes, write-offs, jobs and contacts carry to point at the customer:
//
//     CLIENTCOY   customer code "-" company number        SMITH-1
//
// A customer code is unique within its company; the same code may be used in another company,
// whose key differs by its number. Parts are trimmed; the company number has no leading zeros.

#include <QString>

namespace data {

// The longest customer code: the address row holds ten characters of it (CLIWIP.CLICODE), so a
// longer code would leave the rows of one customer under two keys.
constexpr int kCustomerCodeWidth = 10;

QString customerKey(const QString &cliCode, int coyCode);

}  // namespace data
