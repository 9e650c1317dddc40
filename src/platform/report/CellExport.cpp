/*
 * Turns a laid-out document into rows and columns of cells and writes those as CSV, plain text,
 * HTML, RTF or an Excel workbook. cellSheet() does the shared work: it picks the texts that make
 * cells, groups their anchors into columns and splits each printed band into lines. The writers
 * differ only in how they render that sheet, so a change to rows or columns shows in every format.
 * exportCells() chooses the writer and replaces the target file only once the new content is
 * complete.
 */
#include "CellExport.h"

#include "FieldText.h"

#include "platform/text/Csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace report {

namespace {

// Measured from the first anchor of a column, not from its latest, so a row of small steps cannot
// chain into one wide column.
constexpr double kSameColumnMm = 1.5;
// Scale of the plain text output: a column at 50 mm lands at character 25.
constexpr double kMmPerCharacter = 2.0;
// RTF measures in twips, 1440 to the inch, so 10 mm is about 567.
constexpr double kTwipsPerMm = 1440 / 25.4;

// A text with what is needed to line it up: its page counted from 1, the top and height of its
// first line, and the horizontal anchor. The text pointer refers into the document, which must
// outlive it.
struct Placed {
    const PageText *text;
    int page;
    double top, height, anchor;
};

// Page headers and footers would break up the rows at every page, so they are dropped throughout.
// Column headings are kept from page 1 only, so they appear once above the data.
bool leftOutOfCells(const PageText &t, int page)
{
    return t.barcodeDigits || t.band == BandType::PageHeader || t.band == BandType::PageFooter
           || (t.band == BandType::ColumnHeader && page > 1);
}

// The rectangle around the text's laid-out lines, which can be narrower than its box. The box
// stands in when there are no line rectangles.
QRectF lettersOf(const PageText &t)
{
    QRectF r;
    for (const QRectF &line : t.lineRects)
        r = r.isNull() ? line : r.united(line);
    return r.isNull() ? t.box : r;
}

// The edge a reader sees lining up: right-aligned amounts of different lengths share their right
// edge though their left edges differ. Rotated text counts as left-aligned whatever its setting,
// and alignOf() must keep to the same rule, because anchors are only compared within one
// alignment.
double anchorOf(const PageText &t)
{
    const QRectF r = lettersOf(t);
    if (t.rotation != 0)
        return r.left();
    switch (t.align) {
    case Align::Right:
        return r.right();
    case Align::Centre:
        return r.center().x();
    case Align::Left:
        break;
    }
    return r.left();
}

Align alignOf(const PageText &t) { return t.rotation != 0 ? Align::Left : t.align; }

// The value a spreadsheet keeps: the number or date itself when the cell shows it as formatted,
// else the text (a hook that rewrote the text wins).
QVariant keptValue(const PageText &t, const QString &text)
{
    const QVariant &v = t.value;
    const bool typed = isNumberValue(v) || v.typeId() == QMetaType::QDate;
    // The value is formatted again with its mask and compared with what was printed. Only an exact
    // match keeps the number or date, so the cell never holds a value that differs from what the
    // page shows.
    if (typed && fieldText(v, t.mask) == text)
        return v;
    return text;
}

}  // namespace

