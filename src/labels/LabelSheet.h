#pragma once

// The A4 label sheets: the company's queue of price labels (BARCODES, filled item by item from
// the stock items window) on sheets three labels across, with EAN-13 symbols (MatLabs.h) or
// without (MatLabsNBC.h). One design for both, driven by each sheet's row (LabelSheetDesign).
//
// - The queue is read in code order, so the labels of one item lie together; every queue row is
//   one label, three to a row in turn: each position shows its own queue row's item and a last
//   row holds only the labels left (sheetRows).
// - A queue code is the item's bar code, or its item code when it has none: the company's item
//   whose BARCODE is the code, else the one whose MATCODE is. A code that finds no item prints
//   its label empty.
// - Each label: MATCODE, MATDESC wrapped in its box, the symbol under the description (the
//   bar-code sheet) and MATPRICE through "$0.00". A position whose item has no bar code, or one
//   that EAN-13 cannot encode, shows no symbol; the others of the row show theirs.
// - The sheets are previewed captioned "Label" (maximised, zoomed to fit the window) and printed
//   from the preview; openLabelSheet() empties the company's queue when the preview closes,
//   whether or not it was printed.

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace labels {

// One label of a sheet.
struct SheetLabel {
    QString queued;  // the queue's code
    bool found = false;
    QString code;     // MATCODE
    QString desc;     // MATDESC
    QString barCode;  // BARCODE
    double price = 0.0;
};

// A row of three positions; a position past the queue's end is empty.
using SheetRow = std::array<std::optional<SheetLabel>, 3>;

struct SheetRows {
    std::vector<SheetRow> rows;
    QString error;  // the engine's message when the reading failed
};

// The company's queue filled into rows of three (see above).
SheetRows sheetRows(const db::Database &db, int coyCode);

// The item of one queue code.
SheetLabel sheetLabel(const db::Database &db, int coyCode, const QString &queued, QString *error = nullptr);

// Empties the company's queue in one statement; false (with the engine's message) on failure.
bool emptyLabelQueue(const db::Database &db, int coyCode, QString *error = nullptr);

struct LabelSheetDesign {
    const char *className = "";
    bool symbols = true;
    double paperWidth = 0, paperLength = 0;
    double descHeight = 0;  // the description's box: 4.5 with symbols, 8.2 without
    double descPoints = 8;
    double priceTop = 0;    // 16.7 with symbols, 16.1 without
};

class LabelSheet {
public:
    virtual ~LabelSheet();

    int iCoyCode = 0;
    QString caption;  // "Label" for the preview

    virtual const LabelSheetDesign &design() const = 0;

    // The sheets of the queue, read now; titled by the caption (the print job "Horizontal
    // Labels" without one).
    std::unique_ptr<report::Report> build(const db::Database &db, QString *error = nullptr) const;
    report::PreviewOptions previewOptions() const { return {true, report::Zoom::WholePage}; }

    static QString previewCaption() { return QStringLiteral("Label"); }
    static double rowHeight() { return 26.99; }
};

// The stock items window's "A4 sheet" and "A4 sheet no bar codes": refused with two beeps and
// "The preview is already active.  Reselect it." while a window captioned "Label" is open;
// otherwise previews the company's sheets and empties its queue when the preview closes. The
// preview window, or null when none opened (the queue is then emptied at once).
report::PreviewWindow *openLabelSheet(QWidget *owner, int coyCode, bool symbols);

}  // namespace labels
