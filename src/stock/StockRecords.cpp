/*
 * Reads stock items from MATERIALS and moves their quantities. The lookups all go through
 * firstItem(), which selects one fixed column list and has itemOf() turn the row into a StockItem.
 * Quantity changes all end in changeQuantities(), which updates the item, and on request the
 * components of a package, inside one transaction. moveLineStock() sits on top of it and turns the
 * old and new units of a line into such a change. Lookups return no item both when nothing matches
 * and when the database fails, so callers tell the two apart by the error.
 */
#include "StockRecords.h"

#include "data/StockKeys.h"

#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "platform/money/Money.h"

#include <QList>

namespace stock {

namespace {

// The select and ItemRow both work from this list, so its order is free, but a field read in
// itemOf() has to be in it.
const QStringList kItemColumns{
    QStringLiteral("COYCODE"),  QStringLiteral("MATCODE"),   QStringLiteral("MATCODECOY"), QStringLiteral("BARCODE"),
    QStringLiteral("BUSCODE"),  QStringLiteral("SUPPCODE"),  QStringLiteral("LINKCODE"),   QStringLiteral("STKLINE"),
    QStringLiteral("STKGROUP"), QStringLiteral("SUBGROUP"),  QStringLiteral("MATDESC"),    QStringLiteral("UNITS"),
    QStringLiteral("STOCKCODE"), QStringLiteral("SRCHNAME"), QStringLiteral("AUTHOR"),     QStringLiteral("PUBLISHER"),
    QStringLiteral("EDITION"),  QStringLiteral("IMAGELOC"),  QStringLiteral("MATACTIVE"),  QStringLiteral("NONSTOCK"),
    QStringLiteral("HASITEMS"), QStringLiteral("AUTOLOAD"),  QStringLiteral("NOLOYALTY"),  QStringLiteral("WARNPER"),
    QStringLiteral("NO_SOLD"),  QStringLiteral("TOTALSOLD"), QStringLiteral("MATCOST"),    QStringLiteral("MATPRICE"),
    QStringLiteral("MATBUY"),   QStringLiteral("RETURNED"),  QStringLiteral("MATNUM"),     QStringLiteral("ITEMLIFE"),
    QStringLiteral("DISCLIMIT"), QStringLiteral("NOITEMS"),  QStringLiteral("ITEMSTOCK"),  QStringLiteral("ITEMSOLD"),
    QStringLiteral("ITEMWARN"), QStringLiteral("TOTAL_ORD"), QStringLiteral("LINENO"),     QStringLiteral("ITEMDATE"),
    QStringLiteral("LAST_ORD"), QStringLiteral("REPLACE"),   QStringLiteral("LAST_SOLD")};

// Ends in "WHERE ", so a condition must follow. It is built on the first call and kept.
const QString &itemSelect()
{
    static const QString sql = QStringLiteral("SELECT rowid, ") + kItemColumns.join(QStringLiteral(", "))
                               + QStringLiteral(" FROM MATERIALS WHERE ");
    return sql;
}

// One row of the select above, each field typed as its record format reads it.
class ItemRow {
public:
    // Keeps references only, so the definition and the values must outlive the row object.
    ItemRow(const db::TableDef &def, const QVariantList &values) : m_def(def), m_values(values) {}
    QVariant value(const QString &field) const
    {
        // The + 1 steps over the rowid that the select puts first: COYCODE is at 0 in the list and
        // at 1 in the row. A name missing from the list would give -1 + 1 = 0 and so pick up the
        // rowid.
        return db::readValue(m_def.fieldDef(field), m_values.value(kItemColumns.indexOf(field) + 1));
    }
    QString str(const QString &field) const { return value(field).toString().trimmed(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDate date(const QString &field) const { return value(field).toDate(); }

private:
    const db::TableDef &m_def;
    const QVariantList &m_values;
};

StockItem itemOf(const db::TableDef &def, const QVariantList &values)
{
    const ItemRow r(def, values);
    StockItem item;
    item.recNo = values.value(0).toLongLong();
    item.coyCode = int(r.integer(QStringLiteral("COYCODE")));
    item.matCode = r.str(QStringLiteral("MATCODE"));
    item.matCodeCoy = r.str(QStringLiteral("MATCODECOY"));
    item.barCode = r.str(QStringLiteral("BARCODE"));
    item.busCode = r.str(QStringLiteral("BUSCODE"));
    item.suppCode = r.str(QStringLiteral("SUPPCODE"));
    item.linkCode = r.str(QStringLiteral("LINKCODE"));
    item.stkLine = r.str(QStringLiteral("STKLINE"));
    item.stkGroup = r.str(QStringLiteral("STKGROUP"));
    item.subGroup = r.str(QStringLiteral("SUBGROUP"));
    // The description is the one text taken as stored; the others are trimmed.
    item.desc = r.value(QStringLiteral("MATDESC")).toString();
    item.units = r.str(QStringLiteral("UNITS"));
    item.stockCode = r.str(QStringLiteral("STOCKCODE"));
    item.srchName = r.str(QStringLiteral("SRCHNAME"));
    item.author = r.str(QStringLiteral("AUTHOR"));
    item.publisher = r.str(QStringLiteral("PUBLISHER"));
    item.edition = r.str(QStringLiteral("EDITION"));
    item.imageLoc = r.str(QStringLiteral("IMAGELOC"));
    item.active = r.integer(QStringLiteral("MATACTIVE")) != 0;
    // Anything but 1 counts as kept in stock, whereas the flags below are set only by exactly 1.
    item.keptInStock = r.integer(QStringLiteral("NONSTOCK")) != 1;
    item.hasItems = r.integer(QStringLiteral("HASITEMS")) == 1;
    item.autoLoad = r.integer(QStringLiteral("AUTOLOAD")) == 1;
    item.noLoyalty = r.integer(QStringLiteral("NOLOYALTY")) == 1;
    // Go by the member names here, not the column names: WARNPER, NO_SOLD and TOTALSOLD are read
    // as yes/no flags, set only when the number is 1.
    item.onSpecialFlag = r.num(QStringLiteral("WARNPER")) == 1.0;
    item.warnOnDiscount = r.num(QStringLiteral("NO_SOLD")) == 1.0;
    item.optionalPrices = r.num(QStringLiteral("TOTALSOLD")) == 1.0;
    item.tradePrice = r.num(QStringLiteral("MATCOST"));
    item.retailPrice = r.num(QStringLiteral("MATPRICE"));
    item.buyPrice = r.num(QStringLiteral("MATBUY"));
    // Columns with unlikely names again: RETURNED is read as a price, MATNUM as a percentage and
    // ITEMLIFE as an amount off.
    item.distPrice = r.num(QStringLiteral("RETURNED"));
    item.percentOff = r.num(QStringLiteral("MATNUM"));
    item.dollarsOff = r.num(QStringLiteral("ITEMLIFE"));
    item.discLimit = r.num(QStringLiteral("DISCLIMIT"));
    // NOITEMS is the quantity on hand and ITEMSTOCK the quantity on order; addToItem() writes by
    // the same reading.
    item.onHand = r.num(QStringLiteral("NOITEMS"));
    item.onOrder = r.num(QStringLiteral("ITEMSTOCK"));
    item.sold = r.num(QStringLiteral("ITEMSOLD"));
    item.minLevel = r.num(QStringLiteral("ITEMWARN"));
    item.maxOrder = r.num(QStringLiteral("TOTAL_ORD"));
    item.lineNo = r.num(QStringLiteral("LINENO"));
    item.specialStarts = r.date(QStringLiteral("ITEMDATE"));
    item.specialEnds = r.date(QStringLiteral("LAST_ORD"));
    item.expires = r.date(QStringLiteral("REPLACE"));
    item.lastSold = r.date(QStringLiteral("LAST_SOLD"));
    return item;
}

// Text values are bound without trailing blanks, as char fields are stored.
QString bound(const QString &text)
{
    QString out = text;
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}

// The first item (in record order) that the condition finds.
std::optional<StockItem> firstItem(const db::Database &db, const QString &condition, const QVariantList &params,
                                   bool &failed, db::Error *error)
{
    QVariantList values;
    bool found = false;
    failed = false;
    // Ordering by rowid makes the choice repeatable when several items share a barcode or supplier
    // code. "failed" is set even when the caller passes no error object, so it is the sure way to
    // tell a failed read from no match.
    if (!db.selectRow(itemSelect() + condition + QStringLiteral(" ORDER BY rowid LIMIT 1"), params, values, found)) {
        failed = true;
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return itemOf(db.schema().table(QStringLiteral("MATERIALS")), values);
}

// Adds the differences inside the SQL instead of writing back totals read earlier, so a change
// made since the item was read is kept. An empty quantity counts as 0.
bool addToItem(const db::Database &db, qint64 recNo, double onHand, double onOrder, double sold, bool onOrderFloor,
               db::Error &error)
{
    QString onOrderSet = QStringLiteral("ITEMSTOCK = COALESCE(ITEMSTOCK, 0) + ?");
    QVariantList values{onHand, onOrder};
    // With the floor, 3 on order and a change of -5 give 0 instead of -2. Quantities on hand and
    // sold have no floor and can go negative.
    if (onOrderFloor) {
        onOrderSet = QStringLiteral("ITEMSTOCK = CASE WHEN COALESCE(ITEMSTOCK, 0) + ? < 0 THEN 0 "
                                    "ELSE COALESCE(ITEMSTOCK, 0) + ? END");
        // The CASE has two placeholders for the same amount, so it is bound twice. The values must
        // stay in the order of the question marks: on hand, on order, sold, rowid.
        values << onOrder;
    }
    values << sold << recNo;
    if (db.write(QStringLiteral("UPDATE MATERIALS SET NOITEMS = COALESCE(NOITEMS, 0) + ?, ") + onOrderSet
                     + QStringLiteral(", ITEMSOLD = COALESCE(ITEMSOLD, 0) + ? WHERE rowid = ?"),
                 values))
        return true;
    error = db.lastError();
    return false;
}

struct Component {
    QString itemCode;
    double multiplier = 0.0;
};

}  // namespace

// Case and surrounding blanks do not matter: " voucher " is reserved too.
bool isReservedCode(const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    return upper == QLatin1String("VOUCHER") || upper == QLatin1String("EXPENSE");
}

std::optional<StockItem> readStockItem(const db::Database &db, qint64 recNo, db::Error *error)
{
    bool failed = false;
    return firstItem(db, QStringLiteral("rowid = ?"), {recNo}, failed, error);
}

// Matches MATCODE alone. An empty code returns without a query and leaves the error untouched.
std::optional<StockItem> findItemByCode(const db::Database &db, int coyCode, const QString &matCode, db::Error *error)
{
    const QString code = bound(matCode.trimmed());
    if (code.isEmpty())
        return std::nullopt;
    bool failed = false;
    return firstItem(db, QStringLiteral("COYCODE = ? AND MATCODE = ?"), {coyCode, code}, failed, error);
}

std::optional<StockItem> findStockItem(const db::Database &db, int coyCode, const QString &code, db::Error *error,
                                       CodeLookUp lookUp)
{
    const QString typed = bound(code.trimmed());
    if (typed.isEmpty())
        return std::nullopt;
    // The order is the precedence: an item's own code wins over another item's barcode, and the
    // supplier code comes last, only when asked for.
    QStringList conditions{QStringLiteral("COYCODE = ? AND MATCODE = ?"), QStringLiteral("COYCODE = ? AND BARCODE = ?")};
    if (lookUp == CodeLookUp::AlsoSupplierCode)
        conditions << QStringLiteral("COYCODE = ? AND BUSCODE = ?");
    for (const QString &condition : std::as_const(conditions)) {
        bool failed = false;
        if (auto item = firstItem(db, condition, {coyCode, typed}, failed, error))
            return item;
        // A failed read ends the search; going on could return a lower-ranked match for a code
        // that the failed step might have found.
        if (failed)
            return std::nullopt;
    }
    return std::nullopt;
}

// Gives the retail price unless the flag is set and both dates are valid. The first and last day
// both belong to the special.
SpecialPrice specialPrice(const StockItem &item, const QDate &today)
{
    SpecialPrice special;
    special.price = item.retailPrice;
    if (!item.onSpecialFlag || !item.specialStarts.isValid() || !item.specialEnds.isValid())
        return special;
    if (today < item.specialStarts || today > item.specialEnds)
        return special;
    special.onSpecial = true;
    // A percentage other than 0 takes precedence over the amount off. Retail 20.00 with 15 percent
    // gives 20.00 - 3.00 = 17.00; with 0 percent and 2.50 off it gives 17.50.
    const double off = item.percentOff != 0.0 ? item.retailPrice * item.percentOff / 100.0 : item.dollarsOff;
    special.price = money::roundCents(item.retailPrice - off);
    return special;
}

StockMove changeQuantities(const db::Database &db, int coyCode, const StockItem &item, const QuantityChange &change,
                           Components components)
{
    StockMove move;
    // The caller's copy goes back as it came: its quantities are those from before the change and
    // are not read again.
    move.item = item;
    if (!item.keptInStock && !change.evenIfNotKeptInStock) {
        move.result = StockMove::NotKeptInStock;
        return move;
    }
    // Every failure after this point leaves through here, before the commit, so a package is never
    // committed with only some of its updates made.
    auto fail = [&](const db::Error &e) {
        move.result = StockMove::Failed;
        move.error = e;
        return move;
    };
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(tx.lastError());

    db::Error error;
    if (!addToItem(db, item.recNo, change.onHand, change.onOrder, change.sold, change.onOrderNotBelowZero, error))
        return fail(error);

    if (components == Components::Move && item.isPackage()) {
        // The rows are collected first and the updates made afterwards, so nothing is written
        // while the component query is still running. A row belongs to the package when its
        // ITEMCOY equals the item's SUBGROUP as well.
        QList<Component> parts;
        const bool read = db.forEachRow(
            // A component row holds its units in one package in ITEMSTKD; SOLD only numbers the rows.
            QStringLiteral("SELECT ITEMCODE, ITEMSTKD FROM STKITEMS WHERE COYCODE = ? AND STKCODE = ? AND ITEMCOY = ? "
                           "ORDER BY rowid"),
            {coyCode, item.matCode, item.subGroup}, [&](const QVariantList &row) {
                parts.append({row.value(0).toString().trimmed(), row.value(1).toDouble()});
                return true;
            });
        if (!read)
            return fail(db.lastError());
        for (const Component &c : std::as_const(parts)) {
            bool failed = false;
            // A component is looked up by its company key first, then by barcode. An empty code
            // skips the barcode step, where it could match an item without one.
            std::optional<StockItem> part =
                firstItem(db, QStringLiteral("COYCODE = ? AND MATCODECOY = ?"),
                          {coyCode, data::stockItemKey(c.itemCode, coyCode)}, failed, &error);
            if (!part && !failed && !c.itemCode.isEmpty())
                part = firstItem(db, QStringLiteral("COYCODE = ? AND BARCODE = ?"), {coyCode, c.itemCode}, failed,
                                 &error);
            if (failed)
                return fail(error);
            // A component that matches no item is passed over, and the package and its other
            // components still move.
            if (!part)
                continue;
            // Selling 2 packages with 3 units of a part in each moves the part by 3 * -2 = -6 on
            // hand and 3 * 2 = 6 sold. Only one level is followed: a part that is itself a package
            // does not move its own components.
            if (!addToItem(db, part->recNo, c.multiplier * change.onHand, c.multiplier * change.onOrder,
                           c.multiplier * change.sold, change.onOrderNotBelowZero, error))
                return fail(error);
        }
    }
    if (!tx.commit())
        return fail(tx.lastError());
    return move;
}

StockMove moveLineStock(const db::Database &db, int coyCode, const StockItem &item, double unitsBefore,
                        double unitsNow, UnitsSold sold)
{
    // Going from 2 units to 5 takes 3 from stock and adds 3 to sold. Going from 5 to 0, as when a
    // line is removed, puts 5 back and takes 5 off sold.
    const double change = unitsNow - unitsBefore;
    QuantityChange q;
    q.onHand = -change;
    q.sold = sold == UnitsSold::Move ? change : 0.0;
    return changeQuantities(db, coyCode, item, q, Components::Move);
}

StockMove moveLineStock(const db::Database &db, int coyCode, const QString &stockNo, double unitsBefore,
                        double unitsNow, UnitsSold sold)
{
    db::Error error;
    const std::optional<StockItem> item = findStockItem(db, coyCode, stockNo, &error);
    if (!item) {
        StockMove move;
        // An empty stock number also ends as ItemNotFound, because the lookup returns without
        // setting an error. In both cases the move carries no item.
        move.result = error.isSet() ? StockMove::Failed : StockMove::ItemNotFound;
        move.error = error;
        return move;
    }
    return moveLineStock(db, coyCode, *item, unitsBefore, unitsNow, sold);
}

}  // namespace stock
