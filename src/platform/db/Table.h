#pragma once

// A cursor over one table of the schema, in the order of one index tag, optionally restricted to
// a range of that tag's first field and to a filter.
//
// Opening reads only the row identities of the range, in tag order; rows are read when the
// cursor reaches them, so a window on a million cash-journal rows opens at once. Navigation
// follows the desktop data-set rules: first() sets bof(), next() past the last row sets eof()
// and stays on the last row, an empty cursor is both. Edits go into a buffer that post() writes
// (values kept to their record format: char(n) trimmed and cut, numeric(p,s) rounded) and
// cancel() throws away. A failed post leaves the cursor in its insert or edit state with
// lastError() set, so the screen can show its message and cancel.
//
// Every field name is checked against the schema: an unknown name throws SchemaError.

#include "Database.h"
#include "Values.h"

#include <QDate>
#include <QObject>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {

// Calling a cursor in the wrong state (setValue() while browsing, post() while closed): a
// programming fault.
class StateError : public std::logic_error {
public:
    explicit StateError(const QString &what) : std::logic_error(what.toStdString()) {}
};

enum class Locate {
    Exact = 0,
    CaseInsensitive = 1,
    Partial = 2,  // the field starts with the value
};
inline Locate operator|(Locate a, Locate b) { return Locate(int(a) | int(b)); }
inline bool has(Locate options, Locate flag) { return (int(options) & int(flag)) != 0; }

class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    // Throws SchemaError when the schema has no such table.
    Table(const Database &db, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    const TableDef &def() const { return *m_def; }
    QString tableName() const { return m_def->name(); }
    Database database() const { return m_db; }
    Error lastError() const { return m_error; }

    // Reads the row identities and moves to the first row. False (lastError) when the table is
    // not in the database file.
    bool open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    // The order: an index tag of the table, or empty for record order. The cursor stays on the
    // row it is on. Throws SchemaError for an unknown tag.
    void setIndexName(const QString &tag);
    QString indexName() const;

    // Restricts the rows to those whose first field of the current tag equals `value`, or lies
    // between `from` and `to` inclusive (a null bound is open). Needs an index tag.
    void setRange(const QVariant &value);
    void setRange(const QVariant &from, const QVariant &to);
    void cancelRange();
    // A further condition in SQL written by the program (never typed text) with positional
    // "?" values, e.g. setFilter("AMOUNT > ?", {0}).
    void setFilter(const QString &condition, const QVariantList &values = {});
    void clearFilter();

    // Keeps this cursor's range on the value of `masterField` of `master`'s current row.
    void setMasterLink(Table *master, const QString &masterField);

    // Moves to the first row (in tag order) whose key equals `key` exactly; a list gives the
    // leading fields of a tag of several fields. Stays put and returns false when none does.
    bool findKey(const QVariant &key);
    // Moves to the first row whose key is at least `key`, or to the last row.
    void findNearest(const QVariant &key);
    // Moves to the first row (in the current order and range) whose field matches.
    bool locate(const QString &field, const QVariant &value, Locate options = Locate::Exact);

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_ids.empty(); }
    int recordCount() const { return int(m_ids.size()); }
    // 0-based position of the current row in the cursor's order; -1 when empty.
    int position() const;
    bool moveTo(int position);
    // The stable identity of the current row (0 when there is none).
    qint64 recNo() const { return m_rowId; }
    bool gotoRecNo(qint64 recNo);

    // Starts a new row (every field empty) or edits the current one (re-read first, so that the
    // edit starts from what is stored now).
    void insert();
    void append() { insert(); }
    bool edit();
    bool post();
    void cancel();
    // Deletes the current row; the cursor moves to the row that followed it.
    bool remove();
    // Reads the row identities again (after another program or a query changed the table).
    bool refresh();

    QVariant value(const QString &field) const;
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDate date(const QString &field) const { return value(field).toDate(); }
    bool flag(const QString &field) const { return value(field).toLongLong() != 0; }
    void setValue(const QString &field, const QVariant &value);

    // A field of the row at a position, without moving the cursor (lists and reports).
    QVariant valueAt(int position, const QString &field) const;

Q_SIGNALS:
    void afterScroll();     // the current row changed, or its values did
    void rowsChanged();     // rows were added, removed or read again
    void stateChanged();

private:
    struct Where {
        QString sql;
        QVariantList params;
    };
    Where where() const;
    void invalidateSql();
    QString orderBy() const;
    QString columnList() const;
    bool loadIds();
    bool moveToFirstWhere(const QString &condition, const QVariantList &values);
    void setCurrent(int pos);
    void setCurrentId(qint64 id);
    void clearCurrent();
    bool loadRow() const;
    bool fetchRow(qint64 id, QVariantList &row) const;
    bool fetchKey(qint64 id, QVariantList &key) const;
    bool isMember(qint64 id) const;
    size_t insertionPoint(const QVariantList &key, qint64 id) const;
    void placeRow(qint64 id);
    void applyMaster();
    void resolvePosition() const;
    QVariantList normalisedKey(const QVariant &key) const;
    const FieldDef &rangeField() const;
    void requireOpen(const char *what) const;
    void emitScroll();
    void setState(State s);

    Database m_db;
    const TableDef *m_def;
    State m_state = State::Inactive;
    const TagDef *m_tag = nullptr;
    bool m_hasRange = false;
    QVariant m_rangeFrom, m_rangeTo;
    bool m_emptyRange = false;  // a master with no row: no detail rows
    QString m_filter;
    QVariantList m_filterValues;
    Table *m_master = nullptr;
    QString m_masterField;
    QMetaObject::Connection m_masterConnection;

    mutable std::vector<qint64> m_ids;
    mutable int m_pos = -1;            // valid when m_posKnown
    mutable bool m_posKnown = true;
    qint64 m_rowId = 0;
    bool m_eof = true, m_bof = true;
    mutable QVariantList m_row;        // stored values of the current row, in field order
    mutable bool m_rowLoaded = false;
    QVariantList m_buffer;             // insert / edit buffer
    std::vector<bool> m_changed;
    mutable Error m_error;
    mutable QHash<qint64, QVariantList> m_cache;  // rows read for valueAt()
    mutable QString m_columnList;
    mutable std::optional<Where> m_where;
    QHash<QString, QString> m_searchSql;  // search condition -> its whole statement
};

}  // namespace db
