/*
 * Turns a company's queue of codes into a report of labels three across, and empties the queue
 * once the preview is done with. Data flows from sheetRows(), which looks each code up through
 * sheetLabel(), into build(), which flattens every row of three into one data record and lays out
 * one detail band for it. The measurements that differ between the two sheets come from design();
 * the column positions here are shared. openLabelSheet() runs the whole sequence and decides when
 * the queue may be deleted.
 */
#include "labels/LabelSheet.h"

#include "labels/MatLabs.h"
#include "labels/MatLabsNBC.h"
#include "labels/StockLabelLayout.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QHash>

namespace labels {

namespace {

// Where the three columns' elements lie in a row: left edges, and the tops of the code.
const std::array<double, 3> kColumnLeft{4.2, 76.2, 149.8};
const std::array<double, 3> kCodeTop{1.1, 1.6, 1.6};
const std::array<double, 3> kPriceLeft{34.9, 106.9, 180.2};
const std::array<QSizeF, 3> kSymbolSize{{{27.8, 12.2}, {27.8, 11.9}, {26.7, 11.6}}};
const double kSymbolTop = 12.7;

// Builds the field names that the data and the band must share; columns count from 0 but names
// from 1, so CODE in column 0 is CODE1.
QString field(const char *name, int column) { return QString::fromLatin1(name) + QString::number(column + 1); }

}  // namespace

// Takes the first row that findStockLabelRows returns. When there is none, the label comes back
// with found false and only the queued code filled in. A given error is overwritten in either
// case, with an empty text when the lookup succeeded.
SheetLabel sheetLabel(const db::Database &db, int coyCode, const QString &queued, QString *error)
{
    SheetLabel label;
    label.queued = queued;
    const LabelRows found = findStockLabelRows(db, coyCode, queued);
    if (error)
        *error = found.error;
    if (found.rows.empty())
        return label;
    const LabelRow &row = found.rows.front();
    label.found = true;
    label.code = row.code;
    label.desc = row.desc;
    label.barCode = row.barCode;
    label.price = row.price;
    return label;
}

// Walks the queue once, filling positions 0, 1, 2 in turn. Four queued codes give two rows: the
// first full, the second with one label and two empty positions.
SheetRows sheetRows(const db::Database &db, int coyCode)
{
    SheetRows out;
    db::Query queue(db, QStringLiteral("SELECT BARCODE FROM BARCODES WHERE COYCODE = :iCoyCode ORDER BY BARCODE"));
    queue.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!queue.open()) {
        out.error = queue.lastError().text;
        return out;
    }
    // The labels of one item lie together: each item is looked up once.
    QHash<QString, SheetLabel> items;
    int position = 0;
    for (queue.first(); !queue.eof(); queue.next()) {
        const QString code = queue.str(QStringLiteral("BARCODE")).trimmed();
        // Codes without an item are remembered too, so a repeated unknown code costs no second
        // lookup.
        if (!items.contains(code)) {
            QString failure;
            items.insert(code, sheetLabel(db, coyCode, code, &failure));
            if (!failure.isEmpty()) {
                out.error = failure;
                // One failed lookup drops the rows gathered so far, so that the caller gets either
                // an error or labels, not a partial sheet with an error.
                out.rows.clear();
                return out;
            }
        }
        // A new row is opened only when a label is there to go into it, so an empty queue gives no
        // rows and a queue of exactly three gives one.
        if (position == 0)
            out.rows.emplace_back();
        out.rows.back().at(position) = items.value(code);
        position = (position + 1) % 3;
    }
    return out;
}

