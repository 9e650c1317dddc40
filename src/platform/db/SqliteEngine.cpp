/*
 * Runs one SQLite connection on the database file of a data folder: Qt opens and closes it,
 * statements run on its raw handle. The static open() checks the folder and file, takes a shared
 * lock on a side file (on Unix), connects and reads once, and returns a working engine or an
 * error. Prepared statements are cached by their SQL text: acquire() lends one out, its user binds
 * and steps it, and release() takes it back, so the two must pair up. select() reads rows in one
 * go, while SqliteRows steps them on demand and must not outlive the engine.
 */
#include "SqliteEngine.h"

#include "Failures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace db::detail {

namespace {

constexpr int kDefaultBusyTimeoutMs = 5000;
// Rows of each index an analysis reads: enough for the planner to tell a company tag from a
// key, and a few milliseconds on a book of millions of rows.
constexpr int kAnalysisRows = 1000;

// Qt finds connections by name across the whole process, and adding one under a name in use
// replaces the old one, so each engine draws a number of its own, starting at 1. The counter is
// atomic so that two threads cannot draw the same number.
int nextConnectionNumber()
{
    static std::atomic<int> n{0};
    return ++n;
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    // A null is sorted out before its type is looked at, since the conversions below would turn it
    // into 0 or empty text.
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    // Dates are kept as ISO text, year first and zero-padded, so that comparing the text also
    // compares the days. An invalid date has no such text and is stored as NULL.
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) {
            sqlite3_bind_null(stmt, index);
            return;
        }
        const QByteArray s = d.toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the byte array is gone
        // when this block ends, before the statement is stepped.
        sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// SQLite counts parameters from 1 and the list from 0, so params[0] goes to the first mark. The
// statement comes without old bindings (release() clears them), so marks beyond the end of the
// list read as NULL.
void bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
}

// Goes by the type of the stored value, not of the declared column, since SQLite lets each row
// hold its own. Text and blobs are copied, because SQLite's pointers stop being valid at the next
// step, reset or finalize.
QVariant columnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    }
}

void readRow(sqlite3_stmt *stmt, QVariantList &row)
{
    const int n = sqlite3_column_count(stmt);
    row.clear();
    row.reserve(n);
    for (int c = 0; c < n; ++c)
        row.append(columnValue(stmt, c));
}

// Why a data folder or its database cannot be used, found before anything is written there,
// so that a damaged file, a file of a newer program or a folder without rights is left exactly
// as it was. Empty when it can be opened.
QString folderProblem(const QString &folder, const QString &path)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    const QString shownFile = QDir::toNativeSeparators(path);
    const QByteArray folderName = QFile::encodeName(folder);
#ifdef Q_OS_UNIX
    if (::access(folderName.constData(), R_OK | X_OK) != 0)
        return QStringLiteral("Permission to the data folder %1 is denied.").arg(shownFolder);
    // The engine keeps its lock and log files beside the database: a folder it cannot write to
    // cannot hold books, even when the file itself could be read.
    if (::access(folderName.constData(), W_OK) != 0)
        return QStringLiteral("The data folder %1 is read-only.").arg(shownFolder);
#endif
    const QFileInfo file(path);
    // A missing file is no problem but the start of new books, which open() notes in m_isNew.
    if (!file.exists())
        return {};
    if (!file.isFile())
        return QStringLiteral("%1 is a folder, not a database file. It has been left as it is.").arg(shownFile);
#ifdef Q_OS_UNIX
    const QByteArray fileName = QFile::encodeName(path);
    if (::access(fileName.constData(), R_OK) != 0)
        return QStringLiteral("Permission to the database file %1 is denied.").arg(shownFile);
    if (::access(fileName.constData(), W_OK) != 0)
        return QStringLiteral("The database file %1 is read-only.").arg(shownFile);
