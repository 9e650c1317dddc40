/*
 * Posts stock orders, their lines, the receipt of goods and the supplier invoice for an order,
 * along with the stock quantities these change. The postings run inside data::postTogether and
 * answer with an Outcome: refused with a text when a rule stands in the way, failed with the
 * engine's error, or done. Lines belong to an order through its key, held as ORDCOYNO on the order
 * and ORDNOCOY on the line. The order amount follows the lines, either by the difference of one
 * line or by a fresh sum.
 */
#include "OrderPosting.h"

#include "creditors/CreditorRecords.h"
#include "data/CashJournal.h"
#include "data/CreditorKeys.h"
#include "data/OrderKeys.h"
#include "data/StockKeys.h"
#include "data/UnitOfWork.h"
#include "stock/StockRecords.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace ordering {

using data::Outcome;

namespace {

const QString kOrders = QStringLiteral("STKORDER");
const QString kLines = QStringLiteral("ORDDETAIL");

// Reports the error held by the database handle, which is why the helpers below store theirs there
// before they answer false.
Outcome engineFailed(const db::Database &db, const QString &message, int beeps = 0)
{
    return Outcome::failed(db.lastError(), message, beeps);
}

// The item an order line names, found by MATCODE, then BARCODE (and BUSCODE where asked).
// Nothing with `failed` set when the engine failed.
std::optional<stock::StockItem> lineItem(const db::Database &db, int coyCode, const QString &code,
                                         stock::CodeLookUp lookUp, bool &failed)
{
    db::Error error;
    auto item = stock::findStockItem(db, coyCode, code, &error, lookUp);
    // An unknown code and a failed search both come back empty; only the error tells them apart.
    // Callers may carry on after the first but have to stop after the second.
    failed = !item && error.isSet();
    if (failed)
        db.setLastError(error);
    return item;
}

// False means an engine failure only. A change that ended in some other result than Moved still
// counts as success here, so a caller that needs to know has to ask changeQuantities itself, as
// receiveLine does.
bool moveItem(const db::Database &db, int coyCode, const stock::StockItem &item, const stock::QuantityChange &change)
{
    const stock::StockMove move = stock::changeQuantities(db, coyCode, item, change);
    if (move.failed()) {
        db.setLastError(move.error);
        return false;
    }
    return true;
}

// The stock correction of a line taken off an order (the line deleted, or its order): what is
// still outstanding leaves on order; a line ordered at 0 or less gives its number back to on
// hand.
bool correctStockForRemoval(const db::Database &db, int coyCode, const OrderLine &line)
{
    bool failed = false;
    const auto item = lineItem(db, coyCode, line.stockNo, stock::CodeLookUp::CodeOrBarCode, failed);
    // A line whose code names no item has no stock to correct, which must not stop its removal;
    // only a failed search does.
    if (!item)
        return !failed;
    stock::QuantityChange change;
    if (line.lineUnits > 0) {
        // Only the outstanding part is withdrawn; units already received stay on hand.
        change.onOrder = -line.outstanding();
        change.onOrderNotBelowZero = true;
    } else {
        // A line of -3 units raises on hand by 3.
        change.onHand = -line.lineUnits;
    }
    return moveItem(db, coyCode, *item, change);
}

// An order without lines adds up to 0, as COALESCE replaces the NULL that SUM gives over no rows.
// Since 0.0 is also the answer after a failure, callers have to look at `ok` before using the sum.
double sumOfLines(const db::Database &db, const QString &ordCoyNo, bool &ok)
{
    QVariantList row;
    bool found = false;
    ok = db.selectRow(QStringLiteral("SELECT COALESCE(SUM(LINEAMT), 0) FROM ORDDETAIL WHERE ORDNOCOY = ?"), {ordCoyNo},
                      row, found);
    return ok && found ? money::roundCents(row.value(0).toDouble()) : 0.0;
}

// Rounds here, so amounts built by adding and subtracting doubles are stored in whole cents
// whichever way they were reached.
bool setOrderAmount(const db::Database &db, qint64 orderRecNo, double amount)
{
    return db::updateRow(db, kOrders, orderRecNo, {{QStringLiteral("ORDAMOUNT"), money::roundCents(amount)}});
}

}  // namespace

// ---- texts

