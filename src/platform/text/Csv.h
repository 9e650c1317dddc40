#pragma once

// Comma-separated text, as every file the program imports is read and every file it exports is
// written (RFC 4180): fields are separated by commas, records by line ends (CR LF, LF or CR); a
// field that starts with a double quote runs to the closing quote and may hold commas, line
// breaks and doubled quotes (""); a quote inside an unquoted field is part of its value, and
// blanks before an opening quote are not. A quote that is never closed would swallow every
// line after it: the reader stops there and names its line.
//
// Reading a file: the bytes are UTF-8 or UTF-16 by their byte-order mark; without one, UTF-8
// when they hold UTF-8 at all (a stray byte that is not UTF-8 leaves the file UTF-8 and its line
// is named as damaged, so that one bad byte does not turn every accented name of the file into
// nonsense), else Windows-1252, as older Windows programs wrote.
//
// Writing: every text field passes formulaSafe() first, so that a value a spreadsheet would take
// for a formula (a customer named "=HYPERLINK(...)") is written as text; numbers stay numbers.
//
//     const text::CsvFile file = text::readCsvFile(path, 32 * 1024 * 1024);
//     for (const text::CsvRecord &r : file.records)
//         if (file.isDamaged(r)) ... else use r.fields;
//     out += text::csvLine({name, address}) + "\r\n";

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace text {

// ---- reading

struct CsvRecord {
    int lineNo = 0;      // the line of the text the record starts on, from 1
    int lastLineNo = 0;  // the line it ends on (later than lineNo when a quoted field holds breaks)
    QStringList fields;
};

// The records of a text, blank lines included (as one empty field). `unclosedQuoteLine`, when
// given, gets the line where a quoted field starts that the text never closes (0 when every
// quote is closed); that field and what follows it are not records.
QList<CsvRecord> parseCsv(const QString &text, int *unclosedQuoteLine = nullptr);

// A text file's bytes as text, by the rules above. A leading byte-order mark is dropped.
struct DecodedText {
    QString text;
    bool windows1252 = false;
    QList<int> damagedLines;  // lines of a UTF-8 file that hold bytes that are not UTF-8
};
DecodedText decodeText(const QByteArray &bytes);

struct CsvFile {
    // The file cannot be read as a whole (missing, too large, an unclosed quote); with an
    // unclosed quote the records before its line are read.
    QString error;
    int unclosedQuoteLine = 0;
    bool windows1252 = false;
    QList<int> damagedLines;
    QList<CsvRecord> records;

    // Whether one of the record's lines holds bytes that are not UTF-8.
    bool isDamaged(const CsvRecord &record) const;
};
// Reads a whole file; one larger than `largestSize` bytes is refused before it is read.
CsvFile readCsvFile(const QString &path, qint64 largestSize);

// "Line 7 is damaged: it holds characters that are not UTF-8 text."
QString damagedLineText(int lineNo);

// ---- writing

// Whether a spreadsheet would read the value as a formula: it starts with "=", "+", "-", "@",
// a tab or a carriage return, and is not a plain number ("-12.50", "+3", "1,234.50").
bool startsLikeFormula(const QString &value);
// The value a spreadsheet reads as the text it is: with a leading apostrophe when it starts like
// a formula, else unchanged.
QString formulaSafe(const QString &value);
// One field of a line: formulaSafe, then in double quotes (its quotes doubled) when it holds a
// comma, a double quote or a line break.
QString csvField(const QString &value);
// The value in double quotes (its quotes doubled) when it holds a comma, a double quote or a line
// break, else unchanged: for a value that is a number or a date as written.
QString csvQuoted(const QString &value);
// The fields joined by commas, without a line end.
QString csvLine(const QStringList &values);

}  // namespace text