#endif
    // An empty file, or one that does not start as a database does, would be taken for blank
    // books and written over.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Permission to the database file %1 is denied.").arg(shownFile);
    // The length 16 is given because the header ends in a zero byte that takes part in the
    // comparison. An empty file yields 0 bytes, which differ from the header, so it is refused as
    // well.
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (f.read(kHeader.size()) != kHeader)
        return QStringLiteral("The database file %1 is damaged: it is not a database. It has been left as it is.")
            .arg(shownFile);
    return {};
}

// SQLite calls this for each use of a function registered by defineFunction(); the user data is
// the copy of the function made there. Blob arguments take the default branch and arrive as text.
void callSqlFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *function = static_cast<const Database::SqlFunction *>(sqlite3_user_data(context));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_INTEGER:
            args << QVariant(qint64(sqlite3_value_int64(argv[i])));
            break;
        case SQLITE_FLOAT:
            args << QVariant(sqlite3_value_double(argv[i]));
            break;
        case SQLITE_NULL:
            args << QVariant();
            break;
        default:
            args << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                               sqlite3_value_bytes(argv[i])));
            break;
        }
    }
    const QVariant result = (*function)(args);
    switch (result.typeId()) {
    // Only a QVariant without a type becomes SQL NULL. A null that still carries a type takes the
    // branch of that type and gives its empty value, such as 0 for a number.
    case QMetaType::UnknownType:
        sqlite3_result_null(context);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(context, result.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, result.toDouble());
        break;
    default: {
        const QByteArray text = result.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// SQLite calls this when the function is replaced, when the connection closes or when registering
// fails, so defineFunction() must not delete the copy itself.
void destroySqlFunction(void *function) { delete static_cast<Database::SqlFunction *>(function); }

}  // namespace

// The rows of a statement stepped as they are asked for; the column of a table of the schema
// is known by its origin.
class SqliteRows final : public Rows {
public:
    // The statement arrives bound but not stepped, and from here on this object has to give it
    // back. A column computed by an expression has no table or origin, so its field stays unset; a
    // column found in the schema points into it, so the schema must outlive the rows.
    SqliteRows(SqliteEngine &engine, const QString &sql, sqlite3_stmt *stmt, bool owned)
        : m_engine(engine), m_sql(sql), m_stmt(stmt), m_owned(owned)
    {
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char *table = sqlite3_column_table_name(stmt, i);
            const char *origin = sqlite3_column_origin_name(stmt, i);
            if (table && origin && engine.m_schema)
                if (const TableDef *t = engine.m_schema->find(QString::fromUtf8(table))) {
                    const int f = t->indexOf(QString::fromUtf8(origin));
                    if (f >= 0)
                        c.field = &t->fields()[f];
                }
            m_columns << c;
        }
    }
    ~SqliteRows() override { finish(); }

    const QList<Column> &columns() const override { return m_columns; }

    // Gives false both at the end and on failure. The error is written only on failure, so a
    // caller needs to start with a clear one to tell the two apart.
    bool next(QVariantList &row, Error &error) override
    {
        if (!m_stmt)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            readRow(m_stmt, row);
            return true;
        }
        if (rc != SQLITE_DONE) {
            error = m_engine.failure(m_sql);
            logFailure(error, m_engine.location());
        }
        // The statement goes back to the cache as soon as the rows end, not when this object dies,
        // so the same SQL can use it again. Later calls find m_stmt null and stop above.
        finish();
        return false;
    }

private:
    void finish()
    {
        if (m_stmt)
            m_engine.release(m_sql, m_stmt, m_owned);
        m_stmt = nullptr;
    }

    SqliteEngine &m_engine;
    QString m_sql;
    sqlite3_stmt *m_stmt;
    bool m_owned;
    QList<Column> m_columns;
};

QString SqliteEngine::fileName() { return QStringLiteral("tallyvane.db"); }

