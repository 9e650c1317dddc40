#pragma once

// The inventory export: the company's active items (MATACTIVE not 0), or those of one stock
// line, written to VYInventory.csv in one of five layouts, each with its header line. Text
// fields go through the program's CSV writer (platform/text/Csv.h): one holding a comma, a
// double quote or a line break is quoted with its quotes doubled, and one a spreadsheet would
// take for a formula gets a leading apostrophe (which the loader takes off again); the
// description is always quoted. Numbers are written in their shortest form with "." decimals
// whatever the desktop's settings. The file is UTF-8 with a byte-order mark (spreadsheets and
// the loader read it so, and macrons survive), lines end with CR LF. It is written under a
// temporary name and takes the place of an earlier file only when complete, so a failed export
// leaves that file as it was; a selection without items writes nothing.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pricelists {

enum class ExportLayout { FullWithDistributor, Full, Website, StandardWithDistributor, Standard };

// The layout the window's options choose.
ExportLayout exportLayout(bool linesAndGroups, bool distributorPrice, bool website);
QString exportHeaderLine(ExportLayout layout);
QString inventoryFileName();  // "VYInventory.csv"

struct InventoryExportResult {
    bool ok = false;
    int items = 0;    // items selected
    int written = 0;  // item lines written
    QString error;    // the file could not be written, or the items read
};

// Items selected: the company's active ones, of `stkLine` only when it is not null.
int exportItemCount(const db::Database &db, int coyCode, const QString &stkLine = QString());
// Writes the file; `progress` is told after each line. With no item selected nothing is written
// (ok false, items 0, error empty).
InventoryExportResult exportInventory(const db::Database &db, int coyCode, ExportLayout layout, const QString &path,
                                      const QString &stkLine = QString(),
                                      const std::function<void(int written)> &progress = {});

QString noItemsText();         // "There are no active stock items to export."
QString exportCompletedText(); // "Inventory export completed."

}  // namespace pricelists
