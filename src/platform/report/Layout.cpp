// Lays a report's bands out on pages (Report::render).

#include "FieldText.h"
#include "Preview.h"
#include "Progress.h"
#include "Report.h"
#include "TextMeasure.h"

#include "platform/labels/Barcode.h"
#include "platform/labels/RotatedText.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

// Slack in millimetres for rounding in summed heights, so that a band which exactly fills the page
// is not pushed to the next one.
constexpr double kTolerance = 1e-6;

// Joins several lambdas into one callable, so that std::visit picks the one matching the kind of
// page item.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Shifts an item from band coordinates to page coordinates. The line rectangles of a text are
// stored separately from its box and have to move with it.
void moveBy(PageItem &item, const QPointF &d)
{
    std::visit(Overloaded{[&](PageText &t) {
                              t.box.translate(d);
                              for (QRectF &r : t.lineRects)
                                  r.translate(d);
                          },
                          [&](PageLine &l) { l.line.translate(d); }, [&](PageRect &r) { r.rect.translate(d); },
                          [&](PageImage &i) { i.rect.translate(d); }},
               item);
}

// A picture's own size in millimetres (96 to the inch when the file does not say).
QSizeF naturalSize(const QImage &image)
{
    // 96 dots per inch is about 3780 per metre, so a picture 96 pixels wide without a stated
    // resolution comes out 25.4 mm wide.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return {image.width() / dpmX * 1000.0, image.height() / dpmY * 1000.0};
}

}  // namespace

// One rendering of one report. run() walks the rows and sends every band through printBand(),
// which finds room, runs the hooks, lays the band out at the origin with prepare() and puts it on
// the current page with place(). The members hold the position on the page, the open row of
// columns and the rows that headers and footers read. The finished document is moved out at the
// end, so an object serves for a single run.
class Layout {
public:
    explicit Layout(const Report &report) : m_report(report), m_area(report.m_page.printable()) {}

    Document run();

private:
    // Body bands may start a new page and count as content. PageEdge bands are printed while a
    // page is being started or ended, so they must not ask for room themselves, or page changes
    // would nest.
    enum class Flow { Body, PageEdge };

    // A band laid out at the origin, before it is placed on a page.
    struct Prepared {
        std::vector<PageItem> items;
        double height = 0;
    };
    // One element's outcome on the first pass; shapes that span the band wait for its height.
    struct Slot {
        // Points into the band's own element list, which has to stay unchanged while the band is
        // prepared.
        const Element *element = nullptr;
        std::vector<PageItem> items;
    };

    std::vector<const Band *> bandsOf(BandType type) const;
    double bandWidth(BandType type) const;
    // Only detail bands run across columns; all others take the full printable width.
    bool inColumns(BandType type) const { return type == BandType::Detail && m_report.m_page.columns > 1; }

    void startPage();
    void endPage(bool last);
    void newPage();
    void makeRoom(double height, BandType type);
    void flushColumns();
    double footerSpace() const;

    void printBand(const Band &band, const Row &row, const Row &master, Flow flow = Flow::Body);
    Prepared prepare(const Band &band, double width, const Context &ctx);
    void place(Prepared prepared, BandType type);

    void layoutText(const Element &e, const Context &ctx, double bandWidth, Slot &slot, double &growth);
    void layoutImage(const Element &e, Slot &slot);
    void layoutBarcode(const Element &e, const Context &ctx, Slot &slot);
    void layoutShape(const Element &e, double bandHeight, Slot &slot);

    const Report &m_report;
    Document m_doc;
    TextMeasure m_measure;
    QRectF m_area;
    int m_pageNo = 0;
    // Top of the next band on the current page.
    double m_y = 0;
    // Where body bands must stop: the foot of the printable area less the room kept for page
    // footers.
    double m_bottom = 0;
    // Whether a body band stands on this page. Until one does, makeRoom() starts no new page, so
    // an oversized band cannot set off page after page.
    bool m_content = false;
    // A break asked for by a band, held until the next body band needs room.
    bool m_pendingBreak = false;
    bool m_titlesDone = false;
    // The column the next band goes in; 0 means that no row of columns is open.
    int m_column = 0;
    double m_rowTop = 0, m_rowHeight = 0;
    // Runs through the whole document, page headers and footers included, and does not restart on
    // a new page.
    int m_bandIndex = 0;
    Row m_currentRow;  // the row the body is at (page headers read it)
    Row m_lastRow;     // the last row printed (page footers read it)
    std::unique_ptr<RenderProgress> m_progress;
};

