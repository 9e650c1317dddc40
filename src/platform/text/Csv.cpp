/*
 * Reads comma-separated files into records that know their line numbers, and writes values back as
 * lines. readCsvFile checks the size, has decodeText settle the encoding, then hands the text to
 * parseCsv. Damaged lines and record lines are both counted from 1, which lets isDamaged match one
 * against the other. On the writing side csvLine sends each value through formulaSafe and then
 * csvQuoted.
 */
#include "Csv.h"

#include "platform/ini/TextEncodings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace text {

// ---- reading

QList<CsvRecord> parseCsv(const QString &text, int *unclosedQuoteLine)
{
    // Cleared first, so that 0 afterwards means every quoted value was closed.
    if (unclosedQuoteLine)
        *unclosedQuoteLine = 0;
    int quoteLine = 0;  // where the quoted field being read started
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;  // inside a quoted field
    // Set by an opening quote or the first character that is not a blank. From then on a quote is
    // ordinary text: a"b stays a"b.
    bool fieldStarted = false;
    int line = 1;
    record.lineNo = 1;
    auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = false;
    };
    // `endLine`: the line the record ends on.
    auto endRecord = [&](int endLine) {
        endField();
        record.lastLineNo = endLine;
        records << record;
        record = CsvRecord();
        // The caller has already moved `line` past the break, so the new record starts on the
        // right line; that is why the ending line is passed in separately.
        record.lineNo = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote and the field goes on: "a""b" reads as a"b.
                // Any other quote closes the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside the value is kept as "\n", whatever the file's line ends.
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    continue;
                // The first half of a CR LF pair was skipped above, so the pair counts as one
                // line; a lone CR counts as one too.
                if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                    ++line;
                    field += QLatin1Char('\n');
                } else {
                    field += c;
                }
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            field.clear();  // blanks before the opening quote are not part of the value
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair is taken in one step, otherwise the LF would end a second, empty
            // record.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            const int ending = line;
            ++line;
            endRecord(ending);
        } else {
            field += c;
            if (!c.isSpace())
                fieldStarted = true;
        }
    }
    if (quoted) {
        // The rest of the text went into one field: it is no record.
        if (unclosedQuoteLine)
            *unclosedQuoteLine = quoteLine;
        // Records completed before the unclosed quote are still returned.
        return records;
    }
    // Adds a last record that has no line break after it. Text that ends with a line break has
    // nothing pending here and gains no extra record, while a blank line inside the text does give
    // a record with one empty field.
    if (!field.isEmpty() || fieldStarted || !record.fields.isEmpty())
        endRecord(line);
    return records;
}

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `i` when it is a whole and valid one (shortest form, no
// surrogates, at most U+10FFFF), else 0.
int sequenceLength(const QByteArray &bytes, qsizetype i)
{
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the data counts as invalid.
    const auto at = [&bytes](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes.at(k)) : 0; };
    const unsigned char b = at(i);
    if (b < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
    if (b >= 0xC2 && b <= 0xDF)
        return continuation(at(i + 1)) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned char b1 = at(i + 1);
        // After E0 the second byte starts at A0, which rules out overlong forms; after ED it stops
        // at 9F, which rules out surrogates.
        const bool second = b == 0xE0 ? (b1 >= 0xA0 && b1 <= 0xBF) : b == 0xED ? (b1 >= 0x80 && b1 <= 0x9F) : continuation(b1);
        return second && continuation(at(i + 2)) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned char b1 = at(i + 1);
        // F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay within
        // U+10FFFF.
        const bool second = b == 0xF0 ? (b1 >= 0x90 && b1 <= 0xBF) : b == 0xF4 ? (b1 >= 0x80 && b1 <= 0x8F) : continuation(b1);
        return second && continuation(at(i + 2)) && continuation(at(i + 3)) ? 4 : 0;
    }
    return 0;
}

}  // namespace

