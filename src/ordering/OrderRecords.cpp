/*
 * Maps rows of STKORDER and ORDDETAIL to OrderHeader and OrderLine, and finds orders, lines and
 * supplier charges in the database. The readers run a select, through firstRow when one row is
 * wanted, and hand the row to orderOf or lineOf. Those two look fields up by column name, so a
 * select must alias ROWID as RECNO or the record number stays 0. An empty optional means either no
 * such row or an engine failure; the error argument is filled just for the failure.
 */
#include "OrderRecords.h"

#include "data/OrderKeys.h"

#include "platform/db/RowAccess.h"

#include <algorithm>

namespace ordering {

namespace {

// Trimmed because kind() and the callers compare these values exactly, and padding would break the
// match. A missing or null column gives an empty string.
QString text(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }
// A missing, null or non-numeric value reads as 0.0.
double number(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }

void setError(const db::Database &db, db::Error *error)
{
    if (error)
        *error = db.lastError();
}

}  // namespace

QString consolidatedOrderDesc() { return QStringLiteral("Consolidated supplier order."); }
QString replenishmentOrderDesc() { return QStringLiteral("Stock replenishment order"); }
QString estimateOrderDesc(const QString &estimateNo, const QString &jobNo)
{
    return QStringLiteral("Order for Quote : ") + estimateNo + QStringLiteral(" Job : ") + jobNo;
}

// The order of the tests matters. An empty supplier decides first, so an order with no SUPPCODE is
// a client order whatever its description says. After that the description is compared exactly,
// case included, and a typed text equal to one of the fixed ones is classified the same way.
OrderKind OrderHeader::kind() const
{
    if (suppCode.isEmpty())
        return OrderKind::ClientOrder;
    if (desc == consolidatedOrderDesc())
        return OrderKind::Consolidated;
    if (desc == replenishmentOrderDesc())
        return OrderKind::Replenishment;
    // This prefix must stay equal to the start of what estimateOrderDesc builds: estimate 12 and
    // job 7 give "Order for Quote : 12 Job : 7". Changing one without the other would turn these
    // orders into SupplierOrder.
    if (desc.startsWith(QStringLiteral("Order for Quote : ")))
        return OrderKind::FromEstimate;
    return OrderKind::SupplierOrder;
}

// With 10 ordered and 4 provided this gives 6; with 12 provided the difference is -2 and the
// result is 0.
double OrderLine::outstanding() const
{
    const double rest = lineUnits - ordProv;
    return rest > 0 ? rest : 0.0;
}

OrderHeader orderOf(const QVariantMap &row)
{
    OrderHeader h;
    h.recNo = row.value(QStringLiteral("RECNO")).toLongLong();
    h.suppCode = text(row, "SUPPCODE");
    h.ordSupNo = text(row, "ORDSUPNO");
    h.coyCode = text(row, "COYCODE");
    h.ordDate = row.value(QStringLiteral("ORDDATE")).toDate();
    h.orderNo = text(row, "ORDERNO");
    h.ordCoyNo = text(row, "ORDCOYNO");
    h.amount = number(row, "ORDAMOUNT");
    h.desc = text(row, "DESC");
    h.dueDate = row.value(QStringLiteral("DUEDATE")).toDate();
    h.status = int(row.value(QStringLiteral("STATUS")).toLongLong());
    h.sent = int(row.value(QStringLiteral("SENT")).toLongLong());
    h.clientCoy = text(row, "CLIENTCOY");
    h.cliCode = text(row, "CLICODE");
    return h;
}

OrderLine lineOf(const QVariantMap &row)
{
    OrderLine l;
    l.recNo = row.value(QStringLiteral("RECNO")).toLongLong();
    // The company is a number on a line but text on a header, so the two can't be compared without
    // converting one of them.
    l.coyCode = number(row, "COYCODE");
    l.suppCode = text(row, "SUPPCODE");
    l.ordNoCoy = text(row, "ORDNOCOY");
    l.ordNum = text(row, "ORDNUM");
    l.lineItem = text(row, "LINEITEM");
    l.netAmt = number(row, "NETAMT");
    l.lineAmt = number(row, "LINEAMT");
    l.lineUnits = number(row, "LINEUNITS");
    l.lineDesc = text(row, "LINEDESC");
    l.unitChar = number(row, "UNITCHAR");
    l.stockNo = text(row, "STOCKNO");
    l.ordProv = number(row, "ORDPROV");
    l.batchId = text(row, "BATCHID");
    l.manDate = row.value(QStringLiteral("MANDATE")).toDate();
    l.expDate = row.value(QStringLiteral("EXPDATE")).toDate();
    return l;
}

namespace {

// The first row of a statement, or nothing (with `error` set when the engine failed).
std::optional<QVariantMap> firstRow(const db::Database &db, const QString &sql, const QVariantMap &params,
                                    db::Error *error)
{
    // The whole result is loaded before the first row is taken, so the statement itself should
    // narrow the rows, by ROWID or with LIMIT 1.
    QList<QVariantMap> rows;
    if (!db::selectRows(db, sql, params, rows)) {
        setError(db, error);
        return std::nullopt;
    }
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

}  // namespace

std::optional<OrderHeader> readOrder(const db::Database &db, qint64 recNo, db::Error *error)
{
    const auto row = firstRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM STKORDER WHERE ROWID = :recNo"),
                              {{QStringLiteral("recNo"), recNo}}, error);
    return row ? std::optional<OrderHeader>(orderOf(*row)) : std::nullopt;
}

// If several orders share the key, the one with the lowest ROWID is returned.
std::optional<OrderHeader> findOrder(const db::Database &db, int coyCode, const QString &orderNo, db::Error *error)
{
    // The key holds the company: found through its own tag.
    const auto row = firstRow(db,
                              QStringLiteral("SELECT ROWID AS RECNO, * FROM STKORDER WHERE ORDCOYNO = :sKey "
                                             "ORDER BY ROWID LIMIT 1"),
                              {{QStringLiteral("sKey"), data::stockOrderKey(orderNo, coyCode)}}, error);
    return row ? std::optional<OrderHeader>(orderOf(*row)) : std::nullopt;
}

std::optional<OrderLine> readOrderLine(const db::Database &db, qint64 recNo, db::Error *error)
{
    const auto row = firstRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM ORDDETAIL WHERE ROWID = :recNo"),
                              {{QStringLiteral("recNo"), recNo}}, error);
    return row ? std::optional<OrderLine>(lineOf(*row)) : std::nullopt;
}