std::vector<const Band *> Layout::bandsOf(BandType type) const
{
    std::vector<const Band *> out;
    for (const auto &b : m_report.m_bands)
        if (b->type() == type)
            out.push_back(b.get());
    return out;
}

double Layout::bandWidth(BandType type) const
{
    return inColumns(type) ? m_report.m_page.columnWidth() : m_area.width();
}

Document Layout::run()
{
    removeMinimiseButtons();
    // Runs before the title, the data and the other settings are read below, so what the hook
    // changes there still takes effect.
    if (m_report.m_before)
        m_report.m_before();

    m_doc.title = m_report.m_title;
    m_doc.saveName = m_report.m_saveName;
    m_doc.printerName = m_report.m_printerName;
    m_doc.saveKind = m_report.m_saveKind;
    m_doc.exports = m_report.m_exports;
    m_doc.defaultExport = m_report.m_defaultExport;
    m_doc.pageSize = m_report.m_page.size();

    const DataSource *data = m_report.m_data.get();
    // Without a data source the loop runs once with a blank row, so the bands still print.
    const int rows = data ? data->rowCount() : 1;
    // Gives back a document with its title and settings but no pages.
    if (rows == 0 && !m_report.m_printIfEmpty)
        return std::move(m_doc);

    // The progress window is a widget and needs a QApplication; in a console program the report
    // renders without it.
    if (m_report.m_showsProgress && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_progress = std::make_unique<RenderProgress>(m_report.m_title);
        m_progress->show();
    }

    const auto rowAt = [&](int i) { return data ? Row(data, i) : Row(); };
    const auto &groups = m_report.m_groups;
    const int levels = int(groups.size());
    std::vector<QVariant> breaks(static_cast<size_t>(levels));

    // Both rows are set before the first page starts, because its headers and titles read the
    // current row and a footer may need the last one before any row is finished.
    m_currentRow = rows > 0 ? rowAt(0) : Row();
    m_lastRow = m_currentRow;
    startPage();

    for (int i = 0; i < rows; ++i) {
        const Row row = rowAt(i);
        // The outermost group that breaks at this row; the value of levels means none does. With
        // groups customer and order, a new order gives 1 and restarts orders only, while a new
        // customer gives 0 and restarts both. The first row opens every group.
        int level = i == 0 ? 0 : levels;
        for (int g = 0; i > 0 && g < levels; ++g) {
            if (groups[size_t(g)]->hasBreak() && groups[size_t(g)]->breakValue(row) != breaks[size_t(g)]) {
                level = g;
                break;
            }
        }
        // Footers of the groups that end, innermost first, on the last row of each.
        if (i > 0) {
            for (int g = levels - 1; g >= level; --g) {
                const Group &group = *groups[size_t(g)];
                if (group.hasBreak() && group.footerBand())
                    printBand(*group.footerBand(), m_lastRow, m_lastRow);
            }
        }
        // Moved on only after the footers above, so a page that one of them starts still shows the
        // ending group's row in its header.
        m_currentRow = row;
        // Groups inside the one that broke restart as well, even if their own value is the same as
        // before. A group without a break value prints its header once, before the first row.
        for (int g = level; g < levels; ++g) {
            const Group &group = *groups[size_t(g)];
            if (group.hasBreak())
                breaks[size_t(g)] = group.breakValue(row);
            if ((i == 0 || group.hasBreak()) && group.headerBand())
                printBand(*group.headerBand(), row, row);
        }

        for (const Band *band : bandsOf(BandType::Detail))
            printBand(*band, row, row);

        for (const auto &sub : m_report.m_subDetails) {
            Context ctx;
            ctx.m_band = BandType::Detail;
            // The function that fetches the child rows sees the detail row both as its row and as
            // its master.
            ctx.m_row = row;
            ctx.m_master = row;
            ctx.m_page = m_pageNo;
            const Data child = sub->rowsFor(ctx);  // kept alive while its rows print
            const int n = child ? child->rowCount() : 0;
            if (n == 0 && !sub->printsIfEmpty())
                continue;
            // With no child rows the header and footer get a blank row of their own, but still the
            // real master row.
            const Row first = n > 0 ? Row(child.get(), 0) : Row();
            if (sub->headerBand())
                printBand(*sub->headerBand(), first, row);
            for (int j = 0; j < n && sub->detailBand(); ++j)
                printBand(*sub->detailBand(), Row(child.get(), j), row);
            if (sub->footerBand())
                printBand(*sub->footerBand(), n > 0 ? Row(child.get(), n - 1) : Row(), row);
        }
        // Set after the row's bands, so that a page ended to make room for this row has a footer
        // that reads the row before it.
        m_lastRow = row;
    }

    // Closes all groups, innermost first. Groups without a break value print their footer here,
    // once. An empty report opened no group and so has none to close.
    if (rows > 0) {
        for (int g = levels - 1; g >= 0; --g)
            if (groups[size_t(g)]->footerBand())
                printBand(*groups[size_t(g)]->footerBand(), m_lastRow, m_lastRow);
    }
    // Summaries print for an empty report too, and then read a blank row.
    for (const Band *band : bandsOf(BandType::Summary))
        printBand(*band, m_lastRow, m_lastRow);

    // Passing true lets the footers meant for the last page print.
    endPage(true);
    m_progress.reset();
    return std::move(m_doc);
}

