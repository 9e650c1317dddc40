/*
 * Prints a report document without a preview and returns true only when printDocument succeeds.
 */
#include "ReportOutput.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

#include <QPrinter>

namespace creditors {

bool printStraight(const report::Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const report::PreviewServices &services = report::previewServices();
    // Without a chooser the default printer is used; a refused choice returns false with no
    // message here.
    if (services.choosePrinter && !services.choosePrinter(printer, parent))
        return false;
    QString error;
    if (!report::printDocument(doc, printer, &error)) {
        ui::error(error, 1);
        return false;
    }
    return true;
}

}  // namespace creditors