QString selectSupplierText() { return QStringLiteral("Please select a supplier."); }
// Shown for an empty order number, for a number another order holds and for an engine failure
// alike.
QString orderNotSavedText() { return QStringLiteral("Save did not succeed. Try again."); }
QString deleteFailedText() { return QStringLiteral("Delete failed..is someone else accessing the order?"); }
QString orderClosedText() { return QStringLiteral("Cannot edit order, it has been closed."); }
QString addToClosedText() { return QStringLiteral("Cannot add to order.  It has been closed."); }
QString addToPlacedText() { return QStringLiteral("Cannot add to order.  It has been placed."); }
QString deleteFromPlacedText() { return QStringLiteral("Cannot delete line.  Order has been placed."); }
QString lineNotSavedText() { return QStringLiteral("Save did not succeed.  Try again."); }
QString fulfillmentFailedText()
{
    return QStringLiteral("Could not process order fulfillment.  Make sure the order items matche existing stock.");
}
QString orderGoneText() { return QStringLiteral("This order is no longer on file."); }
QString lineGoneText() { return QStringLiteral("This order line is no longer on file."); }
QString invoiceExistsText() { return QStringLiteral("Invoice already exists.  To modify click Charges button."); }
QString invoiceNumberUsedText() { return QStringLiteral("Invoice has already been created."); }
QString noInvoiceCreatedText() { return QStringLiteral("No invoice created.  Try again."); }
QString needBatchText() { return QStringLiteral("Please enter a batch identifier."); }

// ---- the header

Outcome saveOrderHeader(const db::Database &db, int coyCode, qint64 recNo, const HeaderEntry &entry)
{
    // A supplier and an order number are both required, since the keys written below are built
    // from them. Blanks around them are dropped first, so " 100 " and "100" give the same key.
    const QString suppCode = entry.suppCode.trimmed();
    if (suppCode.isEmpty())
        return Outcome::refused(selectSupplierText());
    const QString orderNo = entry.orderNo.trimmed();
    if (orderNo.isEmpty())
        return Outcome::refused(orderNotSavedText());
    return data::postTogether(db, [&]() -> Outcome {
        const QString key = data::stockOrderKey(orderNo, coyCode);
        // A record number of 0 stands for a new order, which has no stored state to check.
        if (recNo != 0) {
            const auto stored = readOrder(db, recNo);
            if (!stored)
                return Outcome::refused(orderGoneText());
            // The stored state decides, not the one the window holds, as the order may have been
            // closed since it was read.
            if (stored->closed())
                return Outcome::refused(orderClosedText(), 1);
        }
        // The number is the order's alone: no other order of the company may hold its key.
        const auto holder = db::selectRow(
            db, QStringLiteral("SELECT ROWID AS RECNO FROM STKORDER WHERE ORDCOYNO = :sKey AND ROWID <> :recNo LIMIT 1"),
            {{QStringLiteral("sKey"), key}, {QStringLiteral("recNo"), recNo}});
        if (holder)
            return Outcome::refused(orderNotSavedText());
        bool ok = false;
        // The amount comes from the lines stored under the key and not from the entry; a new order
        // without lines starts at 0.
        const double amount = sumOfLines(db, key, ok);
        if (!ok)
            return engineFailed(db, orderNotSavedText());
        // A client order without a client code is stored with both client columns empty. With code
        // C12 and company 3, CLIENTCOY becomes "C12-3".
        const bool client = entry.clientOrder && !entry.cliCode.trimmed().isEmpty();
        QVariantMap values{{QStringLiteral("CLICODE"), client ? entry.cliCode.trimmed() : QString()},
                           {QStringLiteral("CLIENTCOY"),
                            client ? entry.cliCode.trimmed() + QLatin1Char('-') + QString::number(coyCode) : QString()},
                           {QStringLiteral("COYCODE"), QString::number(coyCode)},
                           {QStringLiteral("DESC"), entry.desc},
                           {QStringLiteral("SUPPCODE"), suppCode},
                           {QStringLiteral("ORDCOYNO"), key},
                           {QStringLiteral("ORDSUPNO"), data::stockOrderSupplierKey(orderNo, suppCode)},
                           {QStringLiteral("ORDDATE"), entry.ordDate},
                           {QStringLiteral("ORDAMOUNT"), amount},
                           {QStringLiteral("SENT"), entry.placed ? 1 : 0},
                           {QStringLiteral("STATUS"), entry.closed ? 1 : 0}};
        // insertRow puts the new row's number here, so the caller gets the order's record number
        // after an insert and an update alike.
        qint64 written = recNo;
        if (recNo == 0) {
            values.insert(QStringLiteral("ORDERNO"), orderNo);
            if (!db::insertRow(db, kOrders, values, &written))
                return engineFailed(db, orderNotSavedText());
        } else if (!db::updateRow(db, kOrders, recNo, values)) {
            return engineFailed(db, orderNotSavedText());
        }
        return Outcome::done(written);
    });
}

