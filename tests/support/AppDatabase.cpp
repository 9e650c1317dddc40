/*
 * Gives a test its own application database and short calls to write and read rows in it. The
 * constructor declares the schema, points the KDW alias at a new server database when the run uses
 * the server, lets the test prepare the data, and only then opens m_db, which the other methods
 * share. Each row call opens its own table cursor on m_db, so no position or filter carries over
 * between calls. Writing calls report a failure at the caller's place and return a plain value, so
 * the test goes on. The destructor undoes the server part in reverse.
 */
#include "AppDatabase.h"

#include "ServerBooks.h"

#include "data/ApplicationSchema.h"
#include "platform/db/Locations.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

#include <vector>

namespace tvtest {

namespace {

// qFail only records the failure and returns, so a caller has to leave by itself. `where` is
// handed down from the public call, which makes the report name the line in the test and not this
// one.
void fail(const QString &message, const std::source_location &where)
{
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

// A cursor on the rows of `table` that match `condition`.
bool openFiltered(db::Table &t, const QString &condition, const QVariantList &params)
{
    // An empty condition sets no filter, so the whole table is opened.
    if (!condition.isEmpty())
        t.setFilter(condition, params);
    return t.open();
}

void setFields(db::Table &t, const FieldValues &values)
{
    for (const auto &[field, value] : values)
        t.setValue(field, value);
}

}  // namespace

AppDatabase::AppDatabase() : AppDatabase(nullptr) {}

// The order matters: the schema comes first, then the alias, then `prepare`, and the database is
// opened last, so that it opens on whatever `prepare` left behind.
AppDatabase::AppDatabase(const std::function<void(const QString &dataFolder)> &prepare)
{
    data::declareApplicationSchema();
    if (onServer()) {
        // The books are a fresh copy of the blank books on the run's server; a case that starts
        // from what an older version left gets an empty database to leave it in.
        TestServer *server = TestServer::instance();
        // Without a server no test could run, so qFatal ends the whole program and not just one
        // test.
        if (!server)
            qFatal("the tests run on the server engine and the test server cannot start");
        m_serverBooks = prepare ? server->createDatabase() : server->createBlankBooks();
        db::setAliasFolder(QStringLiteral("KDW"), m_serverBooks);
    }
    if (prepare)
        prepare(dataFolder());
    m_db = db::Database::forAlias(QStringLiteral("KDW"));
    if (!m_db.isOpen())
        QTest::qFail(qPrintable(QStringLiteral("The application database could not be opened: ")
                                + db::Database::lastOpenError().toString()),
                     __FILE__, __LINE__);
}

AppDatabase::~AppDatabase()
{
    // The handle is let go first and the shared connections are closed next, because the server
    // refuses to drop a database that is still in use. Without a server database there is nothing
    // to drop.
    m_db = db::Database();
    if (!m_serverBooks.isEmpty()) {
        db::Database::closeShared();
        if (TestServer *server = TestServer::instance())
            server->dropDatabase(m_serverBooks);
    }
}

QString AppDatabase::dataPath(const QString &name) const { return dataFolder() + QLatin1Char('/') + name; }

// Returns the record number of the new row, or 0 after a reported failure.
qint64 AppDatabase::insert(const QString &table, const FieldValues &values, std::source_location where)
{
    db::Table t(m_db, table);
    if (!t.open()) {
        fail(QStringLiteral("%1 could not be opened: %2").arg(table, t.lastError().toString()), where);
        return 0;
    }
    t.insert();
    setFields(t, values);
    if (!t.post()) {
        fail(QStringLiteral("A row of %1 could not be posted: %2").arg(table, t.lastError().toString()), where);
        // Drops the half-made row, so the table is not left in insert mode.
        t.cancel();
        return 0;
    }
    return t.recNo();
}

// Returns how many rows were changed. If one fails, the work stops there, and the rows already
// posted stay changed and are counted.
int AppDatabase::update(const QString &table, const QString &condition, const QVariantList &params,
                        const FieldValues &values, std::source_location where)
{
    db::Table t(m_db, table);
    if (!openFiltered(t, condition, params)) {
        fail(QStringLiteral("%1 could not be opened: %2").arg(table, t.lastError().toString()), where);
        return 0;
    }
    // The rows are chosen first: a change to a field of the condition would move the cursor.
    std::vector<qint64> chosen;
    for (t.first(); !t.isEmpty() && !t.eof(); t.next())
        chosen.push_back(t.recNo());
    // The filter has to go before the edits. With BOOKLIST = 1 as the condition and 0 as the new
    // value, a row would drop out of the filter as soon as it was posted. Unfiltered, each chosen
    // row can be found by its number.
    t.clearFilter();
    if (!t.refresh()) {
        fail(QStringLiteral("%1 could not be read: %2").arg(table, t.lastError().toString()), where);
        return 0;
    }
    int changed = 0;
    for (qint64 recNo : chosen) {
        if (!t.gotoRecNo(recNo) || !t.edit()) {
            fail(QStringLiteral("A row of %1 could not be edited: %2").arg(table, t.lastError().toString()), where);
            return changed;
        }
        setFields(t, values);
        if (!t.post()) {
            fail(QStringLiteral("A row of %1 could not be posted: %2").arg(table, t.lastError().toString()), where);
            t.cancel();
            return changed;
        }
        ++changed;
    }
    return changed;
}

void AppDatabase::setCompany(const FieldValues &values, int coyCode, std::source_location where)
{
    // No row changed means that the company has none yet, so one is added from the same values
    // with the company code in front.
    if (update(QStringLiteral("LQCNTRL"), QStringLiteral("COYCODE = ?"), {coyCode}, values, where) == 0) {
        FieldValues row = values;
        row.prepend({QStringLiteral("COYCODE"), coyCode});
        insert(QStringLiteral("LQCNTRL"), row, where);
    }
}

int AppDatabase::count(const QString &table, const QString &condition, const QVariantList &params)
{
    db::Table t(m_db, table);
    // -1 marks a table that could not be opened, so a test that expects 0 rows does not pass by
    // mistake.
    return openFiltered(t, condition, params) ? t.recordCount() : -1;
}

QVariant AppDatabase::value(const QString &table, const QString &field, const QString &condition,
                            const QVariantList &params)
{
    db::Table t(m_db, table);
    t.def().fieldDef(field);  // an unknown field is a fault of the test, even with no rows
    // A failed open and an empty result both give an invalid QVariant, which reads as 0 or as
    // empty text.
    if (!openFiltered(t, condition, params) || t.isEmpty())
        return {};
    return t.value(field);
}

QList<QVariantMap> AppDatabase::rows(const QString &table, const QString &condition, const QVariantList &params)
{
    QList<QVariantMap> out;
    db::Table t(m_db, table);
    if (!openFiltered(t, condition, params))
        return out;
    for (t.first(); !t.isEmpty() && !t.eof(); t.next()) {
        QVariantMap row;
        // Keys are the field names of the table definition, so a row holds the declared fields
        // only.
        for (const db::FieldDef &f : t.def().fields())
            row.insert(f.name, t.value(f.name));
        out.append(row);
    }
    return out;
}

QStringList AppDatabase::columns(const QString &table)
{
    QStringList out;
    // Both queries list the columns in table order. The server keeps names in lower case, so the
    // table name is lowered for the search and the result raised to capitals. Dropped columns,
    // system columns and rowid are left out there.
    const QString sql = m_db.isServer()
                            ? QStringLiteral("SELECT upper(a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                             "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                                             "AND c.relname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped "
                                             "AND a.attname <> 'rowid' ORDER BY a.attnum")
                            : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    m_db.forEachRow(sql, {db::Schema::normalName(table)}, [&](const QVariantList &r) {
        out << r.value(0).toString();
        return true;
    });
    return out;
}

void AppDatabase::createTable(const QString &table, std::source_location where)
{
    // A table that is already there is left as it is, with its rows.
    if (!m_db.tableExists(table) && !m_db.createTable(table))
        fail(QStringLiteral("%1 could not be created: %2").arg(table, m_db.lastError().toString()), where);
}

}  // namespace tvtest
