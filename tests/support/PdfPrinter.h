#pragma once

// The current printer, standing in as a PDF file for as long as it lives: straight prints and
// the previews' Print write that file, which a test then reads with pdftotext. Prints on a named
// printer (the label windows) write it too, and the names asked for are kept in order.
//
//     tvtest::PdfPrinter printer(dir.filePath("printed.pdf"));
//     form.PrintBtn->click();
//     QVERIFY(readers::pdfText(dir.filePath("printed.pdf")).contains("Total"));

#include <QString>
#include <QStringList>

#include <memory>

namespace tvtest {

class PdfPrinter {
public:
    explicit PdfPrinter(const QString &file);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter &) = delete;
    PdfPrinter &operator=(const PdfPrinter &) = delete;

    QStringList printersNamed() const { return *m_named; }

private:
    std::shared_ptr<QStringList> m_named = std::make_shared<QStringList>();
};

}  // namespace tvtest