Outcome deleteOrder(const db::Database &db, int coyCode, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, recNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        QList<OrderLine> lines;
        // The lines are found through the order's key, so they have to be read and dealt with
        // while the order row still exists.
        if (!readOrderLines(db, order->ordCoyNo, lines))
            return engineFailed(db, deleteFailedText(), 2);
        for (const OrderLine &line : std::as_const(lines)) {
            // The stock is corrected first and the line deleted after, both from the copy read
            // above. A failure at either step ends the whole deletion with the error, and the
            // order row goes last.
            if (!correctStockForRemoval(db, coyCode, line) || !db::deleteRow(db, kLines, line.recNo))
                return engineFailed(db, deleteFailedText(), 2);
        }
        if (!db::deleteRow(db, kOrders, recNo))
            return engineFailed(db, deleteFailedText(), 2);
        return Outcome::done();
    });
}

// ---- lines

Outcome removeOrderLine(const db::Database &db, int coyCode, qint64 lineRecNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto line = readOrderLine(db, lineRecNo);
        if (!line)
            return Outcome::refused(lineGoneText());
        // The order is found by the line's number and company. A line whose order cannot be found
        // may still be removed; the placed check and the amount are then skipped.
        const auto order = findOrder(db, coyCode, line->ordNum);
        if (order && order->placed())
            return Outcome::refused(deleteFromPlacedText(), 1);
        // Takes just this line's amount off: an order of 150.00 losing a line of 45.50 is left at
        // 104.50.
        if (order && !setOrderAmount(db, order->recNo, order->amount - line->lineAmt))
            return engineFailed(db, data::notSavedMessage());
        if (!correctStockForRemoval(db, coyCode, *line) || !db::deleteRow(db, kLines, lineRecNo))
            return engineFailed(db, data::notSavedMessage());
        // Gives the order's record number, not the line's, or 0 when the line had no order.
        return Outcome::done(order ? order->recNo : 0);
    });
}

// The tax to put on top of an amount: 200.00 at 10 percent gives 20.00, and a supplier without GST
// gives 0. The result is not rounded; the caller rounds after adding.
double addedGst(double amount, double gstPercent, bool supplierGst)
{
    return supplierGst ? amount * gstPercent / 100.0 : 0.0;
}

