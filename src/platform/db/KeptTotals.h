#pragma once

// Kept totals (Schema.h, KeptTotals) as each engine keeps them: a unique index on the keeping
// table's group fields and three triggers on the source table that move a group's sums as its
// rows are inserted, changed and deleted (on the server, trigger functions), and the statements
// that fill the keeping table from the source rows. Used by Database only.

#include "Dialect.h"
#include "Schema.h"

#include <QStringList>

namespace db::kept {

struct Keeping {
    // The unique index of the groups, which the triggers' upserts need (its name in upper case).
    QString indexName;
    QString indexSql;
    // The triggers (the server: trigger functions, each with its trigger of the same name) and
    // each one's definition as the engine's catalogue holds it (storedDefinitionSql).
    QStringList names;
    QStringList definitions;
    // Statements that make them, and that drop whichever of them the books hold.
    QStringList createSql;
    QStringList dropSql;
    // Empties the keeping table and fills it from every source row that counts.
    QStringList fillSql;
};

Keeping keeping(const Dialect &dialect, const TableDef &keeper, const TableDef &source);

// A query of one value, a trigger's name, answering its definition when the books hold it.
QString storedDefinitionSql(const Dialect &dialect);

}  // namespace db::kept
