#include "labels/ExpiryReportOpener.h"

namespace labels {

std::unique_ptr<report::Report> expiryReport(const ExpiryReportRun &run)
{
    // Stands for the stock reports' expiry report until it is joined here: a titled, empty A4
    // report, so that the dialog's preview, print and busy tests work on their own.
    auto rpt = std::make_unique<report::Report>(run.caption.isEmpty() ? QStringLiteral("Stock item expiry report - by batch")
                                                                      : run.caption);
    rpt->page() = report::PageSetup::a4Portrait();
    rpt->setData(std::make_shared<report::ListData>(QStringList{}));
    rpt->setPrintIfEmpty(true);
    return rpt;
}

}  // namespace labels
