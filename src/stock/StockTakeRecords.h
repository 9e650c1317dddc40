#pragma once

// The stocktake of a company: a snapshot of its items in the work table STKTAKE (one row per
// item: code, bar code, description, author, alternate code and the quantity on hand when
// loaded, NOITEMS), the counts typed against it (STKAMOUNT, 0 until counted), and the update that
// sets each item's NOITEMS to its count and empties the table. Nothing is posted to the ledgers.
//
// - A load starts only while the company's stocktake is empty, and that test runs inside the
//   load's own unit: two desktops loading at once never load twice. "All" takes every item kept
//   in stock (NONSTOCK 0), packages and combos included; "By line" the line's items kept in stock
//   that are neither packages nor combos. The rows come in MATCODE order.
// - A count typed is stored as typed, 0 included; a count box left empty keeps the stored count.
// - "Update stock" is one unit: every counted item is set and the stocktake emptied, or nothing
//   changes. A row whose item is no longer on file is passed over (the item is never created);
//   an item set to what it already holds is not written.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace stock {

// ---- texts

QString takeNotEmptyAllText();      // "Cannot update - complete the stock take process first or clear the table."
QString takeNotEmptyLineText();     // "Cannot update - complete the stock take process or clear the table."
QString noItemsToTakeText();        // "Could not update stock take table.  Something has gone wrong."
QString noItemsInLineText();        // "No stock items in this line."
QString takeCreatedText();          // "Stock take table was successfully created."
QString takeNotCreatedText();       // "Stock take table was not created."
QString nothingToUpdateText();      // "No stock take records exist. Nothing to update from."
QString updateIncompleteText();     // "Inventory update did not complete successfully."
QString clearFailedText();          // "Could not clear the stock take table.  Make sure no one else is using it."
QString clearQuestionText();        // "Clearing the stock take table means you need to load it again. Proceed?"

// ---- loading

struct StockTakeLoad {
    bool byLine = false;   // "By line"; else "All"
    QString lineCode;      // "Line code :"
};

// Loads the company's stocktake. Refused (with the window's text and beeps) while it holds rows
// or when no item qualifies; recNo of the outcome is the number of rows loaded.
data::Outcome loadStockTake(const db::Database &db, int coyCode, const StockTakeLoad &load);

// Whether the company's stocktake holds any row.
bool stockTakeHasRows(const db::Database &db, int coyCode, bool *failed = nullptr);

// ---- counting

// Stores the count of one row; nothing keeps the stored count. Refused when the row has gone.
data::Outcome saveStockCount(const db::Database &db, qint64 takeRecNo, std::optional<double> count);

// ---- ending

// Sets every counted item's NOITEMS to its count and empties the company's stocktake, in one
// unit.
data::Outcome updateStockFromTake(const db::Database &db, int coyCode);
// Empties the company's stocktake.
data::Outcome clearStockTake(const db::Database &db, int coyCode);

// ---- the stock value report

// The GST within a value that includes it, at the company's rate (0 when the rate is 0).
double stockValueGst(double valueInclusive, double gstPercent);

}  // namespace stock
