/*
 * Chained setters record how an element looks, and the layout reads it back later through
 * resolvedFont(), valueFor() and the getters. The setters overwrite plain members without checking
 * one against another, so where two touch the same member the later call wins. Text style is kept
 * as optional values: what an element leaves unset comes from the base font passed to
 * resolvedFont(). Nothing is measured here; a width or height of 0 stays 0 until the layout knows
 * the text.
 */
#include "Element.h"

#include "Context.h"

namespace report {

QString bandTypeName(BandType type)
{
    switch (type) {
    case BandType::Title:
        return QStringLiteral("title");
    case BandType::PageHeader:
        return QStringLiteral("page header");
    case BandType::ColumnHeader:
        return QStringLiteral("column header");
    case BandType::GroupHeader:
        return QStringLiteral("group header");
    case BandType::Detail:
        return QStringLiteral("detail");
    case BandType::SubDetailHeader:
        return QStringLiteral("sub-detail header");
    case BandType::SubDetail:
        return QStringLiteral("sub-detail");
    case BandType::SubDetailFooter:
        return QStringLiteral("sub-detail footer");
    case BandType::GroupFooter:
        return QStringLiteral("group footer");
    case BandType::Summary:
        return QStringLiteral("summary");
    case BandType::PageFooter:
        return QStringLiteral("page footer");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

QFont Font::toQFont() const
{
    QFont f(family);
    // Qt accepts only point sizes above zero, so a size of 0 or less becomes 10 points.
    f.setPointSizeF(size > 0 ? size : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted outlines measure the same at every resolution, so a line laid out for the page
    // is as long on the screen, the PDF and the printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Clears the width and height too, so at() called after box() drops the box.
Element &Element::at(double x, double y)
{
    m_placing = Placing::Box;
    m_x = x;
    m_y = y;
    m_w = 0;
    m_h = 0;
    return *this;
}

Element &Element::box(double x, double y, double width, double height)
{
    m_placing = Placing::Box;
    m_x = x;
    m_y = y;
    m_w = width;
    m_h = height;
    return *this;
}

// Here m_x holds the right edge, and the layout subtracts the final width: rightTo(180, 0) with a
// text 25 mm wide starts at 155. The height is left as it was.
Element &Element::rightTo(double right, double y)
{
    m_placing = Placing::RightTo;
    m_x = right;
    m_y = y;
    m_w = 0;
    m_align = Align::Right;
    return *this;
}

// Keeps a width set earlier; with none, upright text is laid out across the whole band.
Element &Element::centreAcross(double y)
{
    m_placing = Placing::CentreAcross;
    m_x = 0;
    m_y = y;
    m_align = Align::Centre;
    return *this;
}

Element &Element::left()
{
    m_align = Align::Left;
    return *this;
}

Element &Element::centre()
{
    m_align = Align::Centre;
    return *this;
}

Element &Element::right()
{
    m_align = Align::Right;
    return *this;
}

Element &Element::font(const QString &family, double size)
{
    m_family = family;
    m_size = size;
    return *this;
}

// Fills in every optional style, so nothing of the report's font shows through; the overload with
// family and size leaves the style and colour to it.
Element &Element::font(const Font &font)
{
    m_family = font.family;
    m_size = font.size;
    m_bold = font.bold;
    m_italic = font.italic;
    m_underline = font.underline;
    m_colour = font.colour;
    return *this;
}

Element &Element::size(double points)
{
    m_size = points;
    return *this;
}

Element &Element::bold(bool on)
{
    m_bold = on;
    return *this;
}

Element &Element::italic(bool on)
{
    m_italic = on;
    return *this;
}

Element &Element::underline(bool on)
{
    m_underline = on;
    return *this;
}

// Sets the text colour and the pen colour together. A later pen() replaces the pen colour, with
// black unless it is given one.
Element &Element::colour(const QColor &colour)
{
    m_colour = colour;
    m_penColour = colour;
    return *this;
}

Element &Element::mask(const QString &mask)
{
    m_mask = mask;
    return *this;
}

Element &Element::wrap(bool on)
{
    m_wrap = on;
    return *this;
}

Element &Element::stretch(bool on)
{
    m_stretch = on;
    return *this;
}

Element &Element::rotate(int degrees)
{
    m_rotation = labels::normalisedRotation(degrees);
    return *this;
}

Element &Element::pen(double widthMm, const QColor &colour)
{
    m_penWidth = widthMm;
    m_penColour = colour;
    return *this;
}

Element &Element::fill(const QColor &colour)
{
    m_fill = colour;
    return *this;
}

Element &Element::spanBand(bool on)
{
    m_spanBand = on;
    return *this;
}

Element &Element::digits(bool shown)
{
    m_digits = shown;
    return *this;
}

Element &Element::quietZones(bool on)
{
    m_quietZones = on;
    return *this;
}

// This font stands apart from resolvedFont(): bar code digits do not take the report's font.
Element &Element::digitFont(const QString &family, double size, bool bold)
{
    m_digitFont.family = family;
    m_digitFont.size = size;
    m_digitFont.bold = bold;
    return *this;
}

Element &Element::hide(bool hidden)
{
    m_visible = !hidden;
    return *this;
}

Element &Element::onPrint(std::function<void(ItemPrint &)> hook)
{
    // An element holds one hook; a second call replaces the first.
    m_onPrint = std::move(hook);
    return *this;
}

// An unset optional differs from a false one: bold(false) on a bold base gives plain text, while
// never calling bold() keeps it bold.
Font Element::resolvedFont(const Font &base) const
{
    Font f = base;
    if (m_family)
        f.family = *m_family;
    if (m_size)
        f.size = *m_size;
    if (m_bold)
        f.bold = *m_bold;
    if (m_italic)
        f.italic = *m_italic;
    if (m_underline)
        f.underline = *m_underline;
    if (m_colour)
        f.colour = *m_colour;
    return f;
}

QVariant Element::valueFor(const Context &context) const
{
    switch (m_source) {
    case Source::Fixed:
        return m_text;
    case Source::Field:
        return context.value(m_field);
    case Source::Callback:
        // Without a callback the value is invalid, which fieldText() turns into an empty text.
        return m_callback ? m_callback(context) : QVariant();
    }
    return {};
}

}  // namespace report
