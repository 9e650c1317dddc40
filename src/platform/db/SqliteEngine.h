#pragma once

// The embedded engine: the SQLite file of one data folder, in write-ahead mode, shared by the
// programs of one machine through SQLite's own locking and a busy timeout. Every connection
// holds a shared lock on a file beside the database; exclusive use needs it alone.

#include "Engine.h"

#include <QHash>
#include <QSqlDatabase>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

class SqliteEngine final : public Engine {
public:
    ~SqliteEngine() override;

    // Opens the database file of a folder (made when missing); null with `error` set when the
    // folder or the file cannot be used, leaving both as they were.
    static std::unique_ptr<SqliteEngine> open(const QString &folder, const Schema &schema, Error &error);
    // The file name of the database inside a data folder.
    static QString fileName();

    sqlite3 *handle() const { return m_handle; }
    QSqlDatabase sql() const { return m_qdb; }
    QString filePath() const { return m_path; }
    bool isNewFile() const { return m_isNew; }

    EngineKind kind() const override { return EngineKind::Sqlite; }
    QString location() const override { return m_folder; }
    bool execScript(const QString &sql, Error &error) override;
    bool select(const QString &sql, const QVariantList &params, const RowFunction &row, Error &error) override;
    std::unique_ptr<Rows> open(const QString &sql, const QVariantList &params, Error &error) override;
    bool write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed,
               Error &error) override;
    void dropStatements() override;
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
    void refreshStatistics(bool opening) override;
    bool plan(const QString &sql, QStringList &lines, Error &error) override;
    bool renumberAfter(const QString &table, Error &error) override;

    // The engine's own error for the last failed call of the handle.
    Error failure(const QString &sql) const;

private:
    friend class SqliteRows;
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false;  // being stepped by a caller that has not finished with it
    };
    SqliteEngine() : Engine(EngineKind::Sqlite) {}
    // A prepared statement for `sql`, from the cache unless the cached one is busy (then one of
    // its own, `owned`); null with `error` set when it cannot be prepared.
    sqlite3_stmt *acquire(const QString &sql, bool &owned, Error &error);
    void release(const QString &sql, sqlite3_stmt *stmt, bool owned);

    QString m_connectionName;
    QSqlDatabase m_qdb;
    sqlite3 *m_handle = nullptr;
    const Schema *m_schema = nullptr;
    QString m_folder, m_path;
    bool m_isNew = false;
    int m_lockFd = -1;
    QHash<QString, Cached> m_statements;
};

}  // namespace db::detail