// Works in three passes: collect the texts, turn their anchors into numbered columns, then cut the
// bands into rows. Columns are found over the whole document before any row is made, so a column
// has the same number on every page. A document with no usable text gives a sheet without rows or
// columns.
CellSheet cellSheet(const Document &doc)
{
    // The texts that make cells, in print order, and where they line up.
    std::vector<Placed> placed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageText *t : doc.pages[size_t(p)].texts()) {
            if (leftOutOfCells(*t, p + 1) || t->text().trimmed().isEmpty())
                continue;
            // Only the first line decides the row, so a wrapped text sits beside the texts that
            // start level with it. The minimum height keeps the half-height test further down from
            // having a threshold of zero.
            const QRectF first = t->lineRects.empty() ? t->box : t->lineRects.front();
            placed.push_back({t, p + 1, first.top(), std::max(first.height(), 0.01), anchorOf(*t)});
        }
    }

    // Columns: anchors of one kind within a small distance of each other are one column.
    struct Cluster {
        Align kind;
        double position;
    };
    std::vector<Cluster> clusters;
    std::map<const PageText *, size_t> clusterOf;
    for (Align kind : {Align::Left, Align::Centre, Align::Right}) {
        std::vector<const Placed *> ofKind;
        for (const Placed &p : placed)
            if (alignOf(*p.text) == kind)
                ofKind.push_back(&p);
        // Sorting first means one pass is enough: each anchor need only be compared with the
        // newest cluster. Anchors at 10.0, 11.2 and 11.8 mm give two clusters, since 11.8 is 1.8
        // from the 10.0 that started the first.
        std::sort(ofKind.begin(), ofKind.end(), [](const Placed *a, const Placed *b) { return a->anchor < b->anchor; });
        for (const Placed *p : ofKind) {
            if (clusters.empty() || clusters.back().kind != kind || p->anchor - clusters.back().position > kSameColumnMm)
                clusters.push_back({kind, p->anchor});
            clusterOf[p->text] = clusters.size() - 1;
        }
    }
    // Clusters were made alignment by alignment, so their indexes do not run across the page. This
    // list of indexes is sorted instead of the clusters themselves, because clusterOf already
    // refers to them by index.
    std::vector<size_t> order(clusters.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Left to right; where a right edge and a left edge meet, the text ending there comes first.
    const auto rank = [](Align a) { return a == Align::Right ? 0 : a == Align::Centre ? 1 : 2; };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (std::abs(clusters[a].position - clusters[b].position) > 0.01)
            return clusters[a].position < clusters[b].position;
        return rank(clusters[a].kind) < rank(clusters[b].kind);
    });
    std::vector<int> columnOfCluster(clusters.size());
    CellSheet sheet;
    for (size_t i = 0; i < order.size(); ++i) {
        // Turns the sorted list round, from cluster to column: an order of 2, 0, 1 makes cluster 2
        // column 0, cluster 0 column 1 and cluster 1 column 2.
        columnOfCluster[order[i]] = int(i);
        sheet.columnPositions.push_back(clusters[order[i]].position);
    }

    // Rows: the texts of each printed band, by line.
    for (size_t i = 0; i < placed.size();) {
        size_t end = i;
        // Takes the run of neighbouring texts with the same band index on the same page. The page
        // is compared as well, so equal band indexes on two pages are not joined.
        while (end < placed.size() && placed[end].text->bandIndex == placed[i].text->bandIndex
               && placed[end].page == placed[i].page)
            ++end;
        std::vector<const Placed *> band;
        for (size_t k = i; k < end; ++k)
            band.push_back(&placed[k]);
        std::stable_sort(band.begin(), band.end(), [](const Placed *a, const Placed *b) { return a->top < b->top; });

        std::vector<std::vector<const Placed *>> lines;
        for (const Placed *p : band) {
            if (!lines.empty()) {
                // Each text is compared with the topmost text of the current line. Two texts 4 mm
                // high with tops at 10 and 11.5 overlap by 2.5 mm, more than half of 4, and share
                // a row; with the second top at 13 the overlap is 1 mm and a new row starts.
                const Placed *head = lines.back().front();
                const double overlap = std::min(head->top + head->height, p->top + p->height) - std::max(head->top, p->top);
                if (overlap >= 0.5 * std::min(head->height, p->height)) {
                    lines.back().push_back(p);
                    continue;
                }
            }
            lines.push_back({p});
        }
        for (auto &line : lines) {
            CellRow row;
            row.band = line.front()->text->band;
            std::map<int, Cell> byColumn;
            // Sorted left to right so that texts falling into the same column are joined in
            // reading order.
            std::stable_sort(line.begin(), line.end(), [](const Placed *a, const Placed *b) { return a->anchor < b->anchor; });
            for (const Placed *p : line) {
                const int column = columnOfCluster[clusterOf[p->text]];
                const QString text = p->text->text();
                auto it = byColumn.find(column);
                if (it != byColumn.end()) {  // two texts in one column: one cell reading both
                    it->second.text += QLatin1Char(' ') + text;
                    // A joined cell can no longer be a single number or date, so its value becomes
                    // the text as well.
                    it->second.value = it->second.text;
                    continue;
                }
                Cell cell;
                cell.text = text;
                cell.value = keptValue(*p->text, text);
                cell.mask = p->text->mask;
                cell.align = alignOf(*p->text);
                cell.bold = p->text->font.bold;
                cell.column = column;
                byColumn.emplace(column, std::move(cell));
            }
            // The map is ordered by column, so the cells come out left to right, which textBytes()
            // relies on. Columns without a text get no cell at all.
            for (auto &[column, cell] : byColumn)
                row.cells.push_back(std::move(cell));
            sheet.rows.push_back(std::move(row));
        }
        i = end;
    }
    return sheet;
}

