/*
 * Looks up the rows for a code, works out their price texts and lays them out as a report with one
 * page per label. A concrete layout supplies only its design row; build() reads that row, picks
 * the stock or detail look-up by its source, copies the results into named columns and places
 * elements that print those columns. Company, code, copies and date must be set before build(),
 * because the label texts are fixed there. A failed look-up comes back as the message in
 * LabelRows, with no rows.
 */
#include "labels/StockLabelLayout.h"

#include "stock/StockRecords.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

namespace labels {

namespace {

const QString kSevenSpaces = QStringLiteral("       ");

// Removes white space at the end only, so leading spaces in a description survive, unlike in the
// codes, which are trimmed on both sides.
QString trimmedEnd(const QString &text)
{
    QString out = text;
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}

// Runs one look-up; false when the engine failed.
bool readRows(const db::Database &db, const QString &sql, int coyCode, const QString &code, LabelSource source,
              LabelRows &out)
{
    db::Query q(db, sql);
    // Every statement passed in must use these two parameter names; sBarCode carries the item code
    // when the look-up is by MATCODE.
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sBarCode"), code);
    if (!q.open()) {
        out.error = q.lastError().text;
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        LabelRow row;
        // The source must match the statement's column list, since the two tables name their
        // columns differently.
        if (source == LabelSource::StockItems) {
            row.code = q.str(QStringLiteral("MATCODE")).trimmed();
            row.desc = trimmedEnd(q.str(QStringLiteral("MATDESC")));
            row.price = q.num(QStringLiteral("MATPRICE"));
            // Only a stored value of exactly 1 sets the flag; the dates are judged later, in
            // stock::specialPrice().
            row.onSpecialFlag = q.num(QStringLiteral("WARNPER")) == 1.0;
            row.percentOff = q.num(QStringLiteral("MATNUM"));
            row.dollarsOff = q.num(QStringLiteral("ITEMLIFE"));
            row.specialStarts = q.date(QStringLiteral("ITEMDATE"));
            row.specialEnds = q.date(QStringLiteral("LAST_ORD"));
        } else {
            // Detail rows leave the special fields at their defaults: flag off, no reductions,
            // null dates.
            row.code = q.str(QStringLiteral("ITEMCODE")).trimmed();
            row.desc = trimmedEnd(q.str(QStringLiteral("ITEMDESC")));
            row.price = q.num(QStringLiteral("ITEMPRICE"));
        }
        row.barCode = q.str(QStringLiteral("BARCODE")).trimmed();
        out.rows.push_back(row);
    }
    return true;
}

// Copies just the price and special fields, so that labels use the stock module's own rule for
// specials instead of a second one here.
stock::StockItem itemOf(const LabelRow &row)
{
    stock::StockItem item;
    item.retailPrice = row.price;
    item.onSpecialFlag = row.onSpecialFlag;
    item.percentOff = row.percentOff;
    item.dollarsOff = row.dollarsOff;
    item.specialStarts = row.specialStarts;
    item.specialEnds = row.specialEnds;
    return item;
}

// The names returned must match the column names that build() gives its ListData; a new Show value
// needs a case here and a column there.
QString fieldOf(Show show)
{
    switch (show) {
    case Show::Code:
        return QStringLiteral("CODE");
    case Show::Description:
        return QStringLiteral("DESC");
    case Show::Price:
        return QStringLiteral("PRICE");
    case Show::BarcodeText:
        return QStringLiteral("BARCODE");
    }
    return {};
}

}  // namespace

QString horizontalLabelsTitle() { return QStringLiteral("Horizontal Labels"); }
QString brotherQL2930Title() { return QStringLiteral("Brother QL-series price labels (29 * 30.5)"); }
QString dymo1950Title() { return QStringLiteral("Dymo 450 -series price labels (19 * 51)"); }

// Returns no rows and no error for a blank code, without querying. If the bar-code query fails,
// its error is returned at once and the item code is not tried, so a failure cannot pass for "no
// such bar code".
LabelRows findStockLabelRows(const db::Database &db, int coyCode, const QString &code)
{
    LabelRows out;
    const QString typed = trimmedEnd(code.trimmed());
    if (typed.isEmpty())
        return out;
    const QString select = QStringLiteral("SELECT MATCODE, BARCODE, MATDESC, MATPRICE, WARNPER, MATNUM, ITEMLIFE, "
                                          "ITEMDATE, LAST_ORD FROM MATERIALS WHERE COYCODE = :iCoyCode AND ");
    // A bar-code match wins; the item code is tried only when no item carries the code as its bar code.
    if (!readRows(db, select + QStringLiteral("BARCODE = :sBarCode ORDER BY rowid"), coyCode, typed,
                  LabelSource::StockItems, out)
        || !out.rows.empty())
        return out;
    // The result can be ignored because a failure has already left its message in out.error.
    readRows(db, select + QStringLiteral("MATCODE = :sBarCode ORDER BY rowid"), coyCode, typed,
             LabelSource::StockItems, out);
    return out;
}

// Matches the bar code only; unlike the stock look-up there is no second try by item code.
LabelRows findDetailLabelRows(const db::Database &db, int coyCode, const QString &barCode)
{
    LabelRows out;
    const QString typed = trimmedEnd(barCode.trimmed());
    if (typed.isEmpty())
        return out;
    readRows(db,
             QStringLiteral("SELECT ITEMCODE, ITEMDESC, ITEMPRICE, BARCODE FROM STKITEMS "
                            "WHERE COYCODE = :iCoyCode AND BARCODE = :sBarCode ORDER BY rowid"),
             coyCode, typed, LabelSource::DetailItems, out);
    return out;
}

// Uses the same rule and date as priceText(), so the smaller font and the two-price text go
// together for a row.
bool showsSpecial(PriceText kind, const LabelRow &row, const QDate &today)
{
    return kind == PriceText::SpecialAware && stock::specialPrice(itemOf(row), today).onSpecial;
}

QString priceText(PriceText kind, const LabelRow &row, const QDate &today)
{
    switch (kind) {
    case PriceText::None:
        return {};
    case PriceText::Mask:
        return ui::formatNumber(row.price, QStringLiteral("$0.00"));
    case PriceText::Currency:
        return ui::currencyText(row.price);
    case PriceText::SevenSpacesCurrency:
        return kSevenSpaces + ui::currencyText(row.price);
    case PriceText::SpecialAware: {
        // The special price is worked out from the regular one for the given day. A row not on
        // special falls back to the plain currency text.
        const stock::SpecialPrice special = stock::specialPrice(itemOf(row), today);
        if (!special.onSpecial)
            return ui::currencyText(row.price);
        return QStringLiteral("Was  ") + ui::currencyText(row.price) + QStringLiteral(" now ")
               + ui::currencyText(special.price);
    }
    }
    return {};
}

StockLabelLayout::~StockLabelLayout() = default;

// Reads the rows at once, so later changes to the layout or the books do not reach the returned
// report. The caller owns the report.
std::unique_ptr<report::Report> StockLabelLayout::build(const db::Database &db, bool forPreview, QString *error) const
{
    const LabelDesign &row = design();
    // An empty caption falls back to the layout's title even for a preview.
    auto rpt = std::make_unique<report::Report>(forPreview && !caption.isEmpty() ? caption : row.title);
    rpt->page() = report::PageSetup::custom(row.paperWidth, row.paperLength)
                      .withMargins(row.margins.left, row.margins.top, row.margins.right, row.margins.bottom);
    rpt->font() = report::Font{QStringLiteral("Arial"), 8};
    rpt->setExports(row.exports, report::ExportFormat::Pdf);

    const LabelRows found = row.source == LabelSource::StockItems ? findStockLabelRows(db, iCoyCode, sMatCode)
                                                                  : findDetailLabelRows(db, iCoyCode, sMatCode);
    // Also written on success, when it clears whatever message the caller's string held.
    if (error)
        *error = found.error;
    // The values added below must follow this column order. SPECIAL is not printed; it only steers
    // the price's font size.
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("CODE"), QStringLiteral("DESC"),
                                                               QStringLiteral("PRICE"), QStringLiteral("BARCODE"),
                                                               QStringLiteral("SPECIAL")});
    // Copies of one row stay together: two rows with copies = 3 give pages 1, 1, 1, 2, 2, 2. A
    // count of zero or less gives no pages.
    for (const LabelRow &label : found.rows)
        for (int copy = 0; copy < copies; ++copy)
            data->add({label.code, label.desc, priceText(row.price, label, today), label.barCode,
                       showsSpecial(row.price, label, today)});
    rpt->setData(data);

    // The band fills the label, so each label is a page of its own.
    report::Band &band = rpt->detail(rpt->page().printable().height());
    // Each element is created once and bound to a column, then serves all the labels; anything
    // that differs per label has to come from the data.
    for (const TextElement &t : row.texts) {
        report::Element &e = band.field(fieldOf(t.show)).box(t.x, t.y, t.width, t.height).font(QStringLiteral("Arial"),
                                                                                                 t.points);
        e.bold(t.bold);
        if (t.align == report::Align::Right)
            e.right();
        else if (t.align == report::Align::Centre)
            e.centre();
        if (t.wrapped)
            e.wrap();
        if (t.turned)
            e.rotate(270);
        // The size must be chosen while printing, because one run can mix rows on special with
        // rows at the regular price. An 18-point price prints at 12 points for the former and
        // keeps 18 for the latter.
        if (t.show == Show::Price && row.price == PriceText::SpecialAware)
            e.onPrint([](report::ItemPrint &print) {
                if (print.context.value(QStringLiteral("SPECIAL")).toBool())
                    print.font.size = 12;
            });
    }
    // A design without a barcode adds no symbol. The symbol takes its digits from the BARCODE
    // column, trimmed but otherwise as stored.
    if (row.barcode) {
        const BarcodeElement &b = *row.barcode;
        report::Element &e = band.barcode(labels::Symbology::Ean13, QStringLiteral("BARCODE"))
                                 .box(b.x, b.y, b.width, b.height)
                                 .digitFont(QStringLiteral("Tahoma"), b.digitPoints, b.digitBold)
                                 .quietZones(b.quietZones);
        // Same turn as for the texts, so symbol and texts read in one direction.
        if (b.topToBottom)
            e.rotate(270);
    }
    return rpt;
}

report::PreviewOptions StockLabelLayout::previewOptions() const { return {design().previewMaximised, report::Zoom::WholePage}; }

}  // namespace labels
