#pragma once

// What the engine's planner makes of a statement, in one vocabulary for both engines, so that a
// test checks the cost of a read without timing it: one line per table the statement reads,
//
//     SEARCH LQBNKTR USING INDEX LQBNKTR_BANKRECON (BANKLINK=?)     a tag serves the read
//     SEARCH LQBNKTR USING INTEGER PRIMARY KEY (rowid=?)            found by record number
//     SCAN LQBNKTR                                                  every row is read
//     USE TEMP B-TREE FOR ORDER BY                                  rows sorted after reading
//
// SQLite's own lines (EXPLAIN QUERY PLAN) say more; a server's plan is put in these words (the
// plan it makes for any value, with reading whole tables made as dear as it can, so that a small
// test book shows what serves a large one; a sort is left at its cost, as the rows a tag finds
// are sorted rather than the whole table walked in the sort's order). The statement's values, positional
// ("?") or named (":sCoyCode"), stay unbound. "EXPLAIN QUERY PLAN <statement>" run as a query
// reads the same on both engines (the server answers it with these lines in SQLite's columns).

#include "Database.h"

#include <QStringList>

namespace db {

// The lines of the plan; empty with `error` set when the statement cannot be planned.
QStringList queryPlan(const Database &database, const QString &sql, Error *error = nullptr);

}  // namespace db
