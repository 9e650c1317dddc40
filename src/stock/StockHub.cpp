/*
 * Reads and changes stock items on behalf of the stock window: the modes that shape it, one item's
 * fields, stock totals, searches, batches and deletion. The functions keep no state; each takes
 * the database and works from a company code, a record number or both. Searches return an item's
 * MATCODE rather than its row. Deletion runs in two stages, a quick refusal before the user is
 * asked and a full check together with the delete itself.
 */
#include "StockHub.h"

#include "PointOfSale.h"

#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"

#include <QVariantMap>

namespace stock {

using data::Outcome;

namespace {

QVariantMap coy(int coyCode) { return {{QStringLiteral("iCoyCode"), coyCode}}; }

// Tells whether a query finds a row, reading one at most. It appends its own LIMIT, so the SQL
// passed in must not end with one. A failed read also returns false, so failed has to be looked at
// before false is taken to mean that nothing was found.
bool anyRow(const db::Database &db, const QString &sql, const QVariantMap &params, bool &failed)
{
    QList<QVariantMap> rows;
    failed = !db::selectRows(db, sql + QStringLiteral(" LIMIT 1"), params, rows);
    return !failed && !rows.isEmpty();
}

}  // namespace

// Gathers settings from three sources. A company without a STKCNTRL row keeps the default for
// bookShop, while lay-bys are asked of the database as a whole, with no company given.
HubModes readHubModes(const db::Database &db, int coyCode)
{
    HubModes modes;
    if (const auto row = db::selectRow(db, QStringLiteral("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = :iCoyCode"),
                                       coy(coyCode)))
        modes.bookShop = row->value(QStringLiteral("BOOKLIST")).toInt() == 1;
    const PosSettings pos = readPosSettings(db, coyCode);
    modes.hasPosSettings = pos.installed;
    modes.clothingSetting = pos.clothing;
    modes.optionsSetting = pos.options;
    modes.hasLayBys = hasLayBys(db);
    return modes;
}

// Finds the row by ROWID, so no company is needed, and returns nothing if the row is gone. Texts
// are trimmed so they can be compared and bound as codes. NULL numbers read as 0, so an item with
// a NULL MATACTIVE counts as inactive.
std::optional<HubItem> readHubItem(const db::Database &db, qint64 recNo)
{
    const auto row = db::selectRow(
        db,
        QStringLiteral("SELECT MATCODE, MATCODECOY, MATDESC, BARCODE, LINKCODE, SUBGROUP, IMAGELOC, MATPRICE, "
                       "MATCOST, MATACTIVE, HASITEMS FROM MATERIALS WHERE ROWID = :iRecNo"),
        {{QStringLiteral("iRecNo"), recNo}});
    if (!row)
        return std::nullopt;
    HubItem item;
    item.recNo = recNo;
    item.matCode = row->value(QStringLiteral("MATCODE")).toString().trimmed();
    item.matCodeCoy = row->value(QStringLiteral("MATCODECOY")).toString().trimmed();
    item.desc = row->value(QStringLiteral("MATDESC")).toString().trimmed();
    item.barCode = row->value(QStringLiteral("BARCODE")).toString().trimmed();
    item.linkCode = row->value(QStringLiteral("LINKCODE")).toString().trimmed();
    item.subGroup = row->value(QStringLiteral("SUBGROUP")).toString().trimmed();
    item.imageLoc = row->value(QStringLiteral("IMAGELOC")).toString().trimmed();
    item.price = row->value(QStringLiteral("MATPRICE")).toDouble();
    item.cost = row->value(QStringLiteral("MATCOST")).toDouble();
    item.active = row->value(QStringLiteral("MATACTIVE")).toInt() != 0;
    item.hasItems = row->value(QStringLiteral("HASITEMS")).toInt() != 0;
    return item;
}

// Returns nothing only when the read fails; a company without stock gets zeros, since SUM over no
// rows is NULL and reads as 0. Items with zero or negative stock are left out instead of reducing
// the sums, and a NULL NONSTOCK counts as a stock item. With 10 units bought at 2.50 and priced at
// 4.00, and another item at -3 units, the result is value 25, items 10 and retail 40.
std::optional<HubTotals> hubTotals(const db::Database &db, int coyCode, db::Error *error)
{
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT SUM(NOITEMS * MATBUY) AS TVALUE, SUM(NOITEMS) AS TITEMS, "
                                       "SUM(NOITEMS * MATPRICE) AS TRETAIL FROM MATERIALS "
                                       "WHERE COYCODE = :iCoyCode AND COALESCE(NONSTOCK, 0) = 0 AND NOITEMS > 0"),
                        coy(coyCode), rows)) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    HubTotals totals;
    if (!rows.isEmpty()) {
        totals.value = rows[0].value(QStringLiteral("TVALUE")).toDouble();
        totals.items = rows[0].value(QStringLiteral("TITEMS")).toDouble();
        totals.retail = rows[0].value(QStringLiteral("TRETAIL")).toDouble();
    }
    return totals;
}