// Adds a line when the request has line number 0, else rewrites that line. Within one unit it then
// brings the order amount into step and moves the item's quantities, or creates the item when the
// code is new.
Outcome saveOrderLine(const db::Database &db, const LineSaveRequest &request, const LineEntry &entry)
{
    // Tests the rounded total, so 0.004 is refused like 0, while a negative total passes.
    if (money::roundCents(entry.total) == 0.0)
        return Outcome::refused(QStringLiteral("Please enter a buy price or number on order."), 2);
    // The line and a newly created item carry the code in upper case, and the item search uses
    // that form too.
    const QString code = entry.code.trimmed().toUpper();
    if (code.isEmpty())
        return Outcome::refused(lineNotSavedText(), 2);
    const bool adding = request.lineRecNo == 0;
    const int coy = request.coyCode;
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, request.orderRecNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        // Closed and placed orders refuse new lines only; this check does not apply to a change of
        // an existing line.
        if (adding && order->closed())
            return Outcome::refused(addToClosedText(), 1);
        if (adding && order->placed())
            return Outcome::refused(addToPlacedText(), 1);
        // These stay 0 for a new line, so the formulas for the order amount and the received
        // number below serve both cases.
        double oldAmount = 0.0, oldOrdered = 0.0, oldProvided = 0.0;
        if (!adding) {
            const auto stored = readOrderLine(db, request.lineRecNo);
            if (!stored)
                return Outcome::refused(lineGoneText());
            oldAmount = stored->lineAmt;
            oldOrdered = stored->lineUnits;
            oldProvided = stored->ordProv;
        }
        const double n = entry.ordered;
        const double p = entry.providedNow;
        // The tax is added before rounding: a buy price of 20.00 at 10 percent gives 22.00 with
        // addTax set, else 20.00.
        const double unitBuy = money::roundCents(
            entry.buyPrice + (entry.addTax ? addedGst(entry.buyPrice, request.gstPercent, request.supplierGst) : 0.0));
        const double total = money::roundCents(entry.total);
        // ORDPROV adds up over saves: a line with 4 received and 3 entered now stores 7.
        // LINEUNITS, by contrast, is replaced by the number entered.
        const QVariantMap values{{QStringLiteral("COYCODE"), coy},
                                 {QStringLiteral("SUPPCODE"), request.suppCode.trimmed()},
                                 {QStringLiteral("ORDNOCOY"), order->ordCoyNo},
                                 {QStringLiteral("ORDNUM"), order->orderNo},
                                 {QStringLiteral("STOCKNO"), code},
                                 {QStringLiteral("LINEDESC"), entry.desc},
                                 {QStringLiteral("LINEUNITS"), n},
                                 {QStringLiteral("UNITCHAR"), unitBuy},
                                 {QStringLiteral("LINEAMT"), total},
                                 {QStringLiteral("ORDPROV"), oldProvided + p},
                                 {QStringLiteral("NETAMT"), money::roundCents(entry.retail)},
                                 {QStringLiteral("LINEITEM"), kSupplierLineItem}};
        // For a new line the insert replaces the 0 with the new row's number, which is returned at
        // the end.
        qint64 lineRecNo = request.lineRecNo;
        const bool written = adding ? db::insertRow(db, kLines, values, &lineRecNo)
                                    : db::updateRow(db, kLines, lineRecNo, values);
        if (!written)
            return engineFailed(db, lineNotSavedText(), 2);
        // Swaps the line's old amount for the new one: an order of 300.00 whose line goes from
        // 50.00 to 80.00 becomes 330.00.
        if (!setOrderAmount(db, order->recNo, order->amount - oldAmount + total))
            return engineFailed(db, lineNotSavedText(), 2);

        bool failed = false;
        // This search also accepts the supplier's code for an item, unlike the one used when a
        // line is removed.
        const auto item = lineItem(db, coy, code, stock::CodeLookUp::AlsoSupplierCode, failed);
        if (failed)
            return engineFailed(db, lineNotSavedText(), 2);
        // A found item is moved by differences, a new one gets starting values. With 10 ordered
        // and 4 arriving, the new item starts with ITEMSTOCK 6 and NOITEMS 4.
        if (item) {
            // Works out the new on hand. From 5 with 3 arriving it is 8. A negative stock counts
            // against the arrival only with zeroNegative, and then stops at 0: -2 with 5 gives 3,
            // -5 with 3 gives 0. Without it, -5 with 3 gives 3.
            double onHand = item->onHand >= 0 ? item->onHand + p
                            : entry.zeroNegative ? (item->onHand + p > 0 ? item->onHand + p : 0.0)
                                                 : p;
            stock::QuantityChange change;
            // For a new line of 10 with 4 arriving now, on order rises by the 6 still to come.
            if (adding) {
                change.onOrder = n > 0 ? n - p : n;
            } else if (n > 0) {
                // Only the change since the last save counts: ordered going from 10 to 12 with 3
                // arriving lowers on order by 1.
                change.onOrder = n - oldOrdered - p;
                change.onOrderNotBelowZero = true;
            } else {
                // A line ordered at 0 or less works on the stock itself: going from -2 to -5 takes
                // 3 more off on hand.
                onHand += n - oldOrdered;
            }
            // changeQuantities takes differences, so the target is turned back into one: from -5
            // to a target of 0 the change is 5.
            change.onHand = onHand - item->onHand;
            if (!moveItem(db, coy, *item, change))
                return engineFailed(db, lineNotSavedText(), 2);
            // Only with this setting does the order rewrite the item's prices; otherwise they stay
            // as they are.
            if (request.pricesIncludeGst) {
                QVariantMap prices{{QStringLiteral("MATBUY"), unitBuy}};
                // A retail price of 0 or less keeps the price the item has, instead of overwriting
                // it.
                if (entry.retail > 0)
                    prices.insert(QStringLiteral("MATPRICE"), money::roundCents(entry.retail));
                if (!db::updateRow(db, QStringLiteral("MATERIALS"), item->recNo, prices))
                    return engineFailed(db, lineNotSavedText(), 2);
            }
        } else {
            // A new code: the item is created for this supplier, kept for replenishment. What
            // is still outstanding of the line is what it has on order.
            QVariantMap newItem{{QStringLiteral("MATCODE"), code},
                                {QStringLiteral("MATDESC"), entry.desc},
                                {QStringLiteral("COYCODE"), coy},
                                {QStringLiteral("MATCODECOY"), data::stockItemKey(code, coy)},
                                {QStringLiteral("MATACTIVE"), 1},
                                {QStringLiteral("SUPPCODE"), request.suppCode.trimmed()},
                                {QStringLiteral("STOCKCODE"), data::stockItemStockCode(code, request.suppCode)},
                                {QStringLiteral("MATPRICE"), money::roundCents(entry.retail)},
                                {QStringLiteral("BARCODE"), entry.code.trimmed()},
                                {QStringLiteral("MATNUM"), 0.0},
                                {QStringLiteral("MATBUY"), money::roundCents(entry.buyPrice)},
                                {QStringLiteral("UNITS"), QStringLiteral("EA")},
                                {QStringLiteral("AUTOLOAD"), 1},
                                {QStringLiteral("HASITEMS"), 0},
                                {QStringLiteral("LINENO"), 4.0},
                                {QStringLiteral("ITEMSTOCK"), n > 0 && n - p > 0 ? n - p : 0.0},
                                {QStringLiteral("NOITEMS"), n >= 0 ? p : n}};
            // BUSCODE is left out of the insert when none was entered, so no blank code is
            // written.
            if (!entry.busCode.trimmed().isEmpty())
                newItem.insert(QStringLiteral("BUSCODE"), entry.busCode.trimmed());
            if (!db::insertRow(db, QStringLiteral("MATERIALS"), newItem))
                return engineFailed(db, lineNotSavedText(), 2);
        }
        return Outcome::done(lineRecNo);
    });
}

