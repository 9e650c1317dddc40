/*
 * Posts client orders and what follows from them: the order and its lines with their stock
 * quantities, the invoice with its debtor row, and one supplier order gathered from many client
 * lines. Each posting checks its input, then reads and writes inside data::postTogether, whose
 * body returns done, refused or failed. Helpers leave an engine error on the connection, where
 * engineFailed picks it up. Three stored marks steer the flow: SENT for a placed order, LINEITEM
 * for a line already consolidated, and the order number in an invoice's ACCTNO for an order
 * already invoiced.
 */
#include "ClientOrderPosting.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "data/OrderKeys.h"
#include "data/StockKeys.h"
#include "data/UnitOfWork.h"
#include "stock/StockRecords.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

#include <QHash>

namespace ordering {

using data::Outcome;

namespace {

// A line belongs to the order whose ORDCOYNO equals its ORDNOCOY, so that key must stay unique
// among the orders.
const QString kOrders = QStringLiteral("STKORDER");
const QString kLines = QStringLiteral("ORDDETAIL");

QString textOf(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }

// Takes the error from the connection, so it has to be called before another database call can
// replace it.
Outcome engineFailed(const db::Database &db, const QString &message, int beeps = 0)
{
    return Outcome::failed(db.lastError(), message, beeps);
}

// The item an order line names: MATCODE exactly. Nothing with `failed` set when the engine failed.
std::optional<stock::StockItem> itemOfCode(const db::Database &db, int coyCode, const QString &code, bool &failed)
{
    db::Error error;
    auto item = stock::findItemByCode(db, coyCode, code, &error);
    failed = !item && error.isSet();
    // The look-up reports into its own error object; copying it to the connection lets the
    // caller's engineFailed find it.
    if (failed)
        db.setLastError(error);
    return item;
}

// Hands a failed move's error to the connection for engineFailed, as itemOfCode does.
bool moveItem(const db::Database &db, int coyCode, const stock::StockItem &item, const stock::QuantityChange &change)
{
    const stock::StockMove move = stock::changeQuantities(db, coyCode, item, change);
    if (move.failed()) {
        db.setLastError(move.error);
        return false;
    }
    return true;
}

// The stock effect of a line taken off a client order: its number ordered leaves on order,
// never below 0 (an item already at 0 or below is set to 0). On hand stays.
bool takeOffOrder(const db::Database &db, int coyCode, const OrderLine &line)
{
    bool failed = false;
    const auto item = itemOfCode(db, coyCode, line.stockNo, failed);
    // A code that no item has leaves nothing to move and counts as success, so such a line can
    // still be removed. Only a failed read gives false.
    if (!item)
        return !failed;
    stock::QuantityChange change;
    // With 5 on order and a line of 3 the change is -3, leaving 2. With -4 on order the change is
    // +4, which lands on 0. The flag below covers the case between, such as 2 on order and a line
    // of 3.
    change.onOrder = item->onOrder > 0 ? -line.lineUnits : -item->onOrder;
    change.onOrderNotBelowZero = true;
    return moveItem(db, coyCode, *item, change);
}

}  // namespace

// ---- texts

QString selectCustomerText() { return QStringLiteral("Please select a customer."); }
QString clientNotFoundText() { return QStringLiteral("Client code could not be found."); }
QString customerClosedSuffix() { return QStringLiteral("is closed."); }
QString noOrdersForClosedText() { return QStringLiteral("This customer is closed. No orders can be added."); }
QString noLinesForClosedText()
{
    return QStringLiteral("This customer is closed.  Reopen them to add anything to the order.");
}
QString noLineChangeForClosedText() { return QStringLiteral("This customer is closed. Existing items cannot be changed."); }
QString clientOrderClosedText() { return QStringLiteral("Cannot edit.  Order is Closed."); }
QString clientOrderPlacedText() { return QStringLiteral("Cannot add to order.  Order has been placed."); }
QString enterRetailPriceText() { return QStringLiteral("Please enter a retail price."); }
QString enterItemCodeText() { return QStringLiteral("Please enter an item code."); }
QString invoiceGeneratedText() { return QStringLiteral("An invoice has already been generated!"); }
QString noLinesToInvoiceText() { return QStringLiteral("This order has no lines to invoice."); }
QString invoiceFailedText() { return QStringLiteral("Whoops, something went wrong. Try again."); }
QString invoiceCreatedText(const QString &invoiceNo)
{
    return QStringLiteral("Invoice number  ") + invoiceNo + QStringLiteral("  successfully created.");
}
QString openClientLinesText() { return QStringLiteral("Has open, unplaced, client order entries."); }
QString noOpenClientLinesText() { return QStringLiteral("No open, unplaced, client order entries."); }

// ---- the customer

OrderCustomer findOrderCustomer(const db::Database &db, int coyCode, const QString &cliCode)
{
    // Returned as it is, with found unset, for a blank code, an unknown customer or a failed read.
    OrderCustomer c;
    const QString code = cliCode.trimmed();
    if (code.isEmpty())
        return c;
    // The customer with its address row (CLIWIP), in one read: the window makes it at every
    // order shown.
    QVariantList row;
    bool found = false;
    // The LEFT JOIN still finds a customer who has no address row and leaves the address texts
    // empty. With duplicate rows the lowest ROWIDs win, so repeated reads agree.
    if (!db.selectRow(QStringLiteral("SELECT C.FULLNAME, C.CANBILL, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, W.POSTZONE, "
                                     "W.EMAILID FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY "
                                     "WHERE C.CLIENTCOY = ? ORDER BY C.ROWID, W.ROWID LIMIT 1"),
                      {data::customerKey(code, coyCode)}, row, found)
        || !found)
        return c;
    const auto text = [&row](int column) { return row.value(column).toString().trimmed(); };
    c.found = true;
    c.fullName = text(0);
    // A zero here is what the order methods treat as a closed customer.
    c.canBill = row.value(1).toLongLong() != 0;
    c.post1 = text(2);
    c.post2 = text(3);
    c.post3 = text(4);
    c.postZone = text(5);
    c.email = text(6);
    return c;
}

// ---- the order

Outcome saveClientOrder(const db::Database &db, int coyCode, qint64 recNo, const ClientOrderEntry &entry)
{
    // Blank entries are refused before a unit is opened, since they need no read.
    const QString cliCode = entry.cliCode.trimmed();
    if (cliCode.isEmpty())
        return Outcome::refused(selectCustomerText());
    const QString orderNo = entry.orderNo.trimmed();
    if (orderNo.isEmpty())
        return Outcome::refused(orderNotSavedText());
    return data::postTogether(db, [&]() -> Outcome {
        const OrderCustomer customer = findOrderCustomer(db, coyCode, cliCode);
        if (!customer.found)
            return Outcome::refused(clientNotFoundText(), 1);
        // Only a new order is refused for a closed customer; an order that exists can still be
        // edited and closed.
        if (recNo == 0 && !customer.canBill)
            return Outcome::refused(noOrdersForClosedText(), 1);
        const QString key = data::stockOrderKey(orderNo, coyCode);
        // The stored state decides, not the one entered: an open order may be closed by this save,
        // but a closed one cannot be changed or reopened through it.
        if (recNo != 0) {
            const auto stored = readOrder(db, recNo);
            if (!stored)
                return Outcome::refused(orderGoneText());
            if (stored->closed())
                return Outcome::refused(clientOrderClosedText(), 1);
        }
        // Looks for another order with the same key, as two of them would share their lines. A new
        // order has recNo 0, so no stored row is left out of the search.
        const auto holder = db::selectRow(
            db, QStringLiteral("SELECT ROWID AS RECNO FROM STKORDER WHERE ORDCOYNO = :sKey AND ROWID <> :recNo LIMIT 1"),
            {{QStringLiteral("sKey"), key}, {QStringLiteral("recNo"), recNo}});
        if (holder)
            return Outcome::refused(orderNotSavedText());
        // The empty SUPPCODE marks a client order: consolidation looks for orders with a blank
        // supplier, and the supplier orders it makes carry one.
        QVariantMap values{{QStringLiteral("CLICODE"), cliCode},
                           {QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, coyCode)},
                           {QStringLiteral("COYCODE"), data::companyText(coyCode)},
                           {QStringLiteral("DESC"), entry.desc},
                           {QStringLiteral("SUPPCODE"), QString()},
                           {QStringLiteral("ORDCOYNO"), key},
                           {QStringLiteral("ORDSUPNO"), data::stockOrderSupplierKey(orderNo, cliCode)},
                           {QStringLiteral("ORDDATE"), entry.ordDate},
                           {QStringLiteral("DUEDATE"), entry.dueDate}};
        qint64 written = recNo;
        // A new order starts unplaced, open and at zero. The amount then changes with its lines,
        // in saveClientOrderLine and removeClientOrderLine.
        if (recNo == 0) {
            values.insert(QStringLiteral("ORDERNO"), orderNo);
            values.insert(QStringLiteral("SENT"), 0);
            values.insert(QStringLiteral("STATUS"), 0);
            values.insert(QStringLiteral("ORDAMOUNT"), 0.0);
            if (!db::insertRow(db, kOrders, values, &written))
                return engineFailed(db, orderNotSavedText());
        } else {
            // ORDAMOUNT is left out on purpose of an edit: writing it here would overwrite the sum
            // the line methods keep.
            values.insert(QStringLiteral("SENT"), entry.placed ? 1 : 0);
            values.insert(QStringLiteral("STATUS"), entry.closed ? 1 : 0);
            if (!db::updateRow(db, kOrders, recNo, values))
                return engineFailed(db, orderNotSavedText());
        }
        return Outcome::done(written);
    });
}

