#pragma once

// A rendered report: its pages, each with everything drawn on it in millimetres from the sheet's
// top left corner, in drawing order. The same pages go to the preview, the printer, PDF and PNG;
// their texts, by band and line, go to the cell exports. Tests read a page the way a person
// does:
//
//   report::Document doc = rpt.render();
//   QCOMPARE(doc.pageCount(), 2);
//   QVERIFY(doc.page(2).says("Total 1,234.56"));
//   QRectF where = *doc.page(2).find("Total 1,234.56");

#include "Element.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace report {

enum class ExportFormat { Pdf, Png, Csv, Text, Html, Rtf, Xlsx };
QString exportFormatName(ExportFormat format);    // "PDF file", "Excel workbook", ...
QString exportFormatSuffix(ExportFormat format);  // "pdf", "xlsx", ...
QList<ExportFormat> allExportFormats();

struct PageText {
    QStringList lines;            // as laid out: wrapped, cut to the box
    std::vector<QRectF> lineRects;  // where each line's letters are
    QRectF box;                   // the element's box
    double ascent = 0;            // baseline below the top of each line, in mm
    Font font;
    Align align = Align::Left;
    int rotation = 0;
    bool clip = false;  // the text was cut to the box: painting keeps inside it
    BandType band = BandType::Detail;
    int bandIndex = 0;  // which printed band it belongs to, counted over the whole report
    QVariant value;     // the value before formatting, for spreadsheets
    QString mask;
    bool barcodeDigits = false;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct PageLine {
    QLineF line;
    double width = 0.2;
    QColor colour = Qt::black;
};

struct PageRect {
    QRectF rect;
    double penWidth = 0;  // 0: no outline
    QColor pen = Qt::black;
    QColor fill;          // invalid: not filled
};

struct PageImage {
    QRectF rect;
    QImage image;
    int rotation = 0;
};

using PageItem = std::variant<PageText, PageLine, PageRect, PageImage>;

// Where a printed band went.
struct PageBand {
    BandType type = BandType::Detail;
    QRectF rect;
    int index = 0;
};

class Page {
public:
    Page() = default;
    explicit Page(QSizeF size) : m_size(size) {}

    QSizeF size() const { return m_size; }
    const std::vector<PageItem> &items() const { return m_items; }
    const std::vector<PageBand> &bands() const { return m_bands; }

    std::vector<const PageText *> texts() const;
    // The page read line by line, top to bottom: texts side by side on a line (their heights
    // overlapping) joined left to right by one blank. Turned texts are read as a person turning
    // the page would: those turned alike and side by side along the reading direction make a
    // line of their own.
    QStringList lines() const;
    // Whether some line holds the text.
    bool says(const QString &text) const;
    // Where the first line holding the text shows it: the letters of the texts the match covers.
    std::optional<QRectF> find(const QString &text) const;

    void add(PageItem item) { m_items.push_back(std::move(item)); }
    void addBand(const PageBand &band) { m_bands.push_back(band); }

private:
    struct ReadLine {
        QString text;
        std::vector<std::pair<int, QRectF>> pieces;  // start in text, letters of that piece
    };
    std::vector<ReadLine> readLines() const;

    QSizeF m_size;
    std::vector<PageItem> m_items;
    std::vector<PageBand> m_bands;
};

class Document {
public:
    QString title;
    // What a saved copy is proposed to be called (no extension): the document's own name, an
    // invoice's "Invoice 1042"; empty: its title and the date. The folder it is saved in is
    // remembered per kind of document (empty: per title).
    QString saveName;
    QString saveKind;
    QList<ExportFormat> exports;  // what the preview offers
    ExportFormat defaultExport = ExportFormat::Pdf;
    // The printer the preview's Print proposes (the one the window that made it prints on);
    // empty: the default printer.
    QString printerName;
    QSizeF pageSize;              // of every page (also of a report that printed none)
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // 1-based, as the pages are numbered; throws std::out_of_range past the end.
    const Page &page(int number) const;
};

}  // namespace report