// SQLite does not fully close a connection whose statements are alive, so the cached ones are
// finalized first, busy or not. The lock goes last, so that it covers the whole life of the
// connection.
SqliteEngine::~SqliteEngine()
{
    for (const Cached &c : std::as_const(m_statements))
        sqlite3_finalize(c.stmt);
    m_statements.clear();
    if (m_qdb.isValid()) {
        m_qdb.close();
        // removeDatabase() wants no QSqlDatabase object left that refers to the connection, so the
        // member lets go of it first.
        m_qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
}

// Apart from the folder itself, nothing is created until folderProblem() has found nothing wrong.
// After that, each early return destroys the half-built engine, whose destructor closes what was
// opened so far.
std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString &folder, const Schema &schema, Error &error)
{
    const QString path = QDir(folder).filePath(fileName());
    if (!QDir().mkpath(folder)) {
        error = {QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder)), {}};
        return nullptr;
    }
    if (const QString problem = folderProblem(folder, path); !problem.isEmpty()) {
        error = {problem, {}};
        return nullptr;
    }
    std::unique_ptr<SqliteEngine> e(new SqliteEngine);
    // Asked before connecting, since opening the connection makes the file.
    e->m_isNew = !QFileInfo::exists(path);
    e->m_connectionName = QStringLiteral("tallyvane-%1").arg(nextConnectionNumber());
    e->m_schema = &schema;
    e->m_folder = folder;
    e->m_path = path;

#ifdef Q_OS_UNIX
    // Every connection holds a shared lock on a file beside the database; exclusive use (index
    // rebuild, restore) needs it alone.
    e->m_lockFd = ::open(QFile::encodeName(path + QStringLiteral(".users")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                         0666);
    if (e->m_lockFd < 0) {
        // Saved at once, because the calls that build the message could overwrite errno.
        const int cause = errno;
        error = {cause == EROFS
                     ? QStringLiteral("The data folder %1 is read-only.").arg(QDir::toNativeSeparators(folder))
                     : QStringLiteral("Permission to the data folder %1 is denied.").arg(QDir::toNativeSeparators(folder)),
                 {}};
        return nullptr;
    }
    // Fails at once instead of waiting when another program holds the lock exclusively. Once
    // taken, the lock lasts until the descriptor is closed.
    if (::flock(e->m_lockFd, LOCK_SH | LOCK_NB) != 0) {
        error = {QStringLiteral("The database is in exclusive use by another program."), {}};
        return nullptr;
    }
#endif

    e->m_qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e->m_connectionName);
    e->m_qdb.setDatabaseName(path);
    e->m_qdb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kDefaultBusyTimeoutMs));
    if (!e->m_qdb.open()) {
        error = {e->m_qdb.lastError().text(), {}};
        return nullptr;
    }
    // Qt hands out the native handle inside a QVariant, so its type name is checked before the
    // pointer is taken. Any other type leaves m_handle null and the opening fails below.
    const QVariant h = e->m_qdb.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        e->m_handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!e->m_handle) {
        error = {QStringLiteral("The SQLite driver gives no connection handle."), {}};
        return nullptr;
    }
    // A file that cannot even be read is damaged; nothing is written to it before this.
    std::vector<QVariantList> tables;
    // SQLite reads the file lazily, so connecting can succeed on a broken one. Counting the schema
    // table forces the first real read.
    Error readError;
    if (!e->select(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {},
                   [](const QVariantList &) { return true; }, readError)) {
        error = {QStringLiteral("The database file %1 is damaged: it cannot be read (%2). It has been left as it is.")
                     .arg(QDir::toNativeSeparators(path), readError.text),
                 {}};
        return nullptr;
    }
    return e;
}

Error SqliteEngine::failure(const QString &sql) const
{
    return {QString::fromUtf8(sqlite3_errmsg(m_handle)), sql, sqlite3_extended_errcode(m_handle)};
}

// There are three outcomes. An idle cached statement is marked busy and lent out. An unknown text
// is prepared, cached and lent out. When the cached one is busy, say because a row callback runs
// the same query again, a second one is prepared for this caller alone and never enters the cache.
sqlite3_stmt *SqliteEngine::acquire(const QString &sql, bool &owned, Error &error)
{
    owned = false;
    auto it = m_statements.find(sql);
    if (it != m_statements.end() && !it->busy) {
        it->busy = true;
        return it->stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        error = failure(sql);
        logFailure(error, m_folder);
        return nullptr;
    }
    if (it != m_statements.end()) {
        owned = true;  // the cached one is being stepped by a caller further up
        return stmt;
    }
    m_statements.insert(sql, Cached{stmt, true});
    return stmt;
}

