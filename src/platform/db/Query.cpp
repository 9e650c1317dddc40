/*
 * Turns SQL text with named values into a positional statement, runs it through the database's
 * engine, and keeps the rows it reads so that a cursor can move over them in both directions.
 * Opening builds the statement, maps the result columns and reads the first row; later rows come
 * from the engine only when a move, a count or a lookup by position needs them. On a live query,
 * edits wait in a map until they are posted as an UPDATE by record number, and the kept row is
 * then patched to match. The live table must be set before opening, because the record number is
 * added to the statement there.
 */
#include "Query.h"

#include "Engine.h"
#include "Failures.h"

#include <QRegularExpression>

#include <cmath>

namespace db {

namespace {

// Strips spaces only, not tabs or line ends: "AB  " goes from length 4 to 2, and text of nothing
// but spaces becomes empty.
QString withoutTrailingBlanks(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// An invalid date is bound as null and a valid one as its ISO text; a bool becomes 1 or 0. Numbers
// and other types pass through unchanged.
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

Query::Query(const Database &db, const QString &sql, QObject *parent) : QObject(parent), m_db(db), m_sql(sql) {}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
}

// Names are kept in upper case without their colon, so ":iCoyCode" and "ICOYCODE" are the same
// value, and binding again replaces the earlier one.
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

// The statement as the engine runs it: named values in their places, and a live query's record
// number in front of its columns.
bool Query::statement(QString &text, QVariantList &values) const
{
    text = m_sql;
    if (!m_liveTable.isEmpty()) {
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto match = select.match(text);
        if (!match.hasMatch())
            throw StateError(QStringLiteral("A live query must be a SELECT: %1").arg(m_sql));
        // Goes in right after SELECT and its blank, so "SELECT NAME FROM T" gets the record number
        // as column 0 and NAME as column 1. The qualifier has to be the name the SQL itself uses
        // for the table, or the added column would not resolve.
        text.insert(match.capturedEnd(),
                    m_db.dialect().name(m_liveQualifier) + QStringLiteral(".rowid AS \"__RECNO\", "));
    }
    QStringList names;
    text = detail::positionalPlaceholders(text, names);
    // Values are appended in the order the placeholders were reported, which ties each to its
    // position. A name without a value throws instead of going in as null; bound names the
    // statement does not use are ignored.
    for (const QString &name : names) {
        const QString key = name.toUpper();
        auto it = m_bindings.constFind(key);
        if (it == m_bindings.constEnd())
            throw StateError(QStringLiteral("No value bound for :%1 in %2").arg(name, m_sql));
        values << boundForm(it.value());
    }
    return true;
}

bool Query::open()
{
    close();
    m_error = {};
    m_recnoColumn = -1;
    QString text;
    QVariantList values;
    statement(text, values);
    detail::Engine *engine = m_db.engineImpl();
    if (!engine) {
        m_error = {QStringLiteral("The database is not open."), m_sql};
        return false;
    }
    std::unique_ptr<detail::Rows> rows = engine->open(text, values, m_error);
    if (!rows) {
        m_db.setLastError(m_error);
        return false;
    }
    const QList<detail::Column> &columns = rows->columns();
    if (columns.isEmpty()) {
        m_error = {QStringLiteral("The statement returns no rows."), m_sql};
        return false;
    }
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = columns[i].name.toUpper();
        // The record number stays out of the names callers see, but still takes its place in the
        // row: the map and the field list both use the engine's own column numbers. When two
        // columns share a name, the first one answers to it.
        if (name == QLatin1String("__RECNO")) {
            m_recnoColumn = i;
        } else {
            m_names << columns[i].name;
            if (!m_columns.contains(name))
                m_columns.insert(name, i);
        }
        m_fieldDefs << columns[i].field;
    }
    m_source = std::move(rows);
    m_done = false;
    // A statement that fails on its first row fails to open (SQLite finds a missing table,
    // say, when it steps).
    if (!fetchTo(0) && m_error.isSet()) {
        const Error keep = m_error;
        close();
        m_error = keep;
        return false;
    }
    // Set before first(), so that a listener to its afterScroll already finds the query open.
    m_state = State::Browse;
    first();
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    return true;
}

bool Query::exec()
{
    close();
    m_error = {};
    QString text;
    QVariantList values;
    statement(text, values);
    detail::Engine *engine = m_db.engineImpl();
    if (!engine) {
        m_error = {QStringLiteral("The database is not open."), m_sql};
        return false;
    }
    qint64 changed = 0;
    if (!m_db.write(text, values, nullptr, &changed)) {
        m_error = m_db.lastError();
        return false;
    }
    m_rowsAffected = int(changed);
    return true;
}

// Drops the rows and any unposted edits without writing them. The SQL, the bound values and the
// live table stay, so the query can be opened again. Marking it done makes fetchTo stop at once on
// a closed query.
void Query::close()
{
    const bool wasOpen = m_state != State::Inactive;
    m_source.reset();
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

// Reads until row `index` is held: with 2 rows kept, fetchTo(4) reads up to 3 more. False means
// either the end or a failure, told apart by the error; rows read before a failure stay usable.
// The source is released as soon as it runs out.
bool Query::fetchTo(int index) const
{
    while (m_rows.size() <= index && !m_done) {
        QVariantList row;
        Error error;
        if (m_source && m_source->next(row, error)) {
            m_rows << row;
        } else {
            if (error.isSet()) {
                m_error = error;
                m_db.setLastError(m_error);
            }
            m_done = true;
            m_source.reset();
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

// The end is flagged only when a step finds no further row, and the position then stays on the
// last one. With 3 rows the calls go 0, 1, 2, then eof with the position still 2, so a loop until
// eof handles every row. A failed post keeps the cursor on the row being edited.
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
    // The target is checked before posting, so asking for a row that does not exist leaves a
    // pending edit untouched.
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
        // A pending edit is passed through its stored form and read back, so callers see the value
        // as it will read once posted.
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

// Reads the kept row itself, so pending edits do not show here. A position past the end gives the
// field's empty value, or a null for a computed column.
QVariant Query::valueAt(int position, const QString &field) const
{
    const int col = column(field);
    if (position < 0 || !fetchTo(position))
        return m_fieldDefs.value(col) ? emptyValue(*m_fieldDefs.value(col)) : QVariant();
    return typed(col, m_rows[position][col]);
}

// Text is trimmed before conversion, and text that is not a number gives 0.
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
    // Only the first ten characters count, so "2024-03-15 08:30" gives 15 March 2024; other text
    // gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool Query::edit()
{
    // Called only for its throw when the query is not live.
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
    // Assignments and values are built in the same pass so their order agrees, and the record
    // number goes last for the WHERE: two edited fields make three values. With no edits, no
    // statement is run.
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        const FieldDef &f = t.fieldDef(it.key());
        sets << m_db.dialect().name(f.name) + QStringLiteral(" = ?");
        values << storedValue(f, it.value());
    }
    if (!sets.isEmpty()) {
        values << m_rows[m_pos][m_recnoColumn];
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(m_db.dialect().name(t.name()), sets.join(QStringLiteral(", ")));
        // On failure the edits and the Edit state remain, so the caller can correct and post
        // again, or cancel.
        if (!m_db.write(sql, values)) {
            m_error = m_db.lastError();
            return false;
        }
        for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
            // A live field can be set without being in the result; it is written to the table, but
            // there is no kept column to update.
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
    // The kept row is changed only after a successful post, so dropping the edits is enough to
    // restore the old values.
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
    if (!m_db.write(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_db.dialect().name(t.name())),
                    {m_rows[m_pos][m_recnoColumn]})) {
        m_error = m_db.lastError();
        return false;
    }
    m_rows.removeAt(m_pos);
    // The next row has moved into the removed one's position and may still have to be read. If
    // there is none, the cursor falls back: deleting position 2 of 3 rows leaves it at 1 with eof
    // set, and deleting the only row leaves it at -1 with both ends set.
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
