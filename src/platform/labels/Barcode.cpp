/*
 * Turns a digit string into bar positions and then into rectangles on a label. encodeBarcode
 * checks the value, lets zint encode it and gathers the dark modules into bars; drawBarcode scales
 * those bars to a box and places the digit groups. Both take the guard and digit positions from
 * layoutOf, so the symbol must keep the symbology it was encoded with. Between the two steps
 * everything is counted in modules, and millimetres come in only while drawing.
 */
#include "Barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace labels {

namespace {

// Module positions count from the first bar, not from the edge of the quiet zone, and each range
// leaves out its end.
struct Layout {
    int quietLeft;
    int quietRight;
    // Module ranges [from, to) whose bars reach down between the digit groups.
    std::vector<std::pair<int, int>> guards;
    // Digit groups under the bars: first digit index, count, module range [from, to). A range
    // before 0 or past the bars lies in a quiet zone.
    struct Group {
        int firstDigit, count, from, to;
    };
    std::vector<Group> groups;
};

// For EAN-13 the bars take 95 modules, and the quiet zones of 11 and 7 bring the total to 113.
// Group {1, 6, 3, 45} puts the six digits from index 1 under modules 3 to 44, which is 7 modules
// for each digit.
Layout layoutOf(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        return {11, 7, {{0, 3}, {45, 50}, {92, 95}}, {{0, 1, -10, -1}, {1, 6, 3, 45}, {7, 6, 50, 92}}};
    case Symbology::Ean8:
        return {7, 7, {{0, 3}, {31, 36}, {64, 67}}, {{0, 4, 3, 31}, {4, 4, 36, 64}}};
    case Symbology::UpcA:
        // The outer guard ranges are 10 modules wide, as they take in the 7 modules of the first
        // or last digit beside the 3 of the guard itself.
        return {9, 9, {{0, 10}, {45, 50}, {85, 95}},
                {{0, 1, -8, -1}, {1, 5, 10, 45}, {6, 5, 50, 85}, {11, 1, 96, 103}}};
    }
    return {};
}

int zintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
    case Symbology::Ean8:
        // zint tells EAN-13 from EAN-8 by the number of digits, so encodeBarcode has to check the
        // length against the symbology first.
        return BARCODE_EANX_CHK;
    case Symbology::UpcA:
        return BARCODE_UPCA_CHK;
    }
    return BARCODE_EANX_CHK;
}

bool moduleIsSet(const zint_symbol &symbol, int row, int column)
{
    // zint packs eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1.
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

}  // namespace

int digitCount(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        return 13;
    case Symbology::Ean8:
        return 8;
    case Symbology::UpcA:
        return 12;
    }
    return 0;
}

QString symbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        return QStringLiteral("EAN-13");
    case Symbology::Ean8:
        return QStringLiteral("EAN-8");
    case Symbology::UpcA:
        return QStringLiteral("UPC-A");
    }
    return {};
}

