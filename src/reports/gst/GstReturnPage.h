#pragma once

// The page of a stored GST return as Inland Revenue's GST101A lays it out, with its payment
// slip: the taxpayer block (boxes 1 to 4), boxes 5 to 15 from the stored row, box 16 on the slip
// repeating box 15, and every bracket empty for the user to mark by hand. Shared by the printed
// return of the return window (TGST101Form) and the reprint (TGSTReprintForm); one page per
// stored row, A4 portrait, money as "$0.00". Nothing is worked out again: the page shows what a
// finalise stored.

#include "GstReturn.h"

#include "platform/report/Report.h"

#include <QDate>

#include <memory>
#include <optional>

namespace gst {

// The texts that are the same on every page of one document.
struct ReturnPageTexts {
    QString monthLine;   // the period's end, "mmmm yyyy"
    QString fromDate, toDate;
    QString dueLine;     // "d mmmm yyyy"
    QString slipDue;     // "d mmm yyyy"
};

// The company's stored returns whose GSTBEGDATE lies from `from` to `to`, in the order stored,
// laid out one page each. With no such row and a `draft` (the return as the window works it
// out), one page of the draft's boxes, marked as not yet finalised; with neither, no page.
// Nothing, with `error`, when they cannot be read.
std::unique_ptr<report::Report> returnPages(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                            const ReturnPageTexts &texts, const std::optional<Boxes> &draft,
                                            db::Error *error = nullptr);

// The words that mark a return printed before it is finalised.
QString notFinalisedText();

}  // namespace gst
