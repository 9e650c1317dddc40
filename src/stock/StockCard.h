#pragma once

// What the stock card and the invoiced-sales graph read of one item between two dates (both
// included): its order lines with their orders, and its invoice lines with the company's own
// invoices. Each line is joined with its own order (ORDDETAIL.ORDNOCOY = STKORDER.ORDCOYNO) and
// with the invoice of the company, so another company's order or invoice of the same number is
// never counted. Totals come from one aggregate each; the lists read as they scroll.
//
//   db::Query orders(db);
//   stock::openItemOrders(orders, iCoyCode, "HAMMER", from, to);      // ORDERNO, ORDDATE, LINEAMT, LINEUNITS
//   const stock::CardTotals t = stock::readOrderTotals(db, iCoyCode, "HAMMER", from, to);

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Query;
}

namespace stock {

struct CardTotals {
    bool ok = true;
    double items = 0;  // units
    double value = 0;  // line amounts
    QDate last;        // the last date, only when the item total is not zero
};

bool openItemOrders(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to);
CardTotals readOrderTotals(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                           const QDate &to);

// INVOICENO, INVDATE, LINEAMT, LINEUNITS, NETAMT, CLICODE (the line's), by invoice date.
bool openItemInvoices(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to);
CardTotals readInvoiceTotals(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                             const QDate &to);

// The invoiced sales of an item per day with invoices: value (NETAMT) and units.
struct DaySales {
    QDate day;
    double value = 0;
    double units = 0;
};
QList<DaySales> readInvoicedSalesByDay(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                                       const QDate &to, bool *ok = nullptr);

}  // namespace stock
