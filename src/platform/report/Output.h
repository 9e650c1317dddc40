#pragma once

// The pages of a rendered report on a painter: the preview, PNG pictures, PDF files and
// printers all draw them through paintPage(), so each shows the same lines in the same places.
// Files are written whole or not at all.

#include "Document.h"

#include <QImage>
#include <QStringList>

class QPainter;
class QPrinter;

namespace report {

// Draws a page on a painter whose device has `dotsPerMm` dots to the millimetre, with the
// sheet's top left corner at the device's origin.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// A page as a picture on white, at `dpi` dots to the inch.
QImage renderPage(const Page &page, double dpi = 150);

// A PDF of every page (a report that printed nothing gives one blank page).
bool exportPdf(const Document &doc, const QString &fileName, QString *error = nullptr);
QByteArray pdfBytes(const Document &doc);

// One PNG per page: the file name itself for a one-page report, else the name with "_1",
// "_2" ... before the suffix. Returns the files written; nothing is left behind on failure.
QStringList exportPng(const Document &doc, const QString &fileName, double dpi = 300, QString *error = nullptr);

// Prints every page on a printer the caller has chosen (name, copies); the page size and the
// job name come from the report.
bool printDocument(const Document &doc, QPrinter &printer, QString *error = nullptr);

}  // namespace report
