#pragma once

// The SQLite form of kept totals (Schema.h, KeptTotals): a unique index on the keeping table's
// group fields and three triggers on the source table that move a group's sums as its rows are
// inserted, changed and deleted, and the statements that fill the keeping table from the
// source rows. Used by Database only.

#include "Schema.h"

#include <QStringList>

namespace db::kept {

// The unique index of the groups, which the triggers' upserts need.
QString groupIndexName(const TableDef &keeper);
QString groupIndexSql(const TableDef &keeper);

// The names of the triggers and their CREATE statements, in the same order.
QStringList triggerNames(const TableDef &keeper);
QStringList triggerSql(const TableDef &keeper, const TableDef &source);

// Empties the keeping table and fills it from every source row that counts.
QStringList fillSql(const TableDef &keeper, const TableDef &source);

}  // namespace db::kept