Outcome deleteClientOrder(const db::Database &db, int coyCode, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, recNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        QList<OrderLine> lines;
        if (!readOrderLines(db, order->ordCoyNo, lines))
            return engineFailed(db, deleteFailedText());
        // Each line gives back its number on order as its row goes. ORDAMOUNT is not reduced along
        // the way because the order row is deleted as well.
        for (const OrderLine &line : std::as_const(lines)) {
            if (!takeOffOrder(db, coyCode, line) || !db::deleteRow(db, kLines, line.recNo))
                return engineFailed(db, deleteFailedText());
        }
        if (!db::deleteRow(db, kOrders, recNo))
            return engineFailed(db, deleteFailedText());
        return Outcome::done();
    });
}

bool clientOrderInvoiced(const db::Database &db, int coyCode, const QString &orderNo)
{
    if (orderNo.trimmed().isEmpty())
        return false;
    // Through the company-and-ACCTNO tag: one probe, whatever the number of invoices.
    QVariantList row;
    bool found = false;
    // An order counts as invoiced through ACCTNO, where generateOrderInvoice stores the order
    // number. True needs both a read that worked and a row.
    return db.selectRow(QStringLiteral("SELECT 1 FROM LQINVOICE WHERE COYCODE = ? AND ACCTNO = ? LIMIT 1"),
                        {data::companyText(coyCode), orderNo.trimmed()}, row, found)
           && found;
}

