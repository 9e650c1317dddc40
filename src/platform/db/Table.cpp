/*
 * Implements a cursor over one table: it holds a window of consecutive rows, ordered by the chosen
 * tag and then by rowid, narrowed by a range and a filter. Changing the order, range or filter
 * only marks the window pending, and settle() reads a page when the rows are next looked at.
 * Moving past an edge extends the window by keyed reads from its outermost row; jumps replace it.
 * insert() or edit() fills a buffer, post() writes it and placeRow() sorts the result into the
 * window. Change stamps on the rows tell when the current one must be read again.
 */
#include "Table.h"

#include <algorithm>

namespace db {

namespace {

// Empty parts are skipped, so callers can pass a condition that may be absent without leaving a
// stray AND. Nothing but empty parts gives an empty text.
QString joined(const QStringList &conditions)
{
    QStringList parts;
    for (const QString &c : conditions)
        if (!c.isEmpty())
            parts << c;
    return parts.join(QStringLiteral(" AND "));
}

}  // namespace

// m_def points into the schema of db, so that schema has to outlive the cursor. The destructor
// undoes the registration made here.
Table::Table(const Database &db, const QString &tableName, QObject *parent)
    : QObject(parent), m_db(db), m_def(&db.schema().table(tableName))
{
    m_db.registerCursor(this);
}

Table::~Table() { m_db.unregisterCursor(this); }

void Table::requireOpen(const char *what) const
{
    if (m_state == State::Inactive)
        throw StateError(QStringLiteral("%1 on the closed table %2").arg(QLatin1String(what), m_def->name()));
}

void Table::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

void Table::emitScroll() { Q_EMIT afterScroll(); }

// ---- opening, order and range

bool Table::open(Direction start)
{
    m_error = {};
    if (!m_db.tableExists(m_def->name())) {
        m_error = {QStringLiteral("The table %1 does not exist.").arg(m_def->name()), {}};
        return false;
    }
    // Set directly and not by setState(), which would signal before the rows are marked pending.
    // No row is read here; settle() does that when one is asked for.
    m_state = State::Browse;
    markPending();
    // markPending() clears m_pendingLast, so the direction is set after it and before the signals:
    // a listener that asks for a row at once then gets the page at the right end.
    m_pendingLast = start == Direction::Backward;
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

// Unposted changes in the buffer are dropped, not written.
void Table::close()
{
    markPending();
    m_buffer.clear();
    setState(State::Inactive);
}

// Forgets the rows held without reading new ones, so that several changes in a row cost one read.
// The bof and eof values are provisional until settle() replaces them. The state and the edit
// buffer are left alone, so callers that change which rows belong cancel an edit first.
void Table::markPending()
{
    m_rows.clear();
    m_current = -1;
    m_fromStart = m_toEnd = false;
    m_base.reset();
    m_pending = true;
    m_pendingLast = false;
    m_pendingAt.reset();
    m_currentFresh = false;
    m_currentGone = false;
    m_bof = true;
    m_eof = false;
    m_side = {};
}

// An empty name goes back to plain rowid order. The range is dropped, since its values belong to
// the fields of the old tag, while the filter stays. Choosing the tag already in use changes
// nothing, so the range survives then.
void Table::setIndexName(const QString &tag)
{
    const TagDef *t = nullptr;
    if (!tag.isEmpty()) {
        t = m_def->findTag(tag);
        if (!t)
            throw SchemaError(QStringLiteral("Table %1 has no index tag %2").arg(m_def->name(), tag));
    }
    if (t == m_tag)
        return;
    m_tag = t;
    // The positions of the tag's fields in a row's values. keyValue() and compareKeys() work from
    // these, so they have to change together with m_tag.
    m_keyFields.clear();
    if (t)
        for (const QString &f : t->fields)
            m_keyFields.push_back(m_def->indexOf(f));
    m_hasRange = false;
    m_emptyRange = false;
    invalidateSql();
    if (isOpen())
        refresh();
}

QString Table::indexName() const { return m_tag ? m_tag->name : QString(); }

// Gives the tag's field at a position of the range, and throws when there is no tag or the tag has
// fewer fields. The range setters also call it just for that check.
const FieldDef &Table::rangeField(int index) const
{
    if (!m_tag)
        throw StateError(QStringLiteral("A range on %1 needs an index tag").arg(m_def->name()));
    if (index >= m_tag->fields.size())
        throw StateError(QStringLiteral("Tag %1 of %2 has too few fields for the range").arg(m_tag->name, m_def->name()));
    return m_def->fieldDef(m_tag->fields[index]);
}

// A single value counts as a list of one. Nulls stay null instead of passing through
// storedValue(), because where() turns them into IS NULL.
QVariantList Table::normalisedRange(const QVariant &value) const
{
    const QVariantList parts = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
    QVariantList out;
    for (int i = 0; i < parts.size(); ++i)
        out << (parts[i].isNull() ? QVariant() : storedValue(rangeField(i), parts[i]));
    return out;
}

// Fixes the leading fields of the tag to the given values. A null on its own adds no condition,
// whereas a null inside a list asks for rows where that field is NULL.
void Table::setRange(const QVariant &value)
{
    rangeField(0);
    m_hasRange = true;
    m_emptyRange = false;
    m_rangeEqual.clear();
    m_rangeFrom = m_rangeTo = QVariant();
    if (value.typeId() == QMetaType::QVariantList)
        m_rangeEqual = normalisedRange(value);
    else if (!value.isNull())
        m_rangeEqual = normalisedRange(value);
    invalidateSql();
    if (isOpen()) {
        if (isEditing())
            cancel();
        markPending();
        Q_EMIT rowsChanged();
        emitScroll();
    }
}

// Both bounds are inclusive, and a null bound leaves its side open. Lists may differ only in their
// last field: on a tag of fields A and B, the bounds (3, 10) and (3, 20) give A = 3 AND B >= 10
// AND B <= 20.
void Table::setRange(const QVariant &from, const QVariant &to)
{
    const bool lists = from.typeId() == QMetaType::QVariantList || to.typeId() == QMetaType::QVariantList;
    QVariantList equal;
    QVariant low, high;
    if (lists) {
        const QVariantList f = normalisedRange(from), t = normalisedRange(to);
        if (f.size() != t.size())
            throw StateError(QStringLiteral("The bounds of a range on %1 name different fields").arg(m_def->name()));
        for (int i = 0; i + 1 < f.size(); ++i) {
            if (compareStored(f[i], t[i]) != 0)
                throw StateError(
                    QStringLiteral("The bounds of a range on %1 differ before their last field").arg(m_def->name()));
            equal << f[i];
        }
        low = f.last();
        high = t.last();
        rangeField(int(equal.size()));
    } else {
        const FieldDef &field = rangeField(0);
        low = from.isNull() ? QVariant() : storedValue(field, from);
        high = to.isNull() ? QVariant() : storedValue(field, to);
    }
    // Equal bounds become one more fixed field. stepsFrom() can then leave that field out of its
    // keyed reads, which it could not do for a pair of bounds.
    if (!low.isNull() && !high.isNull() && compareStored(low, high) == 0) {
        equal << low;
        low = high = QVariant();
    }
    m_hasRange = true;
    m_emptyRange = false;
    m_rangeEqual = equal;
    m_rangeFrom = low;
    m_rangeTo = high;
    invalidateSql();
    if (isOpen()) {
        if (isEditing())
            cancel();
        markPending();
        Q_EMIT rowsChanged();
        emitScroll();
    }
}

void Table::cancelRange()
{
    m_hasRange = false;
    m_emptyRange = false;
    invalidateSql();
    if (isOpen())
        refresh();
}

// The condition goes into the SQL as it stands, so it must be valid there and have one mark for
// each of the values, in the same order.
void Table::setFilter(const QString &condition, const QVariantList &values)
{
    m_filter = condition;
    m_filterValues = values;
    invalidateSql();
    if (isOpen()) {
        if (isEditing())
            cancel();
        markPending();
        Q_EMIT rowsChanged();
        emitScroll();
    }
}

void Table::clearFilter() { setFilter({}, {}); }

void Table::setMasterLink(Table *master, const QString &masterField)
{
    // Without this a cursor linked a second time would still follow its former master.
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_master = master;
    m_masterField = masterField;
    // Unlinking leaves the range last taken from the master in force.
    if (!master)
        return;
    master->def().fieldDef(masterField);  // throws for an unknown field
    m_masterConnection = connect(master, &Table::afterScroll, this, &Table::applyMaster);
    applyMaster();
}

// Runs at each afterScroll of the master. A master without a row gives an empty range, so that no
// detail rows show; a master being inserted counts as having a row, because value() then reads its
// buffer. isEmpty() makes a pending master read its page first.
void Table::applyMaster()
{
    if (!m_master)
        return;
    if (!m_master->isOpen() || (m_master->state() != State::Insert && m_master->isEmpty())) {
        rangeField(0);
        m_hasRange = true;
        m_emptyRange = true;
        invalidateSql();
        if (isOpen()) {
            if (isEditing())
                cancel();
            markPending();
            Q_EMIT rowsChanged();
            emitScroll();
        }
        return;
    }
    setRange(m_master->value(m_masterField));
}

// Has to follow each change to the range or the filter, or where() would go on giving the old
// condition.
void Table::invalidateSql() { m_where.reset(); }

// Builds the condition of range and filter once and keeps it until invalidateSql(). Parameters are
// added in the order of their marks: the equal fields, the lower and upper bound, then the
// filter's values.
Table::Where Table::where() const
{
    if (m_where)
        return *m_where;
    Where w;
    QStringList conditions;
    if (m_hasRange) {
        if (m_emptyRange) {
            // A condition that is never true keeps the SQL well formed and yields no rows.
            conditions << QStringLiteral("1 = 0");
        } else {
            for (int i = 0; i < m_rangeEqual.size(); ++i) {
                const QString f = m_db.dialect().name(rangeField(i).name);
                if (m_rangeEqual[i].isNull()) {
                    conditions << f + QStringLiteral(" IS NULL");
                } else {
                    conditions << f + QStringLiteral(" = ?");
                    w.params << m_rangeEqual[i];
                }
            }
            if (!m_rangeFrom.isNull() || !m_rangeTo.isNull()) {
                const QString f = m_db.dialect().name(rangeField(int(m_rangeEqual.size())).name);
                if (!m_rangeFrom.isNull()) {
                    conditions << f + QStringLiteral(" >= ?");
                    w.params << m_rangeFrom;
                }
                if (!m_rangeTo.isNull()) {
                    conditions << f + QStringLiteral(" <= ?");
                    w.params << m_rangeTo;
                }
            }
        }
    }
    if (!m_filter.isEmpty()) {
        // The brackets keep an OR inside the filter from reaching past it: with a range on A, a
        // filter b = 1 OR c = 2 gives A = ? AND (b = 1 OR c = 2).
        conditions << QLatin1Char('(') + m_filter + QLatin1Char(')');
        w.params << m_filterValues;
    }
    w.sql = joined(conditions);
    m_where = w;
    return w;
}

// ---- reading

QString Table::orderBy(bool descending) const
{
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    QStringList cols;
    if (m_tag)
        for (const QString &f : m_tag->fields)
            cols << m_db.dialect().name(f) + dir;
    // The rowid breaks ties between equal keys, so that each row has exactly one place.
    // stepsFrom() and compareKeys() rely on this same order and have to be changed along with it.
    cols << QStringLiteral("rowid") + dir;
    return QStringLiteral(" ORDER BY ") + cols.join(QStringLiteral(", "));
}

QString Table::columnList() const
{
    // The columns stand in the order of fields(), because values are later picked from a row by
    // field position.
    if (m_columnList.isEmpty()) {
        QStringList cols;
        for (const FieldDef &f : m_def->fields())
            cols << m_db.dialect().name(f.name);
        m_columnList = cols.join(QStringLiteral(", "));
    }
    return m_columnList;
}

QString Table::selectSql(const QString &condition, bool descending, bool limited) const
{
    const QString conditions = joined({where().sql, condition});
    return QStringLiteral("SELECT rowid, ") + columnList() + QStringLiteral(" FROM ") + m_db.dialect().name(m_def->name())
           + (conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions) + orderBy(descending)
           + (limited ? QStringLiteral(" LIMIT ?") : QString());
}

QVariant Table::keyValue(const Row &row, int keyField) const
{
    const int i = m_keyFields[size_t(keyField)];
    return i < row.values.size() ? row.values[i] : QVariant();
}

// Has to agree with orderBy(), down to where the engine sorts NULL, because placeRow() searches
// the window by halves with it.
int Table::compareKeys(const Row &a, const Row &b) const
{
    for (int k = 0; k < int(m_keyFields.size()); ++k)
        if (const int c = compareStored(keyValue(a, k), keyValue(b, k), m_db.dialect().nullsFirst()); c != 0)
            return c;
    return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
}

// The keyed reads that give, in order, the rows after (or before) a row: first those that share
// its whole key and lie beyond it in record order, then those that share all but the last field
// and lie beyond it on that field, and so on up to the fields the range holds equal. Each read
// is a seek on the tag's index. An empty value (NULL) sorts where the engine sorts it (first on
// SQLite, last on a server); comparisons never meet NULL, so every row of the range is reached
// exactly once.
std::vector<Table::Step> Table::stepsFrom(const Row &boundary, Direction direction) const
{
    std::vector<Step> steps;
    const bool forward = direction == Direction::Forward;
    const int n = int(m_keyFields.size());
    // Fields the range holds equal are the same in each row and already part of where(), so the
    // steps leave them out.
    const int fixed = m_hasRange && !m_emptyRange ? std::min(int(m_rangeEqual.size()), n) : 0;
    // On a tag of A and B without a range, going forward from A = 3, B = 7, rowid 12, the steps
    // are: A = 3 AND B = 7 AND rowid > 12; then A = 3 AND B > 7; then A > 3. With a range that
    // fixes A, the first two remain, without their A = 3.
    for (int level = n; level >= fixed; --level) {
        QStringList equal;
        QVariantList params;
        for (int i = fixed; i < level; ++i) {
            const QVariant v = keyValue(boundary, i);
            const QString f = m_db.dialect().name(m_tag->fields[i]);
            if (v.isNull()) {
                equal << f + QStringLiteral(" IS NULL");
            } else {
                equal << f + QStringLiteral(" = ?");
                params << v;
            }
        }
        if (level == n) {
            Step s{joined({joined(equal), forward ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?")}), params,
                   !forward};
            s.params << boundary.id;
            steps.push_back(s);
            continue;
        }
        const QString f = m_db.dialect().name(m_tag->fields[level]);
        const QVariant v = keyValue(boundary, level);
        // Beyond the boundary lie the values past it and, on the side where the engine sorts
        // NULL, the empty ones.
        const bool towardNulls = forward != m_db.dialect().nullsFirst();
        // From an empty value, the filled ones lie beyond only when moving away from the side
        // where NULL sorts. Moving towards that side nothing is left at this level.
        if (v.isNull()) {
            if (!towardNulls)
                steps.push_back({joined({joined(equal), f + QStringLiteral(" IS NOT NULL")}), params, !forward});
            continue;
        }
        Step past{joined({joined(equal), f + (forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?"))}), params,
                  !forward};
        past.params << v;
        steps.push_back(past);
        if (towardNulls)
            steps.push_back({joined({joined(equal), f + QStringLiteral(" IS NULL")}), params, !forward});
    }
    return steps;
}

bool Table::readRows(const QString &condition, const QVariantList &params, bool descending, int limit,
                     std::vector<Row> &out, qint64 offset) const
{
    // The order follows the marks in the SQL: the range and filter first, then the extra
    // condition, the limit and last the offset.
    QVariantList values = where().params;
    values << params << limit;
    QString sql = selectSql(condition, descending, true);
    if (offset > 0) {
        sql += QStringLiteral(" OFFSET ?");
        values << offset;
    }
    std::vector<QVariantList> rows;
    if (!m_db.selectRows(sql, values, rows)) {
        m_error = m_db.lastError();
        return false;
    }
    const quint64 stamp = m_db.changeStamp();
    for (QVariantList &r : rows) {
        Row row;
        // The rowid is selected first; with it taken off, what remains lines up with fields().
        row.id = r.takeFirst().toLongLong();
        row.values = std::move(r);
        row.stamp = stamp;
        out.push_back(std::move(row));
    }
    return true;
}

// Without a boundary this reads the first or last page. With one it runs the steps in turn, each
// for what is still wanted: if the first gives 20 of 50 rows, the next is asked for 30.
bool Table::readPage(const Row *boundary, Direction direction, int limit, std::vector<Row> &out) const
{
    out.clear();
    const bool backward = direction == Direction::Backward;
    if (!boundary) {
        if (!readRows({}, {}, backward, limit, out))
            return false;
    } else {
        for (const Step &step : stepsFrom(*boundary, direction)) {
            if (!readRows(step.condition, step.params, step.descending, limit - int(out.size()), out))
                return false;
            if (int(out.size()) >= limit)
                break;
        }
    }
    // Backward reads run in descending order so that the limit keeps the rows nearest the
    // boundary; turning them round restores the cursor's order.
    if (backward)
        std::reverse(out.begin(), out.end());
    return true;
}

bool Table::readOffset(qint64 offset, int limit, std::vector<Row> &out) const
{
    out.clear();
    return readRows({}, {}, false, limit, out, offset);
}

// One aggregate over the rows before a row, summed over the keyed reads that reach them.
QVariant Table::aggregateBefore(const Row &row, const QString &expression) const
{
    // The steps do not overlap, so their results can be added: counts of 2, 5 and 40 make 47 rows
    // before this one. Only expressions that add up this way fit, such as COUNT and SUM. One
    // fractional part makes the whole total a double.
    QVariant total;
    for (const Step &step : stepsFrom(row, Direction::Backward)) {
        QVariantList values = where().params;
        values << step.params;
        QVariantList result;
        bool found = false;
        if (!m_db.selectRow(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM ") + m_db.dialect().name(m_def->name())
                                + QStringLiteral(" WHERE ") + joined({where().sql, step.condition}),
                            values, result, found)) {
            m_error = m_db.lastError();
            return total;
        }
        if (found && !result.isEmpty()) {
            const QVariant v = result.first();
            total = v.typeId() == QMetaType::Double || total.typeId() == QMetaType::Double
                        ? QVariant(total.toDouble() + v.toDouble())
                        : QVariant(total.toLongLong() + v.toLongLong());
        }
    }
    return total;
}

// False means either that the row is missing, or outside the range when inRange is set, or that
// the read failed; only the failure sets m_error. The id stands first in the values because its
// mark comes first in the SQL.
bool Table::fetchRow(qint64 id, QVariantList &row, bool inRange) const
{
    bool found = false;
    const Where w = inRange ? where() : Where{};
    QVariantList values{id};
    values << w.params;
    const QString sql = QStringLiteral("SELECT ") + columnList() + QStringLiteral(" FROM ") + m_db.dialect().name(m_def->name())
                        + QStringLiteral(" WHERE rowid = ?")
                        + (w.sql.isEmpty() ? QString() : QStringLiteral(" AND ") + w.sql);
    if (!m_db.selectRow(sql, values, row, found)) {
        m_error = m_db.lastError();
        return false;
    }
    return found;
}

// ---- the rows held

// Reads what a cursor that was opened, re-ranged or refreshed needs: its first page, or the page
// at the row it was on.
void Table::settle() const
{
    if (!m_pending || m_state == State::Inactive)
        return;
    m_pending = false;
    std::vector<Row> rows;
    if (m_pendingAt) {
        Row at = *m_pendingAt;
        m_pendingAt.reset();
        --at.id;  // the row itself when it is still there, else the first one after it
        // The remembered row carries its whole set of values, so this also works after
        // setIndexName(), when the key is made of other fields.
        if (readPage(&at, Direction::Forward, kPageRows, rows) && !rows.empty()) {
            m_rows = std::move(rows);
            m_fromStart = false;
            m_toEnd = int(m_rows.size()) < kPageRows;
            m_current = 0;
            m_base.reset();
            m_bof = m_eof = false;
            m_currentFresh = true;
            return;
        }
        // Nothing lies at or after the remembered row, so the cursor settles on the last row there
        // is.
        readPage(nullptr, Direction::Backward, kPageRows, rows);
        m_rows = std::move(rows);
        m_toEnd = true;
        m_fromStart = int(m_rows.size()) < kPageRows;
        m_current = int(m_rows.size()) - 1;
        if (m_fromStart)
            m_base = 0;
        m_bof = m_eof = m_rows.empty();
        m_currentFresh = true;
        return;
    }
    if (m_pendingLast) {
        m_pendingLast = false;
        readPage(nullptr, Direction::Backward, kPageRows, rows);
        m_rows = std::move(rows);
        m_toEnd = true;
        m_fromStart = int(m_rows.size()) < kPageRows;
        // The position of the first row held is known only when the page came back short and so
        // reaches the start. Otherwise position() counts it when asked.
        m_base = m_fromStart ? std::optional<qint64>(0) : std::nullopt;
        m_current = int(m_rows.size()) - 1;
        m_eof = true;
        m_bof = m_rows.empty();
        m_currentFresh = true;
        return;
    }
    readPage(nullptr, Direction::Forward, kPageRows, rows);
    m_rows = std::move(rows);
    m_fromStart = true;
    // Fewer rows than asked for means the end was reached. A last page that is exactly full leaves
    // this false, and a later read that finds nothing corrects it.
    m_toEnd = int(m_rows.size()) < kPageRows;
    m_base = 0;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_currentFresh = true;
}

// Replaces the window after a jump. The base passed in counts only when the rows do not begin at
// the start, where it is 0 in any case; nullopt means not yet counted.
void Table::resetTo(std::vector<Row> rows, int current, bool fromStart, bool toEnd, std::optional<qint64> base)
{
    m_pending = false;
    m_pendingAt.reset();
    m_rows = std::move(rows);
    m_current = m_rows.empty() ? -1 : std::clamp(current, 0, int(m_rows.size()) - 1);
    m_fromStart = fromStart;
    m_toEnd = toEnd;
    m_base = fromStart ? std::optional<qint64>(0) : base;
    m_currentFresh = true;
    m_currentGone = false;
    m_side = {};
}

// Moving to another row takes over the given freshness, so false makes loadCurrent() check that
// row later. Staying on the same row can only make it fresh, never stale.
void Table::setCurrentIndex(int index, bool fresh)
{
    if (index != m_current) {
        m_current = index;
        m_currentFresh = fresh;
        m_currentGone = false;
    } else if (fresh) {
        m_currentFresh = true;
    }
}

const Table::Row *Table::currentRow() const
{
    settle();
    return m_current >= 0 && m_current < int(m_rows.size()) ? &m_rows[size_t(m_current)] : nullptr;
}

// The current row's values as stored now: a row the cursor moves back to is read again, as a
// screen expects after another window changed it.
bool Table::loadCurrent() const
{
    const Row *r = currentRow();
    if (!r)
        return false;
    // Nothing written anywhere since the row was read: it is as stored.
    if (!m_currentFresh && r->stamp != 0 && r->stamp == m_db.changeStamp())
        m_currentFresh = true;
    // A different stamp says only that something was written somewhere, so this one row is read
    // again by its number.
    if (!m_currentFresh) {
        QVariantList values;
        Row &held = m_rows[size_t(m_current)];
        if (fetchRow(r->id, values)) {
            held.values = values;
            held.stamp = m_db.changeStamp();
            m_currentGone = false;
        } else {
            // The row keeps its place in the window, so that the indexes of its neighbours still
            // hold, but its fields read as empty.
            m_currentGone = true;
        }
        m_currentFresh = true;
    }
    return !m_currentGone;
}

// Keeps the window from growing without end by dropping rows at the side away from the growth, but
// never the current row. Were kMostLoaded 100, with 130 rows held and the current one at index 20,
// growing forward would drop 20 rows and not 30, and the current row would end at index 0.
void Table::trimFor(Direction grown)
{
    const int excess = int(m_rows.size()) - kMostLoaded;
    if (excess <= 0)
        return;
    if (grown == Direction::Forward) {
        const int k = std::min(excess, std::max(m_current, 0));
        if (k <= 0)
            return;
        Q_EMIT rowsAboutToUnload(k, 0);
        m_rows.erase(m_rows.begin(), m_rows.begin() + k);
        m_current -= k;
        if (m_base)
            *m_base += k;
        m_fromStart = false;
        Q_EMIT rowsUnloaded(k, 0);
    } else {
        const int k = std::min(excess, int(m_rows.size()) - 1 - m_current);
        if (k <= 0)
            return;
        Q_EMIT rowsAboutToUnload(0, k);
        m_rows.erase(m_rows.end() - k, m_rows.end());
        m_toEnd = false;
        Q_EMIT rowsUnloaded(0, k);
    }
}

// Extends the window at one end and returns how many rows came, 0 also when the read fails. The
// signals stand in pairs around each change of m_rows, giving the counts added in front and at the
// back.
int Table::loadMore(Direction direction, int rows)
{
    if (!isOpen() || rows <= 0)
        return 0;
    settle();
    const bool forward = direction == Direction::Forward;
    if (m_rows.empty() || (forward ? m_toEnd : m_fromStart))
        return 0;
    std::vector<Row> got;
    if (!readPage(forward ? &m_rows.back() : &m_rows.front(), direction, rows, got))
        return 0;
    const int n = int(got.size());
    // Fewer rows than asked for means that this end of the table has been reached, which spares a
    // later read.
    if (n < rows) {
        if (forward)
            m_toEnd = true;
        else
            m_fromStart = true;
    }
    if (n == 0) {
        if (m_fromStart)
            m_base = 0;
        return 0;
    }
    if (forward) {
        Q_EMIT rowsAboutToLoad(0, n);
        m_rows.insert(m_rows.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        Q_EMIT rowsLoaded(0, n);
    } else {
        Q_EMIT rowsAboutToLoad(n, 0);
        m_rows.insert(m_rows.begin(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        // Rows put in front push the current one back by as many places, while the position of the
        // first row held goes down by the same number.
        m_current += n;
        if (m_fromStart)
            m_base = 0;
        else if (m_base)
            *m_base -= n;
        Q_EMIT rowsLoaded(n, 0);
    }
    trimFor(direction);
    return n;
}

int Table::loadedCount() const
{
    if (!isOpen())
        return 0;
    settle();
    return int(m_rows.size());
}

int Table::loadedIndex() const
{
    if (!isOpen())
        return -1;
    settle();
    return m_current;
}

QVariant Table::loadedValue(int index, const QString &field) const
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    const FieldDef &f = m_def->fields()[i];
    if (!isOpen())
        return emptyValue(f);
    settle();
    if (index < 0 || index >= int(m_rows.size()))
        return emptyValue(f);
    // Only the current row is checked against the database; the others are given as they were
    // read.
    if (index == m_current && !loadCurrent())
        return emptyValue(f);
    const QVariantList &values = m_rows[size_t(index)].values;
    return i < values.size() ? readValue(f, values[i]) : emptyValue(f);
}

qint64 Table::loadedRecNo(int index) const
{
    if (!isOpen())
        return 0;
    settle();
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)].id : 0;
}

bool Table::moveToLoaded(int index)
{
    requireOpen("moveToLoaded");
    settle();
    if (index < 0 || index >= int(m_rows.size()))
        return false;
    if (isEditing() && !post())
        return false;
    setCurrentIndex(index, false);
    m_bof = m_eof = false;
    emitScroll();
    return true;
}

bool Table::loadedFromStart() const
{
    settle();
    return m_fromStart;
}

bool Table::loadedToEnd() const
{
    settle();
    return m_toEnd;
}

// Whether a row lies beyond the current one that way: among the rows held, else by one keyed
// read of a row past them.
bool Table::hasRowBeyond(Direction direction) const
{
    // Leaves the window as it is: the one row that may be read here is not added to it.
    if (!isOpen())
        return false;
    settle();
    if (m_current < 0)
        return false;
    const bool forward = direction == Direction::Forward;
    if (forward ? m_current + 1 < int(m_rows.size()) : m_current > 0)
        return true;
    if (forward ? m_toEnd : m_fromStart)
        return false;
    std::vector<Row> got;
    return readPage(forward ? &m_rows.back() : &m_rows.front(), direction, 1, got) && !got.empty();
}

bool Table::hasRowBefore() const { return hasRowBeyond(Direction::Backward); }
bool Table::hasRowAfter() const { return hasRowBeyond(Direction::Forward); }

// Adds up the field over the rows of the range that lie before the window, so a running total is
// this plus the values of the rows held. COALESCE is needed because SUM over no rows gives NULL.
double Table::sumBeforeLoaded(const QString &field) const
{
    const FieldDef &f = m_def->fieldDef(field);
    if (!isOpen())
        return 0.0;
    settle();
    if (m_rows.empty() || m_fromStart)
        return 0.0;
    return aggregateBefore(m_rows.front(), QStringLiteral("COALESCE(SUM(%1), 0)").arg(m_db.dialect().name(f.name))).toDouble();
}

bool Table::rereadCurrent()
{
    requireOpen("rereadCurrent");
    if (isEditing())
        return false;
    // This only asks loadCurrent() to check: when the stamp shows nothing written since the row
    // was read, no read follows.
    m_currentFresh = false;
    m_side = {};
    const bool found = loadCurrent();
    emitScroll();
    return found;
}

// ---- navigation

bool Table::eof() const
{
    settle();
    return m_eof;
}

bool Table::bof() const
{
    settle();
    return m_bof;
}

bool Table::isEmpty() const
{
    if (!isOpen())
        return true;
    settle();
    return m_rows.empty();
}

qint64 Table::recNo() const
{
    if (!isOpen())
        return 0;
    const Row *r = currentRow();
    return r ? r->id : 0;
}

void Table::first()
{
    requireOpen("first");
    if (isEditing() && !post())
        return;
    // When a row to return to is pending, settle() would read a page at that row only for it to be
    // replaced below, so it is passed over.
    if (m_pending && !m_pendingAt)
        settle();  // that read is the first page
    if (!m_pending && m_fromStart) {
        // The start is held already: no read.
        if (!m_rows.empty())
            setCurrentIndex(0, false);
        m_bof = true;
        m_eof = m_rows.empty();
        emitScroll();
        return;
    }
    std::vector<Row> rows;
    readPage(nullptr, Direction::Forward, kPageRows, rows);
    const bool toEnd = int(rows.size()) < kPageRows;
    resetTo(std::move(rows), 0, true, toEnd, 0);
    m_bof = true;
    m_eof = m_rows.empty();
    Q_EMIT rowsChanged();
    emitScroll();
}

// Mirrors first(). After reading a page from the end, the position of its first row is unknown
// unless the page is short, in which case resetTo() makes it 0.
void Table::last()
{
    requireOpen("last");
    if (isEditing() && !post())
        return;
    if (!m_pending && m_toEnd) {
        if (!m_rows.empty())
            setCurrentIndex(int(m_rows.size()) - 1, false);
        m_eof = true;
        m_bof = m_rows.empty();
        emitScroll();
        return;
    }
    std::vector<Row> rows;
    readPage(nullptr, Direction::Backward, kPageRows, rows);
    const bool fromStart = int(rows.size()) < kPageRows;
    const int current = int(rows.size()) - 1;
    resetTo(std::move(rows), current, fromStart, true, std::nullopt);
    m_eof = true;
    m_bof = m_rows.empty();
    Q_EMIT rowsChanged();
    emitScroll();
}

// Going past the last row sets eof and leaves the cursor on that row, without afterScroll. A loop
// therefore has to test eof() after each call.
void Table::next()
{
    requireOpen("next");
    if (isEditing() && !post())
        return;
    settle();
    if (m_current < 0) {
        m_eof = true;
        return;
    }
    if (m_current + 1 < int(m_rows.size())) {
        setCurrentIndex(m_current + 1, false);
    } else if (loadMore(Direction::Forward) > 0) {
        // The index is worked out after loadMore(), which may have dropped rows in front and
        // lowered m_current. The row was read just now, so it counts as fresh.
        setCurrentIndex(m_current + 1, true);
    } else {
        m_eof = true;
        return;
    }
    m_bof = m_eof = false;
    emitScroll();
}

void Table::prior()
{
    requireOpen("prior");
    if (isEditing() && !post())
        return;
    settle();
    if (m_current < 0) {
        m_bof = true;
        return;
    }
    if (m_current > 0) {
        setCurrentIndex(m_current - 1, false);
    } else if (loadMore(Direction::Backward) > 0) {
        // loadMore() has moved m_current up by the rows put in front: after 50 new rows it is 50,
        // and the row before it is 49.
        setCurrentIndex(m_current - 1, true);
    } else {
        m_bof = true;
        return;
    }
    m_bof = m_eof = false;
    emitScroll();
}

// Runs a COUNT over the range and filter on each call; the result is not kept.
int Table::recordCount() const
{
    if (!isOpen())
        return 0;
    const Where w = where();
    QVariantList result;
    bool found = false;
    if (!m_db.selectRow(QStringLiteral("SELECT COUNT(*) FROM ") + m_db.dialect().name(m_def->name())
                            + (w.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w.sql),
                        w.params, result, found)) {
        m_error = m_db.lastError();
        return 0;
    }
    return found && !result.isEmpty() ? int(result.first().toLongLong()) : 0;
}

// Counts from 0 within the range and filter. The rows before the window are counted once and kept
// in m_base: with 120 of them and the current row at index 4, the position is 124.
int Table::position() const
{
    if (!isOpen())
        return -1;
    settle();
    if (m_current < 0)
        return -1;
    if (!m_base)
        m_base = aggregateBefore(m_rows.front(), QStringLiteral("COUNT(*)")).toLongLong();
    return int(*m_base + m_current);
}

// A position inside a window whose base is known needs no page read. Any other goes through
// OFFSET, for which the engine has to step over all the rows before it. A position past the end
// gives false and leaves the cursor where it is.
bool Table::moveTo(int pos)
{
    requireOpen("moveTo");
    if (pos < 0)
        return false;
    settle();
    if (m_base && pos >= *m_base && pos < *m_base + qint64(m_rows.size()))
        return moveToLoaded(int(pos - *m_base));
    std::vector<Row> rows;
    if (!readOffset(pos, kPageRows, rows) || rows.empty())
        return false;
    if (isEditing() && !post())
        return false;
    const bool toEnd = int(rows.size()) < kPageRows;
    resetTo(std::move(rows), 0, pos == 0, toEnd, pos);
    m_bof = m_eof = false;
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

// Reads a field at a position without moving the cursor. Positions outside the window are served
// from a second page, m_side, which is thrown away when this cursor writes or refreshes.
QVariant Table::valueAt(int pos, const QString &field) const
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    const FieldDef &f = m_def->fields()[i];
    if (!isOpen() || pos < 0)
        return emptyValue(f);
    settle();
    if (m_base && pos >= *m_base && pos < *m_base + qint64(m_rows.size()))
        return loadedValue(int(pos - *m_base), field);
    // A side page with base 200 and 50 rows answers positions 200 to 249. Position 250 continues
    // by key from its last row, which spares the OFFSET read that other positions need. A negative
    // base means that no side page is held.
    const qint64 sideEnd = m_side.base + qint64(m_side.rows.size());
    if (m_side.base < 0 || pos < m_side.base || pos >= sideEnd) {
        std::vector<Row> rows;
        if (m_side.base >= 0 && !m_side.rows.empty() && pos == sideEnd) {
            // A report walking the rows in order: the next page after the last key held.
            if (!readPage(&m_side.rows.back(), Direction::Forward, kPageRows, rows))
                return emptyValue(f);
            m_side.base = sideEnd;
        } else {
            if (!readOffset(pos, kPageRows, rows))
                return emptyValue(f);
            m_side.base = pos;
        }
        m_side.rows = std::move(rows);
        if (pos - m_side.base >= qint64(m_side.rows.size()))
            return emptyValue(f);
    }
    const QVariantList &values = m_side.rows[size_t(pos - m_side.base)].values;
    return i < values.size() ? readValue(f, values[i]) : emptyValue(f);
}

// ---- searches

QVariantList Table::normalisedKey(const QVariant &key) const
{
    // Fewer values than the tag has fields are allowed and search on the leading fields alone;
    // more are refused.
    if (!m_tag)
        throw StateError(QStringLiteral("A key search on %1 needs an index tag").arg(m_def->name()));
    const QVariantList parts = key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList{key};
    if (parts.size() > m_tag->fields.size())
        throw StateError(QStringLiteral("Too many key values for tag %1 of %2").arg(m_tag->name, m_def->name()));
    QVariantList out;
    for (int i = 0; i < parts.size(); ++i)
        out << storedValue(m_def->fieldDef(m_tag->fields[i]), parts[i]);
    return out;
}

// Moves to the first row, in the cursor's order and within its range, that also meets
// `condition`: one statement that reads that row.
bool Table::moveToFound(const QString &condition, const QVariantList &values)
{
    // Cleared first, so that after a false result findNearest() can tell a search that found
    // nothing from one that failed.
    m_error = {};
    std::vector<Row> found;
    if (!readRows(condition, values, false, 1, found) || found.empty())
        return false;
    if (isEditing() && !post())
        return false;
    Row row = std::move(found.front());
    const auto held = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.id == row.id; });
    // A row already in the window only moves the cursor, and the rows around it stay, so
    // rowsChanged is not sent.
    if (held != m_rows.end()) {
        held->values = row.values;
        held->stamp = row.stamp;
        setCurrentIndex(int(held - m_rows.begin()), true);
    } else {
        std::vector<Row> rows;
        rows.push_back(std::move(row));
        // The window shrinks to the found row alone, with both ends open; its neighbours are read
        // when next(), prior() or loadMore() asks for them.
        resetTo(std::move(rows), 0, false, false, std::nullopt);
        Q_EMIT rowsChanged();
    }
    m_bof = m_eof = false;
    emitScroll();
    return true;
}

bool Table::findKey(const QVariant &key)
{
    requireOpen("findKey");
    const QVariantList parts = normalisedKey(key);
    QStringList conds;
    QVariantList values;
    for (int i = 0; i < parts.size(); ++i) {
        // In SQL, = never matches NULL, so an empty key value needs IS NULL.
        if (parts[i].isNull()) {
            conds << m_db.dialect().name(m_tag->fields[i]) + QStringLiteral(" IS NULL");
        } else {
            conds << m_db.dialect().name(m_tag->fields[i]) + QStringLiteral(" = ?");
            values << parts[i];
        }
    }
    return moveToFound(conds.join(QStringLiteral(" AND ")), values);
}

// Finds the first row at or after the key, comparing field by field: for (3, 7) that takes in (3,
// 7), (3, 9) and (4, 0) but not (3, 5). When there is none, the cursor goes to the last row with
// eof set; when the search failed, it stays.
void Table::findNearest(const QVariant &key)
{
    requireOpen("findNearest");
    const QVariantList parts = normalisedKey(key);
    // (f1, f2, ...) >= (v1, v2, ...) as a row-value comparison on the leading fields.
    QStringList cols, marks;
    for (int i = 0; i < parts.size(); ++i) {
        cols << m_db.dialect().name(m_tag->fields[i]);
        marks << QStringLiteral("?");
    }
    const QString cond =
        QStringLiteral("(%1) >= (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!moveToFound(cond, parts) && !m_error.isSet())
        last();
}

// Searches on any field of the table, not only those of the tag, and still gives the first match
// in the cursor's order within the range and filter.
bool Table::locate(const QString &field, const QVariant &value, Locate options)
{
    requireOpen("locate");
    const FieldDef &f = m_def->fieldDef(field);
    QString cond;
    QVariantList values;
    const QString col = m_db.dialect().name(f.name);
    if (f.isText()) {
        const QString text = storedValue(f, value).toString();
        const bool ci = has(options, Locate::CaseInsensitive);
        if (has(options, Locate::Partial)) {
            cond = ci ? QStringLiteral("upper(substr(%1, 1, ?)) = upper(?)").arg(col)
                      : QStringLiteral("substr(%1, 1, ?) = ?").arg(col);
            // The first mark takes the length of the text and the second the text itself, so that
            // only the beginning of the column is compared.
            values << text.size() << text;
        } else {
            cond = ci ? QStringLiteral("upper(%1) = upper(?)").arg(col) : col + QStringLiteral(" = ?");
            values << text;
        }
    } else {
        const QVariant v = storedValue(f, value);
        if (v.isNull()) {
            cond = col + QStringLiteral(" IS NULL");
        } else {
            cond = col + QStringLiteral(" = ?");
            values << v;
        }
    }
    return moveToFound(cond, values);
}

bool Table::gotoRecNo(qint64 recNo)
{
    requireOpen("gotoRecNo");
    m_error = {};
    const auto held = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.id == recNo; });
    if (!m_pending && held != m_rows.end())
        return moveToLoaded(int(held - m_rows.begin()));
    QVariantList values;
    // The row must also lie within the range and filter: a row that exists outside them is
    // reported as not found, and the cursor stays.
    if (recNo <= 0 || !fetchRow(recNo, values, true))
        return false;
    if (isEditing() && !post())
        return false;
    std::vector<Row> rows;
    rows.push_back({recNo, values, m_db.changeStamp()});
    resetTo(std::move(rows), 0, false, false, std::nullopt);
    m_bof = m_eof = false;
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

// ---- values

QVariant Table::value(const QString &field) const
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    const FieldDef &f = m_def->fields()[i];
    // While editing, the value comes from the buffer by way of the same storedValue() that post()
    // uses, so a screen shows it in the form in which it will be written.
    if (isEditing())
        return readValue(f, storedValue(f, m_buffer[i]));
    if (m_state == State::Inactive || !loadCurrent())
        return emptyValue(f);
    const QVariantList &values = m_rows[size_t(m_current)].values;
    return i < values.size() ? readValue(f, values[i]) : emptyValue(f);
}

// Keeps the value as given; conversion waits until it is read or posted. The mark in m_changed is
// what makes post() include the field in an UPDATE.
void Table::setValue(const QString &field, const QVariant &value)
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    if (!isEditing())
        throw StateError(QStringLiteral("%1.%2 set while not inserting or editing").arg(m_def->name(), field));
    m_buffer[i] = value;
    m_changed[size_t(i)] = true;
}

// ---- writing

void Table::insert()
{
    requireOpen("insert");
    if (isEditing() && !post())
        return;
    // A new row starts from what storedValue() makes of a null for each field. The window and the
    // current row stay as they are, so cancel() falls back to that row.
    m_buffer.clear();
    for (const FieldDef &f : m_def->fields())
        m_buffer << storedValue(f, QVariant());
    m_changed.assign(size_t(m_def->fields().size()), true);
    m_editId = 0;
    setState(State::Insert);
}

bool Table::edit()
{
    requireOpen("edit");
    if (isEditing())
        return true;
    const Row *r = currentRow();
    if (!r) {
        m_error = {QStringLiteral("There is no row of %1 to edit.").arg(m_def->name()), {}};
        return false;
    }
    QVariantList row;
    // Editing starts from the row as stored now, not as it was once shown. A read is spared only
    // when the database confirms that the values held are still current.
    if (!m_currentGone && r->stamp != 0 && m_db.readsStayCurrent(r->stamp)) {
        // Read inside this write transaction with nothing written since: as stored now.
        row = r->values;
    } else if (!fetchRow(r->id, row)) {
        if (!m_error.isSet())
            m_error = {QStringLiteral("The row of %1 was deleted by someone else.").arg(m_def->name()), {}};
        return false;
    }
    m_rows[size_t(m_current)].values = row;
    m_rows[size_t(m_current)].stamp = m_db.changeStamp();
    m_currentFresh = true;
    m_currentGone = false;
    // The side page may hold an older copy of this row, so it is dropped.
    m_side = {};
    m_buffer = row;
    // Nothing counts as changed yet. post() then writes only the fields set from here on, so
    // changes others make to the remaining fields meanwhile are kept.
    m_changed.assign(size_t(m_def->fields().size()), false);
    m_editId = r->id;
    setState(State::Edit);
    return true;
}

// After the row was taken out of the rows held at `index`: the cursor moves to the row that
// followed it, or to the one before when it was the last, reading a page when the rows held
// end there.
void Table::moveOffRemoved(int index, const Row &removed)
{
    m_bof = m_eof = false;
    if (index < int(m_rows.size())) {
        setCurrentIndex(index, false);
        // Needed besides the call above: when m_current already equals index,
        // setCurrentIndex(false) would keep the freshness of the row that was taken out.
        m_currentFresh = false;
    } else if (m_toEnd && !m_rows.empty()) {
        m_current = int(m_rows.size()) - 1;
        m_currentFresh = false;
    } else if (m_rows.empty() && m_fromStart && m_toEnd) {
        // The window covered the whole range and is now empty, so this is known without a read:
        // the cursor stands at both ends.
        m_current = -1;
        m_base = 0;
        m_bof = m_eof = true;
    } else {
        // The rows held end there: the row after it is read when it is looked at.
        markPending();
        // Set after markPending(), which clears it. settle() reads on from the key of the removed
        // row and so finds the row that followed it.
        m_pendingAt = removed;
    }
}

// Puts a written row at its place among the rows held (or leaves it out when it is outside the
// range) and makes it the current row when it is in.
void Table::placeRow(qint64 id)
{
    QVariantList values;
    const bool member = fetchRow(id, values, true);
    placeRow(id, values, member);
}

// The written row's columns, and whether it lies in the range and filter, when the write
// returned them (a server).
bool Table::writeReturning(const QString &sql, const QVariantList &params, qint64 &id, QVariantList &values,
                           bool &member)
{
    const Where w = where();
    QString returning = QStringLiteral(" RETURNING rowid, ") + columnList();
    // The condition comes after the written values in the statement, so its parameters are added
    // last. When the comparison meets NULL, CASE falls to 0, just as WHERE would leave the row
    // out.
    QVariantList all = params;
    if (!w.sql.isEmpty()) {
        returning += QStringLiteral(", CASE WHEN ") + w.sql + QStringLiteral(" THEN 1 ELSE 0 END");
        all << w.params;
    }
    bool found = false;
    if (!m_db.writeReturning(sql + returning, all, values, found))
        return false;
    // The returned row is the rowid, the columns and perhaps the membership flag. Taking off the
    // first and the last leaves just the columns, in the order of fields().
    id = found ? values.takeFirst().toLongLong() : 0;
    member = found && (w.sql.isEmpty() || values.takeLast().toLongLong() != 0);
    return true;
}

// ...with its stored values and whether the range and filter hold it, as its write returned them.
void Table::placeRow(qint64 id, const QVariantList &values, bool member)
{
    m_side = {};
    const bool wasPending = m_pending;
    // No rows are held to sort the written one among. If it belongs, it becomes the whole window,
    // with both ends open.
    if (wasPending) {
        m_pending = false;
        m_pendingAt.reset();
        m_rows.clear();
        m_fromStart = m_toEnd = false;
        m_current = -1;
    }
    const auto held = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.id == id; });
    const int oldIndex = held == m_rows.end() ? -1 : int(held - m_rows.begin());
    Row removed;
    // The old copy is taken out first, because an edit may have changed its key and so its place
    // in the order.
    if (oldIndex >= 0) {
        removed = std::move(*held);
        m_rows.erase(held);
        if (oldIndex < m_current)
            --m_current;
    }
    // The row may have come from, or gone to, somewhere before the window, so the count of rows
    // there no longer holds. A window that begins at the start keeps its base of 0.
    if (!m_fromStart)
        m_base.reset();
    m_currentGone = false;
    if (member) {
        Row row{id, values, m_db.changeStamp()};
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                         [this](const Row &a, const Row &b) { return compareKeys(a, b) < 0; });
        const size_t pos = size_t(at - m_rows.begin());
        // A place between two rows held is certain, one at an edge only if the window ends there
        // for good. With keys 10 to 20 held and the start not reached, a row with key 12 goes in,
        // but one with key 5 does not: rows not held may lie between 5 and 10.
        const bool inside = m_rows.empty() ? (m_fromStart && m_toEnd)
                                           : ((pos > 0 || m_fromStart) && (pos < m_rows.size() || m_toEnd));
        if (inside) {
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(pos), std::move(row));
            m_current = int(pos);
        } else {
            m_rows.clear();
            m_rows.push_back(std::move(row));
            m_current = 0;
            m_fromStart = m_toEnd = false;
            m_base.reset();
        }
        m_currentFresh = true;
        m_bof = m_eof = false;
        return;
    }
    // The written row has left the range, or a field of the filter was changed, so the cursor
    // moves on as if the row had been deleted. A row that was not in the window leaves the cursor
    // where it is.
    if (oldIndex >= 0) {
        moveOffRemoved(oldIndex, removed);
    } else if (wasPending) {
        // A new row outside the range: the cursor is where it was, on its first row.
        m_pending = true;
    }
}

