#include "StockCard.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace stock {

namespace {

// CROSS JOIN keeps SQLite reading the item's own lines first (through their tag) and finding
// each one's order or invoice by its number: the cost follows the item, not the company's orders
// or invoices of the range, which for a range of years are the whole book. The invoice's company
// is tested through TRIM (a no-op on stored values) so that the planner, which has no statistics
// on a user's book, finds the invoice by its number rather than walking the company's invoices
// of the range once per line.
const QString kOrderJoin = QStringLiteral(
    "FROM ORDDETAIL O CROSS JOIN STKORDER S WHERE O.COYCODE = :iCoyCode AND O.STOCKNO = :sStockNo "
    "AND S.ORDCOYNO = O.ORDNOCOY AND (S.ORDDATE BETWEEN :StartDate AND :EndDate)");

const QString kInvoiceJoin = QStringLiteral(
    "FROM INVDETAIL D CROSS JOIN LQINVOICE I WHERE D.COYCODE = :iCoyCode AND D.STOCKNO = :sStockNo "
    "AND TRIM(I.COYCODE) = :sCoyCode AND I.INVOICENO = D.INVNUM AND (I.INVDATE BETWEEN :StartDate AND :EndDate)");

void bindRange(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to, bool invoices)
{
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    if (invoices)
        query.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    query.bind(QStringLiteral("sStockNo"), matCode);
    query.bind(QStringLiteral("StartDate"), from);
    query.bind(QStringLiteral("EndDate"), to);
}

bool openList(db::Query &query, const QString &sql, int coyCode, const QString &matCode, const QDate &from,
              const QDate &to, bool invoices)
{
    query.close();
    query.clearBindings();
    query.setSql(sql);
    bindRange(query, coyCode, matCode, from, to, invoices);
    return query.open();
}

CardTotals readTotals(const db::Database &db, const QString &sql, int coyCode, const QString &matCode,
                      const QDate &from, const QDate &to, bool invoices)
{
    CardTotals totals;
    db::Query query(db, sql);
    bindRange(query, coyCode, matCode, from, to, invoices);
    if (!query.open()) {
        totals.ok = false;
        return totals;
    }
    query.first();
    if (query.eof())
        return totals;
    totals.items = money::roundCents(query.num(QStringLiteral("ITEMS")));
    totals.value = money::roundCents(query.num(QStringLiteral("AMOUNT")));
    if (totals.items != 0)
        totals.last = QDate::fromString(query.str(QStringLiteral("LASTDATE")).left(10), Qt::ISODate);
    return totals;
}

}  // namespace

bool openItemOrders(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to)
{
    return openList(query,
                    QStringLiteral("SELECT S.ORDERNO, S.ORDDATE, O.LINEAMT, O.LINEUNITS ") + kOrderJoin
                        + QStringLiteral(" ORDER BY S.ORDDATE, S.ORDERNO"),
                    coyCode, matCode, from, to, false);
}

CardTotals readOrderTotals(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                           const QDate &to)
{
    return readTotals(db,
                      QStringLiteral("SELECT SUM(O.LINEUNITS) AS ITEMS, SUM(O.LINEAMT) AS AMOUNT, MAX(S.ORDDATE) AS LASTDATE ")
                          + kOrderJoin,
                      coyCode, matCode, from, to, false);
}

bool openItemInvoices(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to)
{
    return openList(query,
                    QStringLiteral("SELECT I.INVOICENO, I.INVDATE, D.LINEAMT, D.LINEUNITS, D.NETAMT, D.CLICODE ")
                        + kInvoiceJoin + QStringLiteral(" ORDER BY I.INVDATE, I.INVOICENO"),
                    coyCode, matCode, from, to, true);
}

CardTotals readInvoiceTotals(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                             const QDate &to)
{
    return readTotals(db,
                      QStringLiteral("SELECT SUM(D.LINEUNITS) AS ITEMS, SUM(D.LINEAMT) AS AMOUNT, MAX(I.INVDATE) AS LASTDATE ")
                          + kInvoiceJoin,
                      coyCode, matCode, from, to, true);
}

QList<DaySales> readInvoicedSalesByDay(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                                       const QDate &to, bool *ok)
{
    QList<DaySales> days;
    db::Query query(db, QStringLiteral("SELECT I.INVDATE, SUM(D.NETAMT) AS VALUE, SUM(D.LINEUNITS) AS UNITS ") + kInvoiceJoin
                            + QStringLiteral(" GROUP BY I.INVDATE ORDER BY I.INVDATE"));
    bindRange(query, coyCode, matCode, from, to, true);
    const bool opened = query.open();
    if (ok)
        *ok = opened;
    if (!opened)
        return days;
    for (query.first(); !query.eof(); query.next())
        days.append({query.date(QStringLiteral("INVDATE")), money::roundCents(query.num(QStringLiteral("VALUE"))),
                     query.num(QStringLiteral("UNITS"))});
    return days;
}

}  // namespace stock