// Depends on m_pageNo, so the number has to be raised before this is called for a new page.
// Footers of 10 mm on all pages and 5 mm on the first take 15 mm on page 1 and 10 mm after it.
// Designed heights count, not grown ones.
double Layout::footerSpace() const
{
    double total = 0;
    for (const Band *band : bandsOf(BandType::PageFooter)) {
        // A footer of the last page keeps its room on every page, as any page may be the last.
        if (band->pages() == PagesOf::FirstOnly && m_pageNo != 1)
            continue;
        total += band->height();
    }
    return total;
}

// Sets up the position and the foot limit before anything prints, then puts page headers, titles
// and column headers from the top down. The headers do not set m_content; a title, being a body
// band, does.
void Layout::startPage()
{
    m_doc.pages.emplace_back(m_report.m_page.size());
    ++m_pageNo;
    if (m_progress)
        m_progress->setPage(m_pageNo);
    m_y = m_area.top();
    m_content = false;
    m_column = 0;
    m_bottom = m_area.bottom() - footerSpace();

    for (const Band *band : bandsOf(BandType::PageHeader)) {
        if (band->pages() == PagesOf::FirstOnly && m_pageNo != 1)
            continue;
        printBand(*band, m_currentRow, m_currentRow, Flow::PageEdge);
    }
    if (!m_titlesDone) {
        // Marked before the titles print: a title may itself start a page, and that inner call
        // must not print them again.
        m_titlesDone = true;
        for (const Band *band : bandsOf(BandType::Title))
            printBand(*band, m_currentRow, m_currentRow);
    }
    for (const Band *band : bandsOf(BandType::ColumnHeader))
        printBand(*band, m_currentRow, m_currentRow, Flow::PageEdge);
}

void Layout::endPage(bool last)
{
    // An open row of columns has to be closed first. Otherwise printBand() would close it for the
    // first footer and overwrite the m_y set for that footer below.
    flushColumns();
    double y = m_area.bottom() - footerSpace();
    for (const Band *band : bandsOf(BandType::PageFooter)) {
        if (band->pages() == PagesOf::FirstOnly && m_pageNo != 1)
            continue;
        const double slot = y;
        // The slot is used up even when the footer is skipped, so the other footers stand at the
        // same height on every page where the same slots are kept.
        y += band->height();
        if (band->pages() == PagesOf::LastOnly && !last)
            continue;
        // Each footer starts at its own slot, not where the one before it ended, so a footer that
        // grows does not move the next.
        m_y = slot;
        printBand(*band, m_lastRow, m_lastRow, Flow::PageEdge);
    }
}

void Layout::newPage()
{
    endPage(false);
    startPage();
}

// Continues below the tallest band of the row. It does nothing when no row is open, so it can be
// called at any time.
void Layout::flushColumns()
{
    if (m_column > 0) {
        m_y = m_rowTop + m_rowHeight;
        m_column = 0;
    }
}

