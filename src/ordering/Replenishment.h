#pragma once

// Replenishment: for one supplier of a company, a supplier order with one line per item that has
// fallen to its minimum stock level, each for the item's order quantity at its buy price; and the
// three rules of an item that drive it (AUTOLOAD replenished automatically, ITEMWARN the minimum
// level, TOTAL_ORD the quantity to order).
//
// - An item needs replenishing for the supplier when AUTOLOAD = 1, NOITEMS <= ITEMWARN,
//   MATACTIVE = 1 and TOTAL_ORD <> 0 (what is already on order is not looked at).
// - A run is one unit: the order number (a new order takes the company's next stock order
//   number, the last open order takes none), the order, its lines, each item's on-order quantity
//   (ITEMSTOCK + TOTAL_ORD, through stock::changeQuantities) and the order value (ORDAMOUNT + the
//   run's lines). A failure leaves nothing written, the number included.
// - A run for an empty supplier code is refused: it would write an order without a supplier,
//   which the books read as a client order.
// - Rules are saved for one item or for every item of the supplier in one unit.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace ordering {

// ---- texts

QString noSuppliersText();           // "No suppliers set up."
QString nothingToReplenishText();    // "No stock at level to require replenishing."
QString replenishCreatedText();      // "Stock order created successfully. The new order is "
QString replenishAbortedText();      // "Order creation was aborted.  Please review "
QString rulesNotSavedText();         // "Save did not succeed.  Try again.  Make sure you have entered values."
QString ruleNotSavedText();          // "Could not save the rules. Please try again."

// ---- the selection

struct ReplenishItem {
    qint64 recNo = 0;
    QString matCode;
    QString matDesc;
    double orderQty = 0.0;   // TOTAL_ORD
    double buyPrice = 0.0;   // MATBUY
    double retail = 0.0;     // MATPRICE
    bool keptInStock = true; // NONSTOCK is not 1: its on-order quantity moves
};

// The supplier's items that need replenishing, in code order. False when the engine failed.
bool itemsToReplenish(const db::Database &db, int coyCode, const QString &suppCode, QList<ReplenishItem> &items,
                      db::Error *error = nullptr);

// ---- the run

struct ReplenishRun {
    int coyCode = 0;
    QString suppCode;
    QString openOrderNo;  // the open order to add to; empty: a new order
};

struct ReplenishResult {
    data::Outcome outcome;
    QString orderNo;       // the order written to
    double runTotal = 0.0; // the LINEAMT of the lines written
    int lines = 0;
};

ReplenishResult replenish(const db::Database &db, const ReplenishRun &run);

// ---- rules

struct ReplenishRules {
    bool autoLoad = false;  // "Auto replenish on"
    double minLevel = 0.0;  // "Minimum stock level :"
    double maxOrder = 0.0;  // "Maximum order level :"
};

// One item's rules (SaveSelectedRule).
data::Outcome saveItemRules(const db::Database &db, int coyCode, qint64 itemRecNo, const ReplenishRules &rules);
// The same rules for every item of the supplier (SaveRules), all or none.
data::Outcome saveSupplierRules(const db::Database &db, int coyCode, const QString &suppCode, const ReplenishRules &rules);

}  // namespace ordering