// Copies each picked sale into the order as a line of its own, so an item sold twice gives two
// lines of one unit. The order's state is checked inside the unit before the first line goes in,
// and a failed insert ends the whole call with the error.
Outcome addSalesLines(const db::Database &db, int coyCode, qint64 orderRecNo, const QList<PickedSale> &sales)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, orderRecNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        if (order->closed())
            return Outcome::refused(addToClosedText(), 1);
        if (order->placed())
            return Outcome::refused(addToPlacedText(), 1);
        for (const PickedSale &sale : sales) {
            // Rounded once and used for the unit price, the line amount and NETAMT, so the three
            // agree to the cent.
            const double price = money::roundCents(sale.matPrice);
            const QVariantMap line{{QStringLiteral("COYCODE"), coyCode},
                                   {QStringLiteral("SUPPCODE"), order->suppCode},
                                   {QStringLiteral("ORDNOCOY"), order->ordCoyNo},
                                   {QStringLiteral("ORDNUM"), order->orderNo},
                                   {QStringLiteral("STOCKNO"), sale.matCode.trimmed()},
                                   {QStringLiteral("LINEDESC"), sale.matDesc},
                                   {QStringLiteral("LINEUNITS"), 1.0},
                                   {QStringLiteral("UNITCHAR"), price},
                                   {QStringLiteral("LINEAMT"), price},
                                   {QStringLiteral("NETAMT"), price},
                                   {QStringLiteral("ORDPROV"), 0.0}};
            if (!db::insertRow(db, kLines, line))
                return engineFailed(db, data::notSavedMessage());
        }
        bool ok = false;
        // Has to follow the inserts, as the sum is read back from the stored lines, old and new:
        // 12.50 already there and a sale of 7.50 give 20.00.
        const double amount = sumOfLines(db, order->ordCoyNo, ok);
        if (!ok || !setOrderAmount(db, orderRecNo, amount))
            return engineFailed(db, data::notSavedMessage());
        return Outcome::done(orderRecNo);
    });
}

// ---- receiving

