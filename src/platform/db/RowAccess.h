#pragma once

// Row reads and single-row writes by field name, with the record format's value rules: the
// row-level access of the posting routines and record readers of every subsystem (creditors,
// debtors, payments, invoicing, ledger). They open no cursor, so posting one row into a large
// table (the cash journal) reads nothing else of it. Every write runs inside the caller's
// db::Transaction.

#include "Database.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace db {

// The rows of a SELECT with bound values, each field under its upper-case name (typed as its
// record format reads it). Select "ROWID AS RECNO" to get the row numbers. False with the
// database's last error when the statement fails.
bool selectRows(const db::Database &db, const QString &sql, const QVariantMap &params, QList<QVariantMap> &rows);
// The first row, if any (also none when the statement fails).
std::optional<QVariantMap> selectRow(const db::Database &db, const QString &sql, const QVariantMap &params);

// Adds a row; fields not named take their empty values. `recNo` gets the new row's number.
bool insertRow(const db::Database &db, const QString &table, const QVariantMap &values, qint64 *recNo = nullptr);
// Sets fields of one row.
bool updateRow(const db::Database &db, const QString &table, qint64 recNo, const QVariantMap &values);
// Deletes one row.
bool deleteRow(const db::Database &db, const QString &table, qint64 recNo);

}  // namespace db
