#pragma once

// What a list or a navigator shows: a cursor over one table (db::Table), the rows of a query
// (db::Query) or a list read by pages (db::PagedQuery), seen through one interface.
//
// Positions (count, valueAt, position, moveTo) speak of every row: a query reads its rows as far
// as asked and count() reads them all, a table counts its range and a paged list knows its count,
// so a total or an export over a source is never cut short. What a list shows ("shown" rows) is
// cheaper: for a table the rows its cursor holds, a page at a time around the current row,
// extended as the list scrolls either way; for a paged list every row by position, read a page
// at a time as it is shown; for a query its rows in order, read as the list scrolls down.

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
    // Whether the number of rows is known without reading them (a table or a paged list that
    // counts when it opens); other lists show their rows as they are read.
    bool countsAtOnce() const { return m_table || (m_paged && m_paged->countsOnOpen()); }

    bool isOpen() const;
    bool isEditing() const;
    bool hasRow(int position) const;
    // Every row, reading the rest of a query.
    int count() const;
    QVariant valueAt(int position, const QString &field) const;
    bool hasField(const QString &field) const;

    int position() const;
    bool moveTo(int position);

    // The rows a list shows (a table's rows held; a query's rows by position).
    int shownCount() const;
    int shownIndex() const;
    QVariant shownValue(int index, const QString &field) const;
    bool moveToShown(int index);
    // A table's rows held can grow at either end; a query's only downward, through its list.
    bool canShowMore(db::Table::Direction direction) const;
    int showMore(db::Table::Direction direction);
    // Whether there is a row before / after the current one, and any row at all.
    bool hasRowBefore() const;
    bool hasRowAfter() const;
    bool hasRows() const;

    void first();
    void prior();
    void next();
    void last();

Q_SIGNALS:
    void currentChanged();  // another row became the current one, or its values changed
    void rowsChanged();     // rows were added, removed or read again
    void stateChanged();
    // A table's rows held grow or shrink at their ends (see db::Table).
    void rowsAboutToLoad(int before, int after);
    void rowsLoaded(int before, int after);
    void rowsAboutToUnload(int before, int after);
    void rowsUnloaded(int before, int after);

private:
    QPointer<db::Table> m_table;
    QPointer<db::Query> m_query;
    QPointer<db::PagedQuery> m_paged;
};

// One row of a source, for the computed texts of a list's columns: at a position of every row,
// or (`shown`) at an index of the rows the list shows.
class RowView {
public:
    RowView(const RowSource &source, int position, bool shown = false)
        : m_source(source), m_position(position), m_shown(shown)
    {
    }
    int position() const { return m_position; }
    bool isShownIndex() const { return m_shown; }
    QVariant value(const QString &field) const
    {
        return m_shown ? m_source.shownValue(m_position, field) : m_source.valueAt(m_position, field);
    }
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDate date(const QString &field) const { return value(field).toDate(); }

private:
    const RowSource &m_source;
    int m_position;
    bool m_shown;
};

}  // namespace ui
