/*
 * Lists, saves and deletes the STKITEMS rows that belong to an owning stock item, through one
 * SELECT whose filter depends on the kind of composite. The listing and the check for remaining
 * rows share that SELECT, so a saved row is found again only when it carries the values filtered
 * on. Saving and deleting each run as one unit and pair the row change with an update of
 * MATERIALS: a price difference for a package, the SUBGROUP for a combo. Options have no such side
 * effect; their owner's SUBGROUP is brought in line separately by settleOptions.
 */
#include "CompositeRows.h"

#include "data/StockKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"

#include <QVariantMap>

namespace stock {

using data::Outcome;

namespace {

// Package and Options share the value PACKAGE. A package query is narrowed further by EDITION, an
// options query is not.
QString itemCoy(CompositeKind kind)
{
    return kind == CompositeKind::Combo ? QStringLiteral("COMBO") : QStringLiteral("PACKAGE");
}

// Called only for packages and combos, since option rows are saved without an EDITION. Any kind
// but Combo would get PACK.
QString edition(CompositeKind kind)
{
    return kind == CompositeKind::Combo ? QStringLiteral("COMBO") : QStringLiteral("PACK");
}

// The :sPack placeholder appears only for packages and combos, and rowsParams must bind it under
// the same condition. The ORDER BY stays last so that hasRows can append its LIMIT, and
// nextOptionButton relies on that order to find the last row.
QString rowsSql(CompositeKind kind)
{
    QString sql = QStringLiteral("SELECT ROWID AS RECNO, ITEMCODE, ITEMDESC, ITEMSTKD, ITEMPRICE, ITEMBUY, SOLD FROM STKITEMS "
                                 "WHERE COYCODE = :iCoyCode AND STKCODE = :sMatCode AND ITEMCOY = :sPackage");
    if (kind != CompositeKind::Options)
        sql += QStringLiteral(" AND EDITION = :sPack");
    return sql + QStringLiteral(" ORDER BY ROWID");
}

// Holds exactly the names rowsSql uses for the same kind, so a filter added there needs its value
// added here.
QVariantMap rowsParams(int coyCode, const QString &matCode, CompositeKind kind)
{
    QVariantMap params{{QStringLiteral("iCoyCode"), coyCode},
                       {QStringLiteral("sMatCode"), matCode},
                       {QStringLiteral("sPackage"), itemCoy(kind)}};
    if (kind != CompositeKind::Options)
        params.insert(QStringLiteral("sPack"), edition(kind));
    return params;
}

// The answer means something only when failed comes back false: a read that fails can also leave
// the list empty, which looks the same as having no rows.
bool hasRows(const db::Database &db, int coyCode, const QString &matCode, CompositeKind kind, bool &failed)
{
    QList<QVariantMap> rows;
    failed = !db::selectRows(db, rowsSql(kind) + QStringLiteral(" LIMIT 1"), rowsParams(coyCode, matCode, kind), rows);
    return !rows.isEmpty();
}

// Moves the package's prices by a difference, reading what the row holds at the write.
bool movePackagePrices(const db::Database &db, qint64 ownerRecNo, double price, double trade)
{
    // COALESCE makes an unset price count as 0. Without it NULL plus 10 would stay NULL and the
    // package would never gain a price.
    return db.write(QStringLiteral("UPDATE MATERIALS SET MATPRICE = COALESCE(MATPRICE, 0) + ?, "
                                   "MATCOST = COALESCE(MATCOST, 0) + ? WHERE ROWID = ?"),
                    {price, trade, ownerRecNo});
}

}  // namespace

// Columns are converted through QVariant, so one without a value arrives as 0 or an empty string.
QList<ComponentRow> compositeRows(const db::Database &db, int coyCode, const QString &matCode, CompositeKind kind)
{
    QList<QVariantMap> rows;
    db::selectRows(db, rowsSql(kind), rowsParams(coyCode, matCode, kind), rows);
    QList<ComponentRow> out;
    for (const QVariantMap &r : rows) {
        ComponentRow row;
        row.recNo = r.value(QStringLiteral("RECNO")).toLongLong();
        row.itemCode = r.value(QStringLiteral("ITEMCODE")).toString();
        row.itemDesc = r.value(QStringLiteral("ITEMDESC")).toString();
        row.units = r.value(QStringLiteral("ITEMSTKD")).toDouble();
        row.price = r.value(QStringLiteral("ITEMPRICE")).toDouble();
        row.trade = r.value(QStringLiteral("ITEMBUY")).toDouble();
        row.sold = r.value(QStringLiteral("SOLD")).toInt();
        out.append(row);
    }
    return out;
}

std::optional<ComponentItem> lookUpComponent(const db::Database &db, int coyCode, const QString &code)
{
    // Trimming comes first because both look-ups use the trimmed text; a blank code returns
    // nothing without running a query.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString columns = QStringLiteral("SELECT ROWID AS RECNO, MATCODE, MATDESC, SUBGROUP, MATPRICE, MATCOST FROM MATERIALS ");
    auto row = db::selectRow(db, columns + QStringLiteral("WHERE MATCODECOY = :sMatCodeCoy"),
                             {{QStringLiteral("sMatCodeCoy"), data::stockItemKey(trimmed, coyCode)}});
    // The bar code is tried only when no item has the code as its key, so an item's own code wins
    // over another item's equal bar code. If several items share the bar code, the lowest MATCODE
    // is taken, which keeps the choice the same from call to call.
    if (!row)
        row = db::selectRow(db, columns + QStringLiteral("WHERE COYCODE = :iCoyCode AND BARCODE = :S ORDER BY MATCODE LIMIT 1"),
                            {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("S"), trimmed}});
    if (!row)
        return std::nullopt;
    ComponentItem item;
    item.recNo = row->value(QStringLiteral("RECNO")).toLongLong();
    item.matCode = row->value(QStringLiteral("MATCODE")).toString().trimmed();
    item.desc = row->value(QStringLiteral("MATDESC")).toString().trimmed();
    item.subGroup = row->value(QStringLiteral("SUBGROUP")).toString().trimmed();
    item.price = row->value(QStringLiteral("MATPRICE")).toDouble();
    item.cost = row->value(QStringLiteral("MATCOST")).toDouble();
    return item;
}

