/*
 * Measures text against a tiny in-memory image set to a fixed resolution, then converts dots to
 * millimetres. Each public call goes through face(), which keeps one metrics object and one width
 * cache per font. wrap() relies on cut() for words too long for a line, and both measure through
 * width(), so repeated texts are looked up instead of measured again.
 */
#include "TextMeasure.h"

#include "Units.h"

namespace report {

namespace {

constexpr int kDpi = 1200;
constexpr double kMmPerDot = kMmPerInch / kDpi;
constexpr int kMaxCachedWidths = 20000;

}  // namespace

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    // The image takes dots per metre: 1200 / 0.0254 rounds to 47244.
    const int dotsPerMetre = qRound(kDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

// Tries the font used last, then the list, then adds a new entry. The entries are held by pointer,
// so m_last and returned references stay valid when the vector grows.
TextMeasure::Face &TextMeasure::face(const Font &font)
{
    if (m_last && m_last->font == font)
        return *m_last;
    for (const auto &f : m_faces)
        if (f->font == font)
            return *(m_last = f.get());
    auto f = std::make_unique<Face>();
    f->font = font;
    f->metrics = std::make_unique<QFontMetricsF>(font.toQFont(), &m_device);
    m_faces.push_back(std::move(f));
    return *(m_last = m_faces.back().get());
}

double TextMeasure::width(const Font &font, const QString &text)
{
    Face &f = face(font);
    const auto it = f.widths.constFind(text);
    if (it != f.widths.constEnd())
        return it.value();
    const double w = f.metrics->horizontalAdvance(text) * kMmPerDot;
    // A full cache is emptied as a whole, which bounds the memory of each font.
    if (f.widths.size() >= kMaxCachedWidths)
        f.widths.clear();
    f.widths.insert(text, w);
    return w;
}

double TextMeasure::lineHeight(const Font &font) { return face(font).metrics->height() * kMmPerDot; }

double TextMeasure::ascent(const Font &font) { return face(font).metrics->ascent() * kMmPerDot; }

QString TextMeasure::cut(const Font &font, const QString &text, double width)
{
    if (this->width(font, text) <= width)
        return text;
    // Halves the range until the bounds are neighbours. With 8 letters of which 3 fit, (0,8)
    // becomes (0,4), (2,4), (3,4), and 3 letters are returned. The result is empty when not even
    // one letter fits.
    int lo = 0, hi = int(text.size());  // lo fits, hi does not
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (this->width(font, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return text.left(lo);
}

QStringList TextMeasure::wrap(const Font &font, const QString &text, double width)
{
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        // Runs of blanks shrink to one and leading blanks vanish; a paragraph without words still
        // gives an empty line.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            out << QString();
            continue;
        }
        QString line;
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (this->width(font, candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the whole line goes on lines of its own, broken between letters.
            while (this->width(font, word) > width && word.size() > 1) {
                QString piece = cut(font, word, width);
                if (piece.isEmpty())
                    piece = word.left(1);
                // At least one letter is taken each time, even if it is too wide, so the loop
                // ends.
                out << piece;
                word = word.mid(piece.size());
            }
            // What is left of a broken word opens the next line, and following words may join it.
            line = word;
        }
        out << line;
    }
    return out;
}

}  // namespace report
