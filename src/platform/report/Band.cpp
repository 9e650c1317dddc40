/*
 * Builds report bands through chained calls. Each element maker goes through add(), records where
 * the element's content comes from and returns the new element, so its place and style can be set
 * on it, while the band's own setters return the band. Group and SubDetail create their bands on
 * demand through made(), so a band that was not asked for stays null.
 */
#include "Band.h"

#include <algorithm>

namespace report {

Band &Band::setHeight(double mm)
{
    // A negative height becomes 0, and so does NaN, since comparing 0 with NaN is false and max()
    // then keeps its first argument.
    m_height = std::max(0.0, mm);
    return *this;
}

Element &Band::add(Element::Kind kind)
{
    m_elements.emplace_back(kind);
    return m_elements.back();
}

Element &Band::text(const QString &text)
{
    // The source decides which of the element's members counts: the fixed text here, the field
    // name in field(), the callback in computed().
    Element &e = add(Element::Kind::Text);
    e.m_source = Element::Source::Fixed;
    e.m_text = text;
    return e;
}

Element &Band::field(const QString &field, const QString &mask)
{
    Element &e = add(Element::Kind::Text);
    e.m_source = Element::Source::Field;
    e.m_field = field;
    e.m_mask = mask;
    return e;
}

Element &Band::computed(std::function<QVariant(const Context &)> value, const QString &mask)
{
    Element &e = add(Element::Kind::Text);
    e.m_source = Element::Source::Callback;
    e.m_callback = std::move(value);
    e.m_mask = mask;
    return e;
}

// The parameter hides the method of the same name, hence this->.
Element &Band::memo(const QString &field) { return this->field(field).stretch(); }

Element &Band::line(double x1, double y1, double x2, double y2)
{
    Element &e = add(Element::Kind::Line);
    e.m_x = x1;
    e.m_y = y1;
    e.m_x2 = x2;
    e.m_y2 = y2;
    return e;
}

Element &Band::rectangle(double x, double y, double width, double height)
{
    Element &e = add(Element::Kind::Rectangle);
    return e.box(x, y, width, height);
}

Element &Band::image(const QImage &image)
{
    Element &e = add(Element::Kind::Image);
    e.m_image = image;
    return e;
}

Element &Band::image(const QString &fileName) { return image(QImage(fileName)); }

Element &Band::barcode(labels::Symbology symbology, const QString &field)
{
    Element &e = add(Element::Kind::Barcode);
    e.m_symbology = symbology;
    e.m_source = Element::Source::Field;
    e.m_field = field;
    return e;
}

Element &Band::barcode(labels::Symbology symbology, std::function<QVariant(const Context &)> value)
{
    Element &e = add(Element::Kind::Barcode);
    e.m_symbology = symbology;
    e.m_source = Element::Source::Callback;
    e.m_callback = std::move(value);
    return e;
}

// There is one hook of each kind per band: setting it again replaces the earlier one.
Band &Band::onBeforePrint(std::function<bool(const Context &)> hook)
{
    m_before = std::move(hook);
    return *this;
}

Band &Band::onAfterPrint(std::function<void(const Context &)> hook)
{
    m_after = std::move(hook);
    return *this;
}

Band &Band::newPageAfter(bool on)
{
    m_newPageAfter = on;
    return *this;
}

Band &Band::frame(const Frame &frame)
{
    m_frame = frame;
    return *this;
}

// Width and colour belong to the whole frame, not to one edge: ruleTop(0.2) followed by
// ruleBottom(0.5) leaves both edges at 0.5. A later frame() call replaces the edges set here.
Band &Band::ruleTop(double width, const QColor &colour)
{
    m_frame.top = true;
    m_frame.width = width;
    m_frame.colour = colour;
    return *this;
}

Band &Band::ruleBottom(double width, const QColor &colour)
{
    m_frame.bottom = true;
    m_frame.width = width;
    m_frame.colour = colour;
    return *this;
}

Band &Band::printOn(PagesOf pages)
{
    m_pages = pages;
    return *this;
}

bool Band::stretches() const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [](const Element &e) { return e.stretches(); });
}

namespace {

// Height 0 means "not given": after footer(8), a plain footer() returns the same band, still 8 mm
// high and with its elements kept.
Band &made(std::unique_ptr<Band> &band, BandType type, double height)
{
    if (!band)
        band = std::make_unique<Band>(type, height);
    else if (height > 0)
        band->setHeight(height);
    return *band;
}

}  // namespace

Band &Group::header(double height) { return made(m_header, BandType::GroupHeader, height); }
Band &Group::footer(double height) { return made(m_footer, BandType::GroupFooter, height); }

Band &SubDetail::header(double height) { return made(m_header, BandType::SubDetailHeader, height); }
Band &SubDetail::detail(double height) { return made(m_detail, BandType::SubDetail, height); }
Band &SubDetail::footer(double height) { return made(m_footer, BandType::SubDetailFooter, height); }

SubDetail &SubDetail::printIfEmpty(bool on)
{
    m_printIfEmpty = on;
    return *this;
}

}  // namespace report
