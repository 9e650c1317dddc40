/*
 * Builds the stock tables' text keys by handing the parts to joinKey in a fixed order; company
 * numbers pass through keyNumber first, supplier codes do not.
 */
#include "StockKeys.h"

#include "BankingKeys.h"

namespace data {

QString stockItemKey(const QString &matCode, int coyCode) { return joinKey({matCode, keyNumber(coyCode)}); }

QString stockItemStockCode(const QString &matCode, const QString &suppCode) { return joinKey({matCode, suppCode}); }

QString stockLineKey(const QString &lineCode, int coyCode) { return joinKey({lineCode, keyNumber(coyCode)}); }

QString stockConfigKey(const QString &stkKey, int coyCode) { return joinKey({stkKey, keyNumber(coyCode)}); }

}  // namespace data