Outcome receiveOrderFully(const db::Database &db, int coyCode, qint64 orderRecNo)
{
    // Receives what is left of every line and closes the order. Either all the lines can be
    // received or the call is refused or fails, so the order is not closed with some lines
    // skipped.
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, orderRecNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        if (order->closed())
            return Outcome::refused(orderClosedText(), 1);
        QList<OrderLine> lines;
        if (!readOrderLines(db, order->ordCoyNo, lines))
            return engineFailed(db, fulfillmentFailedText(), 1);
        for (const OrderLine &line : std::as_const(lines)) {
            bool failed = false;
            const auto item = lineItem(db, coyCode, line.stockNo, stock::CodeLookUp::CodeOrBarCode, failed);
            // Unlike in receiveLine, a single code without a stock item stops the receipt. The
            // text shown is the same as for an engine failure, but the Outcome is refused and not
            // failed.
            if (!item)
                return failed ? engineFailed(db, fulfillmentFailedText(), 1)
                              : Outcome::refused(fulfillmentFailedText(), 1);
            // Only what earlier partial receipts left is moved: 10 ordered with 4 received puts 6
            // on hand and takes 6 off on order. A line already complete gives 0.
            const double rest = line.lineUnits - line.ordProv;
            stock::QuantityChange change;
            change.onHand = rest;
            change.onOrder = -rest;
            // The line's received number is set to the number ordered, so nothing of it remains
            // outstanding afterwards.
            if (!moveItem(db, coyCode, *item, change)
                || !db::updateRow(db, kLines, line.recNo, {{QStringLiteral("ORDPROV"), line.lineUnits}}))
                return engineFailed(db, fulfillmentFailedText(), 1);
        }
        // Marks the order placed and closed, the same two columns saveOrderHeader writes. This
        // comes after the lines, once each of them has been received.
        if (!db::updateRow(db, kOrders, orderRecNo, {{QStringLiteral("SENT"), 1}, {QStringLiteral("STATUS"), 1}}))
            return engineFailed(db, fulfillmentFailedText(), 1);
        return Outcome::done(orderRecNo);
    });
}

// Sets a line's received number to `provided`, which is the new total and not an addition, and
// moves the item by the difference from the stored total.
Outcome receiveLine(const db::Database &db, int coyCode, qint64 lineRecNo, double provided, bool *itemMoved)
{
    // Cleared first, so a refused or failed call leaves the caller with false.
    if (itemMoved)
        *itemMoved = false;
    bool moved = false;
    Outcome outcome = data::postTogether(db, [&]() -> Outcome {
        const auto line = readOrderLine(db, lineRecNo);
        if (!line)
            return Outcome::refused(lineGoneText());
        // A line whose order cannot be found is still received; only an order known to be closed
        // refuses it.
        const auto order = findOrder(db, coyCode, line->ordNum);
        if (order && order->closed())
            return Outcome::refused(orderClosedText(), 1);
        const double old = line->ordProv;
        // Written before the item is looked up, as a line whose code names no item keeps its
        // received number all the same.
        if (!db::updateRow(db, kLines, lineRecNo, {{QStringLiteral("ORDPROV"), provided}}))
            return engineFailed(db, data::notSavedMessage());
        bool failed = false;
        const auto item = lineItem(db, coyCode, line->stockNo, stock::CodeLookUp::AlsoSupplierCode, failed);
        if (failed)
            return engineFailed(db, data::notSavedMessage());
        // An unchanged number moves no stock, and the call still succeeds with itemMoved false.
        if (item && provided != old) {
            stock::QuantityChange change;
            // Going from 4 to 7 received adds 3 to on hand; correcting 7 down to 5 takes 2 off
            // again.
            change.onHand = provided - old;
            // On order moves the opposite way, but only while the item has something on order, so
            // a receipt does not push a figure of 0 below zero.
            if (item->onOrder > 0)
                change.onOrder = old - provided;
            // Called directly and not through moveItem, because the result is needed to tell
            // whether the item was really moved.
            const stock::StockMove move = stock::changeQuantities(db, coyCode, *item, change);
            if (move.failed()) {
                db.setLastError(move.error);
                return engineFailed(db, data::notSavedMessage());
            }
            moved = move.result == stock::StockMove::Moved;
        }
        return Outcome::done(lineRecNo);
    });
    // Passed on only after the unit as a whole succeeded, so the caller does not hear of a move
    // whose posting failed.
    if (outcome && itemMoved)
        *itemMoved = moved;
    return outcome;
}

