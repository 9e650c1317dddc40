#include "Query.h"

#include "Failures.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>

namespace db {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString withoutTrailingBlanks(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// The named parameters of a statement, ignoring anything inside quotes.
QStringList parameterNames(const QString &sql)
{
    QString bare;
    bare.reserve(sql.size());
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            bare += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            bare += QLatin1Char(' ');
        } else {
            bare += c;
        }
    }
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList out;
    for (auto it = re.globalMatch(bare); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QVariant boundForm(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return withoutTrailingBlanks(v.toString());
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

}  // namespace

Query::Query(const Database &db, const QString &sql, QObject *parent)
    : QObject(parent), m_db(db), m_sql(sql), m_query(db.sql())
{
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
}

void Query::bind(const QString &name, const QVariant &value)
{
    m_bindings.insert((name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper(), value);
}

void Query::clearBindings() { m_bindings.clear(); }

void Query::setLive(const QString &table, const QString &qualifier)
{
    m_liveTable = Schema::normalName(table);
    m_liveQualifier = qualifier.isEmpty() ? m_liveTable : qualifier;
    m_db.schema().table(m_liveTable);  // throws for an unknown table
}

const TableDef &Query::liveTable() const
{
    if (m_liveTable.isEmpty())
        throw StateError(QStringLiteral("The query is not live: %1").arg(m_sql));
    return m_db.schema().table(m_liveTable);
}

bool Query::prepareAndRun()
{
    m_error = {};
    QString text = m_sql;
    m_recnoColumn = -1;
    if (!m_liveTable.isEmpty()) {
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto match = select.match(text);
        if (!match.hasMatch())
            throw StateError(QStringLiteral("A live query must be a SELECT: %1").arg(m_sql));
        text.insert(match.capturedEnd(), quoted(m_liveQualifier) + QStringLiteral(".rowid AS \"__RECNO\", "));
    }
    m_query = QSqlQuery(m_db.sql());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(text)) {
        m_error = queryFailure(m_query.lastError(), text, m_db.dataFolder());
        m_db.setLastError(m_error);
        return false;
    }
    for (const QString &name : parameterNames(text)) {
        const QString key = name.toUpper();
        if (!m_bindings.contains(key))
            throw StateError(QStringLiteral("No value bound for :%1 in %2").arg(name, m_sql));
        m_query.bindValue(QLatin1Char(':') + name, boundForm(m_bindings.value(key)));
    }
    if (!m_query.exec()) {
        m_error = queryFailure(m_query.lastError(), text, m_db.dataFolder());
        m_db.setLastError(m_error);
        return false;
    }
    return true;
}

bool Query::open()
{
    close();
    if (!prepareAndRun())
        return false;
    if (!m_query.isSelect()) {
        m_error = {QStringLiteral("The statement returns no rows."), m_sql};
        m_query.finish();
        return false;
    }
    const QSqlRecord rec = m_query.record();
    sqlite3_stmt *stmt = nullptr;
    const QVariant h = m_query.result()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i).toUpper();
        if (name == QLatin1String("__RECNO")) {
            m_recnoColumn = i;
        } else {
            m_names << rec.fieldName(i);
            if (!m_columns.contains(name))
                m_columns.insert(name, i);
        }
        const FieldDef *fd = nullptr;
        if (stmt) {
            const char *table = sqlite3_column_table_name(stmt, i);
            const char *origin = sqlite3_column_origin_name(stmt, i);
            if (table && origin)
                if (const TableDef *t = m_db.schema().find(QString::fromUtf8(table))) {
                    const int f = t->indexOf(QString::fromUtf8(origin));
                    if (f >= 0)
                        fd = &t->fields()[f];
                }
        }
        m_fieldDefs << fd;
    }
    m_done = false;
    m_state = State::Browse;
    first();
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    return true;
}

bool Query::exec()
{
    close();
    if (!prepareAndRun())
        return false;
    m_rowsAffected = m_query.numRowsAffected();
    m_query.finish();
    return true;
}

void Query::close()
{
    const bool wasOpen = m_state != State::Inactive;
    m_query.finish();
    m_done = true;
    m_rows.clear();
    m_names.clear();
    m_columns.clear();
    m_fieldDefs.clear();
    m_edits.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    if (wasOpen)
        Q_EMIT stateChanged();
}

bool Query::fetchTo(int index) const
{
    while (m_rows.size() <= index && !m_done) {
        if (m_query.next()) {
            QVariantList row;
            const int n = int(m_fieldDefs.size());
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << m_query.value(i);
            m_rows << row;
        } else {
            if (m_query.lastError().isValid()) {
                m_error = queryFailure(m_query.lastError(), m_sql, m_db.dataFolder());
                m_db.setLastError(m_error);
            }
            m_done = true;
            m_query.finish();
        }
    }
    return index < m_rows.size();
}

bool Query::isEmpty() const { return !fetchTo(0); }

int Query::recordCount() const
{
    fetchTo(std::numeric_limits<int>::max() - 1);
    return int(m_rows.size());
}

void Query::first()
{
    if (m_state == State::Edit)
        post();
    if (fetchTo(0)) {
        m_pos = 0;
        m_bof = true;
        m_eof = false;
    } else {
        m_pos = -1;
        m_bof = m_eof = true;
    }
    Q_EMIT afterScroll();
}