BarcodeSymbol encodeBarcode(Symbology symbology, const QString &digits)
{
    BarcodeSymbol out;
    out.symbology = symbology;
    out.digits = digits;

    // zint would also take shorter values (add-on symbols, or a check digit to compute), so the
    // length and the characters are checked here: a stored value is drawn as it is or not at all.
    const int wanted = digitCount(symbology);
    bool onlyDigits = !digits.isEmpty();
    for (const QChar c : digits)
        onlyDigits = onlyDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!onlyDigits || digits.size() != wanted) {
        out.error = QStringLiteral("%1 needs %2 digits: \"%3\"").arg(symbologyName(symbology)).arg(wanted).arg(digits);
        return out;
    }

    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        out.error = QStringLiteral("The bar-code encoder could not start.");
        return out;
    }
    symbol->symbology = zintSymbology(symbology);
    const QByteArray data = digits.toLatin1();
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                       int(data.size()));
    // Results below ZINT_ERROR are success or warnings and still carry a symbol. A wrong check
    // digit is an error and ends here with zint's own text.
    if (result >= ZINT_ERROR || symbol->rows < 1) {
        out.error = QStringLiteral("%1 \"%2\": %3").arg(symbologyName(symbology), digits,
                                                        QString::fromLatin1(symbol->errtxt));
        return out;
    }

    const Layout layout = layoutOf(symbology);
    out.modules = symbol->width;
    // Neighbouring dark modules become one bar: modules 1110100 give a bar at 0 of width 3 and one
    // at 4 of width 1. Row 0 is enough, as the drawing sets the heights itself.
    for (int x = 0; x < symbol->width;) {
        if (!moduleIsSet(*symbol, 0, x)) {
            ++x;
            continue;
        }
        BarcodeSymbol::Bar bar;
        bar.start = x;
        while (x < symbol->width && moduleIsSet(*symbol, 0, x))
            ++x;
        bar.width = x - bar.start;
        // A bar's first module decides whether it is a guard. In EAN-13 the centre guard 45 to 49
        // is light, dark, light, dark, light, so the bars at 46 and 48 match.
        for (const auto &[from, to] : layout.guards)
            bar.guard = bar.guard || (bar.start >= from && bar.start < to);
        out.bars.push_back(bar);
    }
    return out;
}

BarcodeDrawing drawBarcode(const BarcodeSymbol &symbol, const QSizeF &size, double digitHeight, bool quietZones)
{
    BarcodeDrawing out;
    if (!symbol.isValid() || size.width() <= 0 || size.height() <= 0)
        return out;
    Layout layout = layoutOf(symbol.symbology);
    if (!quietZones) {
        // The digits that stood in a quiet zone join the group under the bars beside them.
        layout.quietLeft = layout.quietRight = 0;
        std::vector<Layout::Group> folded;
        Layout::Group pending{0, 0, 0, 0};
        // For EAN-13 the lone first digit waits in pending and {1, 6, 3, 45} becomes {0, 7, 3,
        // 45}. For UPC-A the last digit's range ends at 103, past the 95 modules, so {6, 5, 50,
        // 85} grows to six digits. Only the counts change; the ranges under the bars stay.
        for (Layout::Group g : layout.groups) {
            if (g.from < 0) {
                pending = {g.firstDigit, pending.count + g.count, 0, 0};
            } else if (g.to > symbol.modules && !folded.empty()) {
                folded.back().count += g.count;
            } else {
                if (pending.count > 0) {
                    g.firstDigit = pending.firstDigit;
                    g.count += pending.count;
                    pending.count = 0;
                }
                folded.push_back(g);
            }
        }
        layout.groups = folded;
    }
    const int units = layout.quietLeft + symbol.modules + layout.quietRight;
    const double mw = size.width() / units;
    out.moduleWidth = mw;

    // The digits get at most half the height, so bars remain however large the request. With a
    // height of 8.2 and digits of 2.1, plain bars are 6.1 high and guards 7.15, halfway into the
    // digit row.
    digitHeight = std::clamp(digitHeight, 0.0, size.height() / 2);
    const double barHeight = size.height() - digitHeight;
    const double guardHeight = digitHeight > 0 ? size.height() - digitHeight / 2 : size.height();
    for (const BarcodeSymbol::Bar &bar : symbol.bars)
        out.bars.emplace_back((layout.quietLeft + bar.start) * mw, 0.0, bar.width * mw,
                              bar.guard ? guardHeight : barHeight);

    if (digitHeight > 0) {
        for (const Layout::Group &g : layout.groups) {
            // A negative start lands inside the left quiet zone: for EAN-13, -10 + 11 starts the
            // first digit one module from the box's edge.
            const double left = (layout.quietLeft + g.from) * mw;
            const double right = (layout.quietLeft + g.to) * mw;
            out.digits.push_back({symbol.digits.mid(g.firstDigit, g.count),
                                  QRectF(left, barHeight, right - left, digitHeight)});
        }
    }
    return out;
}

}  // namespace labels
