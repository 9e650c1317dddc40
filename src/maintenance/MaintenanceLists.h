#pragma once

// The fixed lists the index rebuild and the optimiser walk, in their own orders, with the runs
// they take only when a marker table is in the books: J, the job tables, when TIMCODE is there
// (the jobs module is installed); H, the hospitality buttons, when HOSPBTN is there (optimiser
// only). A condition is tested once, when the walk reaches the first entry of its run.
//
// The backup and the restore walk no list: a backup set holds the whole database and every
// other file of the data folder (BackupSet.h).

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace maintenance {

struct ListEntry {
    QString table;      // "LQCOY": the table as the books name it
    QString fileName;   // "LQCOY.DBF": as the lists and messages write it
    QString marker;     // the table whose presence admits the entry; empty: always
};

struct RebuildEntry : ListEntry {
    QString statusText;      // shown while its tags are rebuilt
    QString failureMessage;  // the error box when they cannot be
    int step = 0;            // progress after it, whether it succeeded or not
};

const QList<RebuildEntry> &indexRebuildList();
const QList<ListEntry> &optimiserList();

// The progress bar's maximum of the index rebuild: every step of its list.
int indexRebuildSteps();

// Whether the books hold a run's marker table (an empty marker: always).
bool runAdmitted(const db::Database &books, const QString &marker);

// The entries a walk takes on these books, with each run's condition tested once.
QList<RebuildEntry> admittedRebuildEntries(const db::Database &books);
QList<ListEntry> admittedOptimiserEntries(const db::Database &books);

}  // namespace maintenance