void Query::last()
{
    if (m_state == State::Edit)
        post();
    const int n = recordCount();
    m_pos = n - 1;
    m_eof = true;
    m_bof = n == 0;
    Q_EMIT afterScroll();
}

void Query::next()
{
    if (m_state == State::Edit && !post())
        return;
    if (m_pos >= 0 && fetchTo(m_pos + 1)) {
        ++m_pos;
        m_bof = m_eof = false;
        Q_EMIT afterScroll();
    } else {
        m_eof = true;
    }
}

void Query::prior()
{
    if (m_state == State::Edit && !post())
        return;
    if (m_pos > 0) {
        --m_pos;
        m_bof = m_eof = false;
        Q_EMIT afterScroll();
    } else {
        m_bof = true;
    }
}

bool Query::moveTo(int position)
{
    if (position < 0 || !fetchTo(position))
        return false;
    if (m_state == State::Edit && !post())
        return false;
    m_pos = position;
    m_bof = m_eof = false;
    Q_EMIT afterScroll();
    return true;
}

int Query::column(const QString &field) const
{
    auto it = m_columns.constFind(field.toUpper());
    if (it == m_columns.constEnd())
        throw SchemaError(QStringLiteral("The query has no field %1: %2").arg(field, m_sql));
    return it.value();
}

QVariant Query::typed(int col, const QVariant &raw) const
{
    const FieldDef *fd = m_fieldDefs.value(col, nullptr);
    return fd ? readValue(*fd, raw) : raw;
}

QVariant Query::value(const QString &field) const
{
    const int col = column(field);
    if (m_state == State::Edit) {
        auto it = m_edits.constFind(field.toUpper());
        if (it != m_edits.constEnd()) {
            const TableDef &t = liveTable();
            if (t.hasField(field))
                return readValue(t.fieldDef(field), storedValue(t.fieldDef(field), it.value()));
            return it.value();
        }
    }
    if (m_pos < 0 || m_pos >= m_rows.size())
        return m_fieldDefs.value(col) ? emptyValue(*m_fieldDefs.value(col)) : QVariant();
    return typed(col, m_rows[m_pos][col]);
}

QVariant Query::valueAt(int position, const QString &field) const
{
    const int col = column(field);
    if (position < 0 || !fetchTo(position))
        return m_fieldDefs.value(col) ? emptyValue(*m_fieldDefs.value(col)) : QVariant();
    return typed(col, m_rows[position][col]);
}

double Query::num(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QDate Query::date(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool Query::edit()
{
    liveTable();
    if (m_state == State::Edit)
        return true;
    if (m_pos < 0) {
        m_error = {QStringLiteral("There is no row to edit."), m_sql};
        return false;
    }
    m_edits.clear();
    m_state = State::Edit;
    Q_EMIT stateChanged();
    return true;
}

void Query::setValue(const QString &field, const QVariant &value)
{
    const TableDef &t = liveTable();
    t.fieldDef(field);  // throws for a field the live table does not have
    if (m_state != State::Edit)
        throw StateError(QStringLiteral("%1 set while the query is not editing").arg(field));
    m_edits.insert(field.toUpper(), value);
}

bool Query::post()
{
    if (m_state != State::Edit)
        return true;
    const TableDef &t = liveTable();
    QStringList sets;
    QVariantList values;
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        const FieldDef &f = t.fieldDef(it.key());
        sets << quoted(f.name) + QStringLiteral(" = ?");
        values << storedValue(f, it.value());
    }
    if (!sets.isEmpty()) {
        values << m_rows[m_pos][m_recnoColumn];
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(t.name()), sets.join(QStringLiteral(", ")));
        if (!m_db.write(sql, values)) {
            m_error = m_db.lastError();
            return false;
        }
        for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
            auto col = m_columns.constFind(it.key());
            if (col != m_columns.constEnd())
                m_rows[m_pos][col.value()] = storedValue(t.fieldDef(it.key()), it.value());
        }
    }
    m_edits.clear();
    m_state = State::Browse;
    Q_EMIT stateChanged();
    Q_EMIT afterScroll();
    return true;
}

void Query::cancel()
{
    if (m_state != State::Edit)
        return;
    m_edits.clear();
    m_state = State::Browse;
    Q_EMIT stateChanged();
}

bool Query::remove()
{
    const TableDef &t = liveTable();
    if (m_state == State::Edit)
        cancel();
    if (m_pos < 0 || m_pos >= m_rows.size()) {
        m_error = {QStringLiteral("There is no row to delete."), m_sql};
        return false;
    }
    if (!m_db.write(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(t.name())),
                    {m_rows[m_pos][m_recnoColumn]})) {
        m_error = m_db.lastError();
        return false;
    }
    m_rows.removeAt(m_pos);
    if (!fetchTo(m_pos)) {
        m_pos = int(m_rows.size()) - 1;
        m_eof = true;
        m_bof = m_pos < 0;
    }
    Q_EMIT rowsChanged();
    Q_EMIT afterScroll();
    return true;
}

}  // namespace db
