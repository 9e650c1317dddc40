#pragma once

// The one door from the batch dialog to the stock item expiry report (the received batches of
// the company's order lines whose expiry date lies in a range, both ends included): the dialog
// asks for the report here and previews or prints what it gets.

#include "platform/report/Report.h"

#include <QDate>
#include <QString>

#include <memory>

namespace labels {

struct ExpiryReportRun {
    int iCoyCode = 0;
    QDate dtStart;    // the first expiry date listed
    QDate dtStop;     // the last
    QString caption;  // "Batch report" for a preview; empty: the report's own title
};

// The report of the run, its rows read now; null when it could not be read (the reason was shown).
std::unique_ptr<report::Report> expiryReport(const ExpiryReportRun &run);

}  // namespace labels
