#pragma once

// Writing a company's customers to VYCustomers.csv: a header line, then one line per customer
// that has its own address row (its full name, postal address, post code, physical address,
// phone, alternative phone and e-mail), in the order the customers were added. Lines end in
// CR LF; the text is UTF-8. Values are written by the program's CSV writer (platform/text/Csv.h):
// one holding a comma, a double quote or a line break is quoted as RFC 4180 says (its quotes
// doubled), so that a comma in an address never shifts the columns after it, and one that a
// spreadsheet would take for a formula ("=HYPERLINK(...)", "+64 9 ...") gets a leading
// apostrophe; every other value is written as it stands, without the trailing blanks of its
// fixed-width field. The customer code is not written: the file is not an import file.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace customers {

QString exportFileName();  // "VYCustomers.csv"
QString exportHeaderLine();

// The statement of the customers and their address rows (its plan is checked by a test):
// :sCoyCode.
QString exportSql();

struct ExportResult {
    bool ok = false;
    int customers = 0;  // the company's customers
    int written = 0;    // lines written after the header
    QString error;      // the file could not be written, or the customers read
};

// The company's customers, counted (the progress bar's maximum).
int exportCount(const db::Database &db, int coyCode);

// Writes the file, replacing one of that name; `progress` is told after each line written.
ExportResult exportCustomers(const db::Database &db, int coyCode, const QString &path,
                             const std::function<void(int written)> &progress = {});

}  // namespace customers
