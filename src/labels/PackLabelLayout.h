#pragma once

// The quantity and weight labels that the shop sticks on goods it packs itself: one design for
// the four layouts (Brother QL 51 x 102 and Dymo 54 x 102, each for a quantity and for a weight),
// driven by each layout's row (PackLabelDesign) and one element table (PackLabelLayout.cpp).
//
// - The label carries the shop's name and address line, the packed-on and best-before dates,
//   the item's description and bar-code symbol, the price per unit or per kilogram, the amount
//   exactly as typed and the total price. Every text and the symbol read from the top of the
//   label to the bottom (turned by 270 degrees) and lie inside the label.
// - The item: the one the dialog displays (sItemCode, its MATCODE), so a bar code that two items
//   share prints the displayed item's label alone. Without it, the company's items whose BARCODE
//   is sMatCode, else the one whose MATCODE is, one label (a page) each.
// - The price per unit is the regular price in the regional currency format, or "Was  $20.00 now
//   $18.00" while the item is on special by its flag and its dates, the rule the dialog's total
//   follows. With the price hidden, the two price captions, the price and the total print empty.
// - The quantity layouts print the date captions empty when the matching date is empty; the
//   weight layouts always print them.
// - The symbol is the stored BARCODE drawn as EAN-13 exactly as stored: none for an empty code
//   or one that EAN-13 cannot encode, never a symbol of other digits.
//
//   std::unique_ptr<labels::PackLabelLayout> layout = labels::createPackLayout(PackKind::Weight, 1);
//   layout->iCoyCode = 1; layout->sItemCode = "MINCE"; layout->sWeight = "1.5"; ...
//   std::unique_ptr<report::Report> rpt = layout->build(db, /*forPreview=*/true);

#include "labels/StockLabelLayout.h"

#include <QString>

#include <memory>

namespace labels {

enum class PackKind { Quantity, Weight };

// One row of the label types.
struct PackLabelDesign {
    const char *className = "";
    PackKind kind = PackKind::Quantity;
    int labelType = 0;  // the dialog's label type: 0 Brother QL, 1 Dymo
    double paperWidth = 0, paperLength = 0;
    QString priceCaption;   // "Price $/unit", "Price $/kg"
    QString amountCaption;  // "Total Qty.", "NET WT. kg"
};

// The texts of a label, in the order of the element table.
enum class PackText {
    Address,
    ShopName,
    PackedCaption,
    PackedDate,
    BestBeforeCaption,
    BestBeforeDate,
    Amount,
    TotalCaption,
    Total,
    PriceCaption,
    PricePerUnit,
    AmountCaption,
    Description,
};

class PackLabelLayout {
public:
    virtual ~PackLabelLayout();

    int iCoyCode = 0;
    QString sMatCode;   // the item's bar code
    QString sItemCode;  // the displayed item's MATCODE; empty: look up sMatCode
    QString sPrinter;   // the labels' printer, as the dialog names it
    int iPrinter = 0;
    QString sWeight;    // the amount exactly as typed
    QString sPacked, sUse;
    QString sName, sAddress;
    QString sTotal;
    bool bHidePrice = false;  // "Do not include price on labels"
    QString caption;          // "Labels" for a preview
    QDate today = QDate::currentDate();

    virtual const PackLabelDesign &design() const = 0;

    // The labels, their rows read now; titled by the caption for a preview. `error` gets the
    // engine's message when the look-up failed (the report then has no row).
    std::unique_ptr<report::Report> build(const db::Database &db, bool forPreview, QString *error = nullptr) const;
    report::PreviewOptions previewOptions() const { return {true, report::Zoom::WholePage}; }
    // What an element prints for a label row (tests read the table through it).
    QString textOf(PackText text, const LabelRow &row) const;

    static QString previewCaption() { return QStringLiteral("Labels"); }
    // The print job's name.
    QString printTitle() const;
};

// The layout of a dialog's kind and label type: index 1 the Dymo layout, otherwise Brother QL.
std::unique_ptr<PackLabelLayout> createPackLayout(PackKind kind, int labelType);

// The rows the labels print (see above).
LabelRows findPackLabelRows(const db::Database &db, int coyCode, const QString &itemCode, const QString &barCode);

}  // namespace labels
