/*
 * Saves and deletes stock requisitions and their lines, keeping the stock on hand in step with
 * what the lines hold. Each writer does its reads, stock moves and row writes inside one
 * data::postTogether call, so they stand or fall together. Whether a line moves stock depends on
 * the draw-down setting stored on its header, which is joined to the line by REQNOCOY. All stock
 * goes through moveStock, where a negative change takes and a positive one gives back. An Outcome
 * is refused when the input or the stored rows do not fit, and failed when the database reports an
 * error.
 */
#include "RequisitionRecords.h"

#include "data/OrderKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "stock/StockRecords.h"


namespace ordering {

using data::Outcome;

namespace {

// These names serve the row helpers only. The SELECT texts below spell the same tables out, so a
// rename has to reach both.
const QString kRequisitions = QStringLiteral("LQREQUISITION");
const QString kLines = QStringLiteral("LQREQDET");

// What the writers need from the header as stored: the number and key that a line copies, and the
// draw-down setting as it was before any edit.
struct StoredRequisition {
    QString reqNo;
    QString key;
    bool drawDown = false;
};

// Looks for the rowid and the company together, so the rowid of another company's requisition
// comes back as not found. An empty result has two causes, told apart by `failed`: true for a
// database error, false when there is no such row. Callers turn the first into a failed Outcome
// and the second into a refused one.
std::optional<StoredRequisition> readRequisition(const db::Database &db, int coyCode, qint64 recNo, bool &failed)
{
    QVariantList row;
    bool found = false;
    failed = !db.selectRow(QStringLiteral("SELECT REQNO, REQNOCOY, DRAWDOWN FROM LQREQUISITION WHERE rowid = ? AND COYCODE = ?"),
                           {recNo, coyCode}, row, found);
    if (failed || !found)
        return std::nullopt;
    // Draw-down is on only for a stored 1; a null or any other number reads as off.
    return StoredRequisition{row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                             row.value(2).toLongLong() == 1};
}

// A line as stored: the rowid to delete it by, and the code and quantity to move its stock by.
struct StoredLine {
    qint64 recNo = 0;
    QString key;
    QString matCode;
    double quantity = 0.0;
};

// Collects the lines first, so that callers change stock and delete rows after the read has ended,
// not in the middle of it. The condition needs no company because the key already carries it. Rows
// are appended, so callers pass an empty list. A requisition without lines gives true and an empty
// list; false means the read failed.
bool readLines(const db::Database &db, const QString &key, QList<StoredLine> &lines)
{
    return db.forEachRow(QStringLiteral("SELECT rowid, REQNOCOY, MATCODE, QUANTITY FROM LQREQDET WHERE REQNOCOY = ? "
                                        "ORDER BY rowid"),
                         {key}, [&](const QVariantList &row) {
                             lines.append({row.value(0).toLongLong(), row.value(1).toString().trimmed(),
                                           row.value(2).toString().trimmed(), row.value(3).toDouble()});
                             return true;
                         });
}

// Moves the company's item of the code by `change` on hand; a code no item has moves nothing.
bool moveStock(const db::Database &db, int coyCode, const QString &matCode, double change, db::Error &error)
{
    // A zero change or an empty code succeeds without looking the item up.
    if (change == 0.0 || matCode.isEmpty())
        return true;
    const auto item = stock::findItemByCode(db, coyCode, matCode, &error);
    // No item and no error means the code is unknown, which counts as success so that free-text
    // codes can be saved. With an error set the lookup itself failed, and the caller has to stop.
    if (!item)
        return !error.isSet();
    stock::QuantityChange quantities;
    // The change is signed: -5 takes five off the item, 5 puts five back.
    quantities.onHand = change;
    const stock::StockMove move = stock::changeQuantities(db, coyCode, *item, quantities);
    if (move.failed()) {
        error = move.error;
        return false;
    }
    return true;
}

// The quantity typed; nothing when it is no number.
std::optional<double> quantityOf(const QString &typed)
{
    QString text = typed.trimmed();
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

QString requisitionNotSavedText() { return QStringLiteral("Save did not succeed. Try again."); }
QString requisitionLineNotSavedText() { return QStringLiteral("Save did not succeed.  Try again."); }
QString requisitionLinesNotDeletedText() { return QStringLiteral("Could not delete details..is someone else accessing them?"); }
QString requisitionNotDeletedText() { return QStringLiteral("Could not delete requisition.  Is someone else using it?"); }
QString noRequisitionText() { return QStringLiteral("Please add a requisition first."); }
QString deleteRequisitionQuestion() { return QStringLiteral("Delete this requisition and its lines?"); }

// Both paths share `values`. With recNo 0 the number is checked and a row inserted; with any other
// recNo the stock is first brought in line with a changed draw-down setting and the row is then
// updated.
Outcome saveRequisition(const db::Database &db, int coyCode, qint64 recNo, const RequisitionEntry &entry)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        // The number and key are missing here on purpose: they are added for a new row only. An
        // edit therefore leaves REQNO and REQNOCOY as stored, whatever entry.reqNo holds, and the
        // lines stay joined to their header.
        QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                           {QStringLiteral("WHOFOR"), entry.whoFor},
                           {QStringLiteral("REASON"), entry.reason},
                           {QStringLiteral("REQDATE"), entry.reqDate},
                           {QStringLiteral("DRAWDOWN"), entry.drawDown ? 1 : 0}};
        if (recNo == 0) {
            const QString reqNo = entry.reqNo.trimmed();
            const QString key = data::requisitionKey(reqNo, coyCode);
            if (reqNo.isEmpty())
                return Outcome::refused(requisitionNotSavedText());
            // The number is this requisition's alone.
            QVariantList row;
            bool held = false;
            // The key combines number and company, so two companies can each have a requisition
            // with the same number. For number 15 of company 2 the key looked for is "15-2".
            if (!db.selectRow(QStringLiteral("SELECT 1 FROM LQREQUISITION WHERE REQNOCOY = ? LIMIT 1"), {key}, row, held))
                return Outcome::failed(db.lastError(), requisitionNotSavedText());
            if (held)
                return Outcome::refused(requisitionNotSavedText());
            values.insert(QStringLiteral("REQNO"), reqNo);
            values.insert(QStringLiteral("REQNOCOY"), key);
            qint64 written = 0;
            if (!db::insertRow(db, kRequisitions, values, &written))
                return Outcome::failed(db.lastError(), requisitionNotSavedText());
            return Outcome::done(written);
        }
        const auto stored = readRequisition(db, coyCode, recNo, failed);
        if (!stored)
            return failed ? Outcome::failed(db.lastError(), requisitionNotSavedText())
                          : Outcome::refused(requisitionNotSavedText());
        // Only a change of the setting moves stock. When it stays the same, the lines' quantities
        // were already dealt with as each line was saved, and moving them again would count them
        // twice.
        if (stored->drawDown != entry.drawDown) {
            // The lines' stock follows the new setting: taken when it is switched on, given back
            // when it is switched off.
            QList<StoredLine> lines;
            if (!readLines(db, stored->key, lines))
                return Outcome::failed(db.lastError(), requisitionNotSavedText());
            // For lines of 5 and 2, switching on moves their items by -5 and -2, and switching off
            // by +5 and +2.
            const double sign = entry.drawDown ? -1.0 : 1.0;
            for (const StoredLine &line : std::as_const(lines)) {
                db::Error error;
                if (!moveStock(db, coyCode, line.matCode, sign * line.quantity, error))
                    return Outcome::failed(error, requisitionNotSavedText());
            }
        }
        if (!db::updateRow(db, kRequisitions, recNo, values))
            return Outcome::failed(db.lastError(), requisitionNotSavedText());
        return Outcome::done(recNo);
    });
}