// ---- lines

Outcome saveClientOrderLine(const db::Database &db, int coyCode, qint64 orderRecNo, qint64 lineRecNo,
                            const ClientLineEntry &entry)
{
    // Rounding comes before the test, so a total of 0.004 is refused as zero. A negative total
    // passes.
    const double total = money::roundCents(entry.total);
    if (total == 0.0)
        return Outcome::refused(enterRetailPriceText());
    // Item codes are upper case: a code typed in lower case names the same item, and a new
    // item is never made a second time under another case.
    const QString code = entry.code.trimmed().toUpper();
    if (code.isEmpty())
        return Outcome::refused(enterItemCodeText(), 1);
    const bool adding = lineRecNo == 0;
    return data::postTogether(db, [&]() -> Outcome {
        const auto order = readOrder(db, orderRecNo);
        if (!order)
            return Outcome::refused(orderGoneText());
        const OrderCustomer customer = findOrderCustomer(db, coyCode, order->cliCode);
        // The customer's state blocks both adding and changing, but a customer who cannot be found
        // blocks neither.
        if (customer.found && !customer.canBill)
            return adding ? Outcome::refused(noLinesForClosedText(), 2) : Outcome::refused(noLineChangeForClosedText(), 1);
        // Placing an order stops new lines only; its existing lines can still be changed.
        if (adding && order->placed())
            return Outcome::refused(clientOrderPlacedText(), 1);
        double oldTotal = 0.0, oldProvided = 0.0;
        if (!adding) {
            const auto stored = readOrderLine(db, lineRecNo);
            // A line of another order is refused, because its old amount would otherwise be taken
            // off an order that never contained it.
            if (!stored || stored->ordNoCoy != order->ordCoyNo)
                return Outcome::refused(lineGoneText());
            oldTotal = stored->lineAmt;
            oldProvided = stored->ordProv;
        }
        // An unknown code is no failure here: item stays empty and the item is created further
        // down.
        bool failed = false;
        const auto item = itemOfCode(db, coyCode, code, failed);
        if (failed)
            return engineFailed(db, lineNotSavedText());
        const double provided = entry.providedNow;
        const double retail = money::roundCents(entry.retail);
        // ORDPROV grows by what this save provides: 3 stored and 2 now make 5, so saving the same
        // entry twice adds it twice. NETAMT holds the retail price of a unit and UNITCHAR the
        // item's buying price, or 0 when the item is new.
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("SUPPCODE"), item ? item->suppCode : QString()},
                                 {QStringLiteral("ORDNOCOY"), order->ordCoyNo},
                                 {QStringLiteral("ORDNUM"), order->orderNo},
                                 {QStringLiteral("STOCKNO"), code},
                                 {QStringLiteral("LINEDESC"), entry.desc},
                                 {QStringLiteral("LINEUNITS"), entry.ordered},
                                 {QStringLiteral("LINEAMT"), total},
                                 {QStringLiteral("ORDPROV"), oldProvided + provided},
                                 {QStringLiteral("NETAMT"), retail},
                                 {QStringLiteral("UNITCHAR"), item ? item->buyPrice : 0.0}};
        qint64 written = lineRecNo;
        // An insert puts the new row's number into written, while an update keeps the one given.
        const bool posted = adding ? db::insertRow(db, kLines, values, &written) : db::updateRow(db, kLines, lineRecNo, values);
        // The old line amount is replaced within the order's sum: an order of 100.00 whose line
        // goes from 30.00 to 45.00 becomes 115.00. For a new line the old amount is 0.
        if (!posted || !db::updateRow(db, kOrders, order->recNo,
                                      {{QStringLiteral("ORDAMOUNT"), money::roundCents(order->amount - oldTotal + total)}}))
            return engineFailed(db, lineNotSavedText());

        if (item) {
            stock::QuantityChange change;
            // A negative number on hand is first lifted to zero: with 10 on hand and 2 provided
            // the result is 12, with -3 on hand the change is 5 and the result 2. Even with
            // nothing provided, -3 becomes 0.
            change.onHand = item->onHand >= 0 ? provided : provided - item->onHand;
            change.onOrder = -provided;
            // Skips the stock move when neither quantity changes, as when only a description or
            // price was edited.
            if ((change.onHand != 0.0 || change.onOrder != 0.0) && !moveItem(db, coyCode, *item, change))
                return engineFailed(db, lineNotSavedText());
            // A retail price typed on the line becomes the item's own price when it differs by at
            // least a cent. Zero or less does not overwrite it.
            if (retail > 0 && money::cents(item->retailPrice) != money::cents(retail)
                && !db::updateRow(db, QStringLiteral("MATERIALS"), item->recNo, {{QStringLiteral("MATPRICE"), retail}}))
                return engineFailed(db, lineNotSavedText());
        } else {
            // The item is created in the same unit as the line, so neither is kept without the
            // other. The code also serves as the barcode, and the quantities start from this entry
            // instead of going through moveItem.
            const QVariantMap newItem{{QStringLiteral("MATCODE"), code},
                                      {QStringLiteral("MATDESC"), entry.desc},
                                      {QStringLiteral("COYCODE"), coyCode},
                                      {QStringLiteral("MATCODECOY"), data::stockItemKey(code, coyCode)},
                                      {QStringLiteral("MATACTIVE"), 1},
                                      {QStringLiteral("STOCKCODE"), code + QLatin1Char('-')},
                                      {QStringLiteral("MATPRICE"), retail},
                                      {QStringLiteral("BARCODE"), code},
                                      {QStringLiteral("MATNUM"), 0.0},
                                      {QStringLiteral("UNITS"), QStringLiteral("EA")},
                                      {QStringLiteral("AUTOLOAD"), 1},
                                      {QStringLiteral("HASITEMS"), 0},
                                      {QStringLiteral("LINENO"), 4.0},
                                      {QStringLiteral("ITEMSTOCK"), entry.ordered},
                                      {QStringLiteral("NOITEMS"), provided}};
            if (!db::insertRow(db, QStringLiteral("MATERIALS"), newItem))
                return engineFailed(db, lineNotSavedText());
        }
        return Outcome::done(written);
    });
}