// Writes the buffer. On failure the state and the buffer stay as they are, so the user can correct
// the values and post again, and callers that post before moving stop there.
bool Table::post()
{
    requireOpen("post");
    if (!isEditing())
        return true;
    m_error = {};
    const QList<FieldDef> &fields = m_def->fields();
    if (m_state == State::Insert) {
        QStringList cols, marks;
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) {
            cols << m_db.dialect().name(fields[i].name);
            marks << QStringLiteral("?");
            values << storedValue(fields[i], m_buffer[i]);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(m_db.dialect().name(m_def->name()), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        qint64 id = 0;
        // Where the engine returns the written row, its stored values and membership come back
        // with the write itself; otherwise placeRow(id) reads them in a second statement.
        if (m_db.returnsWrittenRows()) {
            QVariantList stored;
            bool member = false;
            if (!writeReturning(sql, values, id, stored, member)) {
                m_error = m_db.lastError();
                return false;
            }
            setState(State::Browse);
            placeRow(id, stored, member);
        } else {
            if (!m_db.write(sql, values, &id)) {
                m_error = m_db.lastError();
                return false;
            }
            setState(State::Browse);
            placeRow(id);
        }
        Q_EMIT rowsChanged();
    } else {
        QStringList sets;
        QVariantList values, written;
        bool returned = false, member = false;
        for (int i = 0; i < fields.size(); ++i) {
            // Fields not set since edit() stay out of the UPDATE. If none was set, no statement
            // runs and no rowsChanged follows; the edit just ends.
            if (!m_changed[size_t(i)])
                continue;
            sets << m_db.dialect().name(fields[i].name) + QStringLiteral(" = ?");
            values << storedValue(fields[i], m_buffer[i]);
        }
        if (!sets.isEmpty()) {
            // The row number goes last, because its mark stands in the WHERE behind the SET list.
            values << m_editId;
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(m_db.dialect().name(m_def->name()), sets.join(QStringLiteral(", ")));
            if (m_db.returnsWrittenRows()) {
                qint64 id = 0;
                if (!writeReturning(sql, values, id, written, member)) {
                    m_error = m_db.lastError();
                    return false;
                }
                returned = true;
            } else if (!m_db.write(sql, values)) {
                m_error = m_db.lastError();
                return false;
            }
        }
        setState(State::Browse);
        if (!sets.isEmpty()) {
            if (returned)
                placeRow(m_editId, written, member);
            else
                placeRow(m_editId);
            Q_EMIT rowsChanged();
        }
    }
    m_buffer.clear();
    emitScroll();
    return true;
}

// Leaves the current row where it was but marks it stale, so that it is checked against the
// database when next shown.
void Table::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_currentFresh = false;
    setState(State::Browse);
    emitScroll();
}