Outcome saveLineBatch(const db::Database &db, qint64 lineRecNo, const QString &batchId, const QDate &made,
                      const QDate &expires)
{
    // A blank identifier is refused before any unit is opened.
    if (batchId.trimmed().isEmpty())
        return Outcome::refused(needBatchText(), 2);
    return data::postTogether(db, [&]() -> Outcome {
        // Reading the line first gives the user the proper text when it has been deleted in the
        // meantime.
        if (!readOrderLine(db, lineRecNo))
            return Outcome::refused(lineGoneText());
        if (!db::updateRow(db, kLines, lineRecNo,
                           {{QStringLiteral("BATCHID"), batchId},
                            {QStringLiteral("MANDATE"), made},
                            {QStringLiteral("EXPDATE"), expires}}))
            return engineFailed(db, data::notSavedMessage());
        return Outcome::done(lineRecNo);
    });
}

// ---- the supplier invoice

bool invoiceNumberUsed(const db::Database &db, int coyCode, const QString &suppCode, const QString &invoiceNo)
{
    // The key joins invoice number, supplier and company, so the same number from another supplier
    // is no clash. The parts are trimmed just as in createOrderInvoice, which has to build the
    // same key for the check to find its invoices.
    return db::selectRow(db, QStringLiteral("SELECT 1 AS FOUND FROM CREDITORS WHERE INVSUPCOY = :sKey LIMIT 1"),
                         {{QStringLiteral("sKey"), data::invSupCoyKey(invoiceNo.trimmed(), suppCode.trimmed(), coyCode)}})
        .has_value();
}

