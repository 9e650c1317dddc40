/*
 * Puts database tables, queries and hand-filled lists behind one interface of row number and field
 * name, and reads typed values through it. The adapters made by rowsOf hold a reference, not a
 * copy, so the table or query must outlive the Data. Row converts at each read and keeps no value
 * of its own.
 */
#include "Data.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace report {

namespace {

class TableRows : public DataSource {
public:
    explicit TableRows(const db::Table &t) : m_table(t) {}
    int rowCount() const override { return m_table.recordCount(); }
    QVariant value(int row, const QString &field) const override { return m_table.valueAt(row, field); }

private:
    const db::Table &m_table;
};

class QueryRows : public DataSource {
public:
    explicit QueryRows(const db::Query &q) : m_query(q) {}
    // A closed query counts as having no rows, so no index is valid in it.
    int rowCount() const override { return m_query.isOpen() ? m_query.recordCount() : 0; }
    QVariant value(int row, const QString &field) const override { return m_query.valueAt(row, field); }

private:
    const db::Query &m_query;
};

}  // namespace

Data rowsOf(const db::Table &table) { return std::make_shared<TableRows>(table); }
Data rowsOf(const db::Query &query) { return std::make_shared<QueryRows>(query); }

ListData::ListData(QStringList fields) : m_fields(std::move(fields))
{
    // Kept in upper case because value() raises the asked name the same way, which makes lookup
    // ignore case.
    for (QString &f : m_fields)
        f = f.toUpper();
}

void ListData::add(const QVariantList &values)
{
    if (values.size() > m_fields.size())
        throw FieldError(QStringLiteral("A row of %1 values for %2 fields").arg(values.size()).arg(m_fields.size()));
    QVariantList row = values;
    // Pads a short row with invalid values, so value() can index by any known column without
    // checking the row's length.
    while (row.size() < m_fields.size())
        row << QVariant();
    m_rows.push_back(std::move(row));
}

QVariant ListData::value(int row, const QString &field) const
{
    const qsizetype column = m_fields.indexOf(field.toUpper());
    // Checked before the row number, so a misspelt name throws even on an empty list.
    if (column < 0)
        throw FieldError(QStringLiteral("The report's rows have no field %1").arg(field));
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return m_rows[size_t(row)][column];
}

QVariant Row::value(const QString &field) const
{
    if (!m_source)
        return {};
    return m_source->value(m_index, field);
}

double Row::num(const QString &field) const
{
    const QVariant v = value(field);
    // Text is read in C notation: " 12.50 " gives 12.5, while "1,234.5" or a word gives 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QDate Row::date(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Ten characters hold the ISO date, so "2024-03-05T10:00" gives 5 March 2024; other text gives
    // an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace report
