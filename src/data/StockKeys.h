#pragma once

// The keys of the stock tables, shared by every writer of stock items, lines, groups and the
// stock configuration (the item editor, the order lines that create items, the price-list
// loaders, the line maintenance and the stock configuration):
//
//     MATCODECOY  of an item           item code "-" company number            ABCD-1
//     STOCKCODE   of an item           item code "-" supplier code             ABCD-ACME, ABCD-
//     STKCOY      of a line (and of    line code "-" company number            TOYS-1
//                 each of its groups)
//     STKKEYCOY   of the configuration configuration key "-" company number    MAIN-1
//                 and its customer numbers
//
// Parts are trimmed; the company number has no leading zeros. An item without a supplier has a
// stock code ending in "-". Item codes are kept upper case by their writers, line and group
// codes as typed.

#include <QString>

namespace data {

QString stockItemKey(const QString &matCode, int coyCode);
QString stockItemStockCode(const QString &matCode, const QString &suppCode);
QString stockLineKey(const QString &lineCode, int coyCode);
QString stockConfigKey(const QString &stkKey, int coyCode);

}  // namespace data