std::optional<QString> findForGo(const db::Database &db, int coyCode, const QString &typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    // The text tried lower-cased or as typed can only equal an upper-cased field where it equals
    // the upper-cased text, so one try decides. Codes and bar codes are kept as typed (codes upper
    // case): the tags find them at once; a field held in another case is looked for after.
    const QString text = typed.toUpper();
    const QVariantMap params{{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sMatcode"), text}};
    // The tests run in order and the first hit wins, so an exact code beats an equal bar code.
    // Typing abc1 searches for ABC1; an item stored as Abc1 is found only by the third test, and
    // the code is returned as stored.
    for (const char *test : {"MATCODE = :sMatcode", "BARCODE = :sMatcode", "UPPER(MATCODE) = :sMatcode",
                             "UPPER(BARCODE) = :sMatcode"}) {
        if (const auto row = db::selectRow(
                db,
                QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = :iCoyCode AND ") + QLatin1String(test)
                    + QStringLiteral(" ORDER BY MATCODE LIMIT 1"),
                params))
            return row->value(QStringLiteral("MATCODE")).toString().trimmed();
    }
    return std::nullopt;
}

std::optional<QString> findContaining(const db::Database &db, int coyCode, const QString &field, const QString &typed)
{
    const QString text = typed.trimmed();
    // A column name cannot be a bound parameter, so field goes into the SQL as text. Accepting
    // just these two names keeps anything else out of the statement. Empty text is turned away
    // because its pattern would match every description.
    if (text.isEmpty() || (field != QLatin1String("MATDESC") && field != QLatin1String("SRCHNAME")))
        return std::nullopt;
    // The text may stand anywhere in the field: ham becomes %ham% and finds Sledge Hammer. Of
    // several matches the lowest MATCODE is returned.
    const auto row = db::selectRow(
        db,
        QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = :iCoyCode AND UPPER(") + field
            + QStringLiteral(") LIKE UPPER(:sText) ORDER BY MATCODE LIMIT 1"),
        {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sText"), QLatin1Char('%') + text + QLatin1Char('%')}});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("MATCODE")).toString().trimmed();
}

bool hasOrders(const db::Database &db, int coyCode, const QString &matCode)
{
    bool failed = false;
    return anyRow(db, QStringLiteral("SELECT STOCKNO FROM ORDDETAIL WHERE COYCODE = :iCoyCode AND STOCKNO = :sStockNo"),
                  {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sStockNo"), matCode}}, failed);
}

QList<BatchLine> batchList(const db::Database &db, int coyCode, const QString &matCode)
{
    QList<QVariantMap> rows;
    // Order lines without a batch are left out, including those where BATCHID is NULL, because
    // comparing NULL with <> is never true in SQL.
    db::selectRows(db,
                   QStringLiteral("SELECT ORDNUM, BATCHID, EXPDATE, MANDATE FROM ORDDETAIL WHERE COYCODE = :iCoyCode "
                                  "AND STOCKNO = :sStockNo AND BATCHID <> :sId ORDER BY ORDNUM"),
                   {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sStockNo"), matCode},
                    {QStringLiteral("sId"), QStringLiteral("")}},
                   rows);
    QList<BatchLine> out;
    for (const QVariantMap &row : rows)
        out.append({row.value(QStringLiteral("ORDNUM")).toString().trimmed(),
                    row.value(QStringLiteral("BATCHID")).toString().trimmed(), row.value(QStringLiteral("EXPDATE")).toDate(),
                    row.value(QStringLiteral("MANDATE")).toDate()});
    return out;
}

// ---- deleting

QString packageNotDeletableText() { return QStringLiteral("You cannot delete a package.  Remove its components first."); }
QString hasOrdersText() { return QStringLiteral("There are current orders for this item.  You need to remove them first."); }
QString deleteQuestionText() { return QStringLiteral("Confirm you want to delete this entry?"); }
QString hasStylesText() { return QStringLiteral("Cannot delete.  This item has style details.  Delete them first."); }
QString inUseText(const QString &matCode) { return QStringLiteral("Cannot Delete!  Code ") + matCode + QStringLiteral(" is in use."); }
QString partOfPackageText() { return QStringLiteral("This item is part of a package.  Please remove it first."); }
QString partOfOptionsText() { return QStringLiteral("This item is part of a set of options.  Please remove it first."); }

// An empty result means the user may be asked to confirm. The package test comes first as it needs
// no query. deleteStockItem calls this again, so a refusal added here applies at both stages.
std::optional<Outcome> refuseBeforeDeleteQuestion(const db::Database &db, int coyCode, const HubItem &item)
{
    if (item.isPackage())
        return Outcome::refused(packageNotDeletableText(), 1);
    if (hasOrders(db, coyCode, item.matCode))
        return Outcome::refused(hasOrdersText(), 2);
    return std::nullopt;
}

// Runs every check and the delete inside one data::postTogether call. All refusals come before the
// first write, so a refused item leaves its row and its button link as they were. The checks go
// from orders and styles through ledger, invoice and sale lines to membership of other items.
Outcome deleteStockItem(const db::Database &db, int coyCode, const HubItem &item, bool packageMode)
{
    return data::postTogether(db, [&]() -> Outcome {
        // Read again because the caller's copy dates from before the question; the code and flags
        // tested below are the stored ones.
        const auto now = readHubItem(db, item.recNo);
        if (!now)
            return Outcome::done();  // another desktop took it away
        // What was asked before the question holds still at the write.
        if (const auto refusal = refuseBeforeDeleteQuestion(db, coyCode, *now))
            return *refusal;
        if (now->hasItems)
            return Outcome::refused(hasStylesText(), 2);
        const QVariantMap params{{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCode"), now->matCode}};
        struct Use {
            const char *table;
            const char *sql;
        };
        const Use uses[] = {
            {"MATLEDG", "SELECT MATCODE FROM MATLEDG WHERE COYCODE = :iCoyCode AND MATCODE = :sCode"},
            {"INVDETAIL", "SELECT STOCKNO FROM INVDETAIL WHERE COYCODE = :iCoyCode AND STOCKNO = :sCode"},
        };
        for (const Use &use : uses) {
            // A book without the table cannot hold a use of the item there, and querying it would
            // fail and block the delete.
            if (!db.tableExists(QLatin1String(use.table)))
                continue;
            bool failed = false;
            const bool found = anyRow(db, QLatin1String(use.sql), params, failed);
            // Tested before found, because anyRow returns false on failure and the item would
            // otherwise pass as unused.
            if (failed)
                return Outcome::failed(db.lastError());
            if (found)
                return Outcome::refused(inUseText(now->matCode));
        }
        // Three outcomes: no value means the read failed, true means the item has been sold, and
        // only false lets the delete go on.
        const std::optional<bool> sold = itemHasSaleLines(db, coyCode, now->matCode);
        if (!sold)
            return Outcome::failed(db.lastError());
        if (*sold)
            return Outcome::refused(inUseText(now->matCode));
        bool failed = false;
        // Looks for the item as a component of another one. The rows found are the same in either
        // mode; packageMode only chooses the wording.
        if (anyRow(db, QStringLiteral("SELECT STKCODE FROM STKITEMS WHERE COYCODE = :iCoyCode AND STKCODE = :sCode"),
                   params, failed))
            return Outcome::refused(packageMode ? partOfPackageText() : partOfOptionsText(), 2);
        if (failed)
            return Outcome::failed(db.lastError());
        // If companies 1 and 2 both have HAMMER, deleting it from company 1 keeps the link, and
        // deleting it later from company 2 removes the link too.
        if (hasButtonLinks(db)) {
            // The link names no company: it goes with the last company's item of the code.
            const bool others = anyRow(db,
                                       QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE <> :iCoyCode "
                                                      "AND MATCODE = :sCode"),
                                       params, failed);
            if (failed)
                return Outcome::failed(db.lastError());
            if (!others && !deleteButtonLink(db, now->matCode))
                return Outcome::failed(db.lastError());
        }
        if (!db::deleteRow(db, QStringLiteral("MATERIALS"), item.recNo))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

// Gives the SUBGROUP to store after components were edited. The two empty-looking results differ:
// an empty string means clear the mark, while no value means leave the stored one alone. Without
// components the mark is cleared even when modified is false. A changed combo that still has
// components gives COMBO.
std::optional<QString> subGroupAfter(CompositeKind kind, bool hasComponents, bool modified)
{
    if (!hasComponents)
        return QString();
    if (!modified)
        return std::nullopt;
    return kind == CompositeKind::Combo ? QStringLiteral("COMBO") : QStringLiteral("PACKAGE");
}

// Takes a plain string, so a caller using subGroupAfter must skip this call when that returned no
// value.
bool writeSubGroup(const db::Database &db, qint64 recNo, const QString &subGroup)
{
    return db::updateRow(db, QStringLiteral("MATERIALS"), recNo, {{QStringLiteral("SUBGROUP"), subGroup}});
}

}  // namespace stock
