#pragma once

// The things a band holds, each placed in millimetres from the band's top left corner: fixed
// text, a field of the band's row through a format mask, text computed by a callback, memos
// that wrap (and may stretch the band), lines, boxes, pictures and bar codes. Texts take the
// report's font unless they set their own face, size or style. Built by the band's adders and
// shaped by chained setters:
//
//   band.field("AMOUNT", "#,##0.00").box(150, 0, 30).right().bold();
//   band.text("Customer").at(0, 1);
//   band.memo("LINEDESC").box(27, 0, 58.7);                 // wraps, the band grows to fit
//   band.field("MATCODE").box(25.9, 0.8, 5.3, 17.2).rotate(270);  // reads top to bottom
//
// A width or height of 0 means "as the text needs".

#include "Data.h"

#include "platform/labels/Barcode.h"
#include "platform/labels/RotatedText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace report {

class Context;

enum class BandType {
    Title,            // once, at the top of the first page (under the page header)
    PageHeader,       // at the top of every page
    ColumnHeader,     // under the page header of every page, and under the title on the first
    GroupHeader,      // when a group starts
    Detail,           // once per row
    SubDetailHeader,  // before the child rows of a row
    SubDetail,        // once per child row
    SubDetailFooter,  // after the child rows of a row
    GroupFooter,      // when a group ends
    Summary,          // once, after the last row
    PageFooter,       // at the foot of the page
};
QString bandTypeName(BandType type);

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;

    QFont toQFont() const;
    bool operator==(const Font &) const = default;
};

enum class Align { Left, Centre, Right };

// What an element's print hook may change just before the element is laid out.
struct ItemPrint {
    const Context &context;
    QVariant value;  // the value before formatting (the text itself for fixed text)
    QString text;    // what will print (bar codes: the digits to encode)
    Font font;
    bool visible = true;
};

class Element {
public:
    enum class Kind { Text, Line, Rectangle, Image, Barcode };
    enum class Source { Fixed, Field, Callback };
    enum class Placing { Box, RightTo, CentreAcross };

    explicit Element(Kind kind) : m_kind(kind) {}

    // Where it goes.
    Element &at(double x, double y);
    Element &box(double x, double y, double width, double height = 0);
    Element &rightTo(double right, double y);  // right-aligned, its right edge at `right`
    Element &centreAcross(double y);           // centred across the band
    Element &left();
    Element &centre();
    Element &right();

    // Texts.
    Element &font(const QString &family, double size);
    Element &font(const Font &font);
    Element &size(double points);
    Element &bold(bool on = true);
    Element &italic(bool on = true);
    Element &underline(bool on = true);
    Element &colour(const QColor &colour);
    Element &mask(const QString &mask);
    Element &wrap(bool on = true);     // word wrap inside the width; what does not fit is cut
    // Wraps and lets the band grow to the whole text; a turned text that stretches runs its
    // whole length on one line instead.
    Element &stretch(bool on = true);
    Element &rotate(int degrees);      // 90: reads bottom to top; 270: top to bottom

    // Lines, boxes and bar codes.
    Element &pen(double widthMm, const QColor &colour = Qt::black);
    Element &fill(const QColor &colour);
    Element &spanBand(bool on = true);  // as high as the band prints (rules beside a memo)
    Element &digits(bool shown);        // bar codes: the human-readable digits under the bars
    Element &digitFont(const QString &family, double size, bool bold = false);
    Element &quietZones(bool on);       // bar codes: white margins left and right of the bars

    Element &hide(bool hidden = true);
    Element &onPrint(std::function<void(ItemPrint &)> hook);

    // Read by the layout.
    Kind kind() const { return m_kind; }
    Source source() const { return m_source; }
    Placing placing() const { return m_placing; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_w; }
    double height() const { return m_h; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    Align align() const { return m_align; }
    Font resolvedFont(const Font &base) const;
    QString mask() const { return m_mask; }
    bool wraps() const { return m_wrap || m_stretch; }
    bool stretches() const { return m_stretch; }
    int rotation() const { return m_rotation; }
    double penWidth() const { return m_penWidth; }
    QColor penColour() const { return m_penColour; }
    QColor fillColour() const { return m_fill; }
    bool spansBand() const { return m_spanBand; }
    bool showsDigits() const { return m_digits; }
    Font digitFont() const { return m_digitFont; }
    bool hasQuietZones() const { return m_quietZones; }
    bool isVisible() const { return m_visible; }
    const QImage &picture() const { return m_image; }
    labels::Symbology symbology() const { return m_symbology; }
    const std::function<void(ItemPrint &)> &printHook() const { return m_onPrint; }

    // The value for a context: the fixed text, the field of the band's row, or the callback's.
    QVariant valueFor(const Context &context) const;

private:
    friend class Band;

    Kind m_kind;
    Source m_source = Source::Fixed;
    QString m_text;
    QString m_field;
    std::function<QVariant(const Context &)> m_callback;
    Placing m_placing = Placing::Box;
    double m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    double m_x2 = 0, m_y2 = 0;  // lines: the other end
    Align m_align = Align::Left;
    std::optional<QString> m_family;
    std::optional<double> m_size;
    std::optional<bool> m_bold, m_italic, m_underline;
    std::optional<QColor> m_colour;
    QString m_mask;
    bool m_wrap = false, m_stretch = false;
    int m_rotation = 0;
    double m_penWidth = 0.2;
    QColor m_penColour = Qt::black;
    QColor m_fill;  // invalid: not filled
    bool m_spanBand = false;
    bool m_digits = true;
    bool m_quietZones = true;
    Font m_digitFont{QStringLiteral("Tahoma"), 8};
    bool m_visible = true;
    QImage m_image;
    labels::Symbology m_symbology = labels::Symbology::Ean13;
    std::function<void(ItemPrint &)> m_onPrint;
};

}  // namespace report
