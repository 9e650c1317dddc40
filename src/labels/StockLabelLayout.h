#pragma once

// The price and bar-code labels of stock items and detail items, on the Brother QL, Zebra LP
// and Dymo 400 label printers: one design for all of them, driven by each layout's row
// (LabelDesign). A layout is given the company and the code to look up, finds its rows in its
// own reading of the books and becomes a report of one label per row, each label a page.
//
// - Stock items: the company's items whose BARCODE is the code, else the one whose MATCODE is;
//   two items sharing the bar code give two labels. Detail items: the company's STKITEMS rows
//   whose BARCODE is the code. An empty code finds nothing.
// - Prices: "$0.00" (no thousands separator), the regional currency text, the currency text
//   after seven spaces, or (the special-aware layouts) "Was  $20.00 now $18.00" in 12 points
//   while the item is on special by its flag and dates, else the currency text.
// - Turned elements read from the top of the label to the bottom; their boxes are the boxes
//   they cover on the label, and every text is cut to its box, so nothing prints off the label.
// - The bar code is the stored BARCODE drawn as EAN-13 exactly as stored: an empty one, or one
//   that is not 13 digits with its right check digit, prints the label without a symbol.
//
//   std::unique_ptr<labels::StockLabelLayout> layout = labels::createLayout(family, size);
//   layout->iCoyCode = 1; layout->sMatCode = "HAMMER";
//   std::unique_ptr<report::Report> rpt = layout->build(db, /*forPreview=*/true);

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace labels {

// What a text element of a label prints.
enum class Show {
    Code,         // MATCODE (stock items) or ITEMCODE, the stock item a detail row belongs to
    Description,  // MATDESC or ITEMDESC
    Price,        // MATPRICE or ITEMPRICE, as the layout's PriceText says
    BarcodeText,  // BARCODE as text
};

enum class PriceText { None, Mask, Currency, SevenSpacesCurrency, SpecialAware };

// Where the rows come from.
enum class LabelSource { StockItems, DetailItems };

// How a text element looks, combined with "|": TextElement{..., Bold | Turned | RightAligned}.
enum TextStyle : unsigned { Plain = 0, Bold = 1, Wrapped = 2, Turned = 4, RightAligned = 8, Centred = 16 };

struct TextElement {
    Show show = Show::Code;
    double x = 0, y = 0, width = 0, height = 0;  // inside the printable area, as it lies on the label
    double points = 8;
    bool bold = false;
    report::Align align = report::Align::Left;
    bool wrapped = false;  // wraps inside the box; otherwise one line, cut to the box
    bool turned = false;   // reads from top to bottom

    TextElement(Show what, double left, double top, double w, double h, double size, unsigned style = Plain)
        : show(what), x(left), y(top), width(w), height(h), points(size), bold(style & Bold),
          align(style & RightAligned ? report::Align::Right : style & Centred ? report::Align::Centre
                                                                              : report::Align::Left),
          wrapped(style & Wrapped), turned(style & Turned)
    {
    }
};

struct BarcodeElement {
    double x = 0, y = 0, width = 0, height = 0;
    bool topToBottom = false;
    double digitPoints = 8;  // Tahoma
    bool digitBold = false;
    bool quietZones = true;
};

// The design of one layout: its row of the layout table.
struct LabelDesign {
    const char *className = "";
    LabelSource source = LabelSource::StockItems;
    double paperWidth = 0, paperLength = 0;
    report::Margins margins{1, 1, 1, 0};
    QString title;  // names the print job
    PriceText price = PriceText::None;
    std::vector<TextElement> texts;
    std::optional<BarcodeElement> barcode;
    bool previewMaximised = true;
    QList<report::ExportFormat> exports{report::ExportFormat::Pdf};
};

// The report titles the layouts share.
QString horizontalLabelsTitle();           // "Horizontal Labels"
QString brotherQL2930Title();              // "Brother QL-series price labels (29 * 30.5)"
QString dymo1950Title();                   // "Dymo 450 -series price labels (19 * 51)"

// One label's data, as the layouts print it.
struct LabelRow {
    QString code;
    QString desc;
    QString barCode;
    double price = 0.0;
    bool onSpecialFlag = false;  // WARNPER = 1
    double percentOff = 0.0;     // MATNUM
    double dollarsOff = 0.0;     // ITEMLIFE
    QDate specialStarts;         // ITEMDATE
    QDate specialEnds;           // LAST_ORD
};

struct LabelRows {
    std::vector<LabelRow> rows;
    QString error;  // the engine's message when the look-up failed
};

// The look-ups (see above).
LabelRows findStockLabelRows(const db::Database &db, int coyCode, const QString &code);
LabelRows findDetailLabelRows(const db::Database &db, int coyCode, const QString &barCode);

// The price as a layout prints it.
QString priceText(PriceText kind, const LabelRow &row, const QDate &today);
// Whether the special-aware price shows both prices (12 points) for the row today.
bool showsSpecial(PriceText kind, const LabelRow &row, const QDate &today);

class StockLabelLayout {
public:
    virtual ~StockLabelLayout();

    int iCoyCode = 0;
    QString sMatCode;  // the code to look up
    QString sPrinter;  // the chosen printer's name, carried for the chooser
    int iPrinter = 0;  // its place in the printer list
    QString caption;   // "Label" while a chooser prints or previews it
    int copies = 1;    // labels per row found (the order lines set it)
    QDate today = QDate::currentDate();

    virtual const LabelDesign &design() const = 0;

    // The report of the labels, its rows read now; titled by the caption for a preview (so the
    // choosers find it open), by the layout's title for a print. `error` gets the engine's
    // message when the look-up failed (the report then has no row).
    std::unique_ptr<report::Report> build(const db::Database &db, bool forPreview, QString *error = nullptr) const;
    report::PreviewOptions previewOptions() const;
    QString reportTitle() const { return design().title; }
};

}  // namespace labels
