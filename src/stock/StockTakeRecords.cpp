/*
 * Creates, counts, applies and empties a company's STKTAKE snapshot of its MATERIALS rows. Each
 * routine that writes does its work inside data::postTogether and returns an Outcome: done,
 * refused with a text when a rule stops it, or failed with the database's error. A row goes from
 * loadStockTake through any number of saveStockCount calls to updateStockFromTake, which applies
 * and removes it, or clearStockTake, which only removes it. Whether rows exist is itself the
 * state: a load demands none, an update demands some.
 */
#include "StockTakeRecords.h"

#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

#include <QVariantList>

namespace stock {

using data::Outcome;

namespace {

// Picks up db.lastError() at the moment of the call, so call it directly after the failing
// statement, before another one can replace the error.
Outcome engineFailed(const db::Database &db, const QString &message, int beeps = 0)
{
    return Outcome::failed(db.lastError(), message, beeps);
}

// The return value tells whether the query ran, and found carries the answer. Callers have to test
// both, or a failed read would pass for an empty stocktake.
bool hasRows(const db::Database &db, int coyCode, bool &found)
{
    QVariantList row;
    return db.selectRow(QStringLiteral("SELECT 1 FROM STKTAKE WHERE COYCODE = ? LIMIT 1"), {coyCode}, row, found);
}

}  // namespace

QString takeNotEmptyAllText()
{
    return QStringLiteral("Cannot update - complete the stock take process first or clear the table.");
}
QString takeNotEmptyLineText() { return QStringLiteral("Cannot update - complete the stock take process or clear the table."); }
QString noItemsToTakeText() { return QStringLiteral("Could not update stock take table.  Something has gone wrong."); }
QString noItemsInLineText() { return QStringLiteral("No stock items in this line."); }
QString takeCreatedText() { return QStringLiteral("Stock take table was successfully created."); }
QString takeNotCreatedText() { return QStringLiteral("Stock take table was not created."); }
QString nothingToUpdateText() { return QStringLiteral("No stock take records exist. Nothing to update from."); }
QString updateIncompleteText() { return QStringLiteral("Inventory update did not complete successfully."); }
QString clearFailedText() { return QStringLiteral("Could not clear the stock take table.  Make sure no one else is using it."); }
QString clearQuestionText()
{
    return QStringLiteral("Clearing the stock take table means you need to load it again. Proceed?");
}

// False means either no rows or a failed query; pass failed to tell the two apart.
bool stockTakeHasRows(const db::Database &db, int coyCode, bool *failed)
{
    bool found = false;
    const bool ok = hasRows(db, coyCode, found);
    if (failed)
        *failed = !ok;
    return ok && found;
}

Outcome loadStockTake(const db::Database &db, int coyCode, const StockTakeLoad &load)
{
    const QString lineCode = load.lineCode.trimmed();
    if (load.byLine && lineCode.isEmpty())
        return Outcome::refused(takeNotCreatedText(), 1);
    return data::postTogether(db, [&]() -> Outcome {
        bool loaded = false;
        if (!hasRows(db, coyCode, loaded))
            return engineFailed(db, takeNotCreatedText(), 1);
        if (loaded)
            return load.byLine ? Outcome::refused(takeNotEmptyLineText())
                               : Outcome::refused(takeNotEmptyAllText(), 1);
        // One statement copies the snapshot: the item's figures as they stand inside this unit.
        QString sql = QStringLiteral(
            "INSERT INTO STKTAKE (COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, AUTHOR, STKAMOUNT, SRCHNAME) "
            "SELECT COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, COALESCE(NOITEMS, 0), AUTHOR, 0, SRCHNAME "
            "FROM MATERIALS WHERE COYCODE = ? AND COALESCE(NONSTOCK, 0) = 0");
        // Parameters are matched by position, so the line code has to follow the company as its
        // question mark does: company 3 and line A1 bind as 3, A1.
        QVariantList params{coyCode};
        if (load.byLine) {
            // COALESCE lets a null SUBGROUP count as blank; compared directly, null would drop the
            // item from the load.
            sql += QStringLiteral(" AND STKLINE = ? AND COALESCE(SUBGROUP, '') = ''");
            params << lineCode;
        }
        sql += QStringLiteral(" ORDER BY MATCODE");
        if (!db.write(sql, params))
            return engineFailed(db, takeNotCreatedText(), 1);
        QVariantList row;
        bool found = false;
        // The company had no rows when hasRows was asked above, so counting all of them now gives
        // the number just inserted.
        if (!db.selectRow(QStringLiteral("SELECT COUNT(*) FROM STKTAKE WHERE COYCODE = ?"), {coyCode}, row, found))
            return engineFailed(db, takeNotCreatedText(), 1);
        const qint64 rows = row.value(0).toLongLong();
        if (rows == 0)
            return load.byLine ? Outcome::refused(noItemsInLineText(), 1) : Outcome::refused(noItemsToTakeText(), 1);
        return Outcome::done(rows);
    });
}

// The row is looked up even when there is no count to store, so a row removed meanwhile by an
// update or a clear is reported instead of passing for saved.
Outcome saveStockCount(const db::Database &db, qint64 takeRecNo, std::optional<double> count)
{
    return data::postTogether(db, [&]() -> Outcome {
        QVariantList row;
        bool found = false;
        if (!db.selectRow(QStringLiteral("SELECT 1 FROM STKTAKE WHERE rowid = ?"), {takeRecNo}, row, found))
            return engineFailed(db, data::notSavedMessage());
        if (!found)
            return Outcome::refused(QStringLiteral("This stock take row is no longer on file."));
        if (count && !db::updateRow(db, QStringLiteral("STKTAKE"), takeRecNo, {{QStringLiteral("STKAMOUNT"), *count}}))
            return engineFailed(db, data::notSavedMessage());
        return Outcome::done(takeRecNo);
    });
}

Outcome updateStockFromTake(const db::Database &db, int coyCode)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool loaded = false;
        if (!hasRows(db, coyCode, loaded))
            return engineFailed(db, updateIncompleteText());
        if (!loaded)
            return Outcome::refused(nothingToUpdateText(), 1);
        // Each item kept in stock whose count differs from what it holds now takes its count: the
        // whole stocktake in one statement, so that the items and the emptied table commit together.
        // Items sold since the load are set to the count all the same.
        const QString counted = QStringLiteral(
            "SELECT T.STKAMOUNT FROM STKTAKE T WHERE T.COYCODE = MATERIALS.COYCODE AND T.MATCODE = MATERIALS.MATCODE");
        // The subquery serves twice: it fetches the count and, inside EXISTS, picks the items.
        // Without EXISTS an item with no stocktake row would have its NOITEMS set to null. With 12
        // on hand, a count of 10 sets 10, a count of 12 writes nothing and a count of 0 sets 0.
        const QString sql = QStringLiteral("UPDATE MATERIALS SET NOITEMS = (") + counted
                            + QStringLiteral(" LIMIT 1) WHERE COYCODE = ? AND COALESCE(NONSTOCK, 0) = 0 AND EXISTS (")
                            + counted + QStringLiteral(" AND T.STKAMOUNT <> COALESCE(MATERIALS.NOITEMS, 0))");
        if (!db.write(sql, {coyCode}))
            return engineFailed(db, updateIncompleteText());
        // The delete has to come after the update, which reads these rows.
        if (!db.write(QStringLiteral("DELETE FROM STKTAKE WHERE COYCODE = ?"), {coyCode}))
            return engineFailed(db, QStringLiteral("Could not clear the stock take records!"), 1);
        return Outcome::done();
    });
}

// Unlike the update, this does not ask first whether rows exist, so an empty stocktake is not
// refused.
Outcome clearStockTake(const db::Database &db, int coyCode)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db.write(QStringLiteral("DELETE FROM STKTAKE WHERE COYCODE = ?"), {coyCode}))
            return engineFailed(db, clearFailedText(), 1);
        return Outcome::done();
    });
}

// For example, a value of 110 at 10 percent contains 10 of GST.
double stockValueGst(double valueInclusive, double gstPercent)
{
    return gstPercent != 0 ? money::gstContent(valueInclusive, gstPercent) : 0.0;
}

}  // namespace stock
