#include "Table.h"

#include <algorithm>

namespace db {

namespace {
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
constexpr int kCacheRows = 512;
}  // namespace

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

bool Table::open()
{
    m_error = {};
    if (!m_db.tableExists(m_def->name())) {
        m_error = {QStringLiteral("The table %1 does not exist.").arg(m_def->name()), {}};
        return false;
    }
    m_state = State::Browse;
    if (!loadIds()) {
        m_state = State::Inactive;
        return false;
    }
    first();
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    return true;
}

void Table::close()
{
    m_ids.clear();
    m_cache.clear();
    clearCurrent();
    m_buffer.clear();
    setState(State::Inactive);
}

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
    m_hasRange = false;
    invalidateSql();
    if (isOpen())
        refresh();
}

QString Table::indexName() const { return m_tag ? m_tag->name : QString(); }

const FieldDef &Table::rangeField() const
{
    if (!m_tag)
        throw StateError(QStringLiteral("A range on %1 needs an index tag").arg(m_def->name()));
    return m_def->fieldDef(m_tag->fields.first());
}

void Table::setRange(const QVariant &value) { setRange(value, value); }

void Table::setRange(const QVariant &from, const QVariant &to)
{
    const FieldDef &f = rangeField();
    m_hasRange = true;
    m_emptyRange = false;
    m_rangeFrom = from.isNull() ? QVariant() : storedValue(f, from);
    m_rangeTo = to.isNull() ? QVariant() : storedValue(f, to);
    invalidateSql();
    if (isOpen()) {
        if (isEditing())
            cancel();
        loadIds();
        first();
        Q_EMIT rowsChanged();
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

void Table::setFilter(const QString &condition, const QVariantList &values)
{
    m_filter = condition;
    m_filterValues = values;
    invalidateSql();
    if (isOpen()) {
        loadIds();
        first();
        Q_EMIT rowsChanged();
    }
}

void Table::clearFilter() { setFilter({}, {}); }

void Table::setMasterLink(Table *master, const QString &masterField)
{
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_master = master;
    m_masterField = masterField;
    if (!master)
        return;
    master->def().fieldDef(masterField);  // throws for an unknown field
    m_masterConnection = connect(master, &Table::afterScroll, this, &Table::applyMaster);
    applyMaster();
}

void Table::applyMaster()
{
    if (!m_master)
        return;
    if (!m_master->isOpen() || (m_master->isEmpty() && m_master->state() != State::Insert)) {
        rangeField();
        m_hasRange = true;
        m_emptyRange = true;
        invalidateSql();
        if (isOpen()) {
            loadIds();
            first();
            Q_EMIT rowsChanged();
        }
        return;
    }
    setRange(m_master->value(m_masterField));
}

void Table::invalidateSql()
{
    m_where.reset();
    m_searchSql.clear();
}

Table::Where Table::where() const
{
    if (m_where)
        return *m_where;
    Where w;
    QStringList conditions;
    if (m_hasRange) {
        if (m_emptyRange) {
            conditions << QStringLiteral("0");
        } else {
            const QString f = quoted(rangeField().name);
            if (!m_rangeFrom.isNull() && m_rangeFrom == m_rangeTo) {
                conditions << f + QStringLiteral(" = ?");
                w.params << m_rangeFrom;
            } else {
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
        conditions << QLatin1Char('(') + m_filter + QLatin1Char(')');
        w.params << m_filterValues;
    }
    if (!conditions.isEmpty())
        w.sql = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    m_where = w;
    return w;
}

QString Table::orderBy() const
{
    QStringList cols;
    if (m_tag)
        for (const QString &f : m_tag->fields)
            cols << quoted(f);
    cols << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + cols.join(QStringLiteral(", "));
}

QString Table::columnList() const
{
    if (m_columnList.isEmpty()) {
        QStringList cols;
        for (const FieldDef &f : m_def->fields())
            cols << quoted(f.name);
        m_columnList = cols.join(QStringLiteral(", "));
    }
    return m_columnList;
}

bool Table::loadIds()
{
    m_cache.clear();
    const Where w = where();
    const QString sql = QStringLiteral("SELECT rowid FROM ") + quoted(m_def->name()) + w.sql + orderBy();
    if (!m_db.selectIds(sql, w.params, m_ids)) {
        m_error = m_db.lastError();
        return false;
    }
    return true;
}

bool Table::refresh()
{
    requireOpen("refresh");
    if (isEditing())
        cancel();
    const qint64 keep = m_rowId;
    const int oldPos = m_posKnown ? m_pos : -1;
    if (!loadIds())
        return false;
    m_rowLoaded = false;
    if (m_ids.empty()) {
        clearCurrent();
    } else {
        auto it = keep ? std::find(m_ids.begin(), m_ids.end(), keep) : m_ids.end();
        if (it != m_ids.end())
            setCurrent(int(it - m_ids.begin()));
        else
            setCurrent(std::clamp(oldPos, 0, int(m_ids.size()) - 1));
        m_bof = m_eof = false;
    }
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

void Table::clearCurrent()
{
    m_pos = -1;
    m_posKnown = true;
    m_rowId = 0;
    m_row.clear();
    m_rowLoaded = false;
    m_eof = m_bof = true;
}

void Table::setCurrent(int pos)
{
    m_pos = pos;
    m_posKnown = true;
    const qint64 id = m_ids[size_t(pos)];
    if (id != m_rowId) {
        m_rowId = id;
        m_rowLoaded = false;
    }
}

void Table::setCurrentId(qint64 id)
{
    m_rowId = id;
    m_posKnown = false;
    m_rowLoaded = false;
    m_eof = m_bof = false;
}

void Table::resolvePosition() const
{
    if (m_posKnown)
        return;
    auto it = std::find(m_ids.begin(), m_ids.end(), m_rowId);
    m_pos = it == m_ids.end() ? -1 : int(it - m_ids.begin());
    m_posKnown = true;
}

int Table::position() const
{
    resolvePosition();
    return m_pos;
}

void Table::first()
{
    requireOpen("first");
    if (isEditing() && !post())
        return;
    if (m_ids.empty()) {
        clearCurrent();
    } else {
        setCurrent(0);
        m_bof = true;
        m_eof = false;
    }
    emitScroll();
}

void Table::last()
{
    requireOpen("last");
    if (isEditing() && !post())
        return;
    if (m_ids.empty()) {
        clearCurrent();
    } else {
        setCurrent(int(m_ids.size()) - 1);
        m_eof = true;
        m_bof = false;
    }
    emitScroll();
}

void Table::next()
{
    requireOpen("next");
    if (isEditing() && !post())
        return;
    resolvePosition();
    if (m_pos >= 0 && m_pos + 1 < int(m_ids.size())) {
        setCurrent(m_pos + 1);
        m_bof = m_eof = false;
        emitScroll();
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    requireOpen("prior");
    if (isEditing() && !post())
        return;
    resolvePosition();
    if (m_pos > 0) {
        setCurrent(m_pos - 1);
        m_bof = m_eof = false;
        emitScroll();
    } else {
        m_bof = true;
    }
}

bool Table::moveTo(int pos)
{
    requireOpen("moveTo");
    if (pos < 0 || pos >= int(m_ids.size()))
        return false;
    if (isEditing() && !post())
        return false;
    setCurrent(pos);
    m_bof = m_eof = false;
    emitScroll();
    return true;
}

bool Table::gotoRecNo(qint64 recNo)
{
    requireOpen("gotoRecNo");
    auto it = std::find(m_ids.begin(), m_ids.end(), recNo);
    if (it == m_ids.end())
        return false;
    return moveTo(int(it - m_ids.begin()));
}

QVariantList Table::normalisedKey(const QVariant &key) const
{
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
// `condition`; reads that row in the same statement.
bool Table::moveToFirstWhere(const QString &condition, const QVariantList &values)
{
    m_error = {};
    Where w = where();
    w.params << values;
    QString &sql = m_searchSql[condition];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT rowid, ") + columnList() + QStringLiteral(" FROM ") + quoted(m_def->name())
              + (w.sql.isEmpty() ? QStringLiteral(" WHERE ") : w.sql + QStringLiteral(" AND ")) + condition
              + orderBy() + QStringLiteral(" LIMIT 1");
    QVariantList row;
    bool found = false;
    if (!m_db.selectRow(sql, w.params, row, found)) {
        m_error = m_db.lastError();
        return false;
    }
    if (!found)
        return false;
    if (isEditing() && !post())
        return false;
    setCurrentId(row.takeFirst().toLongLong());
    m_row = row;
    m_rowLoaded = true;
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
        if (parts[i].isNull()) {
            conds << quoted(m_tag->fields[i]) + QStringLiteral(" IS NULL");
        } else {
            conds << quoted(m_tag->fields[i]) + QStringLiteral(" = ?");
            values << parts[i];
        }
    }
    return moveToFirstWhere(conds.join(QStringLiteral(" AND ")), values);
}

void Table::findNearest(const QVariant &key)
{
    requireOpen("findNearest");
    const QVariantList parts = normalisedKey(key);
    // (f1, f2, ...) >= (v1, v2, ...) as a row-value comparison on the leading fields.
    QStringList cols, marks;
    for (int i = 0; i < parts.size(); ++i) {
        cols << quoted(m_tag->fields[i]);
        marks << QStringLiteral("?");
    }
    const QString cond =
        QStringLiteral("(%1) >= (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!moveToFirstWhere(cond, parts) && !m_error.isSet())
        last();
}

bool Table::locate(const QString &field, const QVariant &value, Locate options)
{
    requireOpen("locate");
    const FieldDef &f = m_def->fieldDef(field);
    QString cond;
    QVariantList values;
    const QString col = quoted(f.name);
    if (f.isText()) {
        const QString text = storedValue(f, value).toString();
        const bool ci = has(options, Locate::CaseInsensitive);
        if (has(options, Locate::Partial)) {
            cond = ci ? QStringLiteral("upper(substr(%1, 1, ?)) = upper(?)").arg(col)
                      : QStringLiteral("substr(%1, 1, ?) = ?").arg(col);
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
    return moveToFirstWhere(cond, values);
}

bool Table::fetchRow(qint64 id, QVariantList &row) const
{
    bool found = false;
    const QString sql = QStringLiteral("SELECT ") + columnList() + QStringLiteral(" FROM ")
                        + quoted(m_def->name()) + QStringLiteral(" WHERE rowid = ?");
    if (!m_db.selectRow(sql, {id}, row, found)) {
        m_error = m_db.lastError();
        return false;
    }
    return found;
}

bool Table::loadRow() const
{
    if (m_rowLoaded)
        return true;
    m_row.clear();
    if (!m_rowId)
        return false;
    auto cached = m_cache.constFind(m_rowId);
    if (cached != m_cache.constEnd())
        m_row = cached.value();
    else if (!fetchRow(m_rowId, m_row))
        return false;
    m_rowLoaded = true;
    return true;
}

QVariant Table::value(const QString &field) const
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    const FieldDef &f = m_def->fields()[i];
    if (isEditing())
        return readValue(f, storedValue(f, m_buffer[i]));
    if (m_state == State::Inactive || !loadRow() || i >= m_row.size())
        return emptyValue(f);
    return readValue(f, m_row[i]);
}

QVariant Table::valueAt(int pos, const QString &field) const
{
    const int i = m_def->indexOf(field);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_def->name(), field));
    const FieldDef &f = m_def->fields()[i];
    if (pos < 0 || pos >= int(m_ids.size()))
        return emptyValue(f);
    const qint64 id = m_ids[size_t(pos)];
    if (id == m_rowId && m_rowLoaded)
        return readValue(f, m_row[i]);
    auto it = m_cache.find(id);
    if (it == m_cache.end()) {
        QVariantList row;
        if (!fetchRow(id, row))
            return emptyValue(f);
        if (m_cache.size() >= kCacheRows)
            m_cache.clear();
        it = m_cache.insert(id, row);
    }
    return readValue(f, it.value()[i]);
}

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

void Table::insert()
{
    requireOpen("insert");
    if (isEditing() && !post())
        return;
    m_buffer.clear();
    for (const FieldDef &f : m_def->fields())
        m_buffer << storedValue(f, QVariant());
    m_changed.assign(size_t(m_def->fields().size()), true);
    setState(State::Insert);
}

bool Table::edit()
{
    requireOpen("edit");
    if (isEditing())
        return true;
    if (!m_rowId) {
        m_error = {QStringLiteral("There is no row of %1 to edit.").arg(m_def->name()), {}};
        return false;
    }
    QVariantList row;
    if (!fetchRow(m_rowId, row)) {
        if (!m_error.isSet())
            m_error = {QStringLiteral("The row of %1 was deleted by someone else.").arg(m_def->name()), {}};
        return false;
    }
    m_row = row;
    m_rowLoaded = true;
    m_cache.remove(m_rowId);
    m_buffer = row;
    m_changed.assign(size_t(m_def->fields().size()), false);
    setState(State::Edit);
    return true;
}

bool Table::fetchKey(qint64 id, QVariantList &key) const
{
    if (!m_tag) {
        key.clear();
        return true;
    }
    QStringList cols;
    for (const QString &f : m_tag->fields)
        cols << quoted(f);
    bool found = false;
    const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + quoted(m_def->name()) + QStringLiteral(" WHERE rowid = ?");
    return m_db.selectRow(sql, {id}, key, found) && found;
}

bool Table::isMember(qint64 id) const
{
    Where w = where();
    if (w.sql.isEmpty())
        return true;
    w.params.prepend(id);
    QVariantList row;
    bool found = false;
    const QString sql = QStringLiteral("SELECT 1 FROM ") + quoted(m_def->name()) + QStringLiteral(" WHERE rowid = ? AND ")
                        + w.sql.mid(int(QStringLiteral(" WHERE ").size()));
    m_db.selectRow(sql, w.params, row, found);
    return found;
}

// Where a row with this key goes in the tag order (ties broken by row identity), by binary
// search over the identities with one key read per step.
size_t Table::insertionPoint(const QVariantList &key, qint64 id) const
{
    size_t lo = 0, hi = m_ids.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        QVariantList other;
        fetchKey(m_ids[mid], other);
        int c = 0;
        for (int i = 0; i < key.size() && c == 0; ++i)
            c = compareStored(i < other.size() ? other[i] : QVariant(), key[i]);
        if (c == 0)
            c = m_ids[mid] < id ? -1 : (m_ids[mid] > id ? 1 : 0);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Puts a written row at its place in the cursor (or leaves it out when outside the range) and
// makes it the current row when it is in.
void Table::placeRow(qint64 id)
{
    m_cache.remove(id);
    auto old = std::find(m_ids.begin(), m_ids.end(), id);
    const size_t oldPos = old == m_ids.end() ? m_ids.size() : size_t(old - m_ids.begin());
    if (old != m_ids.end())
        m_ids.erase(old);
    if (isMember(id)) {
        QVariantList key;
        fetchKey(id, key);
        const size_t at = insertionPoint(key, id);
        m_ids.insert(m_ids.begin() + std::ptrdiff_t(at), id);
        setCurrent(int(at));
        m_bof = m_eof = false;
    } else if (m_ids.empty()) {
        clearCurrent();
    } else {
        setCurrent(int(std::min(oldPos, m_ids.size() - 1)));
        m_bof = m_eof = false;
    }
    m_rowLoaded = false;
}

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
            cols << quoted(fields[i].name);
            marks << QStringLiteral("?");
            values << storedValue(fields[i], m_buffer[i]);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(m_def->name()), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        qint64 id = 0;
        if (!m_db.write(sql, values, &id)) {
            m_error = m_db.lastError();
            return false;
        }
            setState(State::Browse);
        placeRow(id);
        Q_EMIT rowsChanged();
    } else {
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) {
            if (!m_changed[size_t(i)])
                continue;
            sets << quoted(fields[i].name) + QStringLiteral(" = ?");
            values << storedValue(fields[i], m_buffer[i]);
        }
        if (!sets.isEmpty()) {
            values << m_rowId;
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoted(m_def->name()), sets.join(QStringLiteral(", ")));
            if (!m_db.write(sql, values)) {
                m_error = m_db.lastError();
                return false;
            }
        }
            setState(State::Browse);
        if (!sets.isEmpty()) {
            placeRow(m_rowId);
            Q_EMIT rowsChanged();
        }
    }
    m_buffer.clear();
    emitScroll();
    return true;
}

void Table::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_rowLoaded = false;
    setState(State::Browse);
    emitScroll();
}

bool Table::remove()
{
    requireOpen("remove");
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (!m_rowId) {
        m_error = {QStringLiteral("There is no row of %1 to delete.").arg(m_def->name()), {}};
        return false;
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_def->name()));
    if (!m_db.write(sql, {m_rowId})) {
        m_error = m_db.lastError();
        return false;
    }
    resolvePosition();
    const int pos = m_pos;
    m_cache.remove(m_rowId);
    if (pos >= 0)
        m_ids.erase(m_ids.begin() + pos);
    if (m_ids.empty()) {
        clearCurrent();
    } else {
        setCurrent(std::min(std::max(pos, 0), int(m_ids.size()) - 1));
        m_rowLoaded = false;
        m_bof = m_eof = false;
    }
    Q_EMIT rowsChanged();
    emitScroll();
    return true;
}

}  // namespace db
