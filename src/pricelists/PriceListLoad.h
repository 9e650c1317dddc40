#pragma once

// The first load of a company's stock from a source file (PriceListSources.h): one unit of
// work. The whole file is read and checked before anything is written; a file that is refused
// (not in the chosen layout, a line that fails its source's rule, a company whose stock a source
// needs empty) writes nothing, and what a good file gives is written in one transaction: the
// items with their common fields, the stock lines and groups they bring (each created once, in
// this company only), the suppliers of the own inventory export, the Penrock supplier and
// price-break rows and the MYOB prompt options. Lines the source passes over are listed.
//
// Every new item gets: COYCODE, MATCODE (trimmed), MATCODECOY = code "-" company, STOCKCODE
// (code + the source's suffix, or as the source says), SUPPCODE (the supplier box, or as the
// source says), MATACTIVE 1, HASITEMS 0, MATNUM 0, AUTOLOAD 1, LINENO the invoice line,
// ITEMSTOCK 0, unless the source names the field. An item code met a second time (in the file,
// or an item the company has) is passed over and listed: a first load never changes an item.

#include "PriceListSources.h"

#include "data/Outcome.h"

#include "platform/db/Database.h"
#include "platform/db/RowInserter.h"

#include <functional>

namespace pricelists {

struct LoadResult {
    bool ok = false;
    int loaded = 0;           // items written
    QString readerMessage;    // the reader's message of a refused file (first text shown)
    QString reason;           // why: the line and what is wrong in it, the refusal, the engine's cause
    int beeps = 0;
    QList<LineNote> skipped;  // lines passed over
};

// What a load tells its window after each item line written (the count so far).
using LoadProgress = std::function<void(int written)>;

LoadResult loadPriceList(const db::Database &db, int coyCode, Source source, const LoadOptions &options,
                         const QString &path, const LoadProgress &progress = {});
// The same for a file's text already read.
LoadResult loadPriceListText(const db::Database &db, int coyCode, Source source, const LoadOptions &options,
                             const QString &text, const LoadProgress &progress = {});

// The writers the load and the update share, inside the caller's transaction; false with the
// database's last error when the engine fails.
// A new item: its fields, COYCODE, MATCODECOY = code "-" company, MATNUM 0, AUTOLOAD 1 and
// LINENO the invoice line.
bool insertItem(db::RowInserter &items, int coyCode, const ItemFields &item, double invLine);
// This company's stock line of a code, added with its description when it has none.
bool addLineIfMissing(const db::Database &db, int coyCode, const QString &lineCode, const QString &desc);
// This company's group of a line, added with its description when the line has none of that code.
bool addGroupIfMissing(const db::Database &db, int coyCode, const QString &lineCode, const QString &groupCode,
                       const QString &desc);

// Texts.
QString completedText(int loaded);        // "Stock list load completed. 12 successfully loaded."
QString notCompletedText();               // hardware sources, after a refused load
QString booksFailedText();                // book sources, after a refused load
QString skippedText(const QList<LineNote> &skipped);  // "3 lines were not loaded:" and each line
QString supplierNeededText();             // "Please select a supplier code that matches the list source."
QString reservedLineText();               // "Please select an appropriate invoice line ... 1 and 2 are reserved."
QString stockExistsText();                // "Cannot load the inventory.  It already exists. Use update."
QString multiplierText();                 // "Enter the currency conversion multiplier. Or supplier record not created"
QString penrocksLoadedText();             // "Penrocks price list has already been loaded.  Use update instead."

// Descriptions of the stock lines a load creates (Carters, Mico, MYOB; the code itself for
// the others) are made in PriceListSources.cpp.

}  // namespace pricelists
