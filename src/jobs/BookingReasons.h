#pragma once

// Booking reasons: the company's standard services of type "POS" (HXSERVICE), shared with the
// point-of-sale bookings, which keep each service's items (HASMENU 1 once they are set up).
// A reason's code is unique among the company's booking reasons, letter case counting; services
// of other types are never listed, changed or deleted here. The duplicate check runs again
// inside the unit that writes, so two desktops cannot add one code twice.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QString>

namespace jobs {

using data::Outcome;

// SERVTYPE of a booking reason.
inline const QString kBookingReasonType = QStringLiteral("POS");

// Whether a booking reason of the company has exactly this code.
bool reasonCodeTaken(const db::Database &db, int coyCode, const QString &code);

// Adds a reason (recNo 0) or changes the description of the reason of that record number:
// refused with one beep for an empty code or description, or (adding) a code taken. Writes
// COYCODE, SERVCODE, SERVDESCR and SERVTYPE "POS" and nothing else. Done: the outcome's
// recNo is the row written.
Outcome saveBookingReason(const db::Database &db, int coyCode, qint64 recNo, const QString &code,
                          const QString &description);
// Deletes the reason of that record number; refused (one beep) when the point of sale has set
// up its items.
Outcome deleteBookingReason(const db::Database &db, int coyCode, qint64 recNo);

QString duplicatedReasonMessage();   // "Duplicated reason code.  Please enter a unique code."
QString reasonCodeMissingMessage();  // "Please include a reason code."
QString reasonDescMissingMessage();  // "Please include a description for the reason."
QString itemsSetUpMessage();         // "Can only edit here. Select 'Standard service' on bookings form to delete."
QString reasonNotDeletedMessage();   // "Deletion did not succeed.  Is someone else accessing this table?"

}  // namespace jobs