Outcome removeClientOrderLine(const db::Database &db, int coyCode, qint64 lineRecNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        const auto line = readOrderLine(db, lineRecNo);
        if (!line)
            return Outcome::refused(lineGoneText());
        // The order is found through the line's order number. If it is gone, the line is still
        // removed and the outcome carries 0 as the order's record number.
        const auto order = findOrder(db, coyCode, line->ordNum);
        // Takes the line's amount off the order's sum: 100.00 with a line of 30.00 removed leaves
        // 70.00.
        if (order && !db::updateRow(db, kOrders, order->recNo,
                                    {{QStringLiteral("ORDAMOUNT"), money::roundCents(order->amount - line->lineAmt)}}))
            return engineFailed(db, data::notSavedMessage());
        // The stock effect is worked out from the copy of the line read above, so it does not
        // depend on the row still being there.
        if (!takeOffOrder(db, coyCode, *line) || !db::deleteRow(db, kLines, lineRecNo))
            return engineFailed(db, data::notSavedMessage());
        return Outcome::done(order ? order->recNo : 0);
    });
}

// ---- the invoice

OrderGst readOrderGst(const db::Database &db, int coyCode)
{
    OrderGst g;
    const auto company = db::selectRow(
        db, QStringLiteral("SELECT GSTENABLED, GSTPERCENT, GSTEXCL, USETABLE1 FROM LQCNTRL WHERE COYCODE = :iCoyCode "
                           "ORDER BY ROWID LIMIT 1"),
        {{QStringLiteral("iCoyCode"), coyCode}});
    // Without a settings row the struct's own defaults are returned.
    if (!company)
        return g;
    g.enabled = company->value(QStringLiteral("GSTENABLED")).toLongLong() == 1;
    // The percentage is forced to 0 while GST is off, whatever the company has stored.
    g.percent = g.enabled ? company->value(QStringLiteral("GSTPERCENT")).toDouble() : 0.0;
    // Together with the next test this gives true only when GST is on and GSTEXCL is not 1; with
    // GST off it ends as false.
    g.inclusive = !g.enabled || company->value(QStringLiteral("GSTEXCL")).toLongLong() != 1;
    if (!g.enabled)
        g.inclusive = false;
    g.addTax = company->value(QStringLiteral("USETABLE1")).toLongLong() == 1;
    return g;
}

