#pragma once

// Moving books between engines: a data folder's SQLite file into a server database and back,
// every table with its rows (record numbers kept) and every file of the data folder, and then
// a row-by-row comparison of the two sides. The books copy tool (tools/books) and the backup and
// restore of books on a server are built on these two routines.
//
//     db::Database from = db::Database::open(QStringLiteral("/srv/books/acme"));
//     db::Database to = db::Database::open(QStringLiteral("postgresql://clerk@books-pc/acme"));
//     db::CopyReport report;
//     if (!db::copyBooks(from, to, {}, &report, &error)) ... nothing was written to `to`
//     const QList<db::Difference> left = db::compareBooks(from, to);   // empty: the same books

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {

struct CopyOptions {
    // Books that already hold rows are refused unless they may be replaced.
    bool replace = false;
    // The files of the data folder too (a backup of books on a server takes them on its own).
    bool files = true;
    // With `replace`: the target's tables that the source lacks go (a restore, which leaves the
    // books as the copy holds them and nothing made since).
    bool exact = false;
    // Told of each table and file as it is copied (a tool's progress).
    std::function<void(const QString &what, qint64 rows)> progress;
};

struct CopyReport {
    int tables = 0;
    qint64 rows = 0;
    int files = 0;
};

// Copies the books of `from` into `to`: every table of the schema that `from` holds (made in
// `to` when missing), its rows with their record numbers, and every file of the data folder.
// `from` is read in one snapshot and `to` written in one transaction: a failure leaves `to` as
// it was. Kept totals are filled from the copied rows, not copied. `to` must be blank books (made blank when they were opened) unless `options.replace`;
// its tables are emptied first and its files replaced.
bool copyBooks(const Database &from, const Database &to, const CopyOptions &options = {}, CopyReport *report = nullptr,
               Error *error = nullptr);

// One way two sets of books differ.
struct Difference {
    QString table;   // the table, or empty for a file of the data folder
    qint64 recNo = 0;
    QString field;   // the field, or the file's name
    QString what;    // in words: "row 12 only in the first books", "AMOUNT 12.5 / 12.4" ...
};

// Compares two sets of books row by row: the same tables of the schema (kept totals left out:
// they are made from the rows), the same record numbers with the same stored values, and the same files of the data folder with the same bytes. At
// most `limit` differences; empty when the books are the same (or, with `error` set, when they
// cannot be read).
QList<Difference> compareBooks(const Database &a, const Database &b, int limit = 100, Error *error = nullptr);

}  // namespace db