namespace {

// A cell showing a number or a date as its value is written as it shows (a negative amount is
// no formula); every other text is made safe from being read as one.
QString csvField(const Cell &cell)
{
    const bool typed = isNumberValue(cell.value) || cell.value.typeId() == QMetaType::QDate;
    return typed ? text::csvQuoted(cell.text) : text::csvField(cell.text);
}

QString htmlEscaped(const QString &text)
{
    // Escaping comes first; the other way round the inserted line break tags would be escaped too.
    return text.toHtmlEscaped().replace(QLatin1String("\n"), QLatin1String("<br>"));
}

QString rtfEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\line ");
        else if (c.unicode() < 0x80)
            out += c;
        else  // \uN takes a signed 16-bit number; readers that do not know it skip to the "?"
            out += QStringLiteral("\\u%1\\'3f").arg(qint16(c.unicode()));
    }
    return out;
}

// Null when the row has nothing in that column; the table writers then put out an empty cell to
// keep later ones in place.
const Cell *cellAt(const CellRow &row, int column)
{
    for (const Cell &c : row.cells)
        if (c.column == column)
            return &c;
    return nullptr;
}

}  // namespace

QByteArray csvBytes(const Document &doc)
{
    const CellSheet sheet = cellSheet(doc);
    QString out;
    for (const CellRow &row : sheet.rows) {
        QStringList fields;
        // Goes over the sheet's columns rather than the row's cells, so every record has the same
        // number of fields.
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const Cell *cell = cellAt(row, c);
            fields << (cell ? csvField(*cell) : QString());
        }
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray textBytes(const Document &doc)
{
    const CellSheet sheet = cellSheet(doc);
    QString out;
    for (const CellRow &row : sheet.rows) {
        QString line;
        for (const Cell &cell : row.cells) {
            // A line break inside a cell would split the row, so it becomes a space.
            const QString text = QString(cell.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            // The column's position gives the character where the text starts, ends or is centred,
            // depending on its alignment: "12.50" right-aligned at 50 mm starts at character 20
            // and ends at 25.
            const int at = qRound(sheet.columnPositions[size_t(cell.column)] / kMmPerCharacter);
            int start = at;
            if (cell.align == Align::Right)
                start = at - int(text.size());
            else if (cell.align == Align::Centre)
                start = at - int(text.size()) / 2;
            // A text that would run into the one before it is pushed right, leaving one space
            // between them, so nothing is overwritten or cut.
            const int earliest = line.isEmpty() ? 0 : int(line.size()) + 1;
            start = std::max(start, earliest);
            line += QString(start - line.size(), QLatin1Char(' ')) + text;
        }
        out += line + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray htmlBytes(const Document &doc)
{
    const CellSheet sheet = cellSheet(doc);
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>td { padding: 1px 6px; font-family: Arial, sans-serif; font-size: 10pt; }</style>\n"
                                 "</head>\n<body>\n<table>\n")
                      .arg(doc.title.toHtmlEscaped());
    for (const CellRow &row : sheet.rows) {
        out += QLatin1String("<tr>");
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const Cell *cell = cellAt(row, c);
            if (!cell) {
                out += QLatin1String("<td></td>");
                continue;
            }
            QString text = htmlEscaped(cell->text);
            if (cell->bold)
                text = QLatin1String("<b>") + text + QLatin1String("</b>");
            const char *align = cell->align == Align::Right ? " style=\"text-align: right\""
                                : cell->align == Align::Centre ? " style=\"text-align: center\""
                                                               : "";
            out += QLatin1String("<td") + QLatin1String(align) + QLatin1Char('>') + text + QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

QByteArray rtfBytes(const Document &doc)
{
    const CellSheet sheet = cellSheet(doc);
    // Column boundaries half way between the columns' positions, the last at the page's edge.
    std::vector<int> rightEdges;
    // Leaves the last column at least 20 mm when it starts close to the page's edge or beyond it.
    const double pageWidth = std::max(doc.pageSize.width(), sheet.columnPositions.empty() ? 0.0 : sheet.columnPositions.back() + 20);
    int previous = 0;
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const double edge = c + 1 < sheet.columnCount()
                                ? (sheet.columnPositions[size_t(c)] + sheet.columnPositions[size_t(c) + 1]) / 2
                                : pageWidth;
        // Cell edges in an RTF row must increase, so each lies at least 57 twips (about 1 mm)
        // after the one before. Columns at 20 and 60 mm meet at 40 mm, which is 2268 twips.
        const int twips = std::max(previous + 57, int(std::lround(edge * kTwipsPerMm)));
        rightEdges.push_back(twips);
        previous = twips;
    }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                                 "{\\info{\\title %1}}\n\\fs20\n")
                      .arg(rtfEscaped(doc.title));
    for (const CellRow &row : sheet.rows) {
        // An RTF row carries its own cell edges, so they are repeated for each row. The loop below
        // then writes one \cell for each edge, empty or not, as the two counts have to agree.
        out += QLatin1String("\\trowd\\trgaph57");
        for (int edge : rightEdges)
            out += QStringLiteral("\\cellx%1").arg(edge);
        out += QLatin1Char('\n');
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const Cell *cell = cellAt(row, c);
            out += QLatin1String("\\pard\\intbl");
            if (cell) {
                // The space after the alignment word ends it and is not printed; without it the
                // first letters of the text would be read as part of the word.
                out += cell->align == Align::Right ? QLatin1String("\\qr ") : cell->align == Align::Centre ? QLatin1String("\\qc ")
                                                                                                            : QLatin1String("\\ql ");
                out += cell->bold ? QLatin1String("{\\b ") + rtfEscaped(cell->text) + QLatin1Char('}') : rtfEscaped(cell->text);
            } else {
                out += QLatin1Char(' ');
            }
            out += QLatin1String("\\cell\n");
        }
        out += QLatin1String("\\row\n");
    }
    out += QLatin1String("}\n");
    return out.toUtf8();
}

namespace {

// libxlsxwriter writes to a named file: the workbook goes to `fileName` whole or not at all.
bool writeXlsx(const Document &doc, const QString &fileName, QString *error)
{
    const CellSheet sheet = cellSheet(doc);
    // This only sets up the workbook in memory; the file is written by workbook_close(), so a path
    // that cannot be written shows up there.
    lxw_workbook *book = workbook_new(QFile::encodeName(fileName).constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    // Sheet names: at most 31 characters, none of []:*?/\.
    QString name = doc.title;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &c : name)
        if (forbidden.contains(c))
            c = QLatin1Char(' ');
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    lxw_worksheet *ws = workbook_add_worksheet(book, name.toUtf8().constData());

    // Formats belong to the workbook and are kept by boldness, alignment and number format, so
    // cells can share one instead of adding a new format each.
    std::map<QString, lxw_format *> formats;
    const auto formatFor = [&](const Cell &cell, const QString &numberFormat) {
        const QString key = QStringLiteral("%1|%2|%3").arg(int(cell.bold)).arg(int(cell.align)).arg(numberFormat);
        auto it = formats.find(key);
        if (it != formats.end())
            return it->second;
        lxw_format *f = workbook_add_format(book);
        if (cell.bold)
            format_set_bold(f);
        if (cell.align == Align::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (cell.align == Align::Centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (cell.text.contains(QLatin1Char('\n')))
            format_set_text_wrap(f);
        formats.emplace(key, f);
        return f;
    };

    // Widths are in characters, from 8 to 60, with 2 to spare beyond the longest line: 10
    // characters give 12, 3 stay at 8 and 100 are held to 60.
    std::vector<int> widths(size_t(sheet.columnCount()), 8);
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        for (const Cell &cell : sheet.rows[r].cells) {
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(cell.column);
            if (isNumberValue(cell.value)) {
                worksheet_write_number(ws, row, col, cell.value.toDouble(), formatFor(cell, cell.mask));
            } else if (cell.value.typeId() == QMetaType::QDate) {
                const QDate d = cell.value.toDate();
                lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                // A spreadsheet stores a date as a plain number, so it needs a date format to show
                // as one. An empty mask or "ddddd" is replaced by d/mm/yyyy; any other mask is
                // passed on as it is.
                const QString mask = cell.mask.isEmpty() || cell.mask.compare(QLatin1String("ddddd"), Qt::CaseInsensitive) == 0
                                         ? QStringLiteral("d/mm/yyyy")
                                         : cell.mask;
                worksheet_write_datetime(ws, row, col, &when, formatFor(cell, mask));
            } else {
                // A string cell is never evaluated; the text format keeps it so when someone edits
                // it in the spreadsheet.
                const QString numberFormat = text::startsLikeFormula(cell.text) ? QStringLiteral("@") : QString();
                worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), formatFor(cell, numberFormat));
            }
            int longest = 0;
            for (const QString &line : cell.text.split(QLatin1Char('\n')))
                longest = std::max(longest, int(line.size()));
            widths[size_t(cell.column)] = std::max(widths[size_t(cell.column)], std::min(longest + 2, 60));
        }
    }
    for (int c = 0; c < sheet.columnCount(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr);

    // Writes the file and frees the workbook with its sheet and formats, whether it succeeds or
    // not, so none of them may be used afterwards. What a failed write left behind is removed.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(fileName);
        if (error)
            *error = QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(fileName),
                                                                  QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

}  // namespace

QByteArray xlsxBytes(const Document &doc)
{
    // The library needs a file name, so the workbook takes a detour through a temporary folder,
    // which is deleted with its content on return. The result is empty when writing or reading
    // back fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    if (!writeXlsx(doc, path, nullptr))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool exportCells(const Document &doc, ExportFormat format, const QString &fileName, QString *error)
{
    // Fills in the reason, if the caller asked for one, and returns false, so each failure below
    // is a single return.
    const auto cannot = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(fileName), why);
        return false;
    };
    if (format == ExportFormat::Xlsx) {
        // Written beside the target first, then moved over it, so an old file stays whole when
        // writing fails.
        const QFileInfo target(fileName);
        // The folder is made in the target's own directory because a rename cannot move a file to
        // another file system.
        QTemporaryDir dir(target.absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
        if (!dir.isValid())
            return cannot(dir.errorString());
        const QString temporary = dir.filePath(target.fileName());
        // writeXlsx() has already filled in the error, so it is not worded again here.
        if (!writeXlsx(doc, temporary, error))
            return false;
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData()) != 0)
            return cannot(QStringLiteral("the file could not be replaced."));
        return true;
    }

    QByteArray bytes;
    switch (format) {
    case ExportFormat::Csv:
        bytes = csvBytes(doc);
        break;
    case ExportFormat::Text:
        bytes = textBytes(doc);
        break;
    case ExportFormat::Html:
        bytes = htmlBytes(doc);
        break;
    case ExportFormat::Rtf:
        bytes = rtfBytes(doc);
        break;
    default:
        // Reached by formats that are not made of cells; the target has not been touched by then.
        return cannot(QStringLiteral("%1 is not a cell format.").arg(exportFormatName(format)));
    }
    // QSaveFile writes to a temporary file and puts it in the target's place at commit(). If
    // opening, writing or committing fails, an existing target keeps its old content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return cannot(file.errorString());
    return true;
}

}  // namespace report