// Works out what one order line puts on the invoice. The order's amounts contain GST: if a line of
// 115.00 contains 15.00, the inclusive setting bills 115.00 and shows 15.00 as GST, and the
// exclusive setting bills 100.00 with 15.00 beside it.
InvoiceLineAmounts invoiceLineAmounts(const OrderLine &line, const OrderGst &gst, bool taxExempt)
{
    InvoiceLineAmounts a;
    // An exempt order, GST switched off or a zero rate all lead to the same result: no GST, and
    // the amounts as ordered, rounded to cents.
    const bool taxed = !taxExempt && gst.enabled && gst.percent > 0;
    const auto content = [&](double amount) { return taxed ? money::roundCents(money::gstContent(amount, gst.percent)) : 0.0; };
    a.gst = content(line.lineAmt);
    a.unitChar = money::roundCents(line.netAmt);
    a.netAmt = a.lineAmt = money::roundCents(line.lineAmt);
    if (taxed && !gst.inclusive) {
        a.netAmt = a.lineAmt = money::roundCents(line.lineAmt - a.gst);
        // The unit price loses its own GST, not the whole line's.
        if (!gst.addTax)
            a.unitChar = money::roundCents(line.netAmt - content(line.netAmt));
    }
    return a;
}

OrderInvoiceResult generateOrderInvoice(const db::Database &db, const OrderInvoiceRequest &r)
{
    OrderInvoiceResult result;
    const int coy = r.coyCode;
    const QString cliCode = r.cliCode.trimmed();
    const QString orderNo = r.orderNo.trimmed();
    const QString ordCoyNo = data::stockOrderKey(orderNo, coy);
    {
        // Refusals that need no number: the order invoiced already, or without lines.
        if (clientOrderInvoiced(db, coy, orderNo)) {
            result.outcome = Outcome::refused(invoiceGeneratedText(), 1);
            return result;
        }
        QList<OrderLine> lines;
        if (!readOrderLines(db, ordCoyNo, lines)) {
            result.outcome = engineFailed(db, invoiceFailedText());
            return result;
        }
        if (lines.isEmpty()) {
            result.outcome = Outcome::refused(noLinesToInvoiceText(), 1);
            return result;
        }
    }

    db::Error error;
    // The number is taken before the unit opens, and nothing here gives it back if the posting
    // then fails. That is why the refusals that can be known early come first.
    const auto number = data::takeInvoiceNumber(db, coy, &error);
    if (!number) {
        result.outcome = Outcome::failed(error, invoiceFailedText());
        return result;
    }
    // Set before the posting, so it is filled even when the outcome is a failure; the outcome
    // tells whether the invoice exists.
    result.invoiceNo = QString::number(*number);
    const QString invoiceNo = result.invoiceNo;
    const QString key = data::invoiceKey(invoiceNo, cliCode, coy);
    const QString clientCoy = data::customerKey(cliCode, coy);

    result.outcome = data::postTogether(db, [&]() -> Outcome {
        // Checked again inside the unit, as another user may have invoiced the order since the
        // first check.
        if (clientOrderInvoiced(db, coy, orderNo))
            return Outcome::refused(invoiceGeneratedText(), 1);
        // A number that an invoice of this company already has is refused, so two invoices never
        // share it through this path.
        if (db::selectRow(db, QStringLiteral("SELECT 1 AS FOUND FROM LQINVOICE WHERE COYCODE = :c AND INVOICENO = :n LIMIT 1"),
                          {{QStringLiteral("c"), data::companyText(coy)}, {QStringLiteral("n"), invoiceNo}}))
            return Outcome::refused(invoiceFailedText());
        // Read afresh so that the invoice bills the lines as they are within the unit, not as they
        // were at the first check.
        QList<OrderLine> lines;
        if (!readOrderLines(db, ordCoyNo, lines))
            return engineFailed(db, invoiceFailedText());
        if (lines.isEmpty())
            return Outcome::refused(noLinesToInvoiceText(), 1);

        // CreateInvoice: the header, its totals written after the lines.
        qint64 headerRecNo = 0;
        // ACCTNO must hold the order number, or clientOrderInvoiced would not recognise the order
        // as invoiced. The row number is kept for writing the totals later.
        if (!db::insertRow(db, QStringLiteral("LQINVOICE"),
                           {{QStringLiteral("INVOICENO"), invoiceNo},
                            {QStringLiteral("CLICODE"), cliCode},
                            {QStringLiteral("INVCLICOY"), key},
                            {QStringLiteral("CLIENTCOY"), clientCoy},
                            {QStringLiteral("ACCTNO"), orderNo},
                            {QStringLiteral("HASDETAILS"), 1},
                            {QStringLiteral("CLIJOBNO"), r.purchaseOrder},
                            {QStringLiteral("COYCODE"), data::companyText(coy)},
                            {QStringLiteral("DESC"), r.desc},
                            {QStringLiteral("INVDATE"), r.billDate},
                            {QStringLiteral("DUEDATE"), r.dueDate},
                            {QStringLiteral("GSTCALC"), 0}},
                           &headerRecNo))
            return engineFailed(db, invoiceFailedText());

        // CreateDetails: one line per order line.
        double total = 0.0, gstTotal = 0.0;
        int lineNo = 0;
        for (const OrderLine &line : std::as_const(lines)) {
            db::Error lookUpError;
            const auto item = stock::findStockItem(db, coy, line.stockNo, &lookUpError);
            // A missing item is allowed and the line is billed from the order's own data; only an
            // error of the look-up stops the invoice.
            if (!item && lookUpError.isSet()) {
                db.setLastError(lookUpError);
                return engineFailed(db, invoiceFailedText());
            }
            const InvoiceLineAmounts a = invoiceLineAmounts(line, r.gst, r.taxExempt);
            if (!db::insertRow(db, QStringLiteral("INVDETAIL"),
                               {{QStringLiteral("INVLINENUM"), double(++lineNo)},
                                {QStringLiteral("INVNUM"), invoiceNo},
                                {QStringLiteral("CLICODE"), cliCode},
                                {QStringLiteral("INVCLICOY"), key},
                                {QStringLiteral("COYCODE"), double(coy)},
                                // A code no item has keeps the order line's own description.
                                {QStringLiteral("LINEDESC"), item ? item->desc : line.lineDesc},
                                {QStringLiteral("STOCKNO"), line.stockNo},
                                {QStringLiteral("LINEITEM"), item && !item->units.isEmpty() ? item->units : QStringLiteral("EA")},
                                {QStringLiteral("LINEUNITS"), line.lineUnits},
                                {QStringLiteral("UNITCHAR"), a.unitChar},
                                {QStringLiteral("NETAMT"), a.netAmt},
                                {QStringLiteral("LINEAMT"), a.lineAmt},
                                {QStringLiteral("LINEDISC"), 0.0},
                                {QStringLiteral("LINEGST"), a.gst}}))
                return engineFailed(db, invoiceFailedText());
            // Sums the order's amount with its GST, not the invoice line's. With the exclusive
            // setting a line shows 100.00 and 15.00 GST, but 115.00 goes into the total and so
            // into what the customer owes.
            total += line.lineAmt;
            gstTotal += a.gst;
        }
        total = money::roundCents(total);
        // Both sums are rounded before they are stored, and MINUSGST is their difference, so a
        // debtor row of 115.00 with 15.00 GST has 100.00 there and the three agree to the cent.
        gstTotal = money::roundCents(gstTotal);
        // invoiceLineAmounts gives an exempt order no GST, so gstTotal is already 0 in that case
        // and INVAMOUNT equals the total either way.
        if (!db::updateRow(db, QStringLiteral("LQINVOICE"), headerRecNo,
                           {{QStringLiteral("ZERORATED"), r.taxExempt ? 1 : 0},
                            {QStringLiteral("INVAMOUNT"), money::roundCents(total - (r.taxExempt ? gstTotal : 0.0))},
                            {QStringLiteral("INVGST"), r.taxExempt ? 0.0 : gstTotal}}))
            return engineFailed(db, invoiceFailedText());

        // CreateDebtors.
        if (!db::insertRow(db, QStringLiteral("DEBTORS"),
                           {{QStringLiteral("INVOICENO"), double(*number)},
                            {QStringLiteral("CLICODE"), cliCode},
                            {QStringLiteral("ACCTNO"), orderNo},
                            {QStringLiteral("INVCLILNK"), key},
                            {QStringLiteral("CLIENTCOY"), clientCoy},
                            {QStringLiteral("COYCODE"), data::companyText(coy)},
                            {QStringLiteral("ENTRYDATE"), r.billDate},
                            {QStringLiteral("DUEDATE"), r.dueDate},
                            {QStringLiteral("AMOUNT"), total},
                            {QStringLiteral("GSTAMOUNT"), gstTotal},
                            {QStringLiteral("MINUSGST"), money::roundCents(total - gstTotal)},
                            {QStringLiteral("TOTCREDIT"), 0.0},
                            {QStringLiteral("TOTDEBIT"), 0.0},
                            {QStringLiteral("WROFF"), 0.0},
                            {QStringLiteral("AMTPAID"), 0.0},
                            {QStringLiteral("REFUND"), 0.0},
                            {QStringLiteral("HASNOTES"), 0}}))
            return engineFailed(db, invoiceFailedText());
        return Outcome::done(headerRecNo);
    });
    return result;
}

