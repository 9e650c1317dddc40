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

// Adds every missing column of the list; returns the failure messages of those that could not
// be added, in list order (empty when all are present).
QStringList runStartupColumnUpgrades(db::Database &database);

}  // namespace data