void SqliteEngine::release(const QString &sql, sqlite3_stmt *stmt, bool owned)
{
    if (owned) {
        sqlite3_finalize(stmt);
        return;
    }
    // The reset ends the statement's read, so that it no longer keeps a lock or snapshot. The
    // pointer is compared as well as the text: after dropStatements() the same SQL may be cached
    // anew with another statement, which must not be marked idle in place of this one.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto it = m_statements.find(sql);
    if (it != m_statements.end() && it->stmt == stmt)
        it->busy = false;
    else
        sqlite3_finalize(stmt);  // dropped from the cache while in use
}

void SqliteEngine::dropStatements()
{
    for (auto it = m_statements.begin(); it != m_statements.end();) {
        if (it->busy) {
            ++it;  // its user finalizes it when done (release finds it gone)
            continue;
        }
        sqlite3_finalize(it->stmt);
        it = m_statements.erase(it);
    }
    // Busy statements stay prepared for their users but leave the cache.
    m_statements.clear();
}

// Runs one or more statements without parameters and drops any rows. It stops at the first
// failure; what ran before it stays done unless a surrounding transaction is rolled back.
bool SqliteEngine::execScript(const QString &sql, Error &error)
{
    observe(sql);
    char *msg = nullptr;
    if (sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        error = {QString::fromUtf8(msg ? msg : sqlite3_errmsg(m_handle)), sql, sqlite3_extended_errcode(m_handle)};
        sqlite3_free(msg);
        logFailure(error, m_folder);
        return false;
    }
    return true;
}

// The statement counts as busy while the callback runs, so the callback may run other queries,
// even this same one. The list it gets is refilled for each row, so it has to copy what it wants
// to keep.
bool SqliteEngine::select(const QString &sql, const QVariantList &params, const RowFunction &row, Error &error)
{
    observe(sql);
    bool owned = false;
    sqlite3_stmt *stmt = acquire(sql, owned, error);
    if (!stmt)
        return false;
    bindAll(stmt, params);
    QVariantList values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        readRow(stmt, values);
        if (!row(values)) {
            // The caller has seen enough: this counts as success, and release() resets the
            // statement although rows are left.
            rc = SQLITE_DONE;
            break;
        }
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        // Read before release(), because a later call on the handle can replace its message.
        error = failure(sql);
        logFailure(error, m_folder);
    }
    release(sql, stmt, owned);
    return ok;
}

std::unique_ptr<Rows> SqliteEngine::open(const QString &sql, const QVariantList &params, Error &error)
{
    observe(sql);
    bool owned = false;
    sqlite3_stmt *stmt = acquire(sql, owned, error);
    if (!stmt)
        return nullptr;
    bindAll(stmt, params);
    return std::make_unique<SqliteRows>(*this, sql, stmt, owned);
}

// Both outputs are optional. SQLite keeps them per connection, not per statement: after an UPDATE,
// lastId still gives the row number of some earlier INSERT.
bool SqliteEngine::write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed,
                         Error &error)
{
    observe(sql);
    bool owned = false;
    sqlite3_stmt *stmt = acquire(sql, owned, error);
    if (!stmt)
        return false;
    bindAll(stmt, params);
    // The statement is stepped until SQLITE_DONE even when it has RETURNING, since only then is it
    // complete and, outside a transaction, committed.
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW)  // a statement that also returns rows
        rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (ok) {
        if (lastId)
            *lastId = sqlite3_last_insert_rowid(m_handle);
        if (changed)
            *changed = sqlite3_changes64(m_handle);
    } else {
        error = failure(sql);
        logFailure(error, m_folder);
    }
    release(sql, stmt, owned);
    return ok;
}