// ---- consolidation

namespace {

// The open lines of one supplier on the company's client orders not yet placed, in the order of
// the orders, then of their lines.
const QString kOpenLinesSql = QStringLiteral(
    "SELECT D.ROWID AS RECNO, D.*, O.ROWID AS ORDERREC FROM STKORDER O JOIN ORDDETAIL D ON D.ORDNOCOY = O.ORDCOYNO "
    "WHERE O.COYCODE = :sCoyCode AND O.SENT = :iSent AND O.SUPPCODE = '' AND D.SUPPCODE = :sSuppCode "
    "AND D.LINEITEM = '' ORDER BY O.ROWID, D.ROWID");

// Both open-line queries take their values from here. Their conditions must also stay the same, or
// hasOpenClientLines would promise lines that the consolidation does not find.
QVariantMap openLinesParams(int coyCode, const QString &suppCode)
{
    return {{QStringLiteral("sCoyCode"), data::companyText(coyCode)},
            {QStringLiteral("iSent"), 0},
            {QStringLiteral("sSuppCode"), suppCode.trimmed()}};
}

}  // namespace

bool hasOpenClientLines(const db::Database &db, int coyCode, const QString &suppCode)
{
    // Lines of items without a supplier are stored with a blank SUPPCODE, and a blank supplier
    // would match them all.
    if (suppCode.trimmed().isEmpty())
        return false;
    return db::selectRow(db,
                         QStringLiteral("SELECT 1 AS FOUND FROM STKORDER O JOIN ORDDETAIL D ON D.ORDNOCOY = O.ORDCOYNO "
                                        "WHERE O.COYCODE = :sCoyCode AND O.SENT = :iSent AND O.SUPPCODE = '' "
                                        "AND D.SUPPCODE = :sSuppCode AND D.LINEITEM = '' LIMIT 1"),
                         openLinesParams(coyCode, suppCode))
        .has_value();
}

