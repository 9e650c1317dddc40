#pragma once

// Reading exported files back the way other programs read them: Debian's own readers where the
// machine has them (pdftotext and pdfinfo, unzip, xmllint, unrtf), and an RFC 4180 parser for
// CSV.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace readers {

// Whether a reader program is on the PATH.
bool have(const QString &program);
// Runs a reader and gives what it printed; fails the calling test (QVERIFY) on a bad exit.
QByteArray run(const QString &program, const QStringList &arguments, bool *ok = nullptr);

// What pdftotext (-layout) reads from a PDF, or from one page of it (counted from 1; 0 for all),
// blanks and line ends made single blanks; empty when the file cannot be read.
QString pdfText(const QString &pdf, int page = 0);

// RFC 4180: fields separated by ",", records by CR LF, fields with "," CR LF or '"' quoted, a
// quote inside doubled. Sets `ok` false on a malformed text.
QList<QStringList> parseCsv(const QByteArray &text, bool *ok);

// The rows of the first table of an HTML page, each a list of its cells' texts (trimmed).
QList<QStringList> htmlTable(const QByteArray &html, bool *ok);

// An .xlsx unpacked with unzip: every cell of its first sheet by reference ("B3"), strings
// resolved through the shared strings; `types` gets each cell's type ("n" numbers, "s" text).
struct Sheet {
    QMap<QString, QString> values;
    QMap<QString, QString> types;
    QMap<QString, QString> numberFormats;  // the format code of each cell, when it has one ("@" text)
    QStringList formulas;                  // the cells that hold a formula
};
Sheet readXlsx(const QString &fileName, bool *ok);

}  // namespace readers
