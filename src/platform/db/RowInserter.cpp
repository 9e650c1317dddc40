/*
 * Builds the INSERT text of one table in the constructor and uses it again for each row. set()
 * finds a field's slot by name, and insert() converts the slots in the same order as the columns
 * in the text. The slots keep their values after insert(), so a field set for one row carries over
 * to the next unless clear() is called between them.
 */
#include "RowInserter.h"

#include "Values.h"

#include <QStringList>

namespace db {

RowInserter::RowInserter(const Database &db, const QString &table) : m_db(db)
{
    const TableDef &def = db.schema().table(table);
    m_fields = def.fields();
    QStringList cols, marks;
    for (int i = 0; i < m_fields.size(); ++i) {
        m_positions.insert(m_fields.at(i).name, i);
        cols << QLatin1Char('"') + m_fields.at(i).name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    m_sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(def.name(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    clear();
}

void RowInserter::clear()
{
    m_values = QVariantList(m_fields.size());
}

void RowInserter::set(const QString &field, const QVariant &value)
{
    // The lookup is exact: names must be in the schema's upper case.
    const auto it = m_positions.constFind(field);
    if (it == m_positions.constEnd())
        throw SchemaError(QStringLiteral("No field %1 in the row being inserted").arg(field));
    m_values[*it] = value;
}

bool RowInserter::insert(qint64 *recNo)
{
    QVariantList stored;
    stored.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        stored << storedValue(m_fields.at(i), m_values.at(i));
    return m_db.write(m_sql, stored, recNo);
}

}  // namespace db
