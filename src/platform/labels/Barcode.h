#pragma once

// Bar codes of the retail symbologies printed on labels, loyalty cards and job cards: EAN-13,
// EAN-8 and UPC-A. The value is always drawn as stored: the check digit is the value's own last
// digit and is checked, never computed or replaced, so a label shows exactly what the item
// record holds. Encoding is zint's; drawing is ours, as filled rectangles in millimetres, so
// the bars stay sharp at any printer resolution and the digits under them use the label's font.
//
//   labels::BarcodeSymbol symbol = labels::encodeBarcode(labels::Symbology::Ean13, "9300675024129");
//   if (symbol.isValid())
//       labels::BarcodeDrawing d = labels::drawBarcode(symbol, QSizeF(32, 8.2), 2.1);

#include <QRectF>
#include <QString>

#include <vector>

namespace labels {

enum class Symbology { Ean13, Ean8, UpcA };

// The digits a symbology takes, check digit included: 13, 8 and 12.
int digitCount(Symbology symbology);
QString symbologyName(Symbology symbology);

struct BarcodeSymbol {
    struct Bar {
        int start = 0;       // first module, counted from the left guard
        int width = 0;       // in modules
        bool guard = false;  // guard bars (and UPC-A's outer digits) reach down between the digits
    };

    Symbology symbology = Symbology::Ean13;
    QString digits;     // the value encoded
    QString error;      // why the value cannot be drawn; empty for a valid symbol
    int modules = 0;    // width of the bars, without the quiet zones
    std::vector<Bar> bars;

    bool isValid() const { return error.isEmpty() && modules > 0; }
};

// Encodes a value: digits only, of the symbology's length, with a correct check digit. Anything
// else gives a symbol with `error` set and no bars.
BarcodeSymbol encodeBarcode(Symbology symbology, const QString &digits);

// Where the parts of a symbol go in a box of `size` millimetres (origin at the box's top left):
// quiet zones on both sides, the bars scaled to the width, the human-readable digits in their
// standard groups under the bars (first digit of EAN-13 and the outer digits of UPC-A in the
// quiet zones), with `digitHeight` millimetres kept for them (0: bars only). Without quiet zones
// the bars fill the whole width and the digits that would stand in a quiet zone join the group
// under the bars beside them.
struct BarcodeDrawing {
    struct Digits {
        QString text;
        QRectF rect;  // the text is centred in it
    };
    std::vector<QRectF> bars;
    std::vector<Digits> digits;
    double moduleWidth = 0;  // millimetres
};
BarcodeDrawing drawBarcode(const BarcodeSymbol &symbol, const QSizeF &size, double digitHeight,
                           bool quietZones = true);

}  // namespace labels