// IMMEDIATE takes the write lock here, so waiting for another writer happens at the start and
// under the busy timeout. After a plain BEGIN, a transaction that has read would have to upgrade
// at its first write, which can fail at once when another program has written meanwhile.
bool SqliteEngine::begin(Error &error) { return execScript(QStringLiteral("BEGIN IMMEDIATE"), error); }
bool SqliteEngine::commit(Error &error) { return execScript(QStringLiteral("COMMIT"), error); }

// SQLite rolls some failed transactions back by itself. The ROLLBACK then fails too, which is
// logged but not reported.
void SqliteEngine::rollback()
{
    Error ignored;
    execScript(QStringLiteral("ROLLBACK"), ignored);
}

// A deferred transaction: its snapshot is taken by its first read, and it holds no writer back.
bool SqliteEngine::beginRead(Error &error) { return execScript(QStringLiteral("BEGIN"), error); }

// A transaction left open would keep later reads on its old snapshot, so a failed COMMIT is
// followed by a ROLLBACK.
void SqliteEngine::endRead()
{
    Error ignored;
    if (!execScript(QStringLiteral("COMMIT"), ignored))
        execScript(QStringLiteral("ROLLBACK"), ignored);
}

void SqliteEngine::setBusyTimeout(int ms) { sqlite3_busy_timeout(m_handle, ms); }

// An underscore is a wildcard in LIKE, so it is escaped: only names that begin with sqlite_ are
// left out, while a table called sqlites1 stays in the list.
QStringList SqliteEngine::tableNames()
{
    QStringList out;
    Error ignored;
    select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
                          "'\\' ORDER BY name"),
           {},
           [&](const QVariantList &r) {
               out << r.value(0).toString();
               return true;
           },
           ignored);
    return out;
}

// A failed query reads as a missing table: select() logs the error, but the caller does not get
// it.
bool SqliteEngine::tableExists(const QString &table)
{
    bool found = false;
    Error ignored;
    select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"), {table.toUpper()},
           [&](const QVariantList &) {
               found = true;
               return false;
           },
           ignored);
    return found;
}

// Table and column names both come back in upper case, so look-ups have to use upper case too.
QHash<QString, QSet<QString>> SqliteEngine::columns()
{
    QHash<QString, QSet<QString>> out;
    Error ignored;
    select(QStringLiteral("SELECT upper(m.name), upper(p.name) FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                          "WHERE m.type = 'table'"),
           {},
           [&](const QVariantList &r) {
               out[r.value(0).toString()].insert(r.value(1).toString());
               return true;
           },
           ignored);
    return out;
}

bool SqliteEngine::hasColumn(const QString &table, const QString &column)
{
    bool found = false;
    Error ignored;
    select(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE upper(name) = ?"), {table, column.toUpper()},
           [&](const QVariantList &) {
               found = true;
               return false;
           },
           ignored);
    return found;
}

// An empty table name asks for the indexes of all tables. Those SQLite makes itself for PRIMARY
// KEY and UNIQUE have no SQL text and are left out.
QStringList SqliteEngine::indexNames(const QString &table)
{
    QStringList out;
    Error ignored;
    const auto add = [&](const QVariantList &r) {
        out << r.value(0).toString().toUpper();
        return true;
    };
    if (table.isEmpty())
        select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), {}, add,
               ignored);
    else
        select(QStringLiteral(
                   "SELECT name FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = ? AND sql IS NOT NULL"),
               {table.toUpper()}, add, ignored);
    return out;
}

bool SqliteEngine::readVersion(int &version, Error &error)
{
    version = 0;
    return select(QStringLiteral("PRAGMA user_version"), {},
                  [&](const QVariantList &r) {
                      version = r.value(0).toInt();
                      return false;
                  },
                  error);
}

bool SqliteEngine::writeVersion(int version, Error &error)
{
    return execScript(QStringLiteral("PRAGMA user_version = %1").arg(version), error);
}

// Packs two counters into one number: above, the rows changed by this connection; below, SQLite's
// data version, which moves when another connection commits. With 3 changes and version 2 the
// stamp is 3 * 4294967296 + 2 = 12884901890. Compare stamps only for equality, since the size of a
// difference has no meaning.
quint64 SqliteEngine::changeStamp()
{
    unsigned int version = 0;
    sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (quint64(sqlite3_total_changes64(m_handle)) << 32) + version;
}

