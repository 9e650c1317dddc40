#pragma once

// The writers of supplier orders: each user action of the order window and its child windows
// is one unit of work that commits whole or leaves nothing behind, and every check that guards
// it (the order still open, the invoice number free, the item still on file) runs inside that
// unit. Item quantities move through stock::changeQuantities, added to what the item's row holds
// at the moment of the write.
//
// - A header is saved with its keys rebuilt from its number; ORDAMOUNT is set to the sum of its
//   lines (which is what the window shows, unless another desktop changed a line meanwhile).
// - A line saved in the line editor moves the order value and the item (or creates it) with it.
//   On hand: NOITEMS + provided now when NOITEMS >= 0; when NOITEMS < 0, with "Zero negative
//   stock level" ticked NOITEMS + provided when that is above 0, else 0, and unticked the
//   provided number itself. On order: a new line adds ordered - provided (a line ordered at 0
//   or less adds the number ordered); an edited line ordered above 0 sets ITEMSTOCK - old
//   ordered + ordered - provided, never below 0; an edited line ordered at 0 or less leaves on
//   order and moves on hand by the change of the number ordered (new - old), the same rule as
//   removing it, which gives its number back. Prices are taken over only when retail prices
//   include GST.
// - Removing a line (or an order) takes what is still outstanding off ITEMSTOCK (never below
//   0): what was received has left it already. A line ordered at 0 or less gives its number
//   back to on hand (NOITEMS - LINEUNITS), whatever on hand stands at.
// - The full receipt receives every line or none.

#include "OrderRecords.h"

#include "data/Outcome.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ordering {

// ---- texts

QString selectSupplierText();        // "Please select a supplier."
QString orderNotSavedText();         // "Save did not succeed. Try again."
QString deleteFailedText();          // "Delete failed..is someone else accessing the order?"
QString orderClosedText();           // "Cannot edit order, it has been closed."
QString addToClosedText();           // "Cannot add to order.  It has been closed."
QString addToPlacedText();           // "Cannot add to order.  It has been placed."
QString deleteFromPlacedText();      // "Cannot delete line.  Order has been placed."
QString lineNotSavedText();          // "Save did not succeed.  Try again."
QString fulfillmentFailedText();     // "Could not process order fulfillment.  Make sure the order items matche existing stock."
QString orderGoneText();             // "This order is no longer on file."
QString lineGoneText();              // "This order line is no longer on file."
QString invoiceExistsText();         // "Invoice already exists.  To modify click Charges button."
QString invoiceNumberUsedText();     // "Invoice has already been created."
QString noInvoiceCreatedText();      // "No invoice created.  Try again."
QString needBatchText();             // "Please enter a batch identifier."

// ---- the header

struct HeaderEntry {
    QString orderNo;     // "Number :"
    QString desc;        // "Description :"
    QString suppCode;    // "Supplier Code :"
    QDate ordDate;       // "Order Date :"
    bool clientOrder = false;  // "Client order"
    QString cliCode;     // "Client Code :"
    bool placed = false;  // "Placed"
    bool closed = false;  // "Closed"
};

// Inserts the order (recNo 0) or changes it; recNo of the row on success. Refused: an empty
// supplier code; a closed order edited; a number another order of the company holds.
data::Outcome saveOrderHeader(const db::Database &db, int coyCode, qint64 recNo, const HeaderEntry &entry);

// Deletes the order with its lines, each line's outstanding quantity taken off its item.
data::Outcome deleteOrder(const db::Database &db, int coyCode, qint64 recNo);

// ---- lines

// "Delete F12": the line off the order value, its outstanding quantity off the item, the line
// deleted. Refused while the order is placed.
data::Outcome removeOrderLine(const db::Database &db, int coyCode, qint64 lineRecNo);

// What the line editor holds when it saves.
struct LineEntry {
    QString code;          // "Stock Code :" as typed
    QString desc;          // "Description :"
    QString busCode;       // "Supplier stock Code : "
    double ordered = 0.0;  // "Number Ordered :"
    double providedNow = 0.0;  // "Number Provided :" (0 when empty)
    double buyPrice = 0.0;     // "Buy price per unit :", before GST
    double total = 0.0;        // "Total :", the line amount
    double retail = 0.0;       // "Retail price per unit : "
    bool addTax = false;       // "Add tax to buy price"
    bool zeroNegative = false; // "Zero negative stock level and add balance (if any)"
};

struct LineSaveRequest {
    int coyCode = 0;
    qint64 orderRecNo = 0;
    qint64 lineRecNo = 0;      // 0: a new line
    QString suppCode;          // the order's supplier as shown
    double gstPercent = 0.0;   // the company's rate
    bool supplierGst = false;  // the supplier is GST registered
    bool pricesIncludeGst = false;  // bAddGST: the company's retail prices include GST
};

// The GST the line editor adds to an amount: amount x rate / 100 when the supplier is GST
// registered, else 0.
double addedGst(double amount, double gstPercent, bool supplierGst);

// Saves the line with the order value and the item (or a new item for a code no item has).
// recNo: the line's row. Refused while the order is closed, or placed for a new line.
data::Outcome saveOrderLine(const db::Database &db, const LineSaveRequest &request, const LineEntry &entry);

// A point-of-sale sale copied onto the order ("From sales").
struct PickedSale {
    QString matCode;
    QString matDesc;
    double matPrice = 0.0;
};
// Adds one line of one unit per sale and sets the order value to the sum of its lines.
data::Outcome addSalesLines(const db::Database &db, int coyCode, qint64 orderRecNo, const QList<PickedSale> &sales);

// ---- receiving

// "Fullfilled": every line's outstanding quantity from on order to on hand, each line provided
// in full, the order placed and closed. Refused, with nothing received, at the first line whose
// item cannot be found by MATCODE or BARCODE.
data::Outcome receiveOrderFully(const db::Database &db, int coyCode, qint64 orderRecNo);

// The partial receipt of one line: ORDPROV set to `provided`, the item moved by the change from
// what the line held (on hand up, on order down while the item has something on order). The
// item is found by MATCODE, BARCODE or BUSCODE; none found, the line is saved alone.
// `itemMoved` tells whether an item changed.
data::Outcome receiveLine(const db::Database &db, int coyCode, qint64 lineRecNo, double provided,
                          bool *itemMoved = nullptr);

// The batch of a line's goods.
data::Outcome saveLineBatch(const db::Database &db, qint64 lineRecNo, const QString &batchId, const QDate &made,
                            const QDate &expires);

// ---- the supplier invoice

struct OrderInvoiceEntry {
    int coyCode = 0;
    QString suppCode;
    QString orderNo;
    double amount = 0.0;       // the order value
    bool companyGst = false;   // bCoyGST
    bool supplierGst = false;  // bGSTEnabled
    double gstPercent = 0.0;
    QString invoiceNo;
    QDate received;
    QDate due;
    QString acctCode;          // empty: no account
};

// Whether this supplier's charges of the company already use the invoice number.
bool invoiceNumberUsed(const db::Database &db, int coyCode, const QString &suppCode, const QString &invoiceNo);

// The charge header (CREDITORS), its one line (LQCRDET) and the supplier's SUPTRNO, in one unit.
// Refused: the order invoiced already, the invoice number used, an account the company lacks.
data::Outcome createOrderInvoice(const db::Database &db, const OrderInvoiceEntry &entry);

}  // namespace ordering

namespace ordering {

// Keeps the address the e-mail sender hands back as the supplier's EMAIL.
data::Outcome keepSupplierEmail(const db::Database &db, int coyCode, const QString &suppCode, const QString &address);

}  // namespace ordering
