#pragma once

// One open database holding every table of a schema: the SQLite file of a data folder, or a
// PostgreSQL database on a server that desktops on several machines share (Server.h).
//
// A Database is a handle; copies share one connection. Database::forAlias("KDW") gives the
// connection of the books the alias names, shared by every screen of the process, so that each
// screen re-reads what another has posted. Books without tables (a folder without a database
// file, an empty server database) get blank ones: every table of the schema and whatever the
// schema's blank-database hook adds.
//
// Several programs may use one set of books: one writer at a time with a busy timeout, readers
// never blocked by a writer, and a post that stays locked fails with its message. On SQLite the
// file is in WAL mode; on a server each write transaction holds the books' writer lock.

#include "Dialect.h"
#include "Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

namespace detail {
class Engine;
}

// What went wrong in the engine: the driver's text, the statement that failed and SQLite's
// result code or the server's SQLSTATE (neither for a text of the program's own, such as "The
// payment is no longer on file."). The statement is for the log (db::logFailure), never for a
// screen: a screen shows its own message and, under it, cause().
struct Error {
    QString text;
    QString sql;
    int code = 0;
    QString state;  // the server's five-character SQLSTATE ("55P03")

    bool isSet() const { return !text.isEmpty(); }
    QString toString() const { return sql.isEmpty() ? text : text + QStringLiteral(" [") + sql + QLatin1Char(']'); }
    // The cause in words a user can act on, as a sentence: "Another desktop is saving; try
    // again.", "The disk is full.", "The data folder is read-only." ...; the program's own
    // text as it is.
    QString cause() const;
};

class Database;

// Run once on a blank database, after its tables are created and before it is used; returning
// false (with the error set) leaves no database file behind.
using BlankDatabaseHook = std::function<bool(Database &, Error &)>;

// Holds the database for this program alone while it lives (see Database::tryExclusive). A
// connection that holds it may ask again (a routine that needs exclusive use, run by one that
// holds it): the database is shared again only when the last holder goes.
class ExclusiveUse {
public:
    ExclusiveUse(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(const ExclusiveUse &) = delete;
    ~ExclusiveUse();

private:
    friend class Database;
    explicit ExclusiveUse(std::function<void()> release) : m_release(std::move(release)) {}
    std::function<void()> m_release;  // lets the lock go when the last holder of the process does
};

// How far a copy of the books has come: pages copied of pages in all.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

class Database {
public:
    struct Impl;

    Database();  // not open
    ~Database();
    Database(const Database &);
    Database &operator=(const Database &);

    // The shared connection of the books that the alias names, opened on first use with the
    // application schema. Not open (with lastOpenError()) when they cannot be opened.
    static Database forAlias(const QString &alias = QStringLiteral("KDW"));
    // Opens (or creates blank) the books of a data folder or of a server's connection URI
    // (isServerUri). `shared` connections are kept for the process and returned again for the
    // same books; a private one is a connection of its own (another desktop).
    static Database open(const QString &location, const Schema &schema = Schema::application(),
                         bool shared = true);
    // Forgets the shared connections (tests between cases; each closes when its last user goes).
    static void closeShared();
    static Error lastOpenError();
    // The file name of the database inside a data folder.
    static QString fileName();

    // Hooks for blank databases, per schema.
    static void setBlankDatabaseHook(const Schema &schema, BlankDatabaseHook hook);

    bool isOpen() const;
    // Whether this connection made the books (blank) when it opened them, and no copy of other
    // books has filled them since (copyBooks).
    bool madeBlank() const;
    // The books were filled by a copy of others: they are no longer blank (copyBooks).
    void markFilled() const;
    EngineKind engine() const;
    const Dialect &dialect() const;
    bool isServer() const { return engine() == EngineKind::Postgres; }
    // The folder of the books' files (DataFiles.h): the data folder, or for books on a server
    // the name that stands for their files (":books:/1"). Either opens the same books again.
    QString dataFolder() const;
    // Where the books are, as messages and the log show it: the data folder, or the server's
    // URI without its password.
    QString location() const;
    // The SQLite file (empty on a server).
    QString filePath() const;
    const Schema &schema() const;
    QSqlDatabase sql() const;
    // The SQLite connection (null on a server).
    sqlite3 *handle() const;
    Error lastError() const;
    void setLastError(const Error &error) const;

