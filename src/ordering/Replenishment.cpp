/*
 * Selects the stock items of a supplier that are due for reordering, writes them onto a new or an
 * existing order, and saves the rules that make an item due. The rules live on MATERIALS:
 * saveItemRules and saveSupplierRules write AUTOLOAD, ITEMWARN and TOTAL_ORD, and itemsToReplenish
 * filters on the same columns. replenish takes that selection, adds one line per item, raises the
 * quantities on order and finally moves the order's amount. Each writer works inside
 * data::postTogether and reports through an Outcome.
 */
#include "Replenishment.h"

#include "OrderPosting.h"
#include "OrderRecords.h"

#include "data/OrderKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "stock/StockRecords.h"

#include <QDate>

namespace ordering {

using data::Outcome;

namespace {

const QString kOrders = QStringLiteral("STKORDER");
const QString kLines = QStringLiteral("ORDDETAIL");

void setError(const db::Database &db, db::Error *error)
{
    if (error)
        *error = db.lastError();
}

}  // namespace

QString noSuppliersText() { return QStringLiteral("No suppliers set up."); }
QString nothingToReplenishText() { return QStringLiteral("No stock at level to require replenishing."); }
QString replenishCreatedText() { return QStringLiteral("Stock order created successfully. The new order is "); }
QString replenishAbortedText() { return QStringLiteral("Order creation was aborted.  Please review "); }
QString rulesNotSavedText() { return QStringLiteral("Save did not succeed.  Try again.  Make sure you have entered values."); }
QString ruleNotSavedText() { return QStringLiteral("Could not save the rules. Please try again."); }

// An item is due when it is active, loads automatically, has a quantity to order and its stock is
// at or below the warning level. With ITEMWARN 5 and TOTAL_ORD 12, a stock of 5 orders 12 and a
// stock of 6 orders nothing. The quantity is TOTAL_ORD as it stands, not the gap up to a level,
// and what is already on order plays no part.
bool itemsToReplenish(const db::Database &db, int coyCode, const QString &suppCode, QList<ReplenishItem> &items,
                      db::Error *error)
{
    items.clear();
    const bool ok = db.forEachRow(
        QStringLiteral("SELECT rowid, MATCODE, MATDESC, TOTAL_ORD, MATBUY, MATPRICE, NONSTOCK FROM MATERIALS "
                       "WHERE COYCODE = ? AND SUPPCODE = ? AND AUTOLOAD = 1 AND NOITEMS <= ITEMWARN AND MATACTIVE = 1 "
                       "AND TOTAL_ORD <> 0 ORDER BY MATCODE"),
        {coyCode, suppCode.trimmed()}, [&](const QVariantList &row) {
            // Values are taken by position, so these indexes must follow the column list of the
            // select.
            ReplenishItem item;
            item.recNo = row.value(0).toLongLong();
            item.matCode = row.value(1).toString().trimmed();
            item.matDesc = row.value(2).toString().trimmed();
            item.orderQty = row.value(3).toDouble();
            item.buyPrice = row.value(4).toDouble();
            item.retail = row.value(5).toDouble();
            // Only the value 1 marks an item as not kept in stock; null reads as 0 and counts as
            // kept.
            item.keptInStock = row.value(6).toLongLong() != 1;
            items.append(item);
            return true;
        });
    if (!ok)
        setError(db, error);
    return ok;
}

// The order number, the header, the lines, the stock quantities and the order's amount are written
// within one unit, because they must agree with each other. Any step that fails returns a failed
// Outcome from the unit at once. result is filled along the way, so runTotal and lines can hold
// partial figures after a failure and count only when the outcome is good.
ReplenishResult replenish(const db::Database &db, const ReplenishRun &run)
{
    ReplenishResult result;
    const QString suppCode = run.suppCode.trimmed();
    if (suppCode.isEmpty()) {
        result.outcome = Outcome::refused(selectSupplierText(), 2);
        return result;
    }
    const int coy = run.coyCode;
    result.outcome = data::postTogether(db, [&]() -> Outcome {
        QList<ReplenishItem> items;
        // Selected here, inside the unit, so that the lines follow the stock and rules of this
        // moment and not a list the window read before its question.
        if (!itemsToReplenish(db, coy, suppCode, items))
            return Outcome::failed(db.lastError(), replenishAbortedText());
        // Tested before a number is taken, so a run with nothing due neither uses up an order
        // number nor leaves an order without lines.
        if (items.isEmpty())
            return Outcome::refused(nothingToReplenishText(), 1);

        std::optional<OrderHeader> order;
        if (run.openOrderNo.trimmed().isEmpty()) {
            db::Error error;
            const auto number = data::takeStockOrderNumberInUnit(db, coy, &error);
            if (!number)
                return Outcome::failed(error, replenishAbortedText(), 1);
            result.orderNo = data::stockOrderNumberText(*number);
            qint64 recNo = 0;
            if (!db::insertRow(db, kOrders,
                               {{QStringLiteral("ORDERNO"), result.orderNo},
                                {QStringLiteral("SENT"), 0},
                                {QStringLiteral("CLICODE"), QString()},
                                {QStringLiteral("CLIENTCOY"), QString()},
                                {QStringLiteral("COYCODE"), QString::number(coy)},
                                {QStringLiteral("DESC"), replenishmentOrderDesc()},
                                {QStringLiteral("SUPPCODE"), suppCode},
                                {QStringLiteral("ORDCOYNO"), data::stockOrderKey(result.orderNo, coy)},
                                {QStringLiteral("ORDSUPNO"), data::stockOrderSupplierKey(result.orderNo, suppCode)},
                                {QStringLiteral("ORDDATE"), QDate::currentDate()},
                                {QStringLiteral("ORDAMOUNT"), 0.0},
                                {QStringLiteral("STATUS"), 0}},
                               &recNo))
                return Outcome::failed(db.lastError(), replenishAbortedText() + result.orderNo, 1);
            // The new row is read back so that both branches leave a full OrderHeader; the end of
            // the unit needs its recNo and its amount, which is 0 here.
            order = readOrder(db, recNo);
        } else {
            result.orderNo = run.openOrderNo.trimmed();
            order = findOrder(db, coy, result.orderNo);
            // The order must still be this supplier's and open when the lines go onto it.
            if (!order || order->closed() || order->suppCode != suppCode)
                return Outcome::refused(replenishAbortedText() + result.orderNo, 1);
        }
        if (!order)
            return Outcome::failed(db.lastError(), replenishAbortedText() + result.orderNo, 1);

        const QString key = data::stockOrderKey(result.orderNo, coy);
        for (const ReplenishItem &item : std::as_const(items)) {
            // Rounded per line, so that the order's amount is the sum of the stored LINEAMT
            // values: 12 units at 1.234 make 14.808 and are stored as 14.81. Rounding just the
            // total could differ by cents.
            const double amount = money::roundCents(item.buyPrice * item.orderQty);
            // LINEITEM is not written, in keeping with the empty kind that OrderRecords.h gives
            // replenishment lines. UNITCHAR takes the buy price and NETAMT the retail price.
            if (!db::insertRow(db, kLines,
                               {{QStringLiteral("COYCODE"), coy},
                                {QStringLiteral("SUPPCODE"), suppCode},
                                {QStringLiteral("ORDNOCOY"), key},
                                {QStringLiteral("ORDNUM"), result.orderNo},
                                {QStringLiteral("STOCKNO"), item.matCode},
                                {QStringLiteral("LINEDESC"), item.matDesc},
                                {QStringLiteral("LINEUNITS"), item.orderQty},
                                {QStringLiteral("UNITCHAR"), item.buyPrice},
                                {QStringLiteral("LINEAMT"), amount},
                                {QStringLiteral("ORDPROV"), 0.0},
                                {QStringLiteral("NETAMT"), item.retail}}))
                return Outcome::failed(db.lastError(), replenishAbortedText() + result.orderNo, 1);
            result.runTotal += amount;
            ++result.lines;
            stock::StockItem moved;
            moved.recNo = item.recNo;
            moved.coyCode = coy;
            moved.matCode = item.matCode;
            moved.keptInStock = item.keptInStock;
            stock::QuantityChange change;
            // Nothing has been provided yet, so the whole quantity is outstanding and goes on
            // order: a line of 12 adds 12. Leaving this out would break the match between the
            // item's stock record and its order lines.
            change.onOrder = item.orderQty;
            const stock::StockMove move = stock::changeQuantities(db, coy, moved, change);
            if (move.failed())
                return Outcome::failed(move.error, replenishAbortedText() + result.orderNo, 1);
        }
        // Added to the amount the order already had: 100.00 before and a run of 14.81 give 114.81.
        // It is written once, after the last line, and a new order starts from 0.
        if (!db::updateRow(db, kOrders, order->recNo,
                           {{QStringLiteral("ORDAMOUNT"), money::roundCents(order->amount + result.runTotal)}}))
            return Outcome::failed(db.lastError(), replenishAbortedText() + result.orderNo, 1);
        return Outcome::done(order->recNo);
    });
    return result;
}

namespace {

// These are the columns itemsToReplenish tests. A maxOrder of 0 keeps an item out of replenishment
// even with autoLoad on, because TOTAL_ORD must differ from 0.
QVariantMap ruleValues(const ReplenishRules &rules)
{
    return {{QStringLiteral("AUTOLOAD"), rules.autoLoad ? 1 : 0},
            {QStringLiteral("ITEMWARN"), rules.minLevel},
            {QStringLiteral("TOTAL_ORD"), rules.maxOrder}};
}

}  // namespace

Outcome saveItemRules(const db::Database &db, int coyCode, qint64 itemRecNo, const ReplenishRules &rules)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto item = stock::readStockItem(db, itemRecNo);
        // The record must exist and belong to the company; otherwise the rules would land on
        // another company's item.
        if (!item || item->coyCode != coyCode)
            return Outcome::refused(ruleNotSavedText());
        if (!db::updateRow(db, QStringLiteral("MATERIALS"), itemRecNo, ruleValues(rules)))
            return Outcome::failed(db.lastError(), ruleNotSavedText());
        return Outcome::done(itemRecNo);
    });
}

// Sets the same three values on the supplier's items in this company, inactive ones included, and
// so replaces rules saved earlier for single items through saveItemRules.
Outcome saveSupplierRules(const db::Database &db, int coyCode, const QString &suppCode, const ReplenishRules &rules)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db.write(QStringLiteral("UPDATE MATERIALS SET AUTOLOAD = ?, ITEMWARN = ?, TOTAL_ORD = ? "
                                     "WHERE COYCODE = ? AND SUPPCODE = ?"),
                      {rules.autoLoad ? 1 : 0, rules.minLevel, rules.maxOrder, coyCode, suppCode.trimmed()}))
            return Outcome::failed(db.lastError(), rulesNotSavedText(), 1);
        return Outcome::done();
    });
}

}  // namespace ordering