// Gathers a supplier's open client lines into one new supplier order. It reads the lines, creates
// the order, merges equal items in memory while marking each client line, then writes the merged
// lines, sets finished client orders to placed and stores the total last. No stock quantity is
// moved here.
ConsolidationResult consolidateClientOrders(const db::Database &db, int coyCode, const QString &suppCode,
                                            const QDate &today)
{
    ConsolidationResult result;
    const QString supp = suppCode.trimmed();
    if (supp.isEmpty()) {
        result.outcome = Outcome::refused(noOpenClientLinesText());
        return result;
    }
    result.outcome = data::postTogether(db, [&]() -> Outcome {
        // Reset inside the body, so that running it again would not add to the figures of an
        // earlier attempt.
        result.total = 0.0;
        result.copied = 0;
        QList<QVariantMap> open;
        if (!db::selectRows(db, kOpenLinesSql, openLinesParams(coyCode, supp), open))
            return engineFailed(db, data::notSavedMessage());
        // Refused before a number is taken, so that no empty supplier order is made.
        if (open.isEmpty())
            return Outcome::refused(noOpenClientLinesText());

        db::Error error;
        // Unlike the invoice number, this one is taken inside the unit, together with the order
        // that uses it.
        const auto number = data::takeStockOrderNumberInUnit(db, coyCode, &error);
        if (!number)
            return Outcome::failed(error);
        const QString orderNo = data::stockOrderNumberText(*number);
        const QString key = data::stockOrderKey(orderNo, coyCode);
        qint64 orderRecNo = 0;
        // CreateNewOrder.
        if (!db::insertRow(db, kOrders,
                           {{QStringLiteral("ORDERNO"), orderNo},
                            {QStringLiteral("SENT"), 0},
                            {QStringLiteral("STATUS"), 0},
                            {QStringLiteral("CLICODE"), QString()},
                            {QStringLiteral("CLIENTCOY"), QString()},
                            {QStringLiteral("COYCODE"), data::companyText(coyCode)},
                            {QStringLiteral("DESC"), consolidatedOrderDesc()},
                            {QStringLiteral("SUPPCODE"), supp},
                            {QStringLiteral("ORDCOYNO"), key},
                            {QStringLiteral("ORDSUPNO"), data::stockOrderSupplierKey(orderNo, supp)},
                            {QStringLiteral("ORDDATE"), today},
                            {QStringLiteral("DUEDATE"), today.addDays(30)},
                            {QStringLiteral("ORDAMOUNT"), 0.0}},
                           &orderRecNo))
            return engineFailed(db, data::notSavedMessage());

        // UpDateDetailsTable, gathered: the new order's lines by their STOCKNO, in the order
        // they were first made.
        struct NewLine {
            OrderLine line;
        };
        QList<NewLine> made;  // in the order they were first made
        // Holds positions in made, not pointers, because the list may move its elements as it
        // grows.
        QHash<QString, int> byStockNo;
        // Remembers each code's answer, an empty one included, so an item on many lines is looked
        // up once.
        QHash<QString, QString> busCodes;
        QList<qint64> ordersTouched;
        for (const QVariantMap &row : std::as_const(open)) {
            const OrderLine client = lineOf(row);
            // GetBusCode: the supplier's own code of the item.
            auto known = busCodes.constFind(client.stockNo);
            if (known == busCodes.constEnd()) {
                const auto item = db::selectRow(
                    db, QStringLiteral("SELECT BUSCODE FROM MATERIALS WHERE MATCODECOY = :sKey ORDER BY ROWID LIMIT 1"),
                    {{QStringLiteral("sKey"), data::stockItemKey(client.stockNo, coyCode)}});
                known = busCodes.insert(client.stockNo, item ? textOf(*item, "BUSCODE") : QString());
            }
            const QString busCode = *known;
            // Tries the supplier's code before the client line's own. If an item A1 has the
            // BUSCODE B7 and a line for B7 was already made, A1 is added to it; otherwise A1 joins
            // an earlier A1 line or starts a new one.
            int at = -1;
            if (!busCode.isEmpty())
                at = byStockNo.value(busCode, -1);
            if (at < 0)
                at = byStockNo.value(client.stockNo, -1);
            if (at >= 0) {
                // Quantities and amounts add up: 2 units for 10.00 and 3 for 15.00 become 5 for
                // 25.00. Description and unit prices stay those of the first line.
                OrderLine &merged = made[at].line;
                merged.lineUnits += client.lineUnits;
                merged.lineAmt += client.lineAmt;
                merged.ordProv += client.ordProv;
            } else {
                OrderLine copy = client;
                // The size before the append is the position the new line is about to get, so
                // these two statements must keep their order.
                byStockNo.insert(client.stockNo, int(made.size()));
                made.append({copy});
            }
            result.total += client.lineAmt;
            // Counts client lines taken over, not lines made: three lines merged into one count as
            // 3.
            ++result.copied;
            // Marking the line takes it out of the open selection, which wants a blank LINEITEM,
            // so the next consolidation does not order it again.
            if (!db::updateRow(db, kLines, client.recNo, {{QStringLiteral("LINEITEM"), kConsolidatedLineItem}}))
                return engineFailed(db, data::notSavedMessage());
            const qint64 orderRec = row.value(QStringLiteral("ORDERREC")).toLongLong();
            // The rows come sorted by order, so comparing with the last entry is enough to list
            // each order once.
            if (ordersTouched.isEmpty() || ordersTouched.last() != orderRec)
                ordersTouched.append(orderRec);
        }
        for (const NewLine &n : std::as_const(made)) {
            const OrderLine &l = n.line;
            // Amounts are rounded only now, after merging, so that rounding does not build up line
            // by line. The key ties the lines to the new order.
            if (!db::insertRow(db, kLines,
                               {{QStringLiteral("COYCODE"), coyCode},
                                {QStringLiteral("SUPPCODE"), l.suppCode},
                                {QStringLiteral("STOCKNO"), l.stockNo},
                                {QStringLiteral("LINEDESC"), l.lineDesc},
                                {QStringLiteral("LINEUNITS"), l.lineUnits},
                                {QStringLiteral("LINEAMT"), money::roundCents(l.lineAmt)},
                                {QStringLiteral("ORDPROV"), l.ordProv},
                                {QStringLiteral("NETAMT"), l.netAmt},
                                {QStringLiteral("UNITCHAR"), l.unitChar},
                                {QStringLiteral("ORDNOCOY"), key},
                                {QStringLiteral("ORDNUM"), orderNo},
                                {QStringLiteral("LINEITEM"), kSupplierLineItem}}))
                return engineFailed(db, data::notSavedMessage());
        }
        // A client order none of whose lines is open any more counts as placed.
        for (qint64 orderRec : std::as_const(ordersTouched)) {
            // Runs after all the marking above; any earlier, lines of this same run would still
            // look open.
            const auto order = readOrder(db, orderRec);
            if (!order)
                continue;
            QList<QVariantMap> stillOpen;
            // Asks for open lines of any supplier. An order that still has a line for another
            // supplier stays unplaced, and that line can be consolidated later.
            if (!db::selectRows(
                    db, QStringLiteral("SELECT 1 AS FOUND FROM ORDDETAIL WHERE ORDNOCOY = :sOrdNoCoy AND LINEITEM = '' LIMIT 1"),
                    {{QStringLiteral("sOrdNoCoy"), order->ordCoyNo}}, stillOpen))
                return engineFailed(db, data::notSavedMessage());
            // Setting SENT also closes the order to new lines, which saveClientOrderLine refuses
            // once an order is placed.
            if (stillOpen.isEmpty() && !db::updateRow(db, kOrders, orderRec, {{QStringLiteral("SENT"), 1}}))
                return engineFailed(db, data::notSavedMessage());
        }
        // The sum of all client lines, rounded once, replaces the 0 the order was created with.
        result.total = money::roundCents(result.total);
        if (!db::updateRow(db, kOrders, orderRecNo, {{QStringLiteral("ORDAMOUNT"), result.total}}))
            return engineFailed(db, data::notSavedMessage());
        result.orderNo = orderNo;
        return Outcome::done(orderRecNo);
    });
    // The body may have stopped with figures half gathered; they are cleared so that the caller
    // cannot show them for an order that was not made.
    if (!result.outcome) {
        result.orderNo.clear();
        result.total = 0.0;
        result.copied = 0;
    }
    return result;
}

}  // namespace ordering
