#pragma once

// The laid-out texts of a report as cells, band by band and line by line, for the exports that
// keep data rather than pictures: CSV, plain text, HTML, RTF and Excel. Each text of a band is
// one cell (a memo keeps its lines in one cell); texts of a band whose tops lie on one line form
// a row. Columns come from where the texts line up on the page: left edges of left-aligned
// texts, right edges of right-aligned ones and centres of centred ones, so an amount column
// and its heading fall in one column. Page headers and footers are left out, and column headers
// after the first page, since they repeat what the first page says; bar-code digits are left
// out too.

#include "Document.h"

namespace report {

struct Cell {
    QString text;
    QVariant value;  // the value before formatting, when the cell shows it unchanged
    QString mask;
    Align align = Align::Left;
    bool bold = false;
    int column = 0;
};

struct CellRow {
    BandType band = BandType::Detail;
    std::vector<Cell> cells;  // by column, at most one per column
};

struct CellSheet {
    std::vector<CellRow> rows;
    std::vector<double> columnPositions;  // in millimetres from the sheet's left edge
    int columnCount() const { return int(columnPositions.size()); }
};

CellSheet cellSheet(const Document &doc);

QByteArray csvBytes(const Document &doc);   // RFC 4180: "," between fields, CR LF after rows, UTF-8
QByteArray textBytes(const Document &doc);  // the cells at their places, about 2 mm to a character
QByteArray htmlBytes(const Document &doc);  // one page holding one table
QByteArray rtfBytes(const Document &doc);   // one table, a row per line
QByteArray xlsxBytes(const Document &doc);  // numbers and dates stay numbers and dates

// Writes one of the cell formats; nothing is left behind on failure.
bool exportCells(const Document &doc, ExportFormat format, const QString &fileName, QString *error = nullptr);

}  // namespace report
