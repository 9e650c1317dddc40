#pragma once

// Stock orders (STKORDER, one row per order) and their lines (ORDDETAIL): the records every
// writer of orders follows, read whole, and the kinds of order and line told apart by what their
// writers put in them. The keys and the order counter are data/OrderKeys.h's.
//
// Kinds of order (header):
//   supplier order     SUPPCODE the supplier; CLICODE a customer when "Client order" is ticked;
//                      DESC typed (the supplier order window)
//   client order       SUPPCODE empty; CLICODE the customer; DUEDATE today + 30 by default
//   consolidated       the supplier; DESC "Consolidated supplier order."; DUEDATE today + 30
//   replenishment      the supplier; DESC "Stock replenishment order"
//   from an estimate   the supplier and the job card's customer; DESC "Order for Quote : <est>
//                      Job :<job>" (the shape below); STATUS 1 when created
// States: open (SENT 0, STATUS 0) allows everything; placed (SENT 1) takes no new line and no
// line is deleted from it, lines are edited to record what was provided; closed (STATUS 1) is
// not edited and takes no line and no receipt.
//
// Kinds of line (LINEITEM):
//   "S"    a supplier order line of the line editor or of consolidation: UNITCHAR the unit buy
//          price (GST added when asked), LINEAMT units x that price, NETAMT the unit retail price
//   ""     a line copied from point-of-sale sales (one unit at the retail price), a replenishment
//          line, a line built from an estimate, or a client-order line not yet consolidated
//   "P"    a client-order line copied onto a supplier order by consolidation
//
// ORDAMOUNT of an order is the sum of LINEAMT over its lines: every writer of a line moves it in
// the unit that writes the line. ORDPROV is what has been provided of LINEUNITS; what is still
// outstanding (LINEUNITS - ORDPROV) is what the item's ITEMSTOCK holds for the line. An order is
// invoiced when a supplier charge of its company carries its number in INVSUPLNK.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace ordering {

// ---- kinds

enum class OrderKind { SupplierOrder, ClientOrder, Consolidated, Replenishment, FromEstimate };

QString consolidatedOrderDesc();    // "Consolidated supplier order."
QString replenishmentOrderDesc();   // "Stock replenishment order"
// "Order for Quote : " estimate " Job :" " " job.
QString estimateOrderDesc(const QString &estimateNo, const QString &jobNo);

inline const QString kSupplierLineItem = QStringLiteral("S");
inline const QString kConsolidatedLineItem = QStringLiteral("P");

// ---- records

struct OrderHeader {
    qint64 recNo = 0;
    QString suppCode;   // SUPPCODE
    QString ordSupNo;   // ORDSUPNO
    QString coyCode;    // COYCODE, the company number as text
    QDate ordDate;      // ORDDATE
    QString orderNo;    // ORDERNO
    QString ordCoyNo;   // ORDCOYNO
    double amount = 0.0;  // ORDAMOUNT
    QString desc;       // DESC
    QDate dueDate;      // DUEDATE
    int status = 0;     // STATUS: 1 closed
    int sent = 0;       // SENT: 1 placed
    QString clientCoy;  // CLIENTCOY
    QString cliCode;    // CLICODE

    bool placed() const { return sent == 1; }
    bool closed() const { return status == 1; }
    bool isClientOrder() const { return suppCode.isEmpty(); }
    OrderKind kind() const;
};

struct OrderLine {
    qint64 recNo = 0;
    double coyCode = 0.0;  // COYCODE
    QString suppCode;   // SUPPCODE
    QString ordNoCoy;   // ORDNOCOY
    QString ordNum;     // ORDNUM
    QString lineItem;   // LINEITEM
    double netAmt = 0.0;    // NETAMT, unit retail price
    double lineAmt = 0.0;   // LINEAMT
    double lineUnits = 0.0; // LINEUNITS, number ordered
    QString lineDesc;   // LINEDESC
    double unitChar = 0.0;  // UNITCHAR, unit buy price
    QString stockNo;    // STOCKNO
    double ordProv = 0.0;   // ORDPROV, provided so far
    QString batchId;    // BATCHID
    QDate manDate;      // MANDATE
    QDate expDate;      // EXPDATE

    // What is still to come: LINEUNITS - ORDPROV, never below 0.
    double outstanding() const;
};

OrderHeader orderOf(const QVariantMap &row);
OrderLine lineOf(const QVariantMap &row);

std::optional<OrderHeader> readOrder(const db::Database &db, qint64 recNo, db::Error *error = nullptr);
// The company's order with this number.
std::optional<OrderHeader> findOrder(const db::Database &db, int coyCode, const QString &orderNo,
                                     db::Error *error = nullptr);
std::optional<OrderLine> readOrderLine(const db::Database &db, qint64 recNo, db::Error *error = nullptr);
// The lines of an order (ORDNOCOY), in the order they were added. False when the engine failed.
bool readOrderLines(const db::Database &db, const QString &ordCoyNo, QList<OrderLine> &lines,
                    db::Error *error = nullptr);

// Whether a supplier charge of the company carries the order number (INVSUPLNK).
bool orderInvoiced(const db::Database &db, int coyCode, const QString &orderNo);

}  // namespace ordering