// There is no filter on ITEMCOY, so a row of any kind, under any owner of the company, is enough.
bool isComponentInCompany(const db::Database &db, int coyCode, const QString &matCode)
{
    return db::selectRow(db,
                         QStringLiteral("SELECT ITEMCODE FROM STKITEMS WHERE COYCODE = :iCoyCode AND ITEMCODE = :sCode LIMIT 1"),
                         {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCode"), matCode}})
        .has_value();
}

// Last means the highest ROWID, not the highest SOLD: rows holding 1, 2 and 4 in that order give
// 5.
int nextOptionButton(const db::Database &db, int coyCode, const QString &matCode)
{
    const QList<ComponentRow> rows = compositeRows(db, coyCode, matCode, CompositeKind::Options);
    return rows.isEmpty() ? 1 : rows.last().sold + 1;
}

QString notSavedText() { return QStringLiteral("Something went wrong.  The item was not saved. Try again."); }

// Works in a fixed order: the option's code is checked, the row is inserted or updated, then the
// kind's effect on MATERIALS follows. All of it sits in one unit, so a package's price and its
// component row stand or fall together.
Outcome saveComponent(const db::Database &db, int coyCode, const HubItem &owner, CompositeKind kind,
                      const ComponentSave &save)
{
    return data::postTogether(db, [&]() -> Outcome {
        // Only options are checked here; the codes of package and combo components are written as
        // given.
        if (kind == CompositeKind::Options && !lookUpComponent(db, coyCode, save.itemCode))
            return Outcome::refused(QStringLiteral("Please make sure a code/PLU has been selected."));
        QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                           {QStringLiteral("ITEMCOY"), itemCoy(kind)},
                           {QStringLiteral("STKCODE"), owner.matCode},
                           {QStringLiteral("ITEMCODE"), save.itemCode},
                           {QStringLiteral("ITEMDESC"), save.itemDesc}};
        // rowsSql filters these kinds on EDITION, so a row saved without it would be missing from
        // its own list.
        if (kind != CompositeKind::Options)
            values.insert(QStringLiteral("EDITION"), edition(kind));
        // For an edit the outcome carries the edited row's number; an insert replaces it with the
        // new row's.
        qint64 recNo = save.rowRecNo;
        if (save.adding) {
            values.insert(QStringLiteral("ITEMPRICE"), save.price);
            if (kind != CompositeKind::Options) {
                values.insert(QStringLiteral("ITEMSTKD"), save.units);
                values.insert(QStringLiteral("ITEMBUY"), save.trade);
                // Numbers the row after the one that was current: a soldBefore of 0 gives 1, and 3
                // gives 4.
                values.insert(QStringLiteral("SOLD"), save.soldBefore + 1);
            } else {
                values.insert(QStringLiteral("SOLD"), save.optionButton);
            }
            if (!db::insertRow(db, QStringLiteral("STKITEMS"), values, &recNo))
                return Outcome::failed(db.lastError(), notSavedText());
        } else {
            // The row is read again inside the unit because its values may have changed since the
            // boxes were filled.
            const auto stored = db::selectRow(db,
                                              QStringLiteral("SELECT ITEMSTKD, ITEMPRICE, ITEMBUY FROM STKITEMS WHERE ROWID = :iRecNo"),
                                              {{QStringLiteral("iRecNo"), save.rowRecNo}});
            if (!stored)
                return Outcome::failed(db.lastError(), notSavedText());
            // Each value moves the stored one by the change the user made to its box.
            const auto moved = [&](const char *field, double box, double old) {
                // With 10 in the box at first, 12 typed and 11 stored by now, this gives 12 + (11
                // - 10) = 13: the user's change of 2 lands on the stored 11.
                return box + (stored->value(QLatin1String(field)).toDouble() - old);
            };
            values.insert(QStringLiteral("ITEMPRICE"), moved("ITEMPRICE", save.price, save.oldPrice));
            // An edited option keeps its units and trade value. SOLD is written for no kind here,
            // so an edited row keeps its number.
            if (kind != CompositeKind::Options) {
                values.insert(QStringLiteral("ITEMSTKD"), moved("ITEMSTKD", save.units, save.oldUnits));
                values.insert(QStringLiteral("ITEMBUY"), moved("ITEMBUY", save.trade, save.oldTrade));
            }
            if (!db::updateRow(db, QStringLiteral("STKITEMS"), save.rowRecNo, values))
                return Outcome::failed(db.lastError(), notSavedText());
        }
        if (kind == CompositeKind::Package) {
            // A new component counts with its full value, an edited one with its change only: a
            // price going from 10 to 12 raises the package by 2. The units do not enter into it.
            const double price = save.adding ? save.price : save.price - save.oldPrice;
            const double trade = save.adding ? save.trade : save.trade - save.oldTrade;
            if (!movePackagePrices(db, owner.recNo, price, trade))
                return Outcome::failed(db.lastError(), notSavedText());
        } else if (kind == CompositeKind::Combo && save.componentRecNo != 0) {
            // Reached only with a known component item; a combo row saved without one leaves
            // MATERIALS alone.
            if (!db::updateRow(db, QStringLiteral("MATERIALS"), save.componentRecNo, {{QStringLiteral("SUBGROUP"), QStringLiteral("COMBO")}}))
                return Outcome::failed(db.lastError(), notSavedText());
        }
        return Outcome::done(recNo);
    });
}

Outcome deleteComponent(const db::Database &db, int coyCode, const HubItem &owner, CompositeKind kind,
                        const ComponentRow &shown, qint64 componentRecNo, bool *lastGone)
{
    // Kept outside the unit's lambda so that it can be weighed against the final outcome below.
    bool gone = false;
    const Outcome out = data::postTogether(db, [&]() -> Outcome {
        if (kind == CompositeKind::Package) {
            // The amounts come from the values shown, not from a new read of the row: a shown
            // price of 25 lowers MATPRICE by 25.
            if (!movePackagePrices(db, owner.recNo, -shown.price, -shown.trade))
                return Outcome::failed(db.lastError());
        } else if (kind == CompositeKind::Combo && componentRecNo != 0) {
            if (!db::updateRow(db, QStringLiteral("MATERIALS"), componentRecNo, {{QStringLiteral("SUBGROUP"), QString()}}))
                return Outcome::failed(db.lastError());
        }
        if (!db::deleteRow(db, QStringLiteral("STKITEMS"), shown.recNo))
            return Outcome::failed(db.lastError());
        bool failed = false;
        // Has to follow the delete, or the row being removed would still be counted. A failed read
        // ends the unit below, because taking it for an empty list would clear the owner's
        // SUBGROUP wrongly.
        gone = !hasRows(db, coyCode, owner.matCode, kind, failed);
        if (failed)
            return Outcome::failed(db.lastError());
        // An owner of options is passed over here; settleOptions deals with its SUBGROUP.
        if (gone && kind != CompositeKind::Options
            && !db::updateRow(db, QStringLiteral("MATERIALS"), owner.recNo, {{QStringLiteral("SUBGROUP"), QString()}}))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
    // gone may already be true when the SUBGROUP update after it fails, so the caller is told the
    // last row went only if the whole unit succeeded.
    if (lastGone)
        *lastGone = out.ok && gone;
    return out;
}

bool settleOptions(const db::Database &db, int coyCode, const HubItem &owner, bool *failed)
{
    bool readFailed = false;
    const bool has = hasRows(db, coyCode, owner.matCode, CompositeKind::Options, readFailed);
    // The owner is read afresh because the caller's copy may hold an older SUBGROUP.
    const auto now = readHubItem(db, owner.recNo);
    // An owner that cannot be read counts as a failure, and nothing is written on half the facts.
    if (readFailed || !now) {
        if (failed)
            *failed = true;
        return has;
    }
    // Stays true when the SUBGROUP and the rows already agree, since neither branch then writes.
    bool ok = true;
    if (!now->subGroup.isEmpty() && !has)
        ok = db::updateRow(db, QStringLiteral("MATERIALS"), owner.recNo, {{QStringLiteral("SUBGROUP"), QString()}});
    else if (now->subGroup.isEmpty() && has)
        ok = db::updateRow(db, QStringLiteral("MATERIALS"), owner.recNo, {{QStringLiteral("SUBGROUP"), QStringLiteral("PACKAGE")}});
    if (failed)
        *failed = !ok;
    return has;
}

}  // namespace stock
