/*
 * Draws laid-out pages, measured in millimetres, onto devices measured in dots: an image, a PDF or
 * a printer. Each route works out k, the dots per millimetre of its device, and hands it to
 * paintPage(), which multiplies the coordinates itself instead of scaling the painter. The PDF and
 * printer routes share one order: the page layout, then the painter, whose start opens the first
 * page, then newPage() before each later page. File exports go through QSaveFile, so the target
 * name changes only at commit(), and the error text is optional for the caller.
 */
#include "Output.h"

#include "PageSetup.h"
#include "Units.h"

#include "platform/labels/RotatedText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <optional>

namespace report {

namespace {

QRectF scaled(const QRectF &r, double k) { return {r.x() * k, r.y() * k, r.width() * k, r.height() * k}; }

// Keeps the painter's font and pen across texts: PDF engines write every change of state into
// the page, so a page of a thousand texts in two fonts sets each font twice, not a thousand times.
class TextPen {
public:
    explicit TextPen(QPainter &painter) : m_painter(painter) {}

    void use(const Font &font)
    {
        // m_font starts empty, so the first text sets the font whatever the painter had before.
        if (!m_font || !(*m_font == font)) {
            m_font = font;
            m_painter.setFont(font.toQFont());
        }
        // The pen is compared with the painter's own and not with a remembered one, because lines
        // and rectangles drawn between two texts change it.
        if (m_painter.pen().color() != font.colour || m_painter.pen().style() != Qt::SolidLine)
            m_painter.setPen(font.colour);
    }

private:
    QPainter &m_painter;
    std::optional<Font> m_font;
};

void paintText(QPainter &painter, TextPen &pen, const PageText &t, double k)
{
    // Has to come before the save() further down: restore() then brings back this same font, and
    // what TextPen remembers still matches the painter.
    pen.use(t.font);
    if (t.rotation == 0 && !t.clip) {
        // Stops at the shorter of the two lists, so a line without a rectangle is not drawn.
        for (int i = 0; i < t.lines.size() && i < int(t.lineRects.size()); ++i) {
            const QRectF &r = t.lineRects[size_t(i)];
            // drawText() at a point takes the baseline, hence the ascent: a line with top 10 mm
            // and ascent 3 mm at 47.24 dots per mm has its baseline at dot 614.
            painter.drawText(QPointF(r.left() * k, (r.top() + t.ascent) * k), t.lines[i]);
        }
        return;
    }
    painter.save();
    // The clip is set before the transform because the box is in unturned page coordinates; set
    // later, it would be turned as well.
    if (t.clip)
        painter.setClipRect(scaled(t.box, k));
    // Upright coordinates of the box, turned into place on the device.
    const QTransform toDevice = labels::rotationTransform(scaled(t.box, k), t.rotation);
    // The line rectangles are stored as they lie on the page, already turned. The inverse, built
    // in millimetres, brings them upright; times k they fit the upright space that toDevice turns
    // back.
    const QTransform toUpright = labels::rotationTransform(t.box, t.rotation).inverted();
    // Combined with the transform already on the painter, not put in its place.
    painter.setWorldTransform(toDevice, true);
    for (int i = 0; i < t.lines.size() && i < int(t.lineRects.size()); ++i) {
        const QRectF upright = toUpright.mapRect(t.lineRects[size_t(i)]);
        painter.drawText(QPointF(upright.left() * k, (upright.top() + t.ascent) * k), t.lines[i]);
    }
    painter.restore();
}

void paintImage(QPainter &painter, const PageImage &image, double k)
{
    painter.save();
    const QRectF device = scaled(image.rect, k);
    const QTransform toDevice = labels::rotationTransform(device, image.rotation);
    painter.setWorldTransform(toDevice, true);
    // The target starts at (0, 0) because the transform already carries the picture's position on
    // the page.
    painter.drawImage(QRectF(QPointF(0, 0), labels::uprightSize(device.size(), image.rotation)), image.image);
    painter.restore();
}

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString cannotWrite(const QString &fileName, const QString &why)
{
    return QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(fileName), why);
}

void writePdf(const Document &doc, QIODevice &device)
{
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Tallyvane"));
    const auto layoutOf = [&](QSizeF size) {
        PageSetup setup = PageSetup::custom(size.width(), size.height());
        return setup.pageLayout();
    };
    // Must precede the painter, which opens the first page in the layout then set. Without pages
    // the loop below does not run, and that opened page stays blank.
    writer.setPageLayout(layoutOf(doc.pages.empty() ? doc.pageSize : doc.pages.front().size()));
    QPainter painter(&writer);
    // 1200 dots to the inch is about 47.24 to the millimetre, so an A4 width of 210 mm is about
    // 9921 dots.
    const double k = writer.resolution() / kMmPerInch;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // A new layout counts from the next page on, so it is set before newPage(); this lets
            // pages of different sizes share one file.
            writer.setPageLayout(layoutOf(doc.pages[i].size()));
            writer.newPage();
        }
        paintPage(painter, doc.pages[i], k);
    }
    // Completes the PDF while the device is still open, since callers commit or return the bytes
    // straight afterwards.
    painter.end();
}

}  // namespace

