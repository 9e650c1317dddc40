#pragma once

// The cross-tab reports' part of the finance benchmark, on the copy that already holds one
// monthly budget per account: the two-month actual-against-budget run and the actuals-to-date
// run for the whole company (filled, then removed), each beside plain SQLite computing the same
// month, year-to-date and budget sums, with the ratio, and each report laid out and written as
// PDF.

#include <QString>

struct sqlite3;

namespace db {
class Database;
}

namespace bench {

// Prints its rows; false when the program's and plain SQLite's figures disagree.
bool benchCrossTabs(const db::Database &copy, sqlite3 *plain, int coyCode, const QString &folder);

}  // namespace bench
