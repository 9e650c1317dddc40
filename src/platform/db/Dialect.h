#pragma once

// What the two engines write differently: names, column types, index keys, the order of empty
// values. The engine layer writes its own statements (tables, cursors, live queries) through
// this, so that the statements of screens and routines stay the same on both engines.
//
// SQLite keeps the record formats' names as declared (upper case, matched without regard to
// case). PostgreSQL folds names written without quotes to lower case, so its tables and
// columns are made in lower case: "SELECT SUPPCODE FROM LQSUPP" then reads the same on both.
// Each PostgreSQL table also has a column "rowid", the record number that SQLite keeps by
// itself, so "ORDER BY rowid" and "WHERE rowid = ?" read the same on both; text columns
// compare by the bytes of their UTF-8 text, as SQLite's do. An empty date (NULL) sorts first
// on SQLite and last on PostgreSQL: each engine's indexes keep its own order, so that an
// ORDER BY of a screen is served by a tag on both. A field named like a word of SQL that the
// server keeps for itself (DESC, DEFAULT) is read with its table's name or alias ("L.DESC").

#include "Schema.h"

#include <QString>
#include <QStringList>

namespace db {

enum class EngineKind {
    Sqlite,    // one database file in a data folder (one machine)
    Postgres,  // a PostgreSQL database on a server (several machines)
};

class Dialect {
public:
    explicit Dialect(EngineKind kind = EngineKind::Sqlite) : m_kind(kind) {}

    EngineKind kind() const { return m_kind; }
    bool isServer() const { return m_kind == EngineKind::Postgres; }

    // A table, column or index name in quotes, as the engine stores it.
    QString name(const QString &identifier) const;
    // The column type written in CREATE TABLE and ALTER TABLE statements.
    QString columnType(const FieldDef &field) const;
    QString createTableSql(const TableDef &table) const;
    QString createIndexSql(const TableDef &table, const TagDef &tag) const;
    QStringList createIndexSql(const TableDef &table) const;
    QString addColumnSql(const TableDef &table, const FieldDef &field) const;
    // Whether NULL comes before every other value in ascending order.
    bool nullsFirst() const { return m_kind == EngineKind::Sqlite; }

private:
    EngineKind m_kind;
};

}  // namespace db
