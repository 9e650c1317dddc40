#pragma once

// Finalising a GST return: the boxes worked out from the rows it includes, every row of the
// period not yet in a return marked as included (GSTCALC 1), and the return stored as one
// LQGST row, all in one write transaction. Another desktop cannot post between the figures and
// the marks, so a row posted meanwhile is both counted and marked or neither; a failed step
// leaves nothing marked and nothing stored.
//
//     const gst::FinaliseOutcome done = gst::finaliseReturn(db, {coy, from, to, box9, manualAdjustment});
//     if (!done.ok) { for (const QString &m : done.messages) ui::error(m, 1); return; }
//     showBoxes(done.boxes);
//
// The marks do not depend on the basis; in this order:
//   1. the cash-journal lines of each of the company's accounts with GST (also GSTDATE = the
//      period's end), found through the account-lines rule;
//   2. payment headers whose AMOUNT is not 0;   3. payment lines;
//   4. write-offs of an invoice;   5. credit and debit notes;   6. supplier charges;
//   7. the invoices a return counts (data::countsInGstReturn);   8. the receipts journal;
// then the stored return: COYNO, GSTBEGDATE, GSTENDDATE, boxes 5 to 15 and REFUND (0 only when
// box 15 is above 0).
//
// A period that overlaps a return the company has stored is refused, naming that return's
// dates: no period is returned twice.

#include "GstReturn.h"

#include <QStringList>

namespace gst {

struct FinaliseInput {
    int coyCode = 0;
    QDate from, to;
    double box9 = 0.0;
    double manualAdjustment = 0.0;
};

struct FinaliseOutcome {
    bool ok = false;
    // What to tell the user, each with a beep: a refusal, or the failed step's messages.
    QStringList messages;
    db::Error error;  // what the engine said, when a step failed
    Boxes boxes;      // the stored figures, when done
    qint64 returnRecNo = 0;
};

FinaliseOutcome finaliseReturn(const db::Database &db, const FinaliseInput &input);

// "Unable to update cash journal..try again." and the other steps' messages, in step order
// (1 to 8); the cash journal's first names the account: "Transaction update failed on account
// code " and its ACCTCODE.
QString stepFailureMessage(int step);
QString accountFailureMessage(const QString &acctCode);

}  // namespace gst