// The function is marked deterministic, which lets SQLite reuse a result for equal arguments, so
// it must depend on nothing but them.
bool SqliteEngine::defineFunction(const QString &name, int argCount, const Database::SqlFunction &function,
                                  const ServerFunction &, Error &error)
{
    auto *held = new Database::SqlFunction(function);
    // SQLite owns `held` from here on, also when the call fails.
    if (sqlite3_create_function_v2(m_handle, name.toUtf8().constData(), argCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   held, &callSqlFunction, nullptr, nullptr, &destroySqlFunction)
        != SQLITE_OK) {
        error = failure(QStringLiteral("define function ") + name);
        logFailure(error, m_folder);
        return false;
    }
    return true;
}

// Does not wait, and fails while any other connection holds the shared lock, one of this same
// process included, since each has its own descriptor. releaseExclusive() goes back to the shared
// lock.
bool SqliteEngine::takeExclusive(Error &error)
{
#ifdef Q_OS_UNIX
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::flock(m_lockFd, LOCK_SH | LOCK_NB);  // a failed conversion may have dropped the shared lock
        error = {QStringLiteral("The database is in use by another program."), {}};
        return false;
    }
#else
    Q_UNUSED(error);
#endif
    return true;
}

void SqliteEngine::releaseExclusive()
{
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_SH | LOCK_NB);
#endif
}

// The fourth column of a plan row is its readable text. No parameters are bound, and the statement
// itself is planned but not run.
bool SqliteEngine::plan(const QString &sql, QStringList &lines, Error &error)
{
    lines.clear();
    return select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {},
                  [&](const QVariantList &r) {
                      lines << r.value(3).toString();
                      return true;
                  },
                  error);
}

// SQLite numbers a new row after the highest by itself.
bool SqliteEngine::renumberAfter(const QString &, Error &) { return true; }

// SQLite: ANALYZE for a file never analysed, else PRAGMA optimize, which analyses the tables the
// connection's statements used whose statistics are missing or far out of date. Both sample
// kAnalysisRows rows of each index. They wait for no other desktop: a locked file is analysed
// another time.
void SqliteEngine::refreshStatistics(bool opening)
{
    // Inside a transaction the analysis would become part of it and keep its locks until the end,
    // so it is left for another time.
    sqlite3 *handle = m_handle;
    if (!handle || !sqlite3_get_autocommit(handle))
        return;
    sqlite3_stmt *stmt = nullptr;
    // The timeout in force is read so that it can be put back at the end; setBusyTimeout() may
    // have changed it. The default stands in when it cannot be read.
    int busyMs = kDefaultBusyTimeoutMs;
    if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        busyMs = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    bool analysed = true;
    if (opening) {
        stmt = nullptr;
        analysed = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'", -1, &stmt,
                                      nullptr)
                       == SQLITE_OK
                   && sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
    }
    // With a timeout of 0 a locked file fails at once. The results below are ignored, because
    // stale statistics cost speed and not correctness.
    sqlite3_busy_timeout(handle, 0);
    const QByteArray limit = QByteArray("PRAGMA analysis_limit = ") + QByteArray::number(kAnalysisRows);
    sqlite3_exec(handle, limit.constData(), nullptr, nullptr, nullptr);
    // 0x10002: also the tables no statement has used yet (SQLite 3.46 and later; earlier ones
    // take the analysis bit alone).
    sqlite3_exec(handle, analysed ? "PRAGMA optimize = 0x10002" : "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle, busyMs);
}

// VACUUM fails inside a transaction or while a statement of this connection is under way, so rows
// still being read have to be finished before this is called.
bool SqliteEngine::pack(Error &error)
{
    dropStatements();
    if (!execScript(QStringLiteral("VACUUM"), error))
        return false;
    // The compacted file went through the log: give the log's room back too. A reader of another
    // program may keep it for now; the next checkpoint does it then.
    sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

}  // namespace db::detail
