#pragma once

// The fixed-asset register's part of bench_finance: on a copy of the generated book with a
// purchase account of 20,000 lines in the register's year and 5,000 assets with five years of
// schedule rows, it times the load of the year's purchases, the yearly depreciation run (the
// copy put back between runs, so that every run does the same work) and the schedule report's
// rows for every asset, each beside plain SQLite doing the same reads and writes. False when the
// two sides disagree.

#include <QString>

namespace bench {

struct FinanceBook;

bool assetBench(const FinanceBook &book, const QString &folder);

}  // namespace bench