bool Table::remove()
{
    requireOpen("remove");
    // A row being inserted is not stored yet, so removing it means only dropping the buffer. A row
    // being edited loses its changes and is then deleted.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    const Row *r = currentRow();
    if (!r) {
        m_error = {QStringLiteral("There is no row of %1 to delete.").arg(m_def->name()), {}};
        return false;
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_db.dialect().name(m_def->name()));
    // A delete that hits no row is not a failure: a row someone else has already deleted leaves
    // the window in the same way.
    if (!m_db.write(sql, {r->id})) {
        m_error = m_db.lastError();
        return false;
    }
    m_side = {};
    const int index = m_current;
    Row removed = std::move(m_rows[size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    // No index equals -1, so setCurrentIndex() in moveOffRemoved() sees a move and resets its
    // flags.
    m_current = -1;
    m_currentGone = false;
    moveOffRemoved(index, removed);
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

bool Table::refresh()
{
    requireOpen("refresh");
    if (isEditing())
        cancel();
    // Copied before markPending() clears the window. If a read is still pending, the row it was to
    // return to is kept, so repeated refreshes do not lose the place.
    std::optional<Row> at = m_pendingAt;
    if (!m_pending && m_current >= 0)
        at = m_rows[size_t(m_current)];
    markPending();
    m_pendingAt = at;
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

// Like refresh(), but returns to the given row. Its values are read first because settle() needs
// its key to find its place. A row outside the range or filter leads to an ordinary refresh and
// false.
bool Table::refreshAt(qint64 recNo)
{
    requireOpen("refreshAt");
    QVariantList values;
    if (recNo <= 0 || !fetchRow(recNo, values, true)) {
        refresh();
        return false;
    }
    if (isEditing())
        cancel();
    markPending();
    m_pendingAt = Row{recNo, values, m_db.changeStamp()};
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

}  // namespace db