// Items are painted in list order, so a later one covers an earlier one where they overlap.
void paintPage(QPainter &painter, const Page &page, double k)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // One for each page: restore() at the end puts back the painter's earlier font, and a font
    // remembered beyond that would be wrong.
    TextPen textPen(painter);
    for (const PageItem &item : page.items()) {
        if (const auto *t = std::get_if<PageText>(&item)) {
            paintText(painter, textPen, *t, k);
        } else if (const auto *l = std::get_if<PageLine>(&item)) {
            // At least one dot wide, so thin rules stay visible: 0.1 mm at 96 dpi would be 0.38
            // dots. The flat cap ends the line exactly at its end points.
            QPen pen(l->colour, std::max(l->width * k, 1.0), Qt::SolidLine, Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(l->line.p1() * k, l->line.p2() * k));
        } else if (const auto *r = std::get_if<PageRect>(&item)) {
            const QRectF device = scaled(r->rect, k);
            if (r->fill.isValid())
                painter.fillRect(device, r->fill);
            // The outline goes on after the fill, which would otherwise cover its inner half. A
            // width of 0 means no outline.
            if (r->penWidth > 0) {
                painter.setPen(QPen(r->pen, std::max(r->penWidth * k, 1.0)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(device);
            }
        } else if (const auto *i = std::get_if<PageImage>(&item)) {
            paintImage(painter, *i, k);
        }
    }
    painter.restore();
}

QImage renderPage(const Page &page, double dpi)
{
    const double k = dpi / kMmPerInch;
    // A4 at 150 dpi gives 1240 by 1754 pixels. The minimum of 1 keeps a tiny page from giving a
    // null image, which cannot be painted on.
    QImage image(std::max(1, qRound(page.size().width() * k)), std::max(1, qRound(page.size().height() * k)),
                 QImage::Format_RGB32);
    // Stored in the image so that programs reading it can tell the paper size; 150 dpi becomes
    // 5906 dots to the metre.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, k);
    return image;
}

QByteArray pdfBytes(const Document &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writePdf(doc, buffer);
    return bytes;
}

bool exportPdf(const Document &doc, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, cannotWrite(fileName, file.errorString()));
    writePdf(doc, file);
    // writePdf() returns nothing, so a write error met while painting shows up here. The file that
    // had this name before is then left as it was.
    if (!file.commit())
        return fail(error, cannotWrite(fileName, file.errorString()));
    return true;
}

QStringList exportPng(const Document &doc, const QString &fileName, double dpi, QString *error)
{
    const QFileInfo info(fileName);
    // Only the last suffix is split off: "out/bill.v2.png" with three pages gives
    // "out/bill.v2_1.png" to "out/bill.v2_3.png".
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    QStringList written;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QString name = doc.pageCount() == 1 ? fileName : QStringLiteral("%1_%2.%3").arg(stem).arg(i + 1).arg(suffix);
        QSaveFile file(name);
        // The order matters: commit() runs only after the whole picture was saved; otherwise
        // QSaveFile drops its temporary file.
        const bool ok = file.open(QIODevice::WriteOnly) && renderPage(doc.pages[size_t(i)], dpi).save(&file, "PNG")
                        && file.commit();
        if (!ok) {
            for (const QString &done : written)
                QFile::remove(done);
            fail(error, cannotWrite(name, file.errorString()));
            return {};
        }
        written << name;
    }
    return written;
}

bool printDocument(const Document &doc, QPrinter &printer, QString *error)
{
    // Puts the painter's origin at the corner of the sheet and not of the printable area, as
    // paintPage() expects.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    const QSizeF first = doc.pages.empty() ? doc.pageSize : doc.pages.front().size();
    printer.setPageLayout(PageSetup::custom(first.width(), first.height()).pageLayout());
    if (doc.pages.empty())
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("The printer %1 could not start printing.").arg(printer.printerName()));
    const double k = printer.resolution() / kMmPerInch;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // i counts from 0, so it is also the number of the last page finished: failing at i = 2
        // reports page 2.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return fail(error, QStringLiteral("The printer %1 stopped after page %2.").arg(printer.printerName()).arg(i));
        }
        paintPage(painter, doc.pages[i], k);
    }
    painter.end();
    return true;
}

}  // namespace report
