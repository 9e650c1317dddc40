#pragma once

// The two engines behind db::Database, for platform/db alone: SQLite on the file of a data
// folder, and PostgreSQL on a server that several machines share. Each runs statements with
// positional "?" values, reads their rows, keeps transactions and knows its own catalogue;
// everything that is written differently for the two lives behind this interface or in
// Dialect.
//
// Values come back as the engines' common kinds: qint64 for whole numbers (a PostgreSQL
// boolean as 0 or 1), double, QString (a date as its ISO text), QByteArray for binary data, and
// an invalid QVariant for NULL.

#include "Database.h"
#include "Dialect.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace db::detail {

// A result column: its name as the statement gives it and, for a column read straight from a
// table of the schema, that field.
struct Column {
    QString name;
    const FieldDef *field = nullptr;
};

// The rows of one statement, read as they are asked for.
class Rows {
public:
    virtual ~Rows() = default;
    virtual const QList<Column> &columns() const = 0;
    // The next row; false at the end or on a failure (with `error` set).
    virtual bool next(QVariantList &row, Error &error) = 0;
};

using RowFunction = std::function<bool(const QVariantList &row)>;

class Engine {
public:
    virtual ~Engine() = default;

    virtual EngineKind kind() const = 0;
    const Dialect &dialect() const { return m_dialect; }
    // Where the books are, as messages and the log show it (a password never).
    virtual QString location() const = 0;

    // Statements written by the engine layer (table definitions, transaction control), with no
    // values; several may be separated by ";".
    virtual bool execScript(const QString &sql, Error &error) = 0;
    // A SELECT: each row is handed to `row` until it returns false. `row` may run other
    // statements of the connection.
    virtual bool select(const QString &sql, const QVariantList &params, const RowFunction &row, Error &error) = 0;
    // A SELECT whose rows are read as they are asked for (a query a list walks).
    virtual std::unique_ptr<Rows> open(const QString &sql, const QVariantList &params, Error &error) = 0;
    // INSERT, UPDATE or DELETE; `lastId` gets the record number of an inserted row, `changed`
    // the number of rows the statement touched.
    virtual bool write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed,
                       Error &error) = 0;
    // Forgets prepared statements (after the tables changed shape).
    virtual void dropStatements() = 0;
    // An INSERT or UPDATE of one row that returns it (a RETURNING clause): `row` gets its
    // columns, `found` whether it wrote a row. Only an engine that returnsWrittenRows() runs it.
    virtual bool writeReturning(const QString &sql, const QVariantList &params, QVariantList &row, bool &found,
                                Error &error)
    {
        (void)sql, (void)params, (void)row, (void)found;
        error = {QStringLiteral("This engine does not return written rows."), sql};
        return false;
    }
    virtual bool returnsWrittenRows() const { return false; }
    // Whether rows read when changeStamp() gave `stamp` are as stored and stay so until the
    // write transaction ends: read inside it (after its writer lock was had) with nothing
    // written since. An engine that cannot tell says no, and a cursor reads the row again.
    virtual bool readsStayCurrent(quint64 stamp) { (void)stamp; return false; }
    // The exchanges with the database (each a round trip to a server) since the connection
    // opened; 0 for an engine in this process.
    virtual quint64 roundTrips() const { return 0; }

    // A write transaction: one writer at a time on the books, waiting for another desktop's at
    // most the busy timeout.
    virtual bool begin(Error &error) = 0;
    virtual bool commit(Error &error) = 0;
    virtual void rollback() = 0;
    // A read transaction: every read until it ends sees the books as they stood at its first.
    virtual bool beginRead(Error &error) = 0;
    virtual void endRead() = 0;
    virtual void setBusyTimeout(int ms) = 0;

    // The catalogue.
    virtual QStringList tableNames() = 0;
    virtual bool tableExists(const QString &table) = 0;
    virtual bool hasColumn(const QString &table, const QString &column) = 0;
    // Every table's columns (upper case), in one read.
    virtual QHash<QString, QSet<QString>> columns() = 0;
    // Index names (upper case) of one table, or of every table when `table` is empty; the
    // engine's own keys left out.
    virtual QStringList indexNames(const QString &table) = 0;

    // The version of the schema the books carry (0 for books that have none yet).
    virtual bool readVersion(int &version, Error &error) = 0;
    virtual bool writeVersion(int version, Error &error) = 0;

    // Changes whenever the books change, by this connection or another.
    virtual quint64 changeStamp() = 0;

    virtual bool defineFunction(const QString &name, int argCount, const Database::SqlFunction &function,
                                const ServerFunction &server, Error &error) = 0;

    // Exclusive use of the books among the connections that hold them.
    virtual bool takeExclusive(Error &error) = 0;
    virtual void releaseExclusive() = 0;

    virtual bool pack(Error &error) = 0;

    // Planner statistics, refreshed as the books open (`opening`) and close (Database.h). A
    // server keeps its own (its autovacuum analyses the tables as they change).
    virtual void refreshStatistics(bool opening) { (void)opening; }

    // After rows were written with record numbers of their own (a copy of the books), new rows
    // get numbers after the highest.
    virtual bool renumberAfter(const QString &table, Error &error) = 0;

    // What the planner makes of a statement, in SQLite's words (Plan.h).
    virtual bool plan(const QString &sql, QStringList &lines, Error &error) = 0;

    // Told of each statement as it starts (tests).
    void setObserver(std::function<void(const QString &sql)> observer) { m_observer = std::move(observer); }

protected:
    explicit Engine(EngineKind kind) : m_dialect(kind) {}
    void observe(const QString &sql) const
    {
        if (m_observer)
            m_observer(sql);
    }

private:
    Dialect m_dialect;
    std::function<void(const QString &sql)> m_observer;
};

// A statement as PostgreSQL reads it: the positional values turned into "$1", "$2" ... (text in
// quotes and comments left alone; the number of values in `count`), and a name in double
// quotes ("DESC", "CLIENTS") folded to the lower case the server's tables and columns have, as
// SQLite matches names without regard to case (a collation's name, COLLATE "C", is kept).
QString numberedPlaceholders(const QString &sql, int *count = nullptr);

// The named values of a statement (":sCoyCode") turned into positional "?" values; `names`
// gets each name in the order of its places (a name used twice comes twice). Text in quotes is
// left alone.
QString positionalPlaceholders(const QString &sql, QStringList &names);

}  // namespace db::detail
