#pragma once

// Loading customers from a comma-separated file: one customer per line, no header line, 14
// positions - code, first name, initials, last name, the three lines of the physical address,
// phone, alternative phone, e-mail, the three lines of the postal address and, after the
// thirteenth comma, the post code. The file is read by the program's CSV reader
// (platform/text/Csv.h), so a value in double quotes may hold commas, quotes and line breaks, as
// the program's own export writes them; other values are not trimmed. The import stops at the
// first empty line.
//
// The file is read as UTF-8 when it is UTF-8 at all, else as Windows-1252, as older
// installations wrote it; a line of a UTF-8 file holding bytes that are not UTF-8 is not
// imported (its text would be stored damaged).
//
// Each line is one customer created by the customer routines (CustomerRecords.h), its three rows
// written together or not at all, and refused like a typed customer when its code is empty,
// longer than a code may be, or already belongs to one of the company's customers. The first
// line that cannot be saved ends the import; the customers of the lines before it stay, and the
// message says which line failed and why.

#include "CustomerRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace customers {

// The number of positions of a line.
inline constexpr int kImportPositions = 14;
// The lines saved in one transaction.
inline constexpr qsizetype kImportBatchLines = 200;

// The 14 values of a line's fields. With fewer than 14 fields the fields but the last fill the
// first positions and the last is the post code; with more, the post code is the rest of the
// fields joined with commas.
QStringList importValues(const QStringList &fields);
// The same for one line of text, read as CSV.
QStringList splitImportLine(const QString &line);

// The customer a line describes, its values exactly as they stand (the code as the customer
// routines keep codes).
CustomerInput importInput(const QStringList &values);

// Creates the customer of one line in the company.
Outcome importLine(const db::Database &db, int coyCode, const QString &line);

// The largest file taken as a customer file: many times the largest register.
inline constexpr qint64 kLargestImportFile = 64 * 1024 * 1024;

struct ImportResult {
    int counter = 0;           // lines handled, the failing one included
    int imported = 0;          // customers created
    bool lastImported = false; // the last line handled was imported
    QString fileError;         // the file could not be opened or read: the message to show
    int failedLine = 0;        // the line of the file that ended the import (0: none did)
    Outcome failure;           // why the failing line was not saved
};

// Reads the file and imports its lines up to the first empty one or the first that fails.
ImportResult importFile(const db::Database &db, int coyCode, const QString &path);

// Texts.
QString importedText(int counter);  // "12 customers imported."
// Why the import stopped where it did: "Line 2 was not imported: Client code required! The 1
// customer before it was imported."; for a file that gives nothing, what it holds instead.
QString importFailedText(const ImportResult &result);
// The reason a line of a UTF-8 file with bytes that are not UTF-8 is not imported.
QString damagedLineReason();

}  // namespace customers
