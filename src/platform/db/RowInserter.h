#pragma once

// Adds many rows to one table with one statement made once, for the writers that add thousands
// of rows in one unit of work (a price list loaded into an empty stock): the fields are set by
// name on a row of empty values, and each insert binds them with the record format's value
// rules, as insertRow() does (RowAccess.h) without building its statement again for each row.
//
//     db::RowInserter items(db, "MATERIALS");
//     items.clear();
//     items.set("MATCODE", code);
//     if (!items.insert()) ...   // db.lastError() tells why

#include "Database.h"
#include "Schema.h"

#include <QHash>
#include <QVariantList>

namespace db {

class RowInserter {
public:
    RowInserter(const Database &db, const QString &table);

    // Every field back to its empty value.
    void clear();
    // Sets a field of the next row; an unknown name is a fault of the caller (SchemaError).
    void set(const QString &field, const QVariant &value);
    // Adds the row; false with the database's last error.
    bool insert(qint64 *recNo = nullptr);

private:
    Database m_db;
    QList<FieldDef> m_fields;
    QHash<QString, int> m_positions;
    QString m_sql;
    QVariantList m_values;
};

}  // namespace db
