#pragma once

// A cursor over one table of the schema, in the order of one index tag, optionally restricted to
// a range of that tag's leading fields and to a filter.
//
// Cost follows what is read, never the size of the table. Opening reads nothing; the first
// look at a row reads the first page (a few dozen rows, keyed and LIMITed in tag order), and
// moving past the rows held reads the next page after the last key held, so a window on a
// million cash-journal rows opens at once and a routine that opens a cursor only to insert, or
// to edit the row a key or a record number finds, costs what SQLite's own statements cost.
// first() and last() jump to either end with one read. Because each page is read after a key
// rather than at a position, a row another program inserts or deletes between two pages is
// simply there or not when its place is reached.
//
// Navigation follows the desktop data-set rules: first() sets bof(), next() past the last row
// sets eof() and stays on the last row, an empty cursor is both. Edits go into a buffer that
// post() writes (values kept to their record format: char(n) trimmed and cut, numeric(p,s)
// rounded) and cancel() throws away. A failed post leaves the cursor in its insert or edit
// state with lastError() set, so the screen can show its message and cancel.
//
// The rows held ("loaded") are what a list shows: a run of rows in the cursor's order around the
// current row, extended a page at a time at either end (loadMore) and trimmed at the end away
// from the current row when it grows long (the current row itself is never let go, so a list
// scrolled far from it holds what it scrolled through). recordCount(), position(), moveTo() and valueAt() speak of the whole range and
// count rows to do so; lists and routines do not need them.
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
    enum class Direction { Backward, Forward };
    // Rows read at a time, and the most rows held before the far end is let go.
    static constexpr int kPageRows = 50;
    static constexpr int kMostLoaded = 1000;

    // Throws SchemaError when the schema has no such table.
    Table(const Database &db, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    const TableDef &def() const { return *m_def; }
    QString tableName() const { return m_def->name(); }
    Database database() const { return m_db; }
    Error lastError() const { return m_error; }

    // Makes the cursor usable, on its first row (or, from Backward, its last); reads no row.
    // False (lastError) when the table is not in the database file.
    bool open(Direction start = Direction::Forward);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    // The order: an index tag of the table, or empty for record order. The cursor stays on the
    // row it is on. Throws SchemaError for an unknown tag.
    void setIndexName(const QString &tag);
    QString indexName() const;

    // Restricts the rows to those whose leading fields of the current tag equal `value` (a list
    // gives several leading fields), or whose leading fields lie between `from` and `to`
    // inclusive: two lists of the same length name equal values for all fields but their last,
    // whose values bound the next field (a null bound is open). Needs an index tag.
    void setRange(const QVariant &value);
    void setRange(const QVariant &from, const QVariant &to);
    void cancelRange();
    // A further condition in SQL written by the program (never typed text) with positional
    // "?" values, e.g. setFilter("AMOUNT > ?", {0}). It narrows what the range reads; a range
    // on a tag that serves the read is what keeps it cheap.
    void setFilter(const QString &condition, const QVariantList &values = {});
    void clearFilter();

    // Keeps this cursor's range on the value of `masterField` of `master`'s current row.
    void setMasterLink(Table *master, const QString &masterField);

    // Moves to the first row (in tag order) whose key equals `key` exactly; a list gives the
    // leading fields of a tag of several fields. Stays put and returns false when none does.
    bool findKey(const QVariant &key);
    // Moves to the first row whose key is at least `key`, or to the last row.
    void findNearest(const QVariant &key);
    // Moves to the first row (in the current order and range) whose field matches. Without a
    // tag on the field this reads rows in order until one matches.
    bool locate(const QString &field, const QVariant &value, Locate options = Locate::Exact);

    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    // The stable identity of the current row (0 when there is none).
    qint64 recNo() const;
    bool gotoRecNo(qint64 recNo);

    // The rows of the whole range: counted (what SQLite's count of the range costs).
    int recordCount() const;
    // 0-based position of the current row in the range; -1 when empty. Counts the rows before.
    int position() const;
    bool moveTo(int position);
    // A field of the row at a position of the range, without moving the cursor (reports).
    QVariant valueAt(int position, const QString &field) const;

    // The rows held, for lists: indexes run from 0 to loadedCount() - 1 in the cursor's order.
    int loadedCount() const;
    int loadedIndex() const;  // the current row's index; -1 when there is none
    QVariant loadedValue(int index, const QString &field) const;
    qint64 loadedRecNo(int index) const;
    bool moveToLoaded(int index);
    // Whether the rows held reach the first / last row of the range.
    bool loadedFromStart() const;
    bool loadedToEnd() const;
    // Reads up to `rows` more rows beyond the held ones; the number read.
    int loadMore(Direction direction, int rows = kPageRows);
    // Whether a row lies before / after the current one (at most one keyed read).
    bool hasRowBefore() const;
    bool hasRowAfter() const;
    // The total of a field over the rows of the range before the rows held (keyed reads of the
    // tag, as many rows as lie before): a running figure for rows held away from either end.
    double sumBeforeLoaded(const QString &field) const;
    // Reads the current row again after a routine changed it; the other rows held stay as
    // they are. False when it is gone.
    bool rereadCurrent();

    // Starts a new row (every field empty) or edits the current one (re-read first, so that the
    // edit starts from what is stored now).
    void insert();
    void append() { insert(); }
    bool edit();
    bool post();
    void cancel();
    // Deletes the current row; the cursor moves to the row that followed it.
    bool remove();
    // Reads the rows again around the current one (after another program or a query changed the
    // table): the current row stays, or the one that followed it when it is gone.
    bool refresh();
    // Reads the rows again around the row with this record number, which becomes the current
    // one (a row a routine has just written); false, reading again around the current row, when
    // the range does not hold it.
    bool refreshAt(qint64 recNo);

    QVariant value(const QString &field) const;
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDate date(const QString &field) const { return value(field).toDate(); }
    bool flag(const QString &field) const { return value(field).toLongLong() != 0; }
    void setValue(const QString &field, const QVariant &value);

Q_SIGNALS:
    void afterScroll();     // the current row changed, or its values did
    void rowsChanged();     // the rows held were replaced (read again, or a jump elsewhere)
    void stateChanged();
    // The rows held grow or shrink at their ends: `before` rows at the front, `after` at the back.
    void rowsAboutToLoad(int before, int after);
    void rowsLoaded(int before, int after);
    void rowsAboutToUnload(int before, int after);
    void rowsUnloaded(int before, int after);

private:
    struct Row {
        qint64 id = 0;
        QVariantList values;  // stored values, in field order
        quint64 stamp = 0;    // the database's change stamp when they were read
    };
    struct Where {
        QString sql;  // the conditions joined with AND, without "WHERE"; empty for none
        QVariantList params;
    };
    // One keyed read: a condition on the key beside the range, and its order.
    struct Step {
        QString condition;
        QVariantList params;
        bool descending = false;
    };
    // Rows held apart from the current run, for valueAt() at positions elsewhere.
    struct Side {
        qint64 base = -1;
        std::vector<Row> rows;
    };

    Where where() const;
    void invalidateSql();
    QString orderBy(bool descending) const;
    QString columnList() const;
    QString selectSql(const QString &condition, bool descending, bool limited) const;
    QVariant keyValue(const Row &row, int keyField) const;
    std::vector<Step> stepsFrom(const Row &boundary, Direction direction) const;
    bool readRows(const QString &condition, const QVariantList &params, bool descending, int limit,
                  std::vector<Row> &out, qint64 offset = 0) const;
    bool readPage(const Row *boundary, Direction direction, int limit, std::vector<Row> &out) const;
    bool readOffset(qint64 offset, int limit, std::vector<Row> &out) const;
    QVariant aggregateBefore(const Row &row, const QString &expression) const;
    bool fetchRow(qint64 id, QVariantList &row, bool inRange = false) const;
    int compareKeys(const Row &a, const Row &b) const;

    bool hasRowBeyond(Direction direction) const;
    void settle() const;
    void markPending();
    void resetTo(std::vector<Row> rows, int current, bool fromStart, bool toEnd, std::optional<qint64> base);
    void trimFor(Direction grown);
    void placeRow(qint64 id);
    void placeRow(qint64 id, const QVariantList &values, bool member);
    bool writeReturning(const QString &sql, const QVariantList &params, qint64 &id, QVariantList &values, bool &member);
    void moveOffRemoved(int index, const Row &removed);
    void setCurrentIndex(int index, bool fresh);
    bool loadCurrent() const;
    const Row *currentRow() const;

    void applyMaster();
    QVariantList normalisedKey(const QVariant &key) const;
    QVariantList normalisedRange(const QVariant &value) const;
    const FieldDef &rangeField(int index) const;
    void requireOpen(const char *what) const;
    bool moveToFound(const QString &condition, const QVariantList &values);
    void emitScroll();
    void setState(State s);

    Database m_db;
    const TableDef *m_def;
    State m_state = State::Inactive;
    const TagDef *m_tag = nullptr;
    std::vector<int> m_keyFields;      // field indexes of the tag's fields
    bool m_hasRange = false;
    QVariantList m_rangeEqual;         // leading fields of the tag held equal
    QVariant m_rangeFrom, m_rangeTo;   // bounds of the next field
    bool m_emptyRange = false;         // a master with no row: no detail rows
    QString m_filter;
    QVariantList m_filterValues;
    Table *m_master = nullptr;
    QString m_masterField;
    QMetaObject::Connection m_masterConnection;

    // The rows held: a run in cursor order. Unless `m_pending`, they are either not empty or the
    // range is known to be empty.
    mutable std::vector<Row> m_rows;
    mutable int m_current = -1;
    mutable bool m_fromStart = false, m_toEnd = false;
    mutable std::optional<qint64> m_base;  // position of m_rows[0] in the range, when known
    mutable bool m_pending = true;         // nothing read yet: the current row is the first
    mutable bool m_pendingLast = false;    // ...or the last
    mutable std::optional<Row> m_pendingAt;  // ...or the row at (or after) this one
    mutable bool m_currentFresh = false;   // the current row's values were read since it became current
    mutable bool m_currentGone = false;    // ...and it was found deleted
    mutable bool m_eof = true, m_bof = true;
    mutable Side m_side;
    QVariantList m_buffer;             // insert / edit buffer
    std::vector<bool> m_changed;
    qint64 m_editId = 0;
    mutable Error m_error;
    mutable QString m_columnList;
    mutable std::optional<Where> m_where;
};

}  // namespace db
