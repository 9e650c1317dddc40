/*
 * Turns a run's dates, company and caption into an opened expiry report, or shows the error and
 * returns null.
 */
#include "labels/ExpiryReportOpener.h"

#include "stock/ExpiryReport.h"

#include "platform/ui/Messages.h"

namespace labels {

std::unique_ptr<report::Report> expiryReport(const ExpiryReportRun &run)
{
    TExpiryReport expiry;
    expiry.iCoyCode = run.iCoyCode;
    expiry.dtStart = QDateTime(run.dtStart, QTime(0, 0));
    // Reaches to the last second of the day, so an expiry stored as 30 June 14:00 still falls in a
    // range ending 30 June.
    expiry.dtStop = QDateTime(run.dtStop, QTime(23, 59, 59));
    if (!run.caption.isEmpty())
        expiry.caption = run.caption;
    if (!expiry.open(db::Database::forAlias(QStringLiteral("KDW")))) {
        ui::error(expiry.lastError());
        return nullptr;
    }
    return expiry.report();
}

}  // namespace labels
