#pragma once

// The server engine: the books in one PostgreSQL database, shared by desktops on several
// machines. The connection is opened by Qt's PostgreSQL driver (QPSQL) and its statements run
// through libpq on the driver's handle: prepared once per connection, every value bound.
//
// Desktops keep SQLite's rules between them: one writer at a time (a write transaction takes
// the books' writer lock, waiting for another desktop's at most the busy timeout), readers
// never held back, and every connection holds the books in shared use so that exclusive use
// (a restore, an index rebuild) waits until it is alone. A write transaction that commits
// tells every other desktop (LISTEN/NOTIFY), which is how a cursor knows its rows may be stale.

#include "Engine.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include <functional>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db::detail {

class PostgresEngine final : public Engine {
public:
    ~PostgresEngine() override;

    // Connects to the database a connection URI names, asking for a password when the server
    // wants one that neither the URI nor libpq's password file gives. Null with `error` set
    // when the server cannot be reached, refuses the login, or holds tables of another program.
    static std::unique_ptr<PostgresEngine> open(const QString &uri, const Schema &schema, Error &error);

    PGconn *handle() const { return m_conn; }
    QSqlDatabase sql() const { return m_qdb; }
    // Whether the database held no table at all when it was opened.
    bool isBlank() const { return m_blank; }

    EngineKind kind() const override { return EngineKind::Postgres; }
    QString location() const override { return m_location; }
    bool execScript(const QString &sql, Error &error) override;
    bool select(const QString &sql, const QVariantList &params, const RowFunction &row, Error &error) override;
    std::unique_ptr<Rows> open(const QString &sql, const QVariantList &params, Error &error) override;
    bool write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed,
               Error &error) override;
    void dropStatements() override;
    bool writeReturning(const QString &sql, const QVariantList &params, QVariantList &row, bool &found,
                        Error &error) override;
    bool returnsWrittenRows() const override { return true; }
    bool readsStayCurrent(quint64 stamp) override;
    quint64 roundTrips() const override { return m_roundTrips; }
    bool begin(Error &error) override;
    bool commit(Error &error) override;
    void rollback() override;
    bool beginRead(Error &error) override;
    void endRead() override;
    void setBusyTimeout(int ms) override;
    QStringList tableNames() override;
    bool tableExists(const QString &table) override;
    bool hasColumn(const QString &table, const QString &column) override;
    QHash<QString, QSet<QString>> columns() override;
    QStringList indexNames(const QString &table) override;
    bool readVersion(int &version, Error &error) override;
    bool writeVersion(int version, Error &error) override;
    quint64 changeStamp() override;
    bool defineFunction(const QString &name, int argCount, const Database::SqlFunction &function,
                        const ServerFunction &server, Error &error) override;
    bool takeExclusive(Error &error) override;
    void releaseExclusive() override;
    bool pack(Error &error) override;
    bool plan(const QString &sql, QStringList &lines, Error &error) override;
    bool renumberAfter(const QString &table, Error &error) override;

    // The schema field a result column was read from, if any.
    const FieldDef *originOf(PGresult *result, int column);

    // The table of the data folder's files, and the functions SQLite has and the server lacks
    // that the statements of screens and routines use: made in the books' schema when missing
    // (blank books, an older set).
    bool ensureServerObjects(Error &error);

private:
    friend class PostgresRows;
    struct Prepared {
        QByteArray name;
        int params = 0;
        std::vector<unsigned int> types;  // the server's type of each value (0: left open)
    };
    PostgresEngine() : Engine(EngineKind::Postgres) {}
    bool connect(const QString &password, Error &error);
    bool startSession(Error &error);
    // Runs a prepared statement; the result (rows or a command's) or null with `error` set.
    PGresult *run(const QString &sql, const QVariantList &params, Error &error);
    PGresult *runOnce(const QString &sql, const QVariantList &params, Error &error, bool &stale);
    // Forgets the tables seen to exist when a statement drops or alters one.
    void forgetDroppedTables(const QString &sql);
    // A statement of the engine's own, with no values.
    PGresult *simple(const QString &sql, Error &error);
    // PQexec, counted as a round trip.
    PGresult *exchange(const char *sql);
    // Prepares a statement and learns the types of its values.
    bool prepare(Prepared &p, const QString &text, const QString &sql, Error &error);
    // The connection is usable, or was lost and is opened again outside a transaction.
    bool usable(Error &error);
    Error resultError(PGresult *result, const QString &sql) const;
    Error connectionError(const QString &sql) const;
    void failed(const Error &error);
    // Runs `work` inside the open transaction, or in one of its own under the writer lock.
    bool underWriterLock(const std::function<bool()> &work, Error &error);

    QString m_connectionName;
    QSqlDatabase m_qdb;
    PGconn *m_conn = nullptr;
    const Schema *m_schema = nullptr;
    QString m_uri;       // as the alias gives it
    QString m_location;  // without a password
    QString m_passwordKey;
    bool m_blank = false;
    bool m_inTransaction = false;
    bool m_aborted = false;  // a statement of the open transaction failed: the server refuses the rest
    Error m_abortError;      // ...and why
    bool m_wrote = false;
    bool m_writing = false;      // the open transaction is a write transaction, under the writer lock
    quint64 m_writingSince = 0;  // ...and the change stamp as it began
    quint64 m_roundTrips = 0;
    int m_busyTimeoutMs = 5000;
    quint64 m_stamp = 1;
    int m_nextStatement = 0;
    QHash<QString, Prepared> m_prepared;
    // Table oid and column number -> the schema field, for the columns of results.
    QHash<quint64, const FieldDef *> m_origins;
    QHash<quint32, bool> m_knownTables;
    QSet<QString> m_tables;  // tables seen to exist
    QHash<QString, QString> m_functions;  // the program's functions this connection made sure of
};

}  // namespace db::detail
