/*
 * Reads the first row that matches a condition and hands out its fields by column name. The
 * look-up builds a SELECT with names from the schema, binds the parameters and keeps the row's
 * values. A field is later found by its column's position and typed by its field definition, so
 * the column list and the values must keep the same order.
 */
#include "RowLookup.h"

#include "platform/db/Values.h"

namespace invoicing {

namespace {

// Only trailing white space is cut, so leading blanks still count in a match: " AB " is bound as "
// AB". Dates go as ISO text such as 2024-03-09, and other types pass unchanged.
QVariantList bound(const QVariantList &params)
{
    QVariantList out;
    out.reserve(params.size());
    for (const QVariant &p : params) {
        if (p.typeId() == QMetaType::QString) {
            QString text = p.toString();
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            out << text;
        } else if (p.typeId() == QMetaType::QDate) {
            out << p.toDate().toString(Qt::ISODate);
        } else {
            out << p;
        }
    }
    return out;
}

}  // namespace

std::optional<RowLookup> RowLookup::first(const db::Database &db, const QString &table, const QStringList &columns,
                                          const QString &condition, const QVariantList &params, const QString &order,
                                          db::Error *error)
{
    RowLookup row;
    row.m_def = &db.schema().table(table);
    // Each column in quotes, as the engine stores it: a field named like a word of SQL (DESC)
    // reads on the server too.
    QStringList names;
    for (const QString &c : columns) {
        row.m_def->fieldDef(c);  // an unknown name is a programming fault
        names << db.dialect().name(c);
    }
    row.m_columns = columns;
    const QString sql = QStringLiteral("SELECT rowid%1%2 FROM %3 WHERE %4 ORDER BY %5 LIMIT 1")
                            .arg(columns.isEmpty() ? QString() : QStringLiteral(", "), names.join(QStringLiteral(", ")),
                                 row.m_def->name(), condition, order);
    QVariantList values;
    bool found = false;
    if (!db.selectRow(sql, bound(params), values, found)) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    // rowid is selected ahead of the columns, so value 0 is the record number and mid(1) lines up
    // with m_columns.
    row.m_recNo = values.value(0).toLongLong();
    row.m_values = values.mid(1);
    return row;
}

// No error is passed on: a failed query answers false, just as no match does.
bool RowLookup::exists(const db::Database &db, const QString &table, const QString &condition,
                       const QVariantList &params)
{
    return first(db, table, {}, condition, params).has_value();
}

QVariant RowLookup::value(const QString &column) const
{
    const qsizetype i = m_columns.indexOf(column);
    if (i < 0)
        throw db::SchemaError(QStringLiteral("The look-up of %1 has no column %2").arg(m_def->name(), column));
    return db::readValue(m_def->fieldDef(column), m_values.value(i));
}

}  // namespace invoicing
