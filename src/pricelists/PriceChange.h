#pragma once

// The percentage price change of a company's stock: every item of the company, active or not,
// gets each price of the chosen coverage raised or lowered by one percentage, in one unit of
// work (all items change, or none). A price of 0 stays 0, so an item without a buy or
// distributor price does not gain one; each new price is held to cents, so 7.5 % on 9.99 gives
// 10.74 and a change of -100 % sets every changed price to 0.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace pricelists {

// The coverage group's entries, by index.
enum class PriceCoverage { AllPrices, NotBuyPrice, RetailOnly, RetailAndDistributor };

QStringList coverageTexts();
// The fields of MATERIALS a coverage changes.
QStringList coverageFields(PriceCoverage coverage);
// A price changed by a percentage, to cents; 0 stays 0.
double changedPrice(double price, double percent);

struct PriceChangeResult {
    bool ok = false;
    int changed = 0;  // items whose prices changed
    QString reason;   // the engine's cause when the change did not go through
};

PriceChangeResult changePrices(const db::Database &db, int coyCode, double percent, PriceCoverage coverage);

}  // namespace pricelists
