#pragma once

// Loading customers from a comma-separated file: one customer per line, no header line, 14
// positions - code, first name, initials, last name, the three lines of the physical address,
// phone, alternative phone, e-mail, the three lines of the postal address and, after the
// thirteenth comma, the post code. The comma is the only separator: values are neither quoted
// nor trimmed, and a comma always ends a value. The import stops at the first empty line.
//
// The file is read as UTF-8; a file that is not valid UTF-8 is read as Windows-1252, as older
// installations wrote it.
//
// Each line is one customer created by the customer routines (CustomerRecords.h), its three rows
// written together or not at all, and refused like a typed customer when its code is empty or
// already belongs to one of the company's customers. The first line that cannot be saved ends
// the import; the customers of the lines before it stay.

#include "CustomerRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace customers {

// The number of positions of a line.
inline constexpr int kImportPositions = 14;
// The lines saved in one transaction.
inline constexpr qsizetype kImportBatchLines = 200;

// The 14 values of a line. With fewer than 13 commas the values up to the last comma fill the
// first positions and the text after it is the post code; with more, the post code is the rest
// of the line, commas and all.
QStringList splitImportLine(const QString &line);

// The customer a line describes, its values exactly as they stand (the code as the customer
// routines keep codes).
CustomerInput importInput(const QStringList &values);

// Creates the customer of one line in the company.
Outcome importLine(const db::Database &db, int coyCode, const QString &line);

struct ImportResult {
    int counter = 0;           // lines handled, the failing one included
    bool lastImported = false; // the last line handled was imported
    QString fileError;         // the file could not be opened or read
    Outcome failure;           // why the failing line was not saved
};

// Reads the file and imports its lines up to the first empty one or the first that fails.
ImportResult importFile(const db::Database &db, int coyCode, const QString &path);

// Texts.
QString importedText(int counter);  // "12 customers imported."
QString importFailedText();

}  // namespace customers
