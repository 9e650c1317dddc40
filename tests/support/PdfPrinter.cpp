/*
 * Replaces the preview's printer services with ones that set any printer to write one PDF file and
 * report success.
 */
#include "PdfPrinter.h"

#include "platform/report/Preview.h"

#include <QPrinter>

namespace tvtest {

PdfPrinter::PdfPrinter(const QString &file)
{
    report::PreviewServices services;
    services.choosePrinter = [file](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    // The lambda shares ownership of the name list, so it stays valid however long the services
    // keep the copy.
    services.namedPrinter = [file, named = m_named](QPrinter &printer, const QString &name, QWidget *) {
        named->append(name);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    report::setPreviewServices(services);
}

// Puts back default services, not those set before the constructor ran.
PdfPrinter::~PdfPrinter() { report::setPreviewServices({}); }

}  // namespace tvtest
