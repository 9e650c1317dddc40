/*
 * Turns field-name maps into SQL and back. Reads bind named parameters to a Query and copy each
 * record into a map. Writes look the table up in the schema, pass the values through storedValue()
 * and give Database::write() a list whose order must match the "?" marks in the statement. Table
 * and field names in the write statements are the schema's own spelling, not the caller's.
 */
#include "RowAccess.h"

#include "Query.h"
#include "Values.h"

#include <QStringList>

namespace db {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

bool selectRows(const db::Database &db, const QString &sql, const QVariantMap &params, QList<QVariantMap> &rows)
{
    rows.clear();
    db::Query q(db, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bind(it.key(), it.value());
    // The list is already cleared here, so a failed statement leaves the caller with no rows from
    // an earlier read.
    if (!q.open())
        return false;
    const QStringList names = q.fieldNames();
    for (; !q.eof(); q.next()) {
        QVariantMap row;
        for (const QString &name : names)
            row.insert(name.toUpper(), q.value(name));
        rows << row;
    }
    return true;
}

std::optional<QVariantMap> selectRow(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    QList<QVariantMap> rows;
    if (!selectRows(db, sql, params, rows) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool insertRow(const db::Database &db, const QString &table, const QVariantMap &values, qint64 *recNo)
{
    const db::TableDef &def = db.schema().table(table);
    // The loop below walks the table's fields, not the caller's, so without this check a misspelt
    // name would be dropped unnoticed.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        def.fieldDef(it.key());  // an unknown name is a fault of the caller
    QStringList cols, marks;
    QVariantList stored;
    for (const db::FieldDef &f : def.fields()) {
        cols << quoted(f.name);
        marks << QStringLiteral("?");
        stored << db::storedValue(f, values.value(f.name));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(def.name()), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return db.write(sql, stored, recNo);
}

bool updateRow(const db::Database &db, const QString &table, qint64 recNo, const QVariantMap &values)
{
    const db::TableDef &def = db.schema().table(table);
    QStringList sets;
    QVariantList stored;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const db::FieldDef &f = def.fieldDef(it.key());
        sets << quoted(f.name) + QStringLiteral(" = ?");
        stored << db::storedValue(f, it.value());
    }
    // With nothing to set, the text would be "UPDATE ... SET WHERE", which is not valid SQL, so an
    // empty map counts as done.
    if (sets.isEmpty())
        return true;
    // The row number goes last because its mark follows those of SET: with two fields it is the
    // third value.
    stored << recNo;
    return db.write(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(def.name()), sets.join(QStringLiteral(", "))),
                    stored);
}

bool deleteRow(const db::Database &db, const QString &table, qint64 recNo)
{
    const db::TableDef &def = db.schema().table(table);
    return db.write(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(def.name())), {recNo});
}

}  // namespace db