// Starts a new page if the coming band needs one. With the foot at 260 and m_y at 250, a band of
// 10 mm stays and one of 12 mm moves on.
void Layout::makeRoom(double height, BandType type)
{
    // The room was checked for the first band of the row. A pending break waits as well, until
    // that row is complete.
    if (inColumns(type) && m_column > 0)
        return;  // the band joins the row of labels already started
    if (m_pendingBreak) {
        m_pendingBreak = false;
        // On a page still without content the break is dropped, as it would leave an empty page
        // behind.
        if (m_content) {
            newPage();
            // No height check follows, since a fresh page has all the room there is.
            return;
        }
    }
    // A band taller than a whole page goes on a page of its own and is cut at the foot.
    if (m_content && m_y + height > m_bottom + kTolerance)
        newPage();
}

// Takes a band from finding room to its place on the page. row is the band's own row and master
// the detail row it belongs to; outside sub-details the callers pass the same row for both.
void Layout::printBand(const Band &band, const Row &row, const Row &master, Flow flow)
{
    // Any band that does not run in columns starts below the whole row of them.
    if (!inColumns(band.type()))
        flushColumns();
    // The page comes first: a band that does not fit ends the page before its hook runs, so
    // that totals kept in hooks count each row on the page it prints on (the page footer shows
    // them) and texts read the number of that page.
    if (flow == Flow::Body)
        makeRoom(band.height(), band.type());

    // A context of its own: finding room may start a page, whose headers lay out in between.
    Context ctx;
    ctx.m_band = band.type();
    ctx.m_row = row;
    ctx.m_master = master;
    ctx.m_page = m_pageNo;
    // A hook that returns false drops the band: it takes no space, does not count as content, and
    // neither its after-print hook nor its page break applies. A page started to make room for it
    // stays.
    if (band.beforePrint() && !band.beforePrint()(ctx))
        return;

    Prepared prepared = prepare(band, bandWidth(band.type()), ctx);
    // A memo that grew past the foot moves the band on (its hook has counted it already).
    if (flow == Flow::Body && prepared.height > band.height())
        makeRoom(prepared.height, band.type());
    place(std::move(prepared), band.type());
    if (flow == Flow::Body)
        m_content = true;

    // A band that grew may have moved to a new page, so the after-print hook gets the number read
    // again.
    ctx.m_page = m_pageNo;
    if (band.afterPrint())
        band.afterPrint()(ctx);
    // Only noted here, so a break after the very last body band adds no empty page.
    if (band.pageBreakAfter() && flow == Flow::Body)
        m_pendingBreak = true;
}

// Works in two passes. Texts come first, as they decide how far the band grows; lines and boxes
// follow, as they may span the final height. A band designed 5 mm high whose memo needs 8 mm more
// comes out 13 mm high.
Layout::Prepared Layout::prepare(const Band &band, double width, const Context &ctx)
{
    std::vector<Slot> slots;
    slots.reserve(band.elements().size());
    double growth = 0;
    for (const Element &e : band.elements()) {
        Slot slot;
        slot.element = &e;
        if (e.isVisible()) {
            switch (e.kind()) {
            case Element::Kind::Text:
                layoutText(e, ctx, width, slot, growth);
                break;
            case Element::Kind::Image:
                layoutImage(e, slot);
                break;
            case Element::Kind::Barcode:
                layoutBarcode(e, ctx, slot);
                break;
            case Element::Kind::Line:
            case Element::Kind::Rectangle:
                break;  // second pass
            }
        }
        // Hidden and empty elements keep a slot too. Going through the slots in order below puts
        // the items out in the order of the elements, although shapes are laid out later.
        slots.push_back(std::move(slot));
    }

    Prepared out;
    out.height = band.height() + growth;
    for (Slot &slot : slots) {
        const Element &e = *slot.element;
        if (e.isVisible() && (e.kind() == Element::Kind::Line || e.kind() == Element::Kind::Rectangle))
            layoutShape(e, out.height, slot);
        for (PageItem &item : slot.items)
            out.items.push_back(std::move(item));
    }

    // The frame follows the grown height and the width of the band, which in a multi-column detail
    // is that of one column.
    const Frame &f = band.frameSpec();
    if (f.any()) {
        const QRectF r(0, 0, width, out.height);
        const auto rule = [&](QPointF a, QPointF b) { out.items.emplace_back(PageLine{QLineF(a, b), f.width, f.colour}); };
        if (f.top)
            rule(r.topLeft(), r.topRight());
        if (f.bottom)
            rule(r.bottomLeft(), r.bottomRight());
        if (f.left)
            rule(r.topLeft(), r.bottomLeft());
        if (f.right)
            rule(r.topRight(), r.bottomRight());
    }
    return out;
}

