/*
 * Reads exported PDF, CSV, HTML and XLSX files back into plain text and tables that tests can
 * compare. CSV is parsed here; the other formats go through outside programs found by
 * tvtest::program(), and the XML that comes out of xmllint and unzip is walked with
 * QXmlStreamReader. Problems are reported through `ok` or an empty result, not by failing the
 * test.
 */
#include "Readers.h"

#include "Programs.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace readers {

bool have(const QString &program) { return !tvtest::program(program).isEmpty(); }

// Good means finished within 60 seconds, without a crash and with exit code 0. The output is
// returned even after a failure, so callers look at `ok` before relying on it; `ok` may be null
// here.
QByteArray run(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess p;
    p.start(tvtest::program(program), arguments);
    const bool finished = p.waitForFinished(60000);
    const bool good = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = good;
    if (!good)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// A page of 0 or less reads the whole document. Runs of white space, line breaks included, become
// one space, so "Total    12.00" is compared as "Total 12.00". A failed run gives an empty text.
QString pdfText(const QString &pdf, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    bool ok = false;
    const QByteArray text = run(QStringLiteral("pdftotext"), arguments, &ok);
    return ok ? QString::fromUtf8(text).simplified() : QString();
}

// A strict reader, one character at a time: separators count only outside quotes, and records must
// end with CR LF. On an error `ok` becomes false and the records completed so far are returned.
// `ok` must not be null.
QList<QStringList> parseCsv(const QByteArray &bytes, bool *ok)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, fieldStarted = false;
    *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one: "a""b" in the file gives a"b. The extra step
                // skips the second quote, which would otherwise close the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            if (fieldStarted && !field.isEmpty()) {
                *ok = false;  // a quote inside an unquoted field
                return records;
            }
            quoted = true;
            // Marks the field as present even if nothing is between the quotes, so a closing "" at
            // the end of the text still counts.
            fieldStarted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') {
                *ok = false;
                return records;
            }
            record << field;
            records << record;
            record.clear();
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\n') {
            *ok = false;  // records end with CR LF
            return records;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // The text ended before the closing quote.
    if (quoted)
        *ok = false;
    // Keeps a last record without CR LF. After "a," the record already holds one field, so the
    // empty second one is added; after a final CR LF both tests fail and no blank record appears.
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

// Returns the rows of the first table that has any, header and data cells alike. `ok` must not be
// null.
QList<QStringList> htmlTable(const QByteArray &html, bool *ok)
{
    // xmllint reads the page as a browser would and writes it out as XML.
    QProcess p;
    p.start(tvtest::program(QStringLiteral("xmllint")), {QStringLiteral("--html"), QStringLiteral("--xmlout"), QStringLiteral("--nowarning"),
                                        QStringLiteral("-")});
    p.write(html);
    // xmllint reads standard input to its end, so without this it would wait for more until the
    // time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray xml = p.readAllStandardOutput();

    QList<QStringList> rows;
    QXmlStreamReader r(xml);
    // 1 directly in a cell, one more for each element nested in it. Text counts at any depth above
    // 0, so "a<b>b</b>" gives "ab"; the cell's own end tag resets it.
    int depth = 0;  // inside a cell
    QString cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("table") && !rows.isEmpty())
                break;  // the first table only
            if (r.name() == QLatin1String("tr"))
                rows << QStringList();
            if (r.name() == QLatin1String("td") || r.name() == QLatin1String("th")) {
                depth = 1;
                cell.clear();
            } else if (depth > 0) {
                if (r.name() == QLatin1String("br"))
                    cell += '\n';
                ++depth;
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("td") || r.name() == QLatin1String("th")) {
                depth = 0;
                if (!rows.isEmpty())
                    rows.last() << cell.trimmed();
            } else if (depth > 1) {
                --depth;
            }
        } else if (r.isCharacters() && depth > 0) {
            cell += r.text();
        }
    }
    *ok = p.exitCode() == 0 && !r.hasError();
    if (r.hasError())
        qWarning("HTML read back: %s", qPrintable(r.errorString()));
    return rows;
}

// Reads three parts of the workbook: shared strings, styles, then the first sheet, whose cells
// refer to the other two by index. Only the sheet part decides `ok`, which must not be null.
Sheet readXlsx(const QString &fileName, bool *ok)
{
    Sheet sheet;
    bool ran = false;
    // A workbook without shared strings makes unzip fail; the list then stays empty and reading
    // goes on.
    const QByteArray strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, QStringLiteral("xl/sharedStrings.xml")}, &ran);
    QStringList shared;
    if (ran) {
        QXmlStreamReader r(strings);
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                inSi = false;
                shared << current;
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
                // Appended, because a string with mixed formatting is split over several t
                // elements.
                current += r.readElementText();
            }
        }
    }

    // Number formats by style index: cellXfs in order, custom format codes by id.
    const QByteArray styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, QStringLiteral("xl/styles.xml")});
    QMap<QString, QString> codes;
    QStringList styleFormats;
    {
        QXmlStreamReader r(styles);
        // Only the xf elements inside cellXfs are numbered by a cell's style; xf elements
        // elsewhere in the part would shift the index.
        bool inCellXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
                codes[r.attributes().value("numFmtId").toString()] = r.attributes().value("formatCode").toString();
            else if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf"))
                styleFormats << r.attributes().value("numFmtId").toString();
        }
    }

    const QByteArray xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, QStringLiteral("xl/worksheets/sheet1.xml")}, ok);
    QXmlStreamReader r(xml);
    QString ref, type, style;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value("r").toString();
            type = r.attributes().value("t").toString();
            style = r.attributes().value("s").toString();
        } else if (r.isStartElement() && r.name() == QLatin1String("f")) {
            // The formula's cell is noted here; its stored result still arrives through the v
            // element.
            sheet.formulas << ref;
        } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            // For type "s" the value is an index: 3 means the fourth shared string. Other values
            // are kept as written, and a cell without a type is recorded as a number, "n".
            if (type == QLatin1String("s")) {
                sheet.values[ref] = shared.value(v.toInt());
                sheet.types[ref] = QStringLiteral("s");
            } else {
                sheet.values[ref] = v;
                sheet.types[ref] = type.isEmpty() ? QStringLiteral("n") : type;
            }
            // Custom codes by their id; 49 is the built-in text format "@".
            const QString id = styleFormats.value(style.toInt());
            // Style 2 takes the third entry of styleFormats; if that id has a custom code, the
            // code is stored. Cells with other built-in formats get no entry.
            if (!style.isEmpty() && codes.contains(id))
                sheet.numberFormats[ref] = codes[id];
            else if (!style.isEmpty() && id == QLatin1String("49"))
                sheet.numberFormats[ref] = QStringLiteral("@");
        }
    }
    if (r.hasError())
        *ok = false;
    return sheet;
}

}  // namespace readers
