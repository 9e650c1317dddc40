/*
 * Tests whether a file is a sound SQLite database and, if so, reads its schema version and table
 * names. The tests run from cheap to costly: reading the file, its header, opening it in SQLite,
 * then the integrity check. The first to fail puts its reason in `problem`, and the version and
 * tables are then left unfilled.
 */
#include "Snapshot.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace db {

SnapshotCheck checkSnapshot(const QString &filePath)
{
    SnapshotCheck check;
    {
        QFile f(filePath);
        if (!f.open(QIODevice::ReadOnly)) {
            check.problem = f.exists() ? QStringLiteral("it cannot be read") : QStringLiteral("it is missing");
            return check;
        }
        // The length is given because the header's 16th byte is a NUL, which a plain string
        // conversion would leave out. A file shorter than that, even an empty one, compares
        // unequal.
        static const QByteArray kHeader("SQLite format 3\0", 16);
        if (f.read(kHeader.size()) != kHeader) {
            check.problem = QStringLiteral("it is not a database");
            return check;
        }
    }
    sqlite3 *handle = nullptr;
    // Immutable: the file is read as it lies, with no lock or log file made beside it (the
    // folder may be on a read-only disk), and a snapshot holds no log of its own to replay.
    const QByteArray uri = "file:" + QFile::encodeName(filePath).toPercentEncoding("/") + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle; its message must be read before the handle
        // is closed.
        check.problem = QStringLiteral("it cannot be opened (%1)").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_close(handle);
        return check;
    }
    // Calls `row` for each result row and returns true only if the statement ran to its end, so an
    // error halfway counts as failure.
    const auto run = [&](const char *sql, auto &&row) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    QStringList integrity;
    const bool checked = run("PRAGMA integrity_check", [&](sqlite3_stmt *stmt) {
        integrity << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    });
    if (!checked) {
        // SQLite reads little of a file on opening, so one that is no database may only show
        // itself at this first statement.
        const int code = sqlite3_errcode(handle);
        check.problem = code == SQLITE_NOTADB ? QStringLiteral("it is not a database")
                                              : QStringLiteral("it is damaged (%1)").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
    } else if (integrity != QStringList{QStringLiteral("ok")}) {
        check.problem = QStringLiteral("it is damaged (%1)").arg(integrity.value(0));
    } else {
        run("PRAGMA user_version", [&](sqlite3_stmt *stmt) { check.schemaVersion = sqlite3_column_int(stmt, 0); });
        // An underscore in LIKE matches any character, so it is escaped to leave out only names
        // that begin with "sqlite_", SQLite's own tables.
        run("SELECT upper(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            [&](sqlite3_stmt *stmt) {
                check.tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            });
        std::sort(check.tables.begin(), check.tables.end());
    }
    sqlite3_close(handle);
    return check;
}

}  // namespace db