// Moves the prepared items to their place on the page and advances the position, either down the
// page or along the row of columns.
void Layout::place(Prepared prepared, BandType type)
{
    QPointF origin(m_area.left(), m_y);
    const PageSetup &page = m_report.m_page;
    if (inColumns(type)) {
        // The first band of a row fixes the top that the others share.
        if (m_column == 0) {
            m_rowTop = m_y;
            m_rowHeight = 0;
        }
        // With a left edge of 10, columns 60 wide and a spacing of 5, the third column (m_column
        // 2) starts at 10 + 2 * 65 = 140.
        origin = QPointF(m_area.left() + m_column * (page.columnWidth() + page.columnSpacing), m_rowTop);
        m_rowHeight = std::max(m_rowHeight, prepared.height);
        // A full row is closed at once, so the next band starts at column 0 and has its room
        // checked again.
        if (++m_column == page.columns)
            flushColumns();
    } else {
        m_y += prepared.height;
    }

    const int index = ++m_bandIndex;
    Page &target = m_doc.pages.back();
    for (PageItem &item : prepared.items) {
        moveBy(item, origin);
        if (auto *text = std::get_if<PageText>(&item)) {
            text->band = type;
            text->bandIndex = index;
        }
        target.add(std::move(item));
    }
    // Recorded even for a band without items, with the full width and height it takes up.
    target.addBand({type, QRectF(origin, QSizeF(bandWidth(type), prepared.height)), index});
}

// Gets the value, formats it, lets the hook change it, breaks it into lines and places each line
// in the band. A text that is hidden or empty adds no item and does not make the band grow.
void Layout::layoutText(const Element &e, const Context &ctx, double bandWidth, Slot &slot, double &growth)
{
    QVariant value = e.valueFor(ctx);
    Font font = e.resolvedFont(m_report.m_font);
    QString text = fieldText(value, e.mask());
    if (e.printHook()) {
        // The hook receives the text already formatted. Changing only print.value does not format
        // it again; what prints is print.text.
        ItemPrint print{ctx, value, text, font, true};
        e.printHook()(print);
        if (!print.visible)
            return;
        value = print.value;
        text = print.text;
        font = print.font;
    }
    if (text.isEmpty())
        return;

    const int rotation = e.rotation();
    const bool turned = rotation != 0;
    const double lineHeight = m_measure.lineHeight(font);

    // The box the text is laid out in, upright: along the reading direction and across it.
    double along = turned ? e.height() : e.width();
    // For turned text the sides swap: box(25.9, 0.8, 5.3, 17.2).rotate(270) has 17.2 mm along the
    // line and 5.3 mm across.
    double across = turned ? e.width() : e.height();
    if (!turned && e.placing() == Element::Placing::CentreAcross && along <= 0)
        along = bandWidth;
    // A turned text that stretches runs its whole length instead of growing the band.
    const bool fixedAlong = along > 0 && !(turned && e.stretches());

    QStringList lines;
    bool clipped = false;
    // Only upright text with a known width is word-wrapped. Everything else breaks just at its own
    // line breaks.
    if (e.wraps() && fixedAlong && !turned) {
        lines = m_measure.wrap(font, text, along);
    } else {
        lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
        if (fixedAlong) {
            for (QString &line : lines) {
                // A result shorter than the line shows that something did not fit.
                QString fits = m_measure.cut(font, line, along);
                // The blanks that pad a right-aligned text give way before any of its letters do.
                if (fits.size() != line.size() && e.align() == Align::Right) {
                    while (!line.isEmpty() && line.front() == QLatin1Char(' ') && fits.size() != line.size()) {
                        line.remove(0, 1);
                        fits = m_measure.cut(font, line, along);
                    }
                }
                // Padding blanks removed above do not count as clipping, as line itself was
                // shortened with them.
                clipped = clipped || fits.size() != line.size();
                line = fits;
            }
        }
    }
    if (!fixedAlong) {
        // Without a fixed length the box becomes as long as the longest line, and shorter lines
        // align against that one.
        along = 0;
        for (const QString &line : lines)
            along = std::max(along, m_measure.width(font, line));
    }

    const double needed = lines.size() * lineHeight;
    double height = across > 0 ? across : needed;
    if (e.stretches() && !turned) {
        // Growth is what the text needs beyond its designed height, or beyond one line if it has
        // none: three lines of 4 mm in a 4 mm box ask for 8 mm. Several stretching texts share the
        // largest growth; it is not added up.
        const double designed = across > 0 ? across : lineHeight;
        growth = std::max(growth, needed - designed);
        height = std::max(height, needed);
    } else if (across > 0) {
        // What does not fit the box is cut off; the first line always prints.
        const int fit = std::max(1, int(std::floor((across + 0.05) / lineHeight)));
        // A box 10 mm high holds floor(10.05 / 4) = 2 lines of 4 mm, so a third is dropped. The
        // 0.05 mm of slack lets a box of 7.98 mm still hold two.
        if (lines.size() > fit) {
            lines = lines.mid(0, fit);
            clipped = true;
        }
    }

    // On the page.
    const QSizeF pageSize = turned ? QSizeF(height, along) : QSizeF(along, height);
    // pageSize already has its sides swapped for turned text, so these sums hold for every
    // rotation. In a band 190 wide, a box 40 wide centred across it starts at 75.
    double x = e.x();
    if (e.placing() == Element::Placing::RightTo)
        x = e.x() - pageSize.width();
    else if (e.placing() == Element::Placing::CentreAcross)
        x = (bandWidth - pageSize.width()) / 2;
    const QRectF box(QPointF(x, e.y()), pageSize);
    const QTransform toPage = labels::rotationTransform(box, rotation);

    PageText out;
    out.box = box;
    out.ascent = m_measure.ascent(font);
    out.font = font;
    out.align = e.align();
    out.rotation = rotation;
    out.clip = clipped;
    // The unformatted value and its mask travel with the printed lines.
    out.value = value;
    out.mask = e.mask();
    for (int i = 0; i < lines.size(); ++i) {
        const double w = m_measure.width(font, lines[i]);
        // The offset runs along the reading direction, before turning: an 18 mm line in a 30 mm
        // box starts at 12 if right-aligned and at 6 if centred.
        double left = 0;
        if (e.align() == Align::Centre)
            left = (along - w) / 2;
        else if (e.align() == Align::Right)
            left = along - w;
        out.lines << lines[i];
        out.lineRects.push_back(toPage.mapRect(QRectF(left, i * lineHeight, w, lineHeight)));
    }
    slot.items.emplace_back(std::move(out));
}

