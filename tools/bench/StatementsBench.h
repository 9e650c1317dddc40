#pragma once

// The financial statements' part of bench_finance: on a copy of the generated book with the
// rows the statements read besides the GST return's (bank transactions for the banked lines, a
// thousand assets with their schedules, profit-and-loss accounts, the capital accounts), it
// times the trial balance's, the balance sheet's and the income statement's figures beside plain
// SQLite computing the same totals with hand-written SQL, and each report laid out and written
// as PDF. False when the two sides disagree.

#include <QString>

namespace bench {

struct FinanceBook;

bool statementsBench(const FinanceBook &book, const QString &folder);

}  // namespace bench
