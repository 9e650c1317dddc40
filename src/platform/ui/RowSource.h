#pragma once

// What a list or a navigator shows: a cursor over one table (db::Table), the rows of a query
// (db::Query) or a list read by pages (db::PagedQuery), seen through one interface. The rows of a
// table are known at once (the cursor holds their identities), a paged list knows how many it
// has; those of a query are read as far as they are asked for, and count() reads them all, so a
// total or an export over a source is never cut short.

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace ui {

class RowSource : public QObject {
    Q_OBJECT
public:
    explicit RowSource(db::Table *table, QObject *parent = nullptr);
    explicit RowSource(db::Query *query, QObject *parent = nullptr);
    explicit RowSource(db::PagedQuery *list, QObject *parent = nullptr);

    db::Table *table() const { return m_table; }
    db::Query *query() const { return m_query; }
    db::PagedQuery *pagedQuery() const { return m_paged; }
    // Whether the number of rows is known without reading them (a table or a paged list).
    bool countsAtOnce() const { return m_table || m_paged; }

    bool isOpen() const;
    bool isEditing() const;
    bool hasRow(int position) const;
    // Every row, reading the rest of a query.
    int count() const;
    QVariant valueAt(int position, const QString &field) const;
    bool hasField(const QString &field) const;

    int position() const;
    bool moveTo(int position);
    void first();
    void prior();
    void next();
    void last();

Q_SIGNALS:
    void currentChanged();  // another row became the current one, or its values changed
    void rowsChanged();     // rows were added, removed or read again
    void stateChanged();

private:
    QPointer<db::Table> m_table;
    QPointer<db::Query> m_query;
    QPointer<db::PagedQuery> m_paged;
};

// One row of a source, for the computed texts of a list's columns.
class RowView {
public:
    RowView(const RowSource &source, int position) : m_source(source), m_position(position) {}
    int position() const { return m_position; }
    QVariant value(const QString &field) const { return m_source.valueAt(m_position, field); }
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDate date(const QString &field) const { return value(field).toDate(); }

private:
    const RowSource &m_source;
    int m_position;
};

}  // namespace ui