void Layout::layoutImage(const Element &e, Slot &slot)
{
    const QImage &image = e.picture();
    if (image.isNull())
        return;
    QSizeF size = naturalSize(image);
    // Fits the picture into the box without distorting it: 40 x 20 mm in a 20 x 20 box becomes 20
    // x 10, kept at the top left. Unless both sides are set, the natural size is used.
    if (e.width() > 0 && e.height() > 0)
        size.scale(e.width(), e.height(), Qt::KeepAspectRatio);
    slot.items.emplace_back(PageImage{QRectF(QPointF(e.x(), e.y()), size), image, e.rotation()});
}

void Layout::layoutBarcode(const Element &e, const Context &ctx, Slot &slot)
{
    QVariant value = e.valueFor(ctx);
    // The element's mask is not applied, since the text is what gets encoded.
    QString digits = fieldText(value, QString()).trimmed();
    Font digitFont = e.digitFont();
    if (e.printHook()) {
        ItemPrint print{ctx, value, digits, digitFont, true};
        e.printHook()(print);
        if (!print.visible)
            return;
        // The text, the font and the visibility are taken back from the hook; a changed
        // print.value has no effect here.
        digits = print.text.trimmed();
        digitFont = print.font;
    }
    // An item without a bar code prints without one; a value the symbology cannot take prints
    // nothing in its place either.
    if (digits.isEmpty())
        return;
    const labels::BarcodeSymbol symbol = labels::encodeBarcode(e.symbology(), digits);
    if (!symbol.isValid())
        return;

    const int rotation = e.rotation();
    QSizeF pageSize(e.width(), e.height());
    // One missing side is enough to replace both with the nominal ones.
    if (pageSize.width() <= 0 || pageSize.height() <= 0)
        pageSize = labels::uprightSize(QSizeF(37.3, 25.9), rotation);  // the symbology's nominal size
    const QRectF box(QPointF(e.x(), e.y()), pageSize);
    const QTransform toPage = labels::rotationTransform(box, rotation);
    // The bars are drawn upright for this digit height, which is 0 when no digits are shown, and
    // then mapped to the page with toPage.
    const double digitHeight = e.showsDigits() ? m_measure.lineHeight(digitFont) : 0;
    const labels::BarcodeDrawing drawing =
        labels::drawBarcode(symbol, labels::uprightSize(pageSize, rotation), digitHeight, e.hasQuietZones());

    for (const QRectF &bar : drawing.bars)
        slot.items.emplace_back(PageRect{toPage.mapRect(bar), 0, Qt::black, Qt::black});
    for (const labels::BarcodeDrawing::Digits &d : drawing.digits) {
        // Centres the digits in their part of the drawing by measured width: around 18.6, a group
        // 10 mm wide starts at 13.6.
        const double w = m_measure.width(digitFont, d.text);
        const QRectF letters(d.rect.center().x() - w / 2, d.rect.top(), w, d.rect.height());
        PageText out;
        out.lines << d.text;
        out.lineRects.push_back(toPage.mapRect(letters));
        out.box = toPage.mapRect(letters);
        out.ascent = m_measure.ascent(digitFont);
        out.font = digitFont;
        out.align = Align::Centre;
        out.rotation = rotation;
        out.value = d.text;
        out.barcodeDigits = true;
        slot.items.emplace_back(std::move(out));
    }
}

