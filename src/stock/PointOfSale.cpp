/*
 * Looks up point-of-sale records for the stock code and hands them over in two ways. The read
 * functions copy rows into plain values, while the open functions fill a query that the caller
 * owns and leave it open for a list; readCashSales joins the two by walking the query that
 * openCashSales prepares. The table tests near the top come before the SELECTs, so an absent table
 * ends a call early. The read functions with an optional, an ok field or an ok pointer keep a
 * failed read apart from an absent table, whereas the open functions answer false to both.
 */
#include "PointOfSale.h"

#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

#include <QVariantMap>

namespace stock {

namespace {

// Stops before any ordering so that each user can finish it: openSupplierSales adds a date range
// and ORDER BY, supplierHasSales adds LIMIT 1. What is appended must begin with a space. The one
// bound iCoyCode serves both company conditions, which keep the sale line and its item in the same
// company.
const QString kSupplierSalesSql = QStringLiteral(
    "SELECT S.MATCODE, M.MATDESC, M.MATPRICE, S.SALEDATE FROM SALESDET S, MATERIALS M "
    "WHERE S.COYCODE = :iCoyCode AND M.COYCODE = :iCoyCode AND M.SUPPCODE = :sSuppCode AND M.MATCODE = S.MATCODE");

// Lets callers leave out the ok pointer: a null one is skipped.
void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

}  // namespace

bool hasPosSettings(const db::Database &db) { return db.tableExists(QStringLiteral("HXGLOBAL")); }
bool hasSaleLines(const db::Database &db) { return db.tableExists(QStringLiteral("SALESDET")); }
bool hasSaleDockets(const db::Database &db) { return db.tableExists(QStringLiteral("CSHSALES")); }
bool hasLayBys(const db::Database &db) { return db.tableExists(QStringLiteral("LQLAYBYDET")); }
bool hasButtonLinks(const db::Database &db) { return db.tableExists(QStringLiteral("HOSPBTNLNK")); }
bool hasKeyCodeLines(const db::Database &db) { return db.tableExists(QStringLiteral("INVLINES")); }
bool hasServiceMenus(const db::Database &db) { return db.tableExists(QStringLiteral("HXMENU")); }

QString needsPointOfSaleText() { return QStringLiteral("This option needs Hexdesk to work."); }

// Sorting puts the company's own row at 0 and the others at 1, with ROWID settling ties. For
// company 3 and rows of companies 1, 3 and 2, the row of 3 is taken; for company 5 it is the row
// with the lowest ROWID.
PosSettings readPosSettings(const db::Database &db, int coyCode)
{
    PosSettings settings;
    settings.installed = hasPosSettings(db);
    if (!settings.installed)
        return settings;
    // A shop of several companies may keep a row per company; one row serves them all.
    const auto row = db::selectRow(db,
                                   QStringLiteral("SELECT CLOTHING, HASOPTIONS FROM HXGLOBAL ORDER BY "
                                                  "CASE WHEN COYCODE = :iCoyCode THEN 0 ELSE 1 END, ROWID LIMIT 1"),
                                   {{QStringLiteral("iCoyCode"), coyCode}});
    // Without a row, installed stays true and both options stay false. A flag counts as set when
    // its value is exactly 1, so NULL or 2 reads as off.
    if (row) {
        settings.clothing = row->value(QStringLiteral("CLOTHING")).toLongLong() == 1;
        settings.options = row->value(QStringLiteral("HASOPTIONS")).toLongLong() == 1;
    }
    return settings;
}

// The result has three states, so test for a value first and then read it: an optional holding
// false is itself true in a condition.
std::optional<bool> itemHasSaleLines(const db::Database &db, int coyCode, const QString &matCode)
{
    if (!hasSaleLines(db))
        return false;
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT MATCODE FROM SALESDET WHERE COYCODE = :iCoyCode AND MATCODE = :sCode LIMIT 1"),
                        {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCode"), matCode}}, rows))
        return std::nullopt;
    return !rows.isEmpty();
}

CashSales readCashSales(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                        const QDate &to)
{
    CashSales sales;
    sales.shown = hasSaleDockets(db);
    if (!sales.shown || !hasSaleLines(db))
        return sales;
    db::Query query(db);
    // Both tables were found above, so a false here means that the query did not open, and it is
    // reported as a failure rather than as an item without sales.
    if (!openCashSales(query, coyCode, matCode, from, to)) {
        sales.ok = false;
        return sales;
    }
    // Follows the rows in docket order, so after the loop it holds the SALEDATE of the last row,
    // which need not be the latest SALEDATE: range and order go by the docket's SLIPDATE.
    QDate last;
    for (query.first(); !query.eof(); query.next()) {
        CashSale line;
        line.slipNo = query.num(QStringLiteral("SLIPNO"));
        line.saleDate = query.date(QStringLiteral("SALEDATE"));
        line.amount = query.num(QStringLiteral("NETPRICE"));
        line.items = query.num(QStringLiteral("ITEMS"));
        sales.totalItems += line.items;
        sales.totalValue += line.amount;
        last = line.saleDate;
        sales.lines.append(line);
    }
    // Rounding comes before the zero test because sums of doubles leave residue: 0.1 + 0.2 - 0.3
    // gives about 5.6e-17, which would count as non-zero. Selling 2 and taking 2 back totals 0,
    // and lastDate then stays invalid although there are lines.
    sales.totalItems = money::roundCents(sales.totalItems);
    sales.totalValue = money::roundCents(sales.totalValue);
    if (sales.totalItems != 0)
        sales.lastDate = last;
    return sales;
}

// ITEMS takes its sign from the price: NOITEMS 2 with NETPRICE -30 gives -2, while a price of
// exactly 0 keeps +2. NOITEMS itself is returned unsigned beside it.
bool openCashSales(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to)
{
    // The caller may pass a query that has been used before, so its old rows and bindings are
    // dropped before the new text goes in.
    query.close();
    query.clearBindings();
    // A returned line keeps its quantity positive and its price below zero.
    query.setSql(QStringLiteral("SELECT D.SLIPNO, D.SALEDATE, D.NOITEMS, D.NETPRICE, "
                                "CASE WHEN D.NETPRICE < 0 THEN -D.NOITEMS ELSE D.NOITEMS END AS ITEMS "
                                "FROM SALESDET D, CSHSALES S WHERE D.COYCODE = :iCoyCode AND D.MATCODE = :sMatCode "
                                "AND S.SLIPNO = D.SLIPNO AND (S.SLIPDATE BETWEEN :StartDate AND :EndDate) "
                                "ORDER BY S.SLIPDATE, D.SLIPNO"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    query.bind(QStringLiteral("sMatCode"), matCode);
    query.bind(QStringLiteral("StartDate"), from);
    query.bind(QStringLiteral("EndDate"), to);
    const db::Database db = query.database();
    if (!hasSaleDockets(db) || !hasSaleLines(db))
        return false;
    return query.open();
}

bool openSupplierSales(db::Query &query, int coyCode, const QString &suppCode, const QDate &from, const QDate &to)
{
    query.close();
    query.clearBindings();
    // Both dates must be valid for the range to apply; with just one of them the sales of all
    // dates are listed. The same flag decides the SQL text and the bindings, so the date
    // parameters are bound exactly when the text holds them.
    const bool between = from.isValid() && to.isValid();
    query.setSql(kSupplierSalesSql
                 + (between ? QStringLiteral(" AND (S.SALEDATE BETWEEN :StartDate AND :EndDate)") : QString())
                 + QStringLiteral(" ORDER BY S.MATCODE"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    query.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    if (between) {
        query.bind(QStringLiteral("StartDate"), from);
        query.bind(QStringLiteral("EndDate"), to);
    }
    if (!hasSaleLines(query.database()))
        return false;
    return query.open();
}

// One row is enough for the answer, so nothing is counted or sorted. The code is trimmed as in
// openSupplierSales, so both look for the same supplier.
bool supplierHasSales(const db::Database &db, int coyCode, const QString &suppCode)
{
    if (!hasSaleLines(db))
        return false;
    return db::selectRow(db, kSupplierSalesSql + QStringLiteral(" LIMIT 1"),
                         {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sSuppCode"), suppCode.trimmed()}})
        .has_value();
}

bool openLayByLines(db::Query &query, int coyCode, const QString &search)
{
    query.close();
    query.clearBindings();
    // A search of blanks counts as no search. Otherwise " red " becomes %red%, and with both sides
    // in upper case it finds "Dark Red Coat". The condition and the sDesc binding hang on the same
    // test and must change together.
    const QString typed = search.trimmed();
    query.setSql(QStringLiteral("SELECT D.CLICODE, D.LAYBYCODE, D.MATCODE, D.CONDESC, D.UNITS, L.AMTPAID, L.AMTDUE, "
                                "L.LAYBYDATE, L.PICKUP, L.INSTR FROM LQLAYBYDET D, LQLAYBY L "
                                "WHERE D.COYCODE = :iCoyCode AND L.COYCODE = :iCoyCode AND L.LAYBYCODE = D.LAYBYCODE")
                 + (typed.isEmpty() ? QString() : QStringLiteral(" AND UPPER(D.CONDESC) LIKE UPPER(:sDesc)"))
                 + QStringLiteral(" ORDER BY D.MATCODE DESC"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!typed.isEmpty())
        query.bind(QStringLiteral("sDesc"), QStringLiteral("%") + typed + QStringLiteral("%"));
    const db::Database db = query.database();
    if (!hasLayBys(db) || !db.tableExists(QStringLiteral("LQLAYBY")))
        return false;
    return query.open();
}

bool deleteButtonLink(const db::Database &db, const QString &matCode)
{
    if (!hasButtonLinks(db))
        return true;
    // The row number is fetched first because deleteRow works by row number; ordering by ROWID
    // makes the choice definite when a code has several links, and the others stay.
    const auto link = db::selectRow(
        db, QStringLiteral("SELECT ROWID AS RECNO FROM HOSPBTNLNK WHERE MATCODE = :sCode ORDER BY ROWID LIMIT 1"),
        {{QStringLiteral("sCode"), matCode}});
    return !link || db::deleteRow(db, QStringLiteral("HOSPBTNLNK"), link->value(QStringLiteral("RECNO")).toLongLong());
}

QList<KeyCodeLine> readKeyCodeLines(const db::Database &db, int coyCode, bool *ok)
{
    // Set before the table test, so an absent table returns an empty list with ok true. An empty
    // list with ok false means the read failed.
    setOk(ok, true);
    QList<KeyCodeLine> lines;
    if (!hasKeyCodeLines(db))
        return lines;
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT * FROM INVLINES WHERE COYCODE = :iCoyCode ORDER BY ROWID"),
                        {{QStringLiteral("iCoyCode"), coyCode}}, rows)) {
        setOk(ok, false);
        return lines;
    }
    // The braces fill KeyCodeLine by position, so their order must match the struct's fields:
    // linkCode, lineNo, desc, bill. A NULL or absent column turns into an empty text or 0.
    for (const QVariantMap &row : rows)
        lines.append({row.value(QStringLiteral("LINKCODE")).toString().trimmed(),
                      row.value(QStringLiteral("INVLINENO")).toInt(), row.value(QStringLiteral("DESC")).toString().trimmed(),
                      row.value(QStringLiteral("BILL")).toInt()});
    return lines;
}

// The service code is matched as given, without trimming, while the descriptions are trimmed on
// the way out. As in readKeyCodeLines, ok separates a failed read from a service with no items.
QStringList readServiceMenu(const db::Database &db, int coyCode, const QString &servCode, bool *ok)
{
    setOk(ok, true);
    QStringList items;
    if (!hasServiceMenus(db))
        return items;
    db::Query query(db, QStringLiteral("SELECT MENDESC FROM HXMENU WHERE COYCODE = :iCoyCode AND SERVCODE = :sServCode "
                                       "ORDER BY ROWID"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    query.bind(QStringLiteral("sServCode"), servCode);
    if (!query.open()) {
        setOk(ok, false);
        return items;
    }
    for (query.first(); !query.eof(); query.next())
        items << query.str(QStringLiteral("MENDESC")).trimmed();
    return items;
}

}  // namespace stock