    // Milliseconds a post waits for another program's lock before it fails.
    void setBusyTimeout(int ms);

    // Planner statistics, which a user's book gets from the program alone: when a book opens,
    // one that was never analysed is analysed whole, and on opening and on closing the tables
    // whose statistics are missing or stale are analysed again. Each analysis reads a bounded
    // sample of every index, so it costs milliseconds on any size of book; when another desktop
    // is writing it is left for the next time. open() and the last close call it; it is public
    // for the maintenance tools. The frequent reads still choose their tags without statistics.
    // Books on a server are the server's to analyse (its autovacuum): there it does nothing.
    enum class StatisticsMoment { Opening, Closing };
    void refreshStatistics(StatisticsMoment moment) const;

    // Runs one statement with bound values; false with lastError() on failure.
    bool exec(const QString &sql, const QVariantMap &params = {}) const;

    // Makes a function of the program callable from SQL on this connection, so that a rule
    // kept in one routine (an amount still owing, say) decides in a WHERE clause exactly as it
    // does in code. Arguments arrive as SQLite gives them (qint64, double, QString, null); the
    // result must be a number, a text or null. Defining a name again replaces it. A server
    // runs `server` instead (kept with the books, written again when it changes); without it
    // the function cannot be used there. The schema's functions (Schema::addFunction) are
    // defined once when a connection opens; SQLite refuses to define a name while a statement of
    // the connection is running.
    using SqlFunction = std::function<QVariant(const QVariantList &args)>;
    bool defineFunction(const QString &name, int argCount, SqlFunction function,
                        const ServerFunction &server = {}) const;

    // Tables and columns as they exist in the books.
    QStringList tableNames() const;
    bool tableExists(const QString &table) const;
    bool hasColumn(const QString &table, const QString &column) const;
    // "ALTER TABLE <table> ADD <column> <type>" for a column the table lacks; true when the
    // column exists afterwards (already there or added).
    bool addColumn(const QString &table, const FieldDef &column);
    // Creates a table of the schema with its tags.
    bool createTable(const QString &table);
    // Creates the declared tags that the tables in the file lack (an older data folder).
    bool addMissingTags();
    // The names (upper case) of the indexes the books hold for a table (every table's for an
    // empty name).
    QStringList indexNames(const QString &table) const;
    // Drops and recreates every tag of a table, as declared; totals kept of the table (or by it)
    // are filled again from the rows.
    bool rebuildTags(const QString &table);
    // Kept totals while many rows are written at once (a copy of the books), inside its write
    // transaction: pausing drops what keeps them, so each row's write moves nothing; refilling
    // makes it again and fills every keeping table from the rows.
    bool pauseKeptTotals();
    bool refillKeptTotals() { return keepTotals({}, true); }
    // Deletes every row of a table.
    bool emptyTable(const QString &table);
    // Compacts the file, giving back the space of deleted rows (on a server: VACUUM).
    bool pack();
    // Copies the books into a self-contained database file (no log beside it) as one snapshot:
    // every page as it stood when the copy began, while other desktops go on posting; they
    // neither wait for the copy nor make it start again.
    bool backupTo(const QString &filePath, const CopyProgress &progress = {});
    // Replaces the books with the snapshot in a file, in one transaction: a failure part way
    // leaves them as they were. Needs exclusive use (taken here, or held by the caller): it
    // fails cleanly while another program has the database open. The snapshot is trusted: check
    // it first (db::checkSnapshot). SQLite books only: books on a server are copied with
    // copyBooks (BooksCopy.h).
    bool restoreFrom(const QString &filePath, const CopyProgress &progress = {});
    // The files the engine keeps in a data folder for the books (the database, its log and lock
    // files), which a copy of the data folder's other files leaves out: the books themselves go
    // through backupTo and restoreFrom.
    static QStringList engineFiles();
    // The size of the books as a copy of them takes it (every page, the log's folded in).
    qint64 sizeInBytes() const;
    // Exclusive use of the data folder's database: null (with lastError()) while another
    // connection or program has it open.
    std::unique_ptr<ExclusiveUse> tryExclusive();

