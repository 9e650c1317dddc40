#pragma once

// The budgets' part of the finance benchmark: on a copy of the finance book, one monthly budget
// per ledger account of the company, then the statistics of one account (its two years' sums)
// and the budget report's figures for every active budget (each period's actual figure and
// each budget's year to date), each beside plain SQLite doing the same sums, with the ratio.

struct sqlite3;

namespace db {
class Database;
}

namespace bench {

// Prints its rows; false when the program's and plain SQLite's figures disagree.
bool benchBudgets(const db::Database &copy, sqlite3 *plain, int coyCode);

}  // namespace bench
