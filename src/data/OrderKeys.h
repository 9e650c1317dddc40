#pragma once

// The keys of the stock order tables and the company's stock order counter.
//
//     ORDCOYNO / ORDNOCOY   order number "-" company number      1235-1
//     ORDSUPNO              order number "-" supplier code        1235-ACME (a client order: the
//                                                                 customer code in its place)
//     REQNO                 "REQ-" and a number of the counter    REQ-1236
//     REQNOCOY              REQNO "-" company number              REQ-1236-1
//
// The header holds ORDCOYNO, each of its lines the same value in ORDNOCOY (and the order number
// in ORDNUM).
//
// Order numbers: STKCNTRL.LASTSTKORD holds the company's last number. One counter serves supplier
// orders, client orders, consolidated and replenishment orders, orders built from estimates and
// requisitions. A number goes to one order or requisition of the company only: taking one passes
// over numbers that an order or requisition of the company already holds (the stock
// configuration lets the user set the counter back), and the control row is written before it is
// read, inside the write transaction, so two desktops never take the same number. A company
// without a stock configuration row gets one the first time it takes a number.

#include <QString>

#include <optional>

namespace db {
class Database;
struct Error;
}  // namespace db

namespace data {

QString stockOrderKey(const QString &orderNo, int coyCode);
QString stockOrderSupplierKey(const QString &orderNo, const QString &suppCode);
// The order number of a counter value: its decimal text (1235).
QString stockOrderNumberText(qint64 number);
QString requisitionNumber(qint64 number);
QString requisitionKey(const QString &reqNo, int coyCode);

// The next stock order number of the company, written back and committed at once (the order,
// client order and requisition windows, when the user starts a new entry). Call it outside any
// transaction. Nothing (with `error` set) when the control row cannot be read or posted.
std::optional<qint64> takeStockOrderNumber(const db::Database &db, int coyCode, db::Error *error = nullptr);
// The same inside the caller's unit of work, which commits it with what it writes
// (consolidation, replenishment, orders built from estimates). A failure makes that unit roll
// back.
std::optional<qint64> takeStockOrderNumberInUnit(const db::Database &db, int coyCode, db::Error *error = nullptr);

// The description a stock configuration row made for a company gets ("Stock configuration for  "
// and the company's name), as the configuration window proposes it.
QString stockConfigDescription(const QString &busName);

}  // namespace data