bool readOrderLines(const db::Database &db, const QString &ordCoyNo, QList<OrderLine> &lines, db::Error *error)
{
    // Cleared before the select, so that after a failure the caller holds an empty list and not
    // the lines of an earlier order.
    lines.clear();
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT ROWID AS RECNO, * FROM ORDDETAIL WHERE ORDNOCOY = :sOrdNoCoy ORDER BY ROWID"),
                        {{QStringLiteral("sOrdNoCoy"), ordCoyNo}}, rows)) {
        setError(db, error);
        return false;
    }
    for (const QVariantMap &row : std::as_const(rows))
        lines.append(lineOf(row));
    return true;
}

bool orderInvoiced(const db::Database &db, int coyCode, const QString &orderNo)
{
    // An empty number would match any charge whose INVSUPLNK is empty, so it is answered before
    // the query.
    if (orderNo.trimmed().isEmpty())
        return false;
    // The charges that carry the number, through its tag; of them only the company's count (the
    // companies' order numbers run apart).
    QList<QVariantMap> rows;
    if (!db::selectRows(db, QStringLiteral("SELECT COYCODE FROM CREDITORS WHERE INVSUPLNK = :sOrderNo"),
                        {{QStringLiteral("sOrderNo"), orderNo.trimmed()}}, rows))
        return false;
    // Both sides are compared as text, so company 3 matches "3" whether the column holds a number
    // or padded text.
    const QString company = QString::number(coyCode);
    return std::any_of(rows.cbegin(), rows.cend(), [&](const QVariantMap &row) {
        return row.value(QStringLiteral("COYCODE")).toString().trimmed() == company;
    });
}

}  // namespace ordering
