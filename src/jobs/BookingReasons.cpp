/*
 * Adds, changes and deletes the HXSERVICE rows that serve as booking reasons. Saving and deleting
 * each start a transaction, open a cursor through openReasons, find or insert the row and commit
 * as the last step, so a return before that leaves nothing written. Refusals carry a message for
 * the user, and failures carry the engine's error as well.
 */
#include "BookingReasons.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace jobs {

namespace {

// The company's booking reasons in the order they were added.
bool openReasons(db::Table &reasons, int coyCode)
{
    // The range value is a key of this index, so the tag and the company code belong together; the
    // filter then narrows the company's services to booking reasons.
    reasons.setIndexName(QStringLiteral("COYCODE"));
    reasons.setRange(coyCode);
    reasons.setFilter(QStringLiteral("SERVTYPE = ?"), {kBookingReasonType});
    return reasons.open();
}

}  // namespace

QString duplicatedReasonMessage() { return QStringLiteral("Duplicated reason code.  Please enter a unique code."); }
QString reasonCodeMissingMessage() { return QStringLiteral("Please include a reason code."); }
QString reasonDescMissingMessage() { return QStringLiteral("Please include a description for the reason."); }
QString itemsSetUpMessage()
{
    return QStringLiteral("Can only edit here. Select 'Standard service' on bookings form to delete.");
}
QString reasonNotDeletedMessage()
{
    return QStringLiteral("Deletion did not succeed.  Is someone else accessing this table?");
}

bool reasonCodeTaken(const db::Database &db, int coyCode, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM HXSERVICE WHERE COYCODE = :iCoyCode AND SERVTYPE = :sServType "
                                   "AND SERVCODE = :sCode LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sServType"), kBookingReasonType);
    // Trimmed as in saveBookingReason, so " R1 " is looked up as "R1", the form in which it would
    // be stored.
    q.bind(QStringLiteral("sCode"), code.trimmed());
    // False also when the query cannot be opened.
    return q.open() && !q.isEmpty();
}

Outcome saveBookingReason(const db::Database &db, int coyCode, qint64 recNo, const QString &code,
                          const QString &description)
{
    const QString servCode = code.trimmed();
    if (servCode.isEmpty())
        return Outcome::refused(reasonCodeMissingMessage(), 1);
    if (description.trimmed().isEmpty())
        return Outcome::refused(reasonDescMissingMessage(), 1);
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), data::notSavedMessage(), 1);
    db::Table reasons(db, QStringLiteral("HXSERVICE"));
    if (!openReasons(reasons, coyCode))
        return Outcome::failed(reasons.lastError(), data::notSavedMessage(), 1);
    // Only adding checks for a duplicate and sets SERVCODE. When editing, the code passed in has
    // to be non-empty but is not written, so a reason keeps its code for life.
    if (recNo == 0) {
        if (reasonCodeTaken(db, coyCode, servCode))
            return Outcome::refused(duplicatedReasonMessage(), 1);
        reasons.insert();
        reasons.setValue(QStringLiteral("SERVCODE"), servCode);
    } else {
        if (!reasons.gotoRecNo(recNo))
            return Outcome::failed({QStringLiteral("The booking reason is no longer on file."), {}},
                                   data::notSavedMessage(), 1);
        if (!reasons.edit())
            return Outcome::failed(reasons.lastError(), data::notSavedMessage(), 1);
    }
    reasons.setValue(QStringLiteral("COYCODE"), coyCode);
    reasons.setValue(QStringLiteral("SERVDESCR"), description.trimmed());
    reasons.setValue(QStringLiteral("SERVTYPE"), kBookingReasonType);
    if (!reasons.post()) {
        // The error is copied before cancel() so that the message shows why the post was refused.
        const db::Error error = reasons.lastError();
        reasons.cancel();
        return Outcome::failed(error, data::notSavedMessage(), 1);
    }
    // Read while the cursor still stands on the row just posted; a new row has no number the
    // caller could know beforehand.
    const qint64 written = reasons.recNo();
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), data::notSavedMessage(), 1);
    return Outcome::done(written);
}

Outcome deleteBookingReason(const db::Database &db, int coyCode, qint64 recNo)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), reasonNotDeletedMessage(), 1);
    db::Table reasons(db, QStringLiteral("HXSERVICE"));
    if (!openReasons(reasons, coyCode))
        return Outcome::failed(reasons.lastError(), reasonNotDeletedMessage(), 1);
    // A row that cannot be found counts as success, and with nothing changed there is nothing to
    // commit.
    if (!reasons.gotoRecNo(recNo))
        return Outcome::done();  // gone already
    // Tested on the row just found and before remove(), so a reason with items set up is left
    // untouched.
    if (reasons.integer(QStringLiteral("HASMENU")) == 1)
        return Outcome::refused(itemsSetUpMessage(), 1);
    if (!reasons.remove())
        return Outcome::failed(reasons.lastError(), reasonNotDeletedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), reasonNotDeletedMessage(), 1);
    return Outcome::done();
}

}  // namespace jobs
