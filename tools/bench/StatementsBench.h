#pragma once

// The financial statements' part of bench_finance: on a copy of the generated book with the
// rows the statements read besides the GST return's (bank transactions for the banked lines, a
// thousand assets with their schedules, profit-and-loss accounts, the capital accounts), it
// times the trial balance's, the balance sheet's and the income statement's figures beside plain
// SQLite computing the same totals with hand-written SQL (with the program's money rules as
// functions of its own: a private purchase's claim, a part's share, a recovered bad debt), and
// each report laid out and written as PDF. False when the two sides disagree, or the balance
// sheet's earnings are not the income statement's net revenue.

#include <QString>

namespace bench {

struct FinanceBook;

bool statementsBench(const FinanceBook &book, const QString &folder);

}  // namespace bench