// Picks the encoding in order: a UTF-16 byte order mark, then UTF-8, then Windows-1252 as the
// fallback.
DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText decoded;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        decoded.text = utf16.decode(bytes.mid(2));
        return decoded;
    }
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? bytes.mid(3) : bytes;

    // One pass over the bytes: the lines that hold a byte that is not UTF-8, and whether any
    // character beyond ASCII is written as UTF-8 writes it.
    bool multiByte = false;
    int line = 1;
    for (qsizetype i = 0; i < body.size();) {
        const int length = sequenceLength(body, i);
        if (length == 0) {
            // Lines are met in rising order, so comparing with the last entry is enough to list
            // each line once.
            if (decoded.damagedLines.isEmpty() || decoded.damagedLines.last() != line)
                decoded.damagedLines << line;
            // Steps over a single byte, so a valid sequence right after the bad byte is still
            // recognised.
            ++i;
            continue;
        }
        if (length > 1)
            multiByte = true;
        else if (body.at(i) == '\n')
            ++line;
        i += length;
    }
    // "caf" followed by the byte E9 and a line break has no valid multi-byte character, so it is
    // read as Windows-1252. If C3 A9 occurs elsewhere in the file, or it starts with the UTF-8
    // mark, it stays UTF-8 and the line is reported as damaged.
    if (!decoded.damagedLines.isEmpty() && !multiByte && !marked) {
        // Not a character of UTF-8 anywhere: a file of a Windows code page.
        decoded.damagedLines.clear();
        decoded.windows1252 = true;
        decoded.text = ini::fromWindows1252(body);
        return decoded;
    }
    decoded.text = QString::fromUtf8(body);
    return decoded;
}

bool CsvFile::isDamaged(const CsvRecord &record) const
{
    for (int line : damagedLines)
        if (line >= record.lineNo && line <= std::max(record.lineNo, record.lastLineNo))
            return true;
    return false;
}

CsvFile readCsvFile(const QString &path, qint64 largestSize)
{
    CsvFile file;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return file;
    }
    // Checked before a byte is read: reading a file far beyond any the program writes or reads
    // would hold the window for a long time.
    if (f.size() > largestSize) {
        file.error = QStringLiteral("The file \"%1\" is too large (%2 MB; at most %3 MB are read).")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(double(f.size()) / (1024 * 1024), 0, 'f', 0)
                         .arg(double(largestSize) / (1024 * 1024), 0, 'f', 0);
        return file;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns whatever it got before a failure, so only the error state shows that the
    // data is incomplete.
    if (f.error() != QFileDevice::NoError) {
        file.error = QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return file;
    }
    const DecodedText decoded = decodeText(bytes);
    file.windows1252 = decoded.windows1252;
    file.damagedLines = decoded.damagedLines;
    int unclosed = 0;
    file.records = parseCsv(decoded.text, &unclosed);
    file.unclosedQuoteLine = unclosed;
    // The records read before the open quote stay in the result beside the error, so callers must
    // check `error` and not just whether there are records.
    if (unclosed > 0)
        file.error = QStringLiteral("This file cannot be read: the quoted value that starts on line ")
                     + QString::number(unclosed) + QStringLiteral(" has no closing quote.");
    return file;
}

QString damagedLineText(int lineNo)
{
    return QStringLiteral("Line ") + QString::number(lineNo)
           + QStringLiteral(" is damaged: it holds characters that are not UTF-8 text.");
}

// ---- writing

namespace {

bool isPlainNumber(const QString &value)
{
    // Accepts a sign, thousands groups, decimals and a percent sign, such as -1,234.50%. Every
    // part is optional, so a lone "-" matches as well; the digit check below turns it down.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?%?$"));
    bool digit = false;
    for (const QChar c : value)
        if (c.isDigit())
            digit = true;
    return digit && number.match(value).hasMatch();
}

}  // namespace

// Signed numbers are exempt: -5 is no formula, but -A1 and -1+2 are.
bool startsLikeFormula(const QString &value)
{
    if (value.isEmpty())
        return false;
    const QChar first = value.at(0);
    const bool formulaStart = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
                              || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    return formulaStart && !isPlainNumber(value);
}

// The leading apostrophe makes spreadsheets tend to treat the value as text. parseCsv does not
// remove it, so a value written this way reads back with it.
QString formulaSafe(const QString &value)
{
    return startsLikeFormula(value) ? QLatin1Char('\'') + value : value;
}

QString csvQuoted(const QString &value)
{
    bool quoted = false;
    for (const QChar c : value)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quoted = true;
            break;
        }
    if (!quoted)
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The apostrophe goes on before the quoting, so it ends up inside the quotes: =A1,B1 becomes
// "'=A1,B1".
QString csvField(const QString &value) { return csvQuoted(formulaSafe(value)); }

// No line break is added, so the caller has to end the line.
QString csvLine(const QStringList &values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            line += QLatin1Char(',');
        line += csvField(values.at(i));
    }
    return line;
}

}  // namespace text
