#pragma once

// A band: a strip across the page (or across one label column) of a given height holding
// positioned elements, printed as the report's bands come round (see Report.h). Hooks run once
// each time the band comes to print, in print order, so running totals kept in them follow
// what is on the pages: a before-print hook returning false leaves the band out that time.

#include "Context.h"
#include "Element.h"

#include <deque>
#include <functional>

namespace report {

// Rules along a band's edges.
struct Frame {
    bool top = false, bottom = false, left = false, right = false;
    double width = 0.2;  // mm
    QColor colour = Qt::black;

    bool any() const { return top || bottom || left || right; }
};

// Pages a page header or page footer prints on. LastOnly is for footers (a footer of the last
// page keeps its room on every page, since any page may turn out to be the last); a header
// marked so prints on every page.
enum class PagesOf { Every, FirstOnly, LastOnly };

class Band {
public:
    Band(BandType type, double height) : m_type(type), m_height(height) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandType type() const { return m_type; }
    double height() const { return m_height; }
    Band &setHeight(double mm);

    Element &text(const QString &text);
    Element &field(const QString &field, const QString &mask = {});
    Element &computed(std::function<QVariant(const Context &)> value, const QString &mask = {});
    Element &memo(const QString &field);  // a field that wraps and stretches the band
    Element &line(double x1, double y1, double x2, double y2);
    Element &rectangle(double x, double y, double width, double height);
    // A picture at its own size (at(x, y)) or fitted into a box keeping its proportions.
    Element &image(const QImage &image);
    Element &image(const QString &fileName);  // an unreadable file prints nothing
    Element &barcode(labels::Symbology symbology, const QString &field);
    Element &barcode(labels::Symbology symbology, std::function<QVariant(const Context &)> value);

    Band &onBeforePrint(std::function<bool(const Context &)> hook);
    Band &onAfterPrint(std::function<void(const Context &)> hook);
    Band &newPageAfter(bool on = true);
    Band &frame(const Frame &frame);
    Band &ruleTop(double width = 0.2, const QColor &colour = Qt::black);
    Band &ruleBottom(double width = 0.2, const QColor &colour = Qt::black);
    Band &printOn(PagesOf pages);  // page headers and footers

    const std::deque<Element> &elements() const { return m_elements; }
    bool stretches() const;
    const std::function<bool(const Context &)> &beforePrint() const { return m_before; }
    const std::function<void(const Context &)> &afterPrint() const { return m_after; }
    bool pageBreakAfter() const { return m_newPageAfter; }
    const Frame &frameSpec() const { return m_frame; }
    PagesOf pages() const { return m_pages; }

private:
    Element &add(Element::Kind kind);

    BandType m_type;
    double m_height;
    std::deque<Element> m_elements;  // a deque keeps references to elements valid as more are added
    std::function<bool(const Context &)> m_before;
    std::function<void(const Context &)> m_after;
    bool m_newPageAfter = false;
    Frame m_frame;
    PagesOf m_pages = PagesOf::Every;
};

// A level of grouping: a header when its break value changes (and before the first row), a
// footer after the last row of each group. A group without a break value prints its header once
// before the first row and its footer once after the last.
class Group {
public:
    explicit Group(std::function<QVariant(const Row &)> breakValue) : m_break(std::move(breakValue)) {}
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    // The band is made on the first call; a later call with a height sets its height.
    Band &header(double height = 0);
    Band &footer(double height = 0);

    bool hasBreak() const { return bool(m_break); }
    QVariant breakValue(const Row &row) const { return m_break ? m_break(row) : QVariant(); }
    const Band *headerBand() const { return m_header.get(); }
    const Band *footerBand() const { return m_footer.get(); }

private:
    std::function<QVariant(const Row &)> m_break;
    std::unique_ptr<Band> m_header, m_footer;
};

// Rows of a child data set printed under each row of the report (the lines of each payment),
// with an optional header and footer around them.
class SubDetail {
public:
    explicit SubDetail(std::function<Data(const Context &master)> rows) : m_rows(std::move(rows)) {}
    SubDetail(const SubDetail &) = delete;
    SubDetail &operator=(const SubDetail &) = delete;

    Band &header(double height = 0);
    Band &detail(double height = 0);
    Band &footer(double height = 0);
    // Header and footer also when the row has no child rows (off: nothing prints then).
    SubDetail &printIfEmpty(bool on = true);

    Data rowsFor(const Context &master) const { return m_rows ? m_rows(master) : Data(); }
    const Band *headerBand() const { return m_header.get(); }
    const Band *detailBand() const { return m_detail.get(); }
    const Band *footerBand() const { return m_footer.get(); }
    bool printsIfEmpty() const { return m_printIfEmpty; }

private:
    std::function<Data(const Context &)> m_rows;
    std::unique_ptr<Band> m_header, m_detail, m_footer;
    bool m_printIfEmpty = false;
};

}  // namespace report
