/*
 * Prints a document without a preview and reduces the outcome to one bool.
 */
#include "ReportOutput.h"

#include "Output.h"
#include "Preview.h"

#include "platform/ui/Messages.h"

#include <QPrinter>

namespace report {

bool printStraight(const report::Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const report::PreviewServices &services = report::previewServices();
    // Cancelling returns false without a message, so the result alone does not tell it from a
    // failed print.
    if (services.choosePrinter && !services.choosePrinter(printer, parent))
        return false;
    QString error;
    if (!report::printDocument(doc, printer, &error)) {
        ui::error(error, 1);
        return false;
    }
    return true;
}

}  // namespace report
