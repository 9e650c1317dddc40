#pragma once

// Requisitions: stock taken out for the business's own use (LQREQUISITION, one row per
// requisition, keyed REQNOCOY = REQNO "-" company; LQREQDET its lines, by REQNOCOY). A
// requisition that draws down stock (DRAWDOWN 1) takes each line's quantity off its item's
// NOITEMS (stock::changeQuantities; no check against what is on hand, so it may go below 0).
//
// Every writer is one unit: the row and the stock it moves commit together or not at all, so
// stock always follows the lines:
// - a line saved takes its quantity (a new line), or gives the old quantity back to the item it
//   held and takes the new one from the item it holds now (an edited line);
// - a line deleted gives its quantity back; a requisition deleted goes with every line and its
//   stock;
// - switching "Draw down stock" on a requisition with lines takes (on) or gives back (off) the
//   stock of every line with the header's save.
// A line is refused while its requisition is not on file (it would belong to none). A code that
// names no item of the company moves nothing.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

namespace ordering {

// ---- texts

QString requisitionNotSavedText();        // "Save did not succeed. Try again."
QString requisitionLineNotSavedText();    // "Save did not succeed.  Try again."
QString requisitionLinesNotDeletedText(); // "Could not delete details..is someone else accessing them?"
QString requisitionNotDeletedText();      // "Could not delete requisition.  Is someone else using it?"
QString noRequisitionText();              // "Please add a requisition first." (a line without one)
QString deleteRequisitionQuestion();      // "Delete this requisition and its lines?"

// ---- the header

struct RequisitionEntry {
    QString reqNo;     // "Number :"
    QString whoFor;    // "Who by : "
    QString reason;    // "Reason :"
    QDate reqDate;     // "Date :"
    bool drawDown = false;  // "Draw down stock"
};

// Inserts the requisition (recNo 0) or changes it; recNo of the row on success. Refused: a
// number another requisition of the company holds.
data::Outcome saveRequisition(const db::Database &db, int coyCode, qint64 recNo, const RequisitionEntry &entry);

// Deletes the requisition with its lines, the stock of each given back when it draws down.
data::Outcome deleteRequisition(const db::Database &db, int coyCode, qint64 recNo);

// ---- lines

// Saves a line of the requisition (lineRecNo 0: a new one) with its stock. `quantity` is the
// text typed: one that is no number is refused.
data::Outcome saveRequisitionLine(const db::Database &db, int coyCode, qint64 requisitionRecNo, qint64 lineRecNo,
                                  const QString &matCode, const QString &quantity);

// Deletes a line, giving its stock back when its requisition draws down.
data::Outcome deleteRequisitionLine(const db::Database &db, int coyCode, qint64 lineRecNo);

}  // namespace ordering
