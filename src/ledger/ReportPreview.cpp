/*
 * Reads a report's pages and opens their preview. An empty result from readOrShow means the user
 * has already been told why, so a caller has nothing left to report.
 */
#include "ReportPreview.h"

#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

namespace ledger {

std::optional<report::Document> readOrShow(const DocumentReader &read, const QString &failure)
{
    db::Error error;
    auto doc = read(&error);
    if (!doc)
        ui::error(failure + QLatin1Char('\n') + error.cause(), 1);
    return doc;
}

report::PreviewWindow *showPreview(report::Document doc, QWidget *owner)
{
    report::PreviewWindow *shown = report::openPreview(std::move(doc), owner);
    if (shown)
        shown->removeMinimiseButton();
    return shown;
}

}  // namespace ledger
