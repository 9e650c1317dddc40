#pragma once

// An SQL query on a database: named parameters (":iCoyCode") always bound as values, never
// pasted into the text; rows read as the query is walked and kept, so a list can move back and
// forth and a total or a print that walks to the end sees every row. Fields are read by name;
// an unknown name throws SchemaError. Values of table columns come back as their record format
// reads them (a date as QDate, numeric as double); computed columns as the engine gives them
// (qint64, double, QString; a date as its ISO text).
//
// Text values are bound without trailing blanks, because char fields are stored and compared
// that way ("WHERE SUPPCODE = :s" finds "ACME" for "ACME   ").
//
// A live query (setLive) selects rows of one table, and those rows can be edited and deleted
// through it; the writes keep the record format's value rules.

#include "Database.h"
#include "Table.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace db {

namespace detail {
class Rows;
}

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };

    explicit Query(const Database &db, const QString &sql = {}, QObject *parent = nullptr);
    ~Query() override;

    Database database() const { return m_db; }
    Error lastError() const { return m_error; }

    // New text closes the query; the bound values stay until cleared.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void bind(const QString &name, const QVariant &value);
    void clearBindings();
    // The rows come from `table` (named `qualifier` in the SQL when it has an alias).
    void setLive(const QString &table, const QString &qualifier = {});

    // Runs a SELECT and moves to its first row.
    bool open();
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE).
    bool exec();
    int rowsAffected() const { return m_rowsAffected; }
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    // Reads the rest of the rows to count them.
    int recordCount() const;
    // Whether the result has a row at a position, reading rows only as far as it (lists that
    // load as they scroll).
    bool hasRow(int position) const { return position >= 0 && fetchTo(position); }
    int position() const { return m_pos; }
    bool moveTo(int position);

    QStringList fieldNames() const { return m_names; }
    bool hasField(const QString &name) const { return m_columns.contains(name.toUpper()); }
    QVariant value(const QString &field) const;
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const;
    qint64 integer(const QString &field) const { return qint64(std::llround(num(field))); }
    QDate date(const QString &field) const;
    bool flag(const QString &field) const { return num(field) != 0.0; }
    // A field of the row at a position, without moving (lists and reports).
    QVariant valueAt(int position, const QString &field) const;

    // Live queries only.
    bool edit();
    void setValue(const QString &field, const QVariant &value);
    bool post();
    void cancel();
    bool remove();

Q_SIGNALS:
    void afterScroll();
    void rowsChanged();
    void stateChanged();

private:
    bool statement(QString &text, QVariantList &values) const;
    bool fetchTo(int index) const;
    int column(const QString &field) const;
    QVariant typed(int column, const QVariant &raw) const;
    const TableDef &liveTable() const;

    Database m_db;
    QString m_sql;
    QVariantMap m_bindings;
    QString m_liveTable, m_liveQualifier;
    mutable std::unique_ptr<detail::Rows> m_source;
    mutable bool m_done = true;
    mutable QList<QVariantList> m_rows;
    QStringList m_names;
    QHash<QString, int> m_columns;
    QList<const FieldDef *> m_fieldDefs;  // the schema field of each result column, if any
    int m_recnoColumn = -1;
    State m_state = State::Inactive;
    int m_pos = -1;
    bool m_eof = true, m_bof = true;
    int m_rowsAffected = 0;
    QVariantMap m_edits;
    mutable Error m_error;
};

}  // namespace db
