#pragma once

// Where a report's rows come from: a cursor or a query of the data engine, read in their own
// order and range without moving them, or a list that the report fills itself (work figures,
// lines of a statement worked out before printing). Fields are read by name; a name the rows do
// not have throws (db::SchemaError from the engine, FieldError from a list), so a misspelt field
// fails a test instead of printing blank.

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace db {
class Table;
class Query;
}  // namespace db

namespace report {

class FieldError : public std::logic_error {
public:
    explicit FieldError(const QString &what) : std::logic_error(what.toStdString()) {}
};

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
};

using Data = std::shared_ptr<const DataSource>;

// The rows of an open cursor or query. The cursor or query must stay open while the report
// renders; it is not moved.
Data rowsOf(const db::Table &table);
Data rowsOf(const db::Query &query);

// Rows the report fills: fields named once, values in that order.
class ListData : public DataSource {
public:
    explicit ListData(QStringList fields);

    void add(const QVariantList &values);
    void add(std::initializer_list<QVariant> values) { add(QVariantList(values)); }
    void clear() { m_rows.clear(); }

    QStringList fields() const { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// One row of a data source, or none (every value then reads as an invalid QVariant).
class Row {
public:
    Row() = default;
    Row(const DataSource *source, int index) : m_source(source), m_index(index) {}

    bool isValid() const { return m_source && m_index >= 0 && m_index < m_source->rowCount(); }
    int index() const { return m_index; }

    QVariant value(const QString &field) const;
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const;
    QDate date(const QString &field) const;

private:
    const DataSource *m_source = nullptr;
    int m_index = -1;
};

}  // namespace report
