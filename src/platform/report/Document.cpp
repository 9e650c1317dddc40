/*
 * Names the export formats and reads the texts drawn on a page back as lines. lines(), says() and
 * find() all rest on readLines(), which gathers the lines anew from the page's items at each call.
 * It records where each piece starts in the joined text, and find() uses those starts to turn a
 * match into a place on the page.
 */
#include "Document.h"

#include <algorithm>
#include <stdexcept>

namespace report {

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("PDF file");
    case ExportFormat::Png:
        return QStringLiteral("PNG pictures");
    case ExportFormat::Csv:
        return QStringLiteral("Comma-separated text");
    case ExportFormat::Text:
        return QStringLiteral("Plain text");
    case ExportFormat::Html:
        return QStringLiteral("HTML page");
    case ExportFormat::Rtf:
        return QStringLiteral("Rich text (RTF)");
    case ExportFormat::Xlsx:
        return QStringLiteral("Excel workbook");
    }
    return {};
}

QString exportFormatSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Png:
        return QStringLiteral("png");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    }
    return {};
}

QList<ExportFormat> allExportFormats()
{
    // Written by hand in its own order, not the enum's; a new format must be added here too, and
    // the compiler won't warn if it is missing.
    return {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv, ExportFormat::Text,
            ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Png};
}

std::vector<const PageText *> Page::texts() const
{
    // The pointers lead into m_items, so adding an item to the page can leave them dangling.
    std::vector<const PageText *> out;
    for (const PageItem &item : m_items)
        if (const auto *t = std::get_if<PageText>(&item))
            out.push_back(t);
    return out;
}

std::vector<Page::ReadLine> Page::readLines() const
{
    struct Piece {
        QString text;
        QRectF rect;     // on the page
        QRectF reading;  // as a reader sees it with the page turned to make the text upright
    };
    struct Gathered {
        int rotation = 0;
        QRectF span;  // of the line's first piece, as read: later pieces are compared with it
        QRectF onPage;
        std::vector<Piece> pieces;
    };

    // Turning the page so that text turned by 270 (or 90) degrees stands upright.
    const auto asRead = [this](const QRectF &r, int rotation) {
        // On a page 210 wide, a rectangle at left 20, top 100, 5 wide and 40 high becomes left
        // 100, top 185, 40 wide and 5 high.
        if (rotation == 270)
            return QRectF(r.top(), m_size.width() - r.right(), r.height(), r.width());
        if (rotation == 90)
            return QRectF(m_size.height() - r.bottom(), r.left(), r.height(), r.width());
        return r;
    };

    std::vector<std::pair<int, Piece>> pieces;
    for (const PageText *t : texts()) {
        for (int i = 0; i < t->lines.size() && i < int(t->lineRects.size()); ++i) {
            if (t->lines[i].trimmed().isEmpty())
                continue;
            const QRectF r = t->lineRects[size_t(i)];
            pieces.push_back({t->rotation, {t->lines[i], r, asRead(r, t->rotation)}});
        }
    }
    // Sorted by top as read, so the piece that opens a line is its highest and the later ones are
    // measured against it.
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) {
        const QRectF &ra = a.second.reading, &rb = b.second.reading;
        return ra.top() < rb.top() || (ra.top() == rb.top() && ra.left() < rb.left());
    });

    // Texts side by side, as read, whose heights overlap by half make one line.
    std::vector<Gathered> lines;
    for (auto &[rotation, piece] : pieces) {
        Gathered *home = nullptr;
        for (Gathered &line : lines) {
            if (line.rotation != rotation)
                continue;
            const QRectF &r = piece.reading;
            const double overlap = std::min(line.span.bottom(), r.bottom()) - std::max(line.span.top(), r.top());
            // Half of the lower height is enough: against a span of 10 to 14, a piece from 12 to
            // 15 overlaps by 2 of its 3 and joins, while one from 13 to 16 overlaps by 1 and
            // doesn't. The span never grows, so a staircase of texts can't run together into one
            // line.
            if (overlap >= 0.5 * std::min(line.span.height(), r.height())) {
                home = &line;
                break;
            }
        }
        if (home)
            home->pieces.push_back(std::move(piece));
        else
            lines.push_back({rotation, piece.reading, piece.rect, {piece}});
    }
    // Ordered by where the first piece lies on the page, since reading positions of differently
    // turned texts can't be compared.
    std::stable_sort(lines.begin(), lines.end(), [](const Gathered &a, const Gathered &b) {
        return a.onPage.top() < b.onPage.top() || (a.onPage.top() == b.onPage.top() && a.onPage.left() < b.onPage.left());
    });

    std::vector<ReadLine> out;
    for (Gathered &line : lines) {
        std::stable_sort(line.pieces.begin(), line.pieces.end(),
                         [](const Piece &a, const Piece &b) { return a.reading.left() < b.reading.left(); });
        ReadLine read;
        for (const Piece &p : line.pieces) {
            if (!read.text.isEmpty())
                read.text += QLatin1Char(' ');
            // Taken after the blank is added, so the start is the piece's first letter; find()
            // counts on exactly one blank between pieces.
            read.pieces.emplace_back(int(read.text.size()), p.rect);
            read.text += p.text;
        }
        out.push_back(std::move(read));
    }
    return out;
}

QStringList Page::lines() const
{
    QStringList out;
    for (const ReadLine &line : readLines())
        out << line.text;
    return out;
}

bool Page::says(const QString &text) const { return find(text).has_value(); }

std::optional<QRectF> Page::find(const QString &text) const
{
    // A match may run across pieces of a line but not from one line to the next.
    for (const ReadLine &line : readLines()) {
        const qsizetype at = line.text.indexOf(text);
        if (at < 0)
            continue;
        const qsizetype end = at + text.size();
        QRectF where;
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const int start = line.pieces[i].first;
            // Leaves out the joining blank. With "Total 1,234.56" the pieces cover 0 to 5 and 6 to
            // 14, so a search for "1,234", at 6 to 11, touches the second alone.
            const int stop = i + 1 < line.pieces.size() ? line.pieces[i + 1].first - 1 : int(line.text.size());
            // A piece touched in part adds its whole rectangle, so the result can be wider than
            // the matched letters.
            if (start < end && stop > at)
                where = where.isNull() ? line.pieces[i].second : where.united(line.pieces[i].second);
        }
        return where;
    }
    return std::nullopt;
}

const Page &Document::page(int number) const
{
    // Zero and negative numbers throw as well, and a report without pages throws for every number.
    if (number < 1 || number > pageCount())
        throw std::out_of_range("no page " + std::to_string(number) + " in a report of " + std::to_string(pageCount()));
    return pages[size_t(number - 1)];
}

}  // namespace report
