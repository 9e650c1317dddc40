#pragma once

// A snapshot of the books is a self-contained SQLite database file, whichever engine keeps the
// books (Database::backupTo writes one, Database::restoreFrom puts one back). Before one stands
// in for the books it is checked here: it opens as a database, it is whole, and what it holds
// is named, so that the caller can tell whether these are its books.
//
//     const db::SnapshotCheck check = db::checkSnapshot(file);
//     if (!check.problem.isEmpty()) return refuse(file, check.problem);   // "it is not a database"
//     if (check.schemaVersion > schema.version()) ...

#include <QString>
#include <QStringList>

namespace db {

struct SnapshotCheck {
    // Empty when the file is a whole database; else what is wrong with it, as the end of a
    // sentence that names the file: "it is not a database", "it is damaged (...)".
    QString problem;
    int schemaVersion = 0;  // the version the writing program stamped in it
    QStringList tables;     // the tables it holds, upper case, sorted
};

// Opens the file read-only (nothing is written to it or beside it) and runs SQLite's integrity
// check over every page.
SnapshotCheck checkSnapshot(const QString &filePath);

}  // namespace db