// Runs in the second pass, so bandHeight includes the growth from stretched texts.
void Layout::layoutShape(const Element &e, double bandHeight, Slot &slot)
{
    if (e.kind() == Element::Kind::Line) {
        QLineF line(e.x(), e.y(), e.x2(), e.y2());
        // Only the end point moves to the foot of the band; for a vertical rule x and x2 must
        // therefore be equal.
        if (e.spansBand())
            line.setP2(QPointF(e.x2(), bandHeight));
        slot.items.emplace_back(PageLine{line, e.penWidth(), e.penColour()});
        return;
    }
    QRectF rect(e.x(), e.y(), e.width(), e.height());
    // Stops at the foot of the band: starting at 1 in a band 13 mm high, the box is 12 mm high.
    if (e.spansBand())
        rect.setHeight(bandHeight - e.y());
    slot.items.emplace_back(PageRect{rect, e.penWidth(), e.penColour(), e.fillColour()});
}

Report::Report(QString title) : m_title(std::move(title)) {}
Report::~Report() = default;

void Report::setExports(const QList<ExportFormat> &formats, ExportFormat defaultFormat)
{
    m_exports = formats;
    m_defaultExport = defaultFormat;
}

Report &Report::onBeforePrint(std::function<void()> hook)
{
    m_before = std::move(hook);
    return *this;
}

// The returned reference stays valid while more bands are added, because each band is allocated on
// its own. Bands of one type print in the order they were added.
Band &Report::addBand(BandType type, double height)
{
    // Group and sub-detail bands are rejected because run() reaches them through their group or
    // sub-detail and would never print them from this list.
    if (type == BandType::GroupHeader || type == BandType::GroupFooter || type == BandType::SubDetailHeader
        || type == BandType::SubDetail || type == BandType::SubDetailFooter)
        throw std::invalid_argument("group and sub-detail bands belong to their group or sub-detail");
    m_bands.push_back(std::make_unique<Band>(type, height));
    return *m_bands.back();
}

Group &Report::addGroup(const QString &field)
{
    // The field name is copied into the function, which is called for the rows long after this
    // call has returned.
    return addGroup([field](const Row &row) { return row.value(field); });
}

// The order of the calls sets the nesting: the group added first is the outermost.
Group &Report::addGroup(std::function<QVariant(const Row &)> breakValue)
{
    m_groups.push_back(std::make_unique<Group>(std::move(breakValue)));
    return *m_groups.back();
}

// A group without a break function spans the whole report, so its header and footer print once
// each.
Group &Report::addGroup()
{
    m_groups.push_back(std::make_unique<Group>(nullptr));
    return *m_groups.back();
}

// The function is called once for each detail row, after that row's detail bands have printed.
SubDetail &Report::addSubDetail(std::function<Data(const Context &)> rows)
{
    m_subDetails.push_back(std::make_unique<SubDetail>(std::move(rows)));
    return *m_subDetails.back();
}

// Each call uses a new Layout, so page numbers and titles start afresh and a report can be
// rendered more than once.
Document Report::render() const { return Layout(*this).run(); }

}  // namespace report
