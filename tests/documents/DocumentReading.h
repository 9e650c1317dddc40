#pragma once

// Reading a rendered invoice document the way the tests need: a text item by what it says (its
// wrapped lines joined by blanks), whether a page shows an item at all, and the invoice 1042 of
// the fixture set up for printing.

#include "InvoiceFixture.h"
#include "Readers.h"

#include "documents/CliInvFm.h"
#include "platform/report/Document.h"

#include <QStringList>

#include <vector>

namespace doctest {

// The text of an item with its wrapped lines joined by one blank.
QString flatText(const report::PageText &text);
// The first item on the page that says exactly this; null when none does.
const report::PageText *textItem(const report::Page &page, const QString &text);
// Every item's flat text, in drawing order.
QStringList itemTexts(const report::Page &page);
// The pictures drawn on a page.
QList<report::PageImage> images(const report::Page &page);
// The bands of a kind printed on a page, top to bottom, and the non-empty texts of one of them.
std::vector<report::PageBand> printedBands(const report::Page &page, report::BandType type);
QStringList textsOfBand(const report::Page &page, const report::PageBand &band);
// The first text of a band of a kind that says exactly this; null when none does.
const report::PageText *textInBand(const report::Page &page, report::BandType type, const QString &text);
// The lines of every page, for comparing two renderings.
QStringList allLines(const report::Document &doc);

// The fixture's invoice, company 1, customer SMITH, invoice 1042.
void setInvoice(documents::InvoiceDocument &invoice);

// The text pdftotext reads from a PDF file, blanks and line ends made single blanks.
QString pdfText(const QString &pdf);

// Whether `text` holds the parts one after the other: empty when it does, else the first part
// missing with what follows the place it was looked for from.
QString missingInOrder(const QString &text, const QStringList &parts);
// The non-empty cells of the rows of a CSV file (RFC 4180) that hold a cell saying `cell`;
// `ok` false when the file cannot be read or parsed.
QStringList csvCellsOfRow(const QString &csvFile, const QString &cell, bool *ok);
// How many number cells of a sheet hold this value.
int numberCells(const readers::Sheet &sheet, const QString &value);

// The query plan SQLite chooses for a document's query, with its bound values, one detail a line.
QStringList queryPlan(const db::Query &query, const QVariantMap &bindings);

}  // namespace doctest
