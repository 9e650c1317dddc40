#pragma once

// The current printer, standing in as a PDF file for as long as it lives: straight prints and
// the previews' Print write that file, which a test then reads with pdftotext.
//
//     tvtest::PdfPrinter printer(dir.filePath("printed.pdf"));
//     form.PrintBtn->click();
//     QVERIFY(readers::pdfText(dir.filePath("printed.pdf")).contains("Total"));

#include <QString>

namespace tvtest {

class PdfPrinter {
public:
    explicit PdfPrinter(const QString &file);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter &) = delete;
    PdfPrinter &operator=(const PdfPrinter &) = delete;
};

}  // namespace tvtest
