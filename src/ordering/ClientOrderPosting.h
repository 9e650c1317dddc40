#pragma once

// The writers of client orders (STKORDER rows with an empty SUPPCODE, for one customer), of the
// invoice generated from one, and of the consolidation of open client-order lines into a
// supplier order. Each user action is one unit of work that commits whole or leaves nothing
// behind, and every check that guards it (the customer still open, the order not placed, the
// order not invoiced yet) runs inside that unit.
//
// - A client order is saved only for a customer of the company. ORDAMOUNT is 0 when the order
//   is added and then moves with each line saved or removed.
// - A saved line moves the order value by the change of its total, and the stock item it names
//   (MATCODE, the code upper-cased): on hand NOITEMS + provided now (when NOITEMS is negative,
//   the provided number itself), on order ITEMSTOCK - provided now, and the retail price taken
//   over when one is given. A code that names no item creates it (on hand the provided number,
//   on order the number ordered). A line without a code is refused, so no item with an empty
//   code is ever made.
// - A removed line (or a deleted order's line) takes its number ordered off the item's
//   ITEMSTOCK, never below 0.
// - The invoice of an order: its number is taken from the company's counter and committed at
//   once (a failed generation uses it up); the header, its lines, its totals and its debtor row
//   are then one unit. The generator moves no stock and no customer ledger total. An order is
//   invoiced when an invoice of the company carries its number in ACCTNO.
// - Consolidation of one supplier's open lines: the new order's number, the order, its lines
//   (merged by the supplier's own code of the item or by the item code), the client lines
//   marked "P", the client orders left with no open line marked placed, and the order value:
//   one unit.

#include "OrderPosting.h"
#include "OrderRecords.h"

#include "data/Outcome.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ordering {

// ---- texts

QString selectCustomerText();          // "Please select a customer."
QString clientNotFoundText();          // "Client code could not be found."
QString customerClosedSuffix();        // "is closed."
QString noOrdersForClosedText();       // "This customer is closed. No orders can be added."
QString noLinesForClosedText();        // "This customer is closed.  Reopen them to add anything to the order."
QString noLineChangeForClosedText();   // "This customer is closed. Existing items cannot be changed."
QString clientOrderClosedText();       // "Cannot edit.  Order is Closed."
QString clientOrderPlacedText();       // "Cannot add to order.  Order has been placed."
QString enterRetailPriceText();        // "Please enter a retail price."
QString enterItemCodeText();           // a line needs an item code
QString invoiceGeneratedText();        // "An invoice has already been generated!"
QString noLinesToInvoiceText();        // an order without lines is not invoiced
QString invoiceFailedText();           // "Whoops, something went wrong. Try again."
QString invoiceCreatedText(const QString &invoiceNo);  // "Invoice number  " + number + "  successfully created."
QString openClientLinesText();         // "Has open, unplaced, client order entries."
QString noOpenClientLinesText();       // "No open, unplaced, client order entries."

// ---- the customer of an order

struct OrderCustomer {
    bool found = false;
    bool canBill = true;   // CANBILL not 0
    QString fullName;
    QString post1, post2, post3, postZone;  // CLIWIP postal address
    QString email;         // CLIWIP.EMAILID
};
OrderCustomer findOrderCustomer(const db::Database &db, int coyCode, const QString &cliCode);

// ---- the order

struct ClientOrderEntry {
    QString orderNo;   // "Number :"
    QString desc;      // "Description :"
    QString cliCode;   // "Customer code :"
    QDate ordDate;     // "Date :"
    QDate dueDate;     // "Planned delivery :"
    bool placed = false;
    bool closed = false;
};

// Inserts the order (recNo 0: SENT, STATUS and ORDAMOUNT 0) or changes it (SENT and STATUS as
// ticked, the value kept). Refused: no customer; a customer the company does not have; a new
// order for a closed customer; a closed order edited; a number another order of the company
// holds. recNo of the result is the order's row.
data::Outcome saveClientOrder(const db::Database &db, int coyCode, qint64 recNo, const ClientOrderEntry &entry);

// Deletes the order with its lines, each line's number ordered taken off its item.
data::Outcome deleteClientOrder(const db::Database &db, int coyCode, qint64 recNo);

// Whether an invoice of the company carries the order number in ACCTNO.
bool clientOrderInvoiced(const db::Database &db, int coyCode, const QString &orderNo);

// ---- lines

struct ClientLineEntry {
    QString code;             // "Item code :"
    QString desc;             // "Description :"
    double retail = 0.0;      // "Price per unit : "
    double ordered = 0.0;     // "Qty. Ordered :"
    double total = 0.0;       // "Total :"
    double providedNow = 0.0; // "Qty. Provided :", what is provided with this save
};

// Saves a line of the order (lineRecNo 0: a new one) with the order value and the item's stock
// (or a new item). Refused: no total; no code; the customer closed; a new line on a placed
// order. recNo of the result is the line's row.
data::Outcome saveClientOrderLine(const db::Database &db, int coyCode, qint64 orderRecNo, qint64 lineRecNo,
                                  const ClientLineEntry &entry);

// Removes a line: its total off the order value, its number ordered off the item's on order.
data::Outcome removeClientOrderLine(const db::Database &db, int coyCode, qint64 lineRecNo);

// ---- the invoice of an order

struct OrderGst {
    bool enabled = false;     // GSTENABLED 1
    double percent = 0.0;     // GSTPERCENT (0 when not enabled)
    bool inclusive = true;    // GSTEXCL not 1 (never when not enabled)
    bool addTax = false;      // USETABLE1 1
};
OrderGst readOrderGst(const db::Database &db, int coyCode);

struct InvoiceLineAmounts {
    double unitChar = 0.0;
    double netAmt = 0.0;
    double lineAmt = 0.0;
    double gst = 0.0;  // LINEGST
};
// What an invoice line made from an order line carries. The GST of a line is the GST content of
// its LINEAMT (none when tax exempt or GST is not enabled); with exclusive prices the amounts lose
// that GST (the unit price its own part of it, unless "add tax" keeps the unit price).
InvoiceLineAmounts invoiceLineAmounts(const OrderLine &line, const OrderGst &gst, bool taxExempt);

struct OrderInvoiceRequest {
    int coyCode = 0;
    QString cliCode;
    QString orderNo;
    QDate billDate;        // "Billing date :"
    QDate dueDate;         // "Date payment due: "
    QString desc;          // "Description :"
    QString purchaseOrder; // "Purchase order :"
    bool taxExempt = false;
    OrderGst gst;
};

struct OrderInvoiceResult {
    data::Outcome outcome;
    QString invoiceNo;  // the number taken, also when the invoice failed afterwards
};

// Generates the invoice of the order: header, one line per order line, totals, debtor row.
OrderInvoiceResult generateOrderInvoice(const db::Database &db, const OrderInvoiceRequest &request);

// ---- consolidation

// Whether the supplier has lines to copy: empty LINEITEM, on client orders of the company not
// yet placed.
bool hasOpenClientLines(const db::Database &db, int coyCode, const QString &suppCode);

struct ConsolidationResult {
    data::Outcome outcome;
    QString orderNo;     // the new supplier order
    double total = 0.0;  // the run's value: the LINEAMT of the lines copied
    int copied = 0;      // client-order lines copied
};
ConsolidationResult consolidateClientOrders(const db::Database &db, int coyCode, const QString &suppCode,
                                            const QDate &today);

}  // namespace ordering
