#pragma once

// The columns that later versions added to older tables. The company operations window adds
// the missing ones at its first activation: for each, a test whether the column exists, then
// "ALTER TABLE ... ADD ..."; a column that cannot be added shows its message and the others
// are still added.

#include "platform/db/Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace data {

struct ColumnUpgrade {
    QString table;
    db::FieldDef column;  // as the table's record format declares it
    QString failureMessage;
};

// In the order they run.
const QList<ColumnUpgrade> &startupColumnUpgrades();

// A text column that a later version widened. The database file keeps no width for a text
// column (the record format cuts a value to its width as it is written), so the table itself
// needs no change; the upgrade mends the rows the old width cut, from what else they carry, and
// leaves the others alone (a second run changes nothing).
struct WidthUpgrade {
    QString table;
    db::FieldDef column;  // as the record format now declares it
    int oldWidth = 0;
    bool (*mendCutRows)(db::Database &database, int oldWidth) = nullptr;
    QString failureMessage;
};

// DEBTORS.CLIJOBNO held ten characters, too few for a job number (the customer code of up to
// ten, "-", a sequence); a row cut to ten takes the whole JOBNO of the job card its CLIJOBLINK
// names.
const QList<WidthUpgrade> &startupWidthUpgrades();

// Adds every missing column of the list, then mends the rows of the widened columns; returns
// the failure messages of the steps that could not be done, in list order (empty when all are
// done). A table that is missing fails its steps.
QStringList runStartupColumnUpgrades(db::Database &database);

}  // namespace data
