/*
 * Builds the report for the quantity and weight labels of both label types from one element table.
 * The layout's design() gives paper size, kind and label type; columnOf picks the matching column
 * of positions, and onLabel turns each box to fit the paper. build finds the item, fills one data
 * row per item with textOf, and places one field per table element plus the bar code.
 * createPackLayout chooses the concrete class for the dialog.
 */
#include "labels/PackLabelLayout.h"

#include "labels/Dymo54100Qty.h"
#include "labels/Dymo54100Weight.h"
#include "labels/QL51100Qty.h"
#include "labels/QL54100Weight.h"

#include "stock/StockRecords.h"

#include "platform/report/Report.h"

#include <array>

namespace labels {

namespace {

// The element table. Positions are given as the label is read: turned so that its texts run
// left to right, the label's top edge at the reader's left and its right edge at the top; x
// along the label from its top edge, y across it from its right edge, in millimetres. One
// column per layout: Brother QL quantity, Dymo quantity, Brother QL weight, Dymo weight (the
// Dymo label is 3 mm wider, so its rows lie 1.5 mm further in).
struct PackElement {
    PackText text;
    double points;
    unsigned style;
    double width, height;  // as read
    // Indexed by columnOf, so the order of the four points must match its result.
    std::array<QPointF, 4> at;
};

// build walks this table for field names, for values and for boxes, so a new element needs only a
// row here and a case in textOf. The array size has to grow with it.
const std::array<PackElement, 13> kElements{{
    {PackText::Description, 14, Plain, 96.0, 6.5, {{{3, 1.5}, {3, 3.0}, {3, 1.5}, {3, 3.0}}}},
    {PackText::PriceCaption, 12, Bold, 27.0, 6.1, {{{50, 9.0}, {50, 10.5}, {50, 9.0}, {50, 10.5}}}},
    {PackText::PricePerUnit, 12, RightAligned, 49.0, 6.1, {{{50, 15.0}, {50, 16.5}, {50, 15.0}, {50, 16.5}}}},
    {PackText::AmountCaption, 12, Bold, 27.0, 6.1, {{{50, 21.5}, {50, 23.0}, {50, 21.5}, {50, 23.0}}}},
    {PackText::Amount, 12, RightAligned, 22.0, 6.1, {{{77, 21.5}, {77, 23.0}, {77, 21.5}, {77, 23.0}}}},
    {PackText::TotalCaption, 12, Bold, 35.5, 6.1, {{{50, 28.0}, {50, 29.5}, {50, 28.0}, {50, 29.5}}}},
    {PackText::Total, 28, Bold | RightAligned, 49.0, 11.9, {{{50, 33.5}, {50, 35.0}, {50, 33.5}, {50, 35.0}}}},
    {PackText::PackedCaption, 10, Bold, 22.0, 4.5, {{{3, 28.5}, {3, 30.0}, {3, 28.5}, {3, 30.0}}}},
    {PackText::PackedDate, 10, Plain, 22.0, 4.5, {{{3, 33.0}, {3, 34.5}, {3, 33.0}, {3, 34.5}}}},
    {PackText::BestBeforeCaption, 10, Bold, 22.0, 4.5, {{{26, 28.5}, {26, 30.0}, {26, 28.5}, {26, 30.0}}}},
    {PackText::BestBeforeDate, 10, Plain, 22.0, 4.5, {{{26, 33.0}, {26, 34.5}, {26, 33.0}, {26, 34.5}}}},
    {PackText::ShopName, 14, Bold, 46.0, 6.5, {{{3, 38.5}, {3, 40.0}, {3, 38.5}, {3, 40.0}}}},
    {PackText::Address, 8, Plain, 96.0, 4.0, {{{3, 46.0}, {3, 47.5}, {3, 46.0}, {3, 47.5}}}},
}};

// The symbol under the description, its digits below the bars (Tahoma 8 pt bold).
const double kSymbolWidth = 45.5, kSymbolHeight = 18.3;
// Same column order as PackElement::at.
const std::array<QPointF, 4> kSymbolAt{{{3, 9.0}, {3, 10.5}, {3, 9.0}, {3, 10.5}}};

// Quantity on Brother QL gives 0 and weight on Dymo gives 2 + 1 = 3. A label type other than 1
// counts as Brother QL.
int columnOf(const PackLabelDesign &d) { return (d.kind == PackKind::Weight ? 2 : 0) + (d.labelType == 1 ? 1 : 0); }

// The box a turned element covers on the label, from its box as read.
QRectF onLabel(const PackLabelDesign &d, const QPointF &at, double width, double height)
{
    // Width and height change places, and y is measured back from the right edge. On paper 51
    // wide, the description at (3, 1.5), 96.0 by 6.5, starts at x = 51 - 1.5 - 6.5 = 43.0 and y =
    // 3, and is 6.5 wide and 96.0 high.
    return {d.paperWidth - at.y() - height, at.x(), height, width};
}

// Names a field after its enum number, for example "T4" for 4, so data and band agree without a
// second list of names.
QString fieldOf(PackText text) { return QStringLiteral("T%1").arg(int(text)); }

// Copies the special's flag, discounts and dates next to the normal price, since priceText works
// out the unit price from the row.
LabelRow rowOf(const stock::StockItem &item)
{
    LabelRow row;
    row.code = item.matCode;
    row.desc = item.desc;
    row.barCode = item.barCode;
    row.price = item.retailPrice;
    row.onSpecialFlag = item.onSpecialFlag;
    row.percentOff = item.percentOff;
    row.dollarsOff = item.dollarsOff;
    row.specialStarts = item.specialStarts;
    row.specialEnds = item.specialEnds;
    return row;
}

}  // namespace

PackLabelLayout::~PackLabelLayout() = default;

// An item code gives at most one row; a blank one falls back to the search by bar code. When no
// item matches, rows stays empty and error carries whatever text the lookup reported.
LabelRows findPackLabelRows(const db::Database &db, int coyCode, const QString &itemCode, const QString &barCode)
{
    if (itemCode.trimmed().isEmpty())
        return findStockLabelRows(db, coyCode, barCode);
    LabelRows out;
    db::Error error;
    if (const auto item = stock::findItemByCode(db, coyCode, itemCode, &error))
        out.rows.push_back(rowOf(*item));
    else
        out.error = error.text;
    return out;
}

QString PackLabelLayout::printTitle() const
{
    return design().kind == PackKind::Weight ? QStringLiteral("Weight labels") : QStringLiteral("Quantity labels");
}

// An empty string leaves its element blank. With bHidePrice set, the unit price, the total and
// both their captions are blanked together, while the amount still prints.
QString PackLabelLayout::textOf(PackText text, const LabelRow &row) const
{
    const PackLabelDesign &d = design();
    // Weight labels keep the date captions even without a date; quantity labels show a caption
    // only beside its date.
    const bool dates = d.kind == PackKind::Weight;
    switch (text) {
    case PackText::Address:
        return sAddress;
    case PackText::ShopName:
        return sName;
    case PackText::PackedCaption:
        return dates || !sPacked.isEmpty() ? QStringLiteral("Packed on") : QString();
    case PackText::PackedDate:
        return sPacked;
    case PackText::BestBeforeCaption:
        return dates || !sUse.isEmpty() ? QStringLiteral("Best before") : QString();
    case PackText::BestBeforeDate:
        return sUse;
    case PackText::Amount:
        return sWeight;
    case PackText::TotalCaption:
        return bHidePrice ? QString() : QStringLiteral("TOTAL PRICE $");
    case PackText::Total:
        // Printed as handed in, whereas the unit price is worked out here from the row. The caller
        // must therefore supply a total that belongs to the same item and amount.
        return bHidePrice ? QString() : sTotal;
    case PackText::PriceCaption:
        return bHidePrice ? QString() : d.priceCaption;
    case PackText::PricePerUnit:
        return bHidePrice ? QString() : priceText(PriceText::SpecialAware, row, today);
    case PackText::AmountCaption:
        return d.amountCaption;
    case PackText::Description:
        return row.desc;
    }
    return {};
}

// Returns a report even when the lookup failed, so the caller must look at *error before using it.
// The caption counts only for a preview and only when set; otherwise the title is printTitle().
std::unique_ptr<report::Report> PackLabelLayout::build(const db::Database &db, bool forPreview, QString *error) const
{
    const PackLabelDesign &d = design();
    auto rpt = std::make_unique<report::Report>(forPreview && !caption.isEmpty() ? caption : printTitle());
    rpt->page() = report::PageSetup::custom(d.paperWidth, d.paperLength).withMargins(0, 0, 0, 0);
    rpt->font() = report::Font{QStringLiteral("Arial"), 10};
    rpt->setExports({report::ExportFormat::Pdf}, report::ExportFormat::Pdf);
    rpt->setPrinterName(sPrinter);

    const LabelRows found = findPackLabelRows(db, iCoyCode, sItemCode, sMatCode);
    if (error)
        *error = found.error;
    QStringList fields;
    for (const PackElement &e : kElements)
        fields << fieldOf(e.text);
    // The bar code is the last field name and must also be the last value of each row, after the
    // 13 table texts.
    fields << QStringLiteral("BARCODE");
    auto data = std::make_shared<report::ListData>(fields);
    for (const LabelRow &row : found.rows) {
        QVariantList values;
        for (const PackElement &e : kElements)
            values << textOf(e.text, row);
        values << row.barCode;
        data->add(values);
    }
    rpt->setData(data);

    // The band fills the label, so each label is a page of its own.
    report::Band &band = rpt->detail(d.paperLength);
    const int column = columnOf(d);
    for (const PackElement &e : kElements) {
        const QRectF box = onLabel(d, e.at.at(column), e.width, e.height);
        // The rotation belongs with the swapped box from onLabel; changing one without the other
        // would run the text across its box.
        report::Element &el = band.field(fieldOf(e.text))
                                  .box(box.x(), box.y(), box.width(), box.height())
                                  .font(QStringLiteral("Arial"), e.points)
                                  .rotate(270);
        // style is a set of bits, so an element such as the total can be both bold and right
        // aligned.
        el.bold(e.style & Bold);
        if (e.style & RightAligned)
            el.right();
    }
    const QRectF symbol = onLabel(d, kSymbolAt.at(column), kSymbolWidth, kSymbolHeight);
    band.barcode(labels::Symbology::Ean13, QStringLiteral("BARCODE"))
        .box(symbol.x(), symbol.y(), symbol.width(), symbol.height())
        .digitFont(QStringLiteral("Tahoma"), 8, true)
        .rotate(270);
    return rpt;
}

// Uses the same rule as columnOf: label type 1 is Dymo, and any other value, including -1 for no
// selection, gives the Brother QL form. The result is never null.
std::unique_ptr<PackLabelLayout> createPackLayout(PackKind kind, int labelType)
{
    if (kind == PackKind::Weight) {
        if (labelType == 1)
            return std::make_unique<TDymo54102WeightForm>();
        return std::make_unique<TQL54100WeightForm>();
    }
    if (labelType == 1)
        return std::make_unique<TDymo54102QuantityForm>();
    return std::make_unique<TQL51100QuantityForm>();
}

}  // namespace labels
