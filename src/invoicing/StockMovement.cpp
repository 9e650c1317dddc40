/*
 * Looks up a company's stock item by code and adjusts stock counts when the units on an invoice
 * line change. The move takes the difference between the units before and now and applies it to
 * the item, then to the components listed for it, inside one transaction. The variant taking a
 * code finds the item first and hands over to the variant taking an item. The outcome comes back
 * in the StockMove, whose result is set only when the move did not go through as normal.
 */
#include "StockMovement.h"

#include "RowLookup.h"

#include "data/BankingKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QList>

namespace invoicing {

namespace {

const QStringList kItemColumns{QStringLiteral("MATCODE"),   QStringLiteral("BARCODE"),   QStringLiteral("SUBGROUP"),
                                QStringLiteral("MATDESC"),   QStringLiteral("NONSTOCK"),  QStringLiteral("HASITEMS"),
                                QStringLiteral("MATACTIVE"), QStringLiteral("MATPRICE"),  QStringLiteral("MATBUY"),
                                QStringLiteral("MATCOST"),   QStringLiteral("RETURNED"),  QStringLiteral("DISCLIMIT"),
                                QStringLiteral("ITEMSTOCK"), QStringLiteral("UNITS")};

// The first item of the company that the condition (with the company and one code) finds.
std::optional<StockItem> firstItem(const db::Database &db, const QString &condition, int coyCode, const QString &code,
                                   bool &failed, db::Error *error)
{
    db::Error e;
    const auto q = RowLookup::first(db, QStringLiteral("MATERIALS"), kItemColumns, condition, {coyCode, code},
                                    QStringLiteral("rowid"), &e);
    // No row and a failed query both return nullopt; only failed tells them apart, and the
    // caller's error is written only on a failure.
    if (!q) {
        failed = e.isSet();
        if (failed && error)
            *error = e;
        return std::nullopt;
    }
    StockItem item;
    item.recNo = q->recNo();
    item.matCode = q->str(QStringLiteral("MATCODE")).trimmed();
    item.barCode = q->str(QStringLiteral("BARCODE")).trimmed();
    item.subGroup = q->str(QStringLiteral("SUBGROUP")).trimmed();
    item.desc = q->str(QStringLiteral("MATDESC"));
    // Only the value 1 takes an item out of stock keeping, whereas any MATACTIVE other than 0
    // counts as active.
    item.keptInStock = q->integer(QStringLiteral("NONSTOCK")) != 1;
    item.hasItems = q->integer(QStringLiteral("HASITEMS")) == 1;
    item.active = q->integer(QStringLiteral("MATACTIVE")) != 0;
    item.retailPrice = q->num(QStringLiteral("MATPRICE"));
    item.buyPrice = q->num(QStringLiteral("MATBUY"));
    item.tradePrice = q->num(QStringLiteral("MATCOST"));
    // The column names do not match the fields here: the distributor price is read from RETURNED
    // and onOrder from ITEMSTOCK.
    item.distPrice = q->num(QStringLiteral("RETURNED"));
    item.discLimit = q->num(QStringLiteral("DISCLIMIT"));
    item.onOrder = q->num(QStringLiteral("ITEMSTOCK"));
    item.units = q->str(QStringLiteral("UNITS"));
    return item;
}

bool addToItem(const db::Database &db, qint64 recNo, double onHand, double sold, db::Error &error)
{
    // Adding inside the UPDATE avoids reading the counts first, and COALESCE starts a NULL count
    // at 0, since NULL plus a number stays NULL in SQL.
    if (db.write(QStringLiteral("UPDATE MATERIALS SET NOITEMS = COALESCE(NOITEMS, 0) + ?, "
                                "ITEMSOLD = COALESCE(ITEMSOLD, 0) + ? WHERE rowid = ?"),
                 {onHand, sold, recNo}))
        return true;
    error = db.lastError();
    return false;
}

struct Component {
    QString itemCode;
    double multiplier = 0.0;
};

}  // namespace

std::optional<StockItem> findStockItem(const db::Database &db, int coyCode, const QString &code, db::Error *error)
{
    const QString typed = code.trimmed();
    // A blank code ends here without a query, so it cannot match an item whose own code is blank.
    if (typed.isEmpty())
        return std::nullopt;
    bool failed = false;
    if (auto item = firstItem(db, QStringLiteral("COYCODE = ? AND MATCODE = ?"), coyCode, typed, failed, error))
        return item;
    // A failed MATCODE query must stop here; going on to BARCODE could hide the error behind a
    // match or a plain "not found".
    if (failed)
        return std::nullopt;
    return firstItem(db, QStringLiteral("COYCODE = ? AND BARCODE = ?"), coyCode, typed, failed, error);
}

StockMove moveLineStock(const db::Database &db, int coyCode, const StockItem &item, double unitsBefore,
                        double unitsNow, UnitsSold sold)
{
    StockMove move;
    move.item = item;
    // This returns before the transaction starts, so the components of such an item are not moved
    // either.
    if (!item.keptInStock) {
        move.result = StockMove::NotKeptInStock;
        return move;
    }
    auto fail = [&](const db::Error &e) {
        move.result = StockMove::Failed;
        move.error = e;
        return move;
    };
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(tx.lastError());

    // Going from 2 units to 5 gives a change of 3: NOITEMS drops by 3 and, with UnitsSold::Move,
    // ITEMSOLD rises by 3. Going from 2 to 0 gives -2, which puts 2 back.
    const double change = unitsNow - unitsBefore;
    const double soldChange = sold == UnitsSold::Move ? change : 0.0;
    db::Error error;
    if (!addToItem(db, item.recNo, -change, soldChange, error))
        return fail(error);

    if (!item.subGroup.isEmpty()) {
        // The components are read into a list first, so the query is out of scope before the
        // updates begin.
        QList<Component> components;
        {
            db::Query q(db, QStringLiteral("SELECT ITEMCODE, SOLD FROM STKITEMS WHERE COYCODE = :iCoyCode "
                                           "AND STKCODE = :sMatCode AND ITEMCOY = :sSubGroup ORDER BY rowid"));
            q.bind(QStringLiteral("iCoyCode"), coyCode);
            q.bind(QStringLiteral("sMatCode"), item.matCode);
            q.bind(QStringLiteral("sSubGroup"), item.subGroup);
            if (!q.open())
                return fail(q.lastError());
            for (; !q.eof(); q.next())
                components.append({q.str(QStringLiteral("ITEMCODE")).trimmed(), q.num(QStringLiteral("SOLD"))});
        }
        for (const Component &c : std::as_const(components)) {
            bool failed = false;
            const QString matCodeCoy = data::joinKey({c.itemCode, data::keyNumber(coyCode)});
            std::optional<StockItem> part =
                firstItem(db, QStringLiteral("COYCODE = ? AND MATCODECOY = ?"), coyCode, matCodeCoy,
                          failed, &error);
            // The bar code is tried only when the key lookup ran properly and found no row.
            if (!part && !failed)
                part = firstItem(db, QStringLiteral("COYCODE = ? AND BARCODE = ?"), coyCode, c.itemCode,
                                 failed, &error);
            if (failed)
                return fail(error);
            // A component without a matching item is skipped; the others still move and the result
            // does not report it.
            if (!part)
                continue;
            // The multiplier is the component's quantity per unit: with 2 per unit and a change of
            // 3, its NOITEMS drops by 6. Only this one level is followed, not components of
            // components.
            if (!addToItem(db, part->recNo, -c.multiplier * change, c.multiplier * soldChange, error))
                return fail(error);
        }
    }
    // Reached only after every update has succeeded; each earlier failure returns without
    // committing.
    if (!tx.commit())
        return fail(tx.lastError());
    return move;
}

StockMove moveLineStock(const db::Database &db, int coyCode, const QString &stockNo, double unitsBefore,
                        double unitsNow, UnitsSold sold)
{
    db::Error error;
    const std::optional<StockItem> item = findStockItem(db, coyCode, stockNo, &error);
    if (!item) {
        StockMove move;
        // The lookup returns nullopt in both cases, so the error decides between a database
        // failure and an unknown code.
        move.result = error.isSet() ? StockMove::Failed : StockMove::ItemNotFound;
        move.error = error;
        return move;
    }
    return moveLineStock(db, coyCode, *item, unitsBefore, unitsNow, sold);
}

}  // namespace invoicing