Outcome deleteRequisition(const db::Database &db, int coyCode, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        const auto stored = readRequisition(db, coyCode, recNo, failed);
        if (!stored)
            return failed ? Outcome::failed(db.lastError(), requisitionNotDeletedText())
                          : Outcome::refused(requisitionNotDeletedText());
        QList<StoredLine> lines;
        if (!readLines(db, stored->key, lines))
            return Outcome::failed(db.lastError(), requisitionLinesNotDeletedText());
        // Each line's quantity goes back just before its row is deleted, and the header goes last.
        // With draw-down off the lines hold no stock, so the move is skipped and only the rows go.
        for (const StoredLine &line : std::as_const(lines)) {
            db::Error error;
            if (stored->drawDown && !moveStock(db, coyCode, line.matCode, line.quantity, error))
                return Outcome::failed(error, requisitionLinesNotDeletedText());
            if (!db::deleteRow(db, kLines, line.recNo))
                return Outcome::failed(db.lastError(), requisitionLinesNotDeletedText());
        }
        if (!db::deleteRow(db, kRequisitions, recNo))
            return Outcome::failed(db.lastError(), requisitionNotDeletedText());
        return Outcome::done();
    });
}

// An edit is worked as undo, then redo: the old quantity is returned, the row rewritten, the new
// quantity taken. With draw-down on, changing 10 of item A to 4 of item B moves A by +10 and B by
// -4. If the code stays the same, both moves meet on one item and it ends 6 higher. The quantity
// is checked before the unit starts, so text that is no number touches no row.
Outcome saveRequisitionLine(const db::Database &db, int coyCode, qint64 requisitionRecNo, qint64 lineRecNo,
                            const QString &matCode, const QString &quantity)
{
    const std::optional<double> units = quantityOf(quantity);
    if (!units)
        return Outcome::refused(requisitionLineNotSavedText());
    const QString code = matCode.trimmed();
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        const auto requisition = readRequisition(db, coyCode, requisitionRecNo, failed);
        if (!requisition)
            return failed ? Outcome::failed(db.lastError(), requisitionLineNotSavedText())
                          : Outcome::refused(noRequisitionText());
        db::Error error;
        if (lineRecNo != 0) {
            QVariantList row;
            bool found = false;
            // The old code and quantity must be read before the update below overwrites them, as
            // they say what to give back.
            if (!db.selectRow(QStringLiteral("SELECT MATCODE, QUANTITY, REQNOCOY FROM LQREQDET WHERE rowid = ?"), {lineRecNo},
                              row, found))
                return Outcome::failed(db.lastError(), requisitionLineNotSavedText());
            // The line has to belong to the requisition passed in. Otherwise its stock would be
            // settled by another header's draw-down setting, and the update would move the line to
            // that requisition.
            if (!found || row.value(2).toString().trimmed() != requisition->key)
                return Outcome::refused(requisitionLineNotSavedText());
            // What the line held goes back to the item it named before the edit.
            if (requisition->drawDown
                && !moveStock(db, coyCode, row.value(0).toString().trimmed(), row.value(1).toDouble(), error))
                return Outcome::failed(error, requisitionLineNotSavedText());
        }
        // Number and key come from the stored header, not from the caller, so the line joins to a
        // requisition that exists.
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("REQNO"), requisition->reqNo},
                                 {QStringLiteral("REQNOCOY"), requisition->key},
                                 {QStringLiteral("MATCODE"), code},
                                 {QStringLiteral("QUANTITY"), *units}};
        qint64 written = lineRecNo;
        // An insert puts the new rowid in `written`; an update leaves it at lineRecNo. Either way
        // the caller gets the rowid of the saved line.
        if (lineRecNo == 0 ? !db::insertRow(db, kLines, values, &written) : !db::updateRow(db, kLines, lineRecNo, values))
            return Outcome::failed(db.lastError(), requisitionLineNotSavedText());
        if (requisition->drawDown && !moveStock(db, coyCode, code, -*units, error))
            return Outcome::failed(error, requisitionLineNotSavedText());
        return Outcome::done(written);
    });
}