    bool inTransaction() const;
    // Inside a read transaction (ReadSnapshot) or a write transaction.
    bool inReadTransaction() const;

    // Changes whenever the file's content changes, by this connection or another program: a
    // cursor knows from it whether rows it read are still as stored.
    quint64 changeStamp() const;

    // Cursors of this connection register so that a rollback or a restore, which makes their
    // row lists stale, reads them again.
    void registerCursor(class Table *cursor) const;
    void unregisterCursor(class Table *cursor) const;

    // Fast reads for cursors: one row's columns of a SELECT with bound positional "?" values.
    bool selectRow(const QString &sql, const QVariantList &params, QVariantList &row, bool &found) const;
    // Every row's columns of a SELECT with bound positional values (a page of a cursor).
    bool selectRows(const QString &sql, const QVariantList &params, std::vector<QVariantList> &rows) const;
    // Hands each row of a SELECT to `row` in turn without keeping them, for a report's one
    // ordered pass over many rows; `row` returns false to stop and may run other statements of
    // the connection. Values come as SQLite gives them (qint64, double, QString, null; a date
    // as its ISO text).
    bool forEachRow(const QString &sql, const QVariantList &params,
                    const std::function<bool(const QVariantList &row)> &row) const;
    // INSERT/UPDATE/DELETE with positional values; `lastId` gets the new rowid of an insert,
    // `changed` the number of rows the statement wrote.
    bool write(const QString &sql, const QVariantList &params, qint64 *lastId = nullptr,
               qint64 *changed = nullptr) const;

    // Whether an INSERT or UPDATE can return the row it wrote in its own statement (a server:
    // "RETURNING", which saves reading the row back), and that write: `row` gets the columns of
    // its RETURNING clause, `found` whether a row was written.
    bool returnsWrittenRows() const;
    bool writeReturning(const QString &sql, const QVariantList &params, QVariantList &row, bool &found) const;
    // Whether rows read when changeStamp() gave `stamp` are as stored and stay so until the
    // write transaction ends (on a server: read under this transaction's writer lock, nothing
    // written since), so that an edit need not read its row again. False on SQLite.
    bool readsStayCurrent(quint64 stamp) const;
    // The exchanges with the database since the connection opened: on a server each is one
    // round trip over the network (a statement, a statement's first preparation, the begin
    // with its lock, the commit with its notice); 0 on SQLite. Tests and benchmarks count them.
    quint64 roundTrips() const;

    // The engine behind the connection, for the rest of platform/db.
    detail::Engine *engineImpl() const;

    // Told of each statement of this connection as it starts, by its text as the engine gets
    // it (tests that watch what a routine runs); an empty function stops it.
    void setStatementObserver(std::function<void(const QString &sql)> observer) const;

    bool operator==(const Database &other) const { return d == other.d; }

private:
    friend class Transaction;
    friend class ReadSnapshot;
    explicit Database(std::shared_ptr<Impl> impl);
    // Makes what keeps the schema's kept totals where the file lacks it or keeps them otherwise
    // than declared, filling them from the rows; with `refill`, makes it again and fills them
    // whatever the file holds. Only the totals of `table` (a source or a keeping table) when
    // named.
    bool keepTotals(const QString &table = {}, bool refill = false);
    bool begin();
    bool commit();
    void rollback();
    bool beginRead();
    void endRead();

    std::shared_ptr<Impl> d;
};

}  // namespace db