// Writes error only on failure, unlike sheetLabel, which also clears it on success.
bool emptyLabelQueue(const db::Database &db, int coyCode, QString *error)
{
    db::Query q(db, QStringLiteral("DELETE FROM BARCODES WHERE COYCODE = :iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text;
    return false;
}

// The destructor is virtual because openLabelSheet deletes either sheet through a LabelSheet
// pointer.
LabelSheet::~LabelSheet() = default;

// Returns a report even when reading the queue failed; it then has no records, so the caller has
// to test error and not the pointer.
std::unique_ptr<report::Report> LabelSheet::build(const db::Database &db, QString *error) const
{
    const LabelSheetDesign &d = design();
    auto rpt = std::make_unique<report::Report>(caption.isEmpty() ? QStringLiteral("Horizontal Labels") : caption);
    rpt->page() = report::PageSetup::custom(d.paperWidth, d.paperLength).withMargins(7, 15, 7, 0);
    rpt->font() = report::Font{QStringLiteral("Arial"), 10};
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                     report::ExportFormat::Png},
                    report::ExportFormat::Pdf);

    const SheetRows rows = sheetRows(db, iCoyCode);
    if (error)
        *error = rows.error;
    // Twelve fields, four per column: CODE1, DESC1, PRICE1, BARCODE1, CODE2 and so on. The values
    // below are added in this same order.
    QStringList fields;
    for (int c = 0; c < 3; ++c)
        fields << field("CODE", c) << field("DESC", c) << field("PRICE", c) << field("BARCODE", c);
    auto data = std::make_shared<report::ListData>(fields);
    for (const SheetRow &row : rows.rows) {
        QVariantList values;
        // An empty position or an unknown code still adds four empty values; leaving them out
        // would shift the next column's values into this one.
        for (const std::optional<SheetLabel> &label : row) {
            if (label && label->found)
                values << label->code << label->desc << ui::formatNumber(label->price, QStringLiteral("$0.00"))
                       << (d.symbols ? label->barCode : QString());
            else
                values << QString() << QString() << QString() << QString();
        }
        data->add(values);
    }
    rpt->setData(data);

    report::Band &band = rpt->detail(rowHeight());
    for (int c = 0; c < 3; ++c) {
        band.field(field("CODE", c)).box(kColumnLeft.at(c), kCodeTop.at(c), 20.4, 5.0).font(QStringLiteral("Arial"), 11).bold();
        band.field(field("DESC", c))
            .box(kColumnLeft.at(c), 6.3, 59.5, d.descHeight)
            .font(QStringLiteral("Arial"), d.descPoints)
            .wrap();
        band.field(field("PRICE", c))
            .box(kPriceLeft.at(c), d.priceTop, 28.8, 7.9)
            .font(QStringLiteral("Arial"), 16)
            .bold()
            .right();
        if (d.symbols)
            band.barcode(labels::Symbology::Ean13, field("BARCODE", c))
                .box(kColumnLeft.at(c), kSymbolTop, kSymbolSize.at(c).width(), kSymbolSize.at(c).height())
                .digitFont(QStringLiteral("Tahoma"), 8, true);
    }
    return rpt;
}

report::PreviewWindow *openLabelSheet(QWidget *owner, int coyCode, bool symbols)
{
    // Tested before anything is read, because a second preview would bring a second emptying of
    // the same queue when it closed.
    if (ui::isWindowOpen(LabelSheet::previewCaption())) {
        ui::showMessage(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return nullptr;
    }
    std::unique_ptr<LabelSheet> sheet;
    if (symbols)
        sheet = std::make_unique<TMaterialsLabelForm>();
    else
        sheet = std::make_unique<TMaterialsLabelNoBCForm>();
    sheet->iCoyCode = coyCode;
    sheet->caption = LabelSheet::previewCaption();
    const db::Database db = db::Database::forAlias();
    QString failure;
    const std::unique_ptr<report::Report> rpt = sheet->build(db, &failure);
    // Leaves before any emptying is arranged, so after a failed reading the queue is kept and the
    // sheet can be opened again.
    if (!failure.isEmpty()) {
        ui::error(failure);
        return nullptr;
    }
    const report::PreviewOutcome shown = report::preview(*rpt, owner, sheet->previewOptions());
    // Runs after this function has returned when a window was opened, so it holds the company by
    // value and opens its own database instead of using the local one.
    auto empty = [coyCode] {
        QString error;
        if (!emptyLabelQueue(db::Database::forAlias(), coyCode, &error))
            ui::error(error);
    };
    if (!shown.window) {
        empty();
        return nullptr;
    }
    // The window is also the connection's context object, so the connection ends with the window.
    QObject::connect(shown.window, &report::PreviewWindow::closed, shown.window, empty);
    return shown.window;
}

}  // namespace labels