Outcome deleteRequisitionLine(const db::Database &db, int coyCode, qint64 lineRecNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        QVariantList row;
        bool found = false;
        // The company is part of the condition, so a line of another company is treated as nothing
        // to delete.
        if (!db.selectRow(QStringLiteral("SELECT MATCODE, QUANTITY, REQNOCOY FROM LQREQDET WHERE rowid = ? AND COYCODE = ?"),
                          {lineRecNo, coyCode}, row, found))
            return Outcome::failed(db.lastError(), requisitionLinesNotDeletedText());
        if (!found)
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        // The caller passes no requisition, so the draw-down setting is found through the key
        // stored on the line.
        const auto drawDown = db::selectRow(
            db, QStringLiteral("SELECT DRAWDOWN FROM LQREQUISITION WHERE REQNOCOY = :sKey ORDER BY rowid LIMIT 1"),
            {{QStringLiteral("sKey"), row.value(2).toString().trimmed()}});
        db::Error error;
        if (drawDown && drawDown->value(QStringLiteral("DRAWDOWN")).toLongLong() == 1
            && !moveStock(db, coyCode, row.value(0).toString().trimmed(), row.value(1).toDouble(), error))
            return Outcome::failed(error, requisitionLinesNotDeletedText());
        if (!db::deleteRow(db, kLines, lineRecNo))
            return Outcome::failed(db.lastError(), requisitionLinesNotDeletedText());
        return Outcome::done();
    });
}

}  // namespace ordering
