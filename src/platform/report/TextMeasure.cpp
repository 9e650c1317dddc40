#include "TextMeasure.h"

#include "Units.h"

namespace report {

namespace {

constexpr int kDpi = 1200;
constexpr double kMmPerDot = kMmPerInch / kDpi;

QString keyOf(const Font &f)
{
    return QStringLiteral("%1|%2|%3%4%5").arg(f.family).arg(f.size).arg(int(f.bold)).arg(int(f.italic)).arg(int(f.underline));
}

}  // namespace

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMetre = qRound(kDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

const QFontMetricsF &TextMeasure::metrics(const Font &font)
{
    const QString key = keyOf(font);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font.toQFont(), &m_device));
    return *it.value();
}

double TextMeasure::width(const Font &font, const QString &text) { return metrics(font).horizontalAdvance(text) * kMmPerDot; }

double TextMeasure::lineHeight(const Font &font) { return metrics(font).height() * kMmPerDot; }

double TextMeasure::ascent(const Font &font) { return metrics(font).ascent() * kMmPerDot; }

QString TextMeasure::cut(const Font &font, const QString &text, double width)
{
    if (this->width(font, text) <= width)
        return text;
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
                out << piece;
                word = word.mid(piece.size());
            }
            line = word;
        }
        out << line;
    }
    return out;
}

}  // namespace report
