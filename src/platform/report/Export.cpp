/*
 * Hands a rendered document to the PDF, picture or cell writer according to the format and passes
 * on whether it succeeded.
 */
#include "Export.h"

namespace report {

bool exportDocument(const Document &doc, ExportFormat format, const QString &fileName, QString *error)
{
    switch (format) {
    case ExportFormat::Pdf:
        return exportPdf(doc, fileName, error);
    case ExportFormat::Png:
        // Checked first so that a document without pages gets its own message.
        if (doc.pageCount() == 0) {
            if (error)
                *error = QStringLiteral("The report has no pages to save as pictures.");
            return false;
        }
        // exportPng() returns a collection, and an empty one counts as failure.
        return !exportPng(doc, fileName, 300, error).isEmpty();
    case ExportFormat::Csv:
    case ExportFormat::Text:
    case ExportFormat::Html:
    case ExportFormat::Rtf:
    case ExportFormat::Xlsx:
        return exportCells(doc, format, fileName, error);
    }
    return false;
}

}  // namespace report