// Raises a supplier invoice for an order: a CREDITORS header, one LQCRDET line for the whole
// amount and the supplier's advanced transaction number. The account is settled before the unit;
// the checks for duplicates run inside it, next to the writes they protect.
Outcome createOrderInvoice(const db::Database &db, const OrderInvoiceEntry &entry)
{
    const QString invoiceNo = entry.invoiceNo.trimmed();
    const QString suppCode = entry.suppCode.trimmed();
    if (invoiceNo.isEmpty())
        return Outcome::refused(noInvoiceCreatedText());
    std::optional<data::LedgerAccount> account;
    // The account may be left blank, but a code that was entered has to exist.
    if (!entry.acctCode.trimmed().isEmpty()) {
        account = data::findLedgerAccount(db, entry.coyCode, entry.acctCode.trimmed());
        if (!account)
            return Outcome::refused(QStringLiteral("Cannot find this cash account!"));
    }
    return data::postTogether(db, [&]() -> Outcome {
        // An order can be invoiced once, whatever number the second invoice carries, so this is
        // asked before the number itself is checked.
        if (orderInvoiced(db, entry.coyCode, entry.orderNo))
            return Outcome::refused(invoiceExistsText());
        if (invoiceNumberUsed(db, entry.coyCode, suppCode, invoiceNo))
            return Outcome::refused(invoiceNumberUsedText());
        const creditors::Supplier supplier = creditors::findSupplier(db, entry.coyCode, suppCode);
        if (!supplier.found)
            return Outcome::refused(QStringLiteral("Cannot find this supplier code."));
        // Counts on from the number kept on the supplier's record; the new one is written back
        // there at the end.
        const qint64 tranNo = data::nextSupplierTranNo(supplier.supTrNo);
        const double amount = money::roundCents(entry.amount);
        // The tax is part of the amount and not added to it: with an amount of 110.00 and a tax of
        // 10.00, MINUSGST below is 100.00. Company and supplier must both have GST and the rate
        // must not be 0, else the tax is 0.
        const double gst = entry.companyGst && entry.supplierGst && entry.gstPercent != 0.0
                               ? money::roundCents(money::gstContent(amount, entry.gstPercent))
                               : 0.0;
        const QString key = data::invSupCoyKey(invoiceNo, suppCode, entry.coyCode);
        // Without an account the charge belongs to the company as a whole.
        const QString linkCode = account ? account->linkCode.trimmed() : QString::number(entry.coyCode);
        // Follows the computed tax and not the settings, so a tax that rounds to 0.00 leaves both
        // records marked as without GST.
        const int hasGst = gst != 0.0 ? 1 : 0;
        // INVSUPLNK carries the order number and so ties the invoice to its order; INVSUPCOY is
        // the key shared with the line below. The paid, credit and debit figures start at 0.
        const QVariantMap header{{QStringLiteral("SUPPCOY"), data::suppCoyKey(entry.coyCode, suppCode)},
                                 {QStringLiteral("SUPPCODE"), suppCode},
                                 {QStringLiteral("COYCODE"), QString::number(entry.coyCode)},
                                 {QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)},
                                 {QStringLiteral("INVSUPCOY"), key},
                                 {QStringLiteral("INVSUPLNK"), entry.orderNo.trimmed()},
                                 {QStringLiteral("GSTAMOUNT"), gst},
                                 {QStringLiteral("AMOUNT"), amount},
                                 {QStringLiteral("BUSAMT"), amount},
                                 {QStringLiteral("MINUSGST"), money::roundCents(amount - gst)},
                                 {QStringLiteral("TOTCREDIT"), 0.0},
                                 {QStringLiteral("TOTDEBIT"), 0.0},
                                 {QStringLiteral("AMTPAID"), 0.0},
                                 {QStringLiteral("GSTCALC"), 0},
                                 {QStringLiteral("HASGST"), hasGst},
                                 {QStringLiteral("LINKCODE"), linkCode},
                                 {QStringLiteral("INVOICENO"), invoiceNo},
                                 {QStringLiteral("DESC"), QStringLiteral("Invoice for order:  ") + entry.orderNo.trimmed()},
                                 {QStringLiteral("DUEDATE"), entry.due},
                                 {QStringLiteral("ENTRYDATE"), entry.received}};
        qint64 headerRecNo = 0;
        if (!db::insertRow(db, QStringLiteral("CREDITORS"), header, &headerRecNo))
            return engineFailed(db, noInvoiceCreatedText());
        // Repeats the header's key, link code, tax and amount, so header and line agree. Without
        // an account ACCTNO stays empty and LINKCODE is the company's number.
        const QVariantMap line{{QStringLiteral("SUPPCOY"), data::suppCoyKey(entry.coyCode, suppCode)},
                               {QStringLiteral("SUPPCODE"), suppCode},
                               {QStringLiteral("COYCODE"), entry.coyCode},
                               {QStringLiteral("LINENO"), 1},
                               {QStringLiteral("INVSUPCOY"), key},
                               {QStringLiteral("LINKCODE"), linkCode},
                               {QStringLiteral("INVSUPLINE"), data::invSupLineKey(invoiceNo, suppCode, 1)},
                               {QStringLiteral("ACCTNO"), account ? account->acctCode.trimmed() : QString()},
                               {QStringLiteral("UNITS"), 0},
                               {QStringLiteral("INVOICENO"), invoiceNo},
                               {QStringLiteral("NARRATIVE"), QStringLiteral("Stock purchases.")},
                               {QStringLiteral("GSTAMT"), gst},
                               {QStringLiteral("BUS_AMT"), amount},
                               {QStringLiteral("TOT_AMT"), amount},
                               {QStringLiteral("CHAR_AMT"), amount},
                               {QStringLiteral("DOM_AMT"), 0.0},
                               {QStringLiteral("CRAMT"), 0.0},
                               {QStringLiteral("DRAMT"), 0.0},
                               {QStringLiteral("HASGST"), hasGst},
                               {QStringLiteral("STATUS"), QStringLiteral("U")}};
        // The supplier's number moves on only once the line is in, and in the same unit as the
        // invoice; left out, the next invoice would be given this number again.
        if (!db::insertRow(db, QStringLiteral("LQCRDET"), line)
            || !db::updateRow(db, QStringLiteral("LQSUPP"), supplier.recNo,
                              {{QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)}}))
            return engineFailed(db, noInvoiceCreatedText());
        return Outcome::done(headerRecNo);
    });
}

}  // namespace ordering

namespace ordering {

// Stores the address on the supplier's record in place of the one there; a blank address empties
// the field.
data::Outcome keepSupplierEmail(const db::Database &db, int coyCode, const QString &suppCode, const QString &address)
{
    return data::postTogether(db, [&]() -> data::Outcome {
        const creditors::Supplier supplier = creditors::findSupplier(db, coyCode, suppCode);
        if (!supplier.found)
            return data::Outcome::refused(QStringLiteral("Cannot find this supplier code."));
        // Passes on the engine's error without a text of its own, unlike the order postings above.
        if (!db::updateRow(db, QStringLiteral("LQSUPP"), supplier.recNo, {{QStringLiteral("EMAIL"), address.trimmed()}}))
            return data::Outcome::failed(db.lastError());
        return data::Outcome::done(supplier.recNo);
    });
}

}  // namespace ordering
