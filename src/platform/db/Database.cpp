#include "Database.h"

#include "Failures.h"
#include "KeptTotals.h"
#include "Locations.h"
#include "Table.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <sqlite3.h>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace db {

namespace {

constexpr int kDefaultBusyTimeoutMs = 5000;
// Rows of each index an analysis reads: enough for the planner to tell a company tag from a
// key, and a few milliseconds on a book of millions of rows.
constexpr int kAnalysisRows = 1000;

int nextConnectionNumber()
{
    static int n = 0;
    return ++n;
}

QHash<QString, std::shared_ptr<Database::Impl>> &sharedConnections()
{
    static QHash<QString, std::shared_ptr<Database::Impl>> map;
    return map;
}

Error &openError()
{
    static Error e;
    return e;
}

QHash<const Schema *, BlankDatabaseHook> &blankHooks()
{
    static QHash<const Schema *, BlankDatabaseHook> hooks;
    return hooks;
}

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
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
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) {
            sqlite3_bind_null(stmt, index);
            return;
        }
        const QByteArray s = d.toString(Qt::ISODate).toUtf8();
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
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                          sqlite3_column_bytes(stmt, col));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    }
}

}  // namespace

struct Database::Impl {
    QString connectionName;
    QSqlDatabase qdb;
    sqlite3 *handle = nullptr;
    const Schema *schema = nullptr;
    QString folder;
    QString path;
    mutable Error lastError;
    int lockFd = -1;
    int exclusiveHolders = 0;
    int txDepth = 0;
    bool txFailed = false;
    std::vector<Table *> cursors;
    mutable QHash<QString, sqlite3_stmt *> statements;
    bool opened = false;  // the file passed every check of open(): it may be written

    ~Impl()
    {
        for (sqlite3_stmt *s : std::as_const(statements))
            sqlite3_finalize(s);
        statements.clear();
        if (opened && handle && txDepth == 0)
            refreshStatistics(Database::StatisticsMoment::Closing);
        if (qdb.isValid()) {
            qdb.close();
            qdb = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
        }
#ifdef Q_OS_UNIX
        if (lockFd >= 0)
            ::close(lockFd);
#endif
    }

    bool fail(const QString &sql) const
    {
        lastError = {QString::fromUtf8(sqlite3_errmsg(handle)), sql, sqlite3_extended_errcode(handle)};
        logFailure(lastError, folder);
        return false;
    }

    // A cached prepared statement, reset and ready for new bindings.
    sqlite3_stmt *statement(const QString &sql) const
    {
        auto it = statements.constFind(sql);
        if (it != statements.constEnd())
            return it.value();
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
            fail(sql);
            return nullptr;
        }
        statements.insert(sql, stmt);
        return stmt;
    }

    void dropStatements() const
    {
        for (sqlite3_stmt *s : std::as_const(statements))
            sqlite3_finalize(s);
        statements.clear();
    }

    void refreshStatistics(Database::StatisticsMoment moment) const;

    bool execRaw(const QString &sql) const
    {
        char *msg = nullptr;
        if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
            lastError = {QString::fromUtf8(msg ? msg : sqlite3_errmsg(handle)), sql, sqlite3_extended_errcode(handle)};
            sqlite3_free(msg);
            logFailure(lastError, folder);
            return false;
        }
        return true;
    }
};

// Rows posted inside a rolled-back transaction, or replaced by a restore, are gone: every open
// cursor of the connection reads its row identities again.
static void refreshCursors(Database::Impl &impl)
{
    const std::vector<Table *> cursors = impl.cursors;
    for (Table *t : cursors)
        if (t->isOpen())
            t->refresh();
}

// SQLite: ANALYZE for a file never analysed, else PRAGMA optimize, which analyses the tables the
// connection's statements used whose statistics are missing or far out of date. Both sample
// kAnalysisRows rows of each index. They wait for no other desktop: a locked file is analysed
// another time.
void Database::Impl::refreshStatistics(Database::StatisticsMoment moment) const
{
    if (!handle || txDepth > 0)
        return;
    sqlite3_stmt *stmt = nullptr;
    int busyMs = kDefaultBusyTimeoutMs;
    if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        busyMs = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    bool analysed = true;
    if (moment == Database::StatisticsMoment::Opening) {
        stmt = nullptr;
        analysed = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'", -1, &stmt,
                                      nullptr)
                       == SQLITE_OK
                   && sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
    }
    sqlite3_busy_timeout(handle, 0);
    const QByteArray limit = QByteArray("PRAGMA analysis_limit = ") + QByteArray::number(kAnalysisRows);
    sqlite3_exec(handle, limit.constData(), nullptr, nullptr, nullptr);
    // 0x10002: also the tables no statement has used yet (SQLite 3.46 and later; earlier ones
    // take the analysis bit alone).
    sqlite3_exec(handle, analysed ? "PRAGMA optimize = 0x10002" : "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle, busyMs);
}

void Database::refreshStatistics(StatisticsMoment moment) const
{
    if (isOpen())
        d->refreshStatistics(moment);
}

ExclusiveUse::~ExclusiveUse()
{
    if (m_holders && --*m_holders > 0)
        return;
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_SH | LOCK_NB);
#endif
}

Database::Database() = default;
Database::~Database() = default;
Database::Database(const Database &) = default;
Database &Database::operator=(const Database &) = default;
Database::Database(std::shared_ptr<Impl> impl) : d(std::move(impl)) {}

QString Database::fileName() { return QStringLiteral("tallyvane.db"); }

QStringList Database::engineFiles()
{
    const QString db = fileName();
    return {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), db + QStringLiteral("-journal"),
            db + QStringLiteral(".users")};
}

Error Database::lastOpenError() { return openError(); }

void Database::setBlankDatabaseHook(const Schema &schema, BlankDatabaseHook hook)
{
    blankHooks().insert(&schema, std::move(hook));
}

Database Database::forAlias(const QString &alias)
{
    const AliasLocation where = aliasLocation(alias);
    const QFileInfo named(where.folder);
    if (where.named && !named.isDir()) {
        openError() = {(named.exists() ? QStringLiteral("The data folder %1, which Aliases.ini names for %2, is a file, "
                                                        "not a folder.")
                                       : QStringLiteral("The data folder %1, which Aliases.ini names for %2, does not exist."))
                           .arg(QDir::toNativeSeparators(where.folder), alias.toUpper()),
                       {}};
        return {};
    }
    return open(where.folder);
}

namespace {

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
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (f.read(kHeader.size()) != kHeader)
        return QStringLiteral("The database file %1 is damaged: it is not a database. It has been left as it is.")
            .arg(shownFile);
    return {};
}

}  // namespace

void Database::closeShared() { sharedConnections().clear(); }

// Creates the tables of the schema that the file lacks (blank-database tables only) and adds
// the columns and index tags that an older file's tables lack, so that every declared field can
// be used and every read a tag serves stays a keyed one. A table, column or tag that cannot be
// added does not stop the database from opening: the start-up upgrades of the main window try
// again and name what failed, and a missing tag is tried again at the next start.
static void ensureSchema(Database &db)
{
    const QStringList present = db.tableNames();
    QSet<QString> have;
    for (const QString &t : present)
        have.insert(t.toUpper());
    for (const TableDef *t : db.schema().tables()) {
        if (!have.contains(t->name())) {
            if (t->createdInBlankDatabase())
                db.createTable(t->name());
            continue;
        }
        for (const FieldDef &f : t->fields())
            db.addColumn(t->name(), f);
    }
    db.addMissingTags();
}

Database Database::open(const QString &dataFolder, const Schema &schema, bool shared)
{
    openError() = {};
    const QString folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QString path = QDir(folder).filePath(fileName());
    if (shared) {
        auto it = sharedConnections().constFind(path);
        if (it != sharedConnections().constEnd())
            return Database(it.value());
    }
    if (!QDir().mkpath(folder)) {
        openError() = {QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder)), {}};
        return {};
    }
    if (const QString problem = folderProblem(folder, path); !problem.isEmpty()) {
        openError() = {problem, {}};
        return {};
    }
    const bool isNew = !QFileInfo::exists(path);

    auto impl = std::make_shared<Impl>();
    impl->connectionName = QStringLiteral("tallyvane-%1").arg(nextConnectionNumber());
    impl->schema = &schema;
    impl->folder = folder;
    impl->path = path;

#ifdef Q_OS_UNIX
    // Every connection holds a shared lock on a file beside the database; exclusive use (index
    // rebuild, restore) needs it alone.
    impl->lockFd = ::open(QFile::encodeName(path + QStringLiteral(".users")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (impl->lockFd < 0) {
        const int cause = errno;
        openError() = {cause == EROFS ? QStringLiteral("The data folder %1 is read-only.").arg(QDir::toNativeSeparators(folder))
                                      : QStringLiteral("Permission to the data folder %1 is denied.")
                                            .arg(QDir::toNativeSeparators(folder)),
                       {}};
        return {};
    }
    if (::flock(impl->lockFd, LOCK_SH | LOCK_NB) != 0) {
        openError() = {QStringLiteral("The database is in exclusive use by another program."), {}};
        return {};
    }
#endif

    impl->qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->connectionName);
    impl->qdb.setDatabaseName(path);
    impl->qdb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kDefaultBusyTimeoutMs));
    if (!impl->qdb.open()) {
        openError() = {impl->qdb.lastError().text(), {}};
        return {};
    }
    const QVariant h = impl->qdb.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        impl->handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!impl->handle) {
        openError() = {QStringLiteral("The SQLite driver gives no connection handle."), {}};
        return {};
    }

    Database db(impl);
    // The version is read before anything writes to the file: a file of a newer program is
    // left as it is, and one that cannot even be read is damaged.
    int fileVersion = 0;
    {
        QVariantList version, tables;
        bool found = false, listed = false;
        if (!db.selectRow(QStringLiteral("PRAGMA user_version"), {}, version, found)
            || !db.selectRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, tables, listed)) {
            openError() = {QStringLiteral("The database file %1 is damaged: it cannot be read (%2). It has been left as "
                                          "it is.")
                               .arg(QDir::toNativeSeparators(path), impl->lastError.text),
                           {}};
            return {};
        }
        fileVersion = found && !version.isEmpty() ? version.front().toInt() : 0;
    }
    if (fileVersion > schema.version()) {
        openError() = {QStringLiteral("The database file %1 was written by a newer version of the program (file version "
                                      "%2; this program writes version %3). It has been left as it is.")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(fileVersion)
                           .arg(schema.version()),
                       {}};
        return {};
    }
    if (!impl->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"))
        || !impl->execRaw(QStringLiteral("PRAGMA synchronous=FULL"))) {
        openError() = {QStringLiteral("The database file %1 cannot be opened: %2")
                           .arg(QDir::toNativeSeparators(path), impl->lastError.cause()),
                       {}};
        return {};
    }

    // The program's SQL functions, defined once for the life of the connection (before the
    // blank database's hook, which may call them): redefining one later would fail while any
    // statement of the connection is open.
    for (const SqlFunctionDef &f : schema.functions()) {
        if (!db.defineFunction(f.name, f.argCount, f.function)) {
            openError() = {QStringLiteral("The database file %1 cannot be opened: %2")
                               .arg(QDir::toNativeSeparators(path), impl->lastError.cause()),
                           {}};
            return {};
        }
    }

    bool ok = true;
    if (isNew) {
        Transaction tx(db);
        ok = tx.isActive();
        for (const TableDef *t : schema.tables())
            if (ok && t->createdInBlankDatabase())
                ok = db.createTable(t->name());
        if (ok) {
            auto hook = blankHooks().constFind(&schema);
            if (hook != blankHooks().constEnd() && hook.value()) {
                Error e;
                ok = hook.value()(db, e);
                if (!ok)
                    impl->lastError = e;
            }
        }
        ok = ok && tx.commit();
        if (!ok && !impl->lastError.isSet())
            impl->lastError = tx.lastError();
    } else {
        ensureSchema(db);
    }
    ok = ok && db.keepTotals();
    // The file now holds this schema's tables: it carries its version (an older file's first
    // opening by this program stamps it).
    if (ok && fileVersion < schema.version()
        && !impl->execRaw(QStringLiteral("PRAGMA user_version = %1").arg(schema.version())))
        ok = false;
    if (!ok) {
        openError() = impl->lastError;
        if (isNew) {
            db = Database();
            impl.reset();
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        }
        return {};
    }
    impl->opened = true;
    // A blank book has nothing to analyse yet; its tables get statistics as it is used.
    if (!isNew)
        impl->refreshStatistics(StatisticsMoment::Opening);
    if (shared) {
        // Connections must close while the application object (and Qt's SQL drivers) still
        // exist, not among the static destructors after it.
        static bool cleanupInstalled = false;
        if (!cleanupInstalled) {
            qAddPostRoutine(&Database::closeShared);
            cleanupInstalled = true;
        }
        sharedConnections().insert(path, impl);
    }
    return db;
}

bool Database::isOpen() const { return d && d->handle; }
QString Database::dataFolder() const { return d ? d->folder : QString(); }
QString Database::filePath() const { return d ? d->path : QString(); }
const Schema &Database::schema() const
{
    static const Schema empty;
    return d && d->schema ? *d->schema : empty;
}
QSqlDatabase Database::sql() const { return d ? d->qdb : QSqlDatabase(); }
sqlite3 *Database::handle() const { return d ? d->handle : nullptr; }
Error Database::lastError() const { return d ? d->lastError : openError(); }
void Database::setLastError(const Error &error) const
{
    if (d)
        d->lastError = error;
}

void Database::setBusyTimeout(int ms)
{
    if (d)
        sqlite3_busy_timeout(d->handle, ms);
}

bool Database::exec(const QString &sql, const QVariantMap &params) const
{
    if (!isOpen())
        return false;
    QSqlQuery q(d->qdb);
    if (!q.prepare(sql)) {
        d->lastError = queryFailure(q.lastError(), sql, d->folder);
        return false;
    }
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        d->lastError = queryFailure(q.lastError(), sql, d->folder);
        return false;
    }
    return true;
}

namespace {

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

void destroySqlFunction(void *function) { delete static_cast<Database::SqlFunction *>(function); }

}  // namespace

bool Database::defineFunction(const QString &name, int argCount, SqlFunction function) const
{
    if (!isOpen() || !function)
        return false;
    auto *held = new SqlFunction(std::move(function));
    // SQLite owns `held` from here on, also when the call fails.
    if (sqlite3_create_function_v2(d->handle, name.toUtf8().constData(), argCount,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC, held, &callSqlFunction, nullptr, nullptr,
                                   &destroySqlFunction)
        != SQLITE_OK)
        return d->fail(QStringLiteral("define function ") + name);
    return true;
}

QStringList Database::tableNames() const
{
    QStringList out;
    QVariantList row;
    if (!isOpen())
        return out;
    const QString sql = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    sqlite3_stmt *stmt = d->statement(sql);
    if (!stmt)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << columnValue(stmt, 0).toString();
    sqlite3_reset(stmt);
    return out;
}

bool Database::tableExists(const QString &table) const
{
    if (!isOpen())
        return false;
    bool found = false;
    QVariantList row;
    selectRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"),
              {Schema::normalName(table)}, row, found);
    return found;
}

bool Database::hasColumn(const QString &table, const QString &column) const
{
    if (!isOpen())
        return false;
    bool found = false;
    QVariantList row;
    selectRow(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE upper(name) = ?"),
              {Schema::normalName(table), column.toUpper()}, row, found);
    return found;
}

bool Database::addColumn(const QString &table, const FieldDef &column)
{
    if (hasColumn(table, column.name))
        return true;
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                            .arg(quoted(Schema::normalName(table)), quoted(column.name.toUpper()), column.sqlType());
    d->dropStatements();
    return d->execRaw(sql);
}

bool Database::createTable(const QString &table)
{
    const TableDef &t = schema().table(table);
    if (!d->execRaw(t.createTableSql()))
        return false;
    for (const QString &sql : t.createIndexSql())
        if (!d->execRaw(sql))
            return false;
    return true;
}

bool Database::addMissingTags()
{
    if (!isOpen())
        return false;
    QSet<QString> indexes;
    {
        sqlite3_stmt *stmt = d->statement(QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'index'"));
        if (!stmt)
            return false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes.insert(columnValue(stmt, 0).toString());
        sqlite3_reset(stmt);
    }
    bool ok = true;
    for (const TableDef *t : schema().tables()) {
        const QStringList sql = t->createIndexSql();
        for (int i = 0; i < t->tagDefs().size(); ++i) {
            if (indexes.contains(t->indexName(t->tagDefs()[i]).toUpper()) || !tableExists(t->name()))
                continue;
            d->dropStatements();
            ok = d->execRaw(sql[i]) && ok;
        }
    }
    return ok;
}

bool Database::rebuildTags(const QString &table)
{
    const TableDef &t = schema().table(table);
    if (!tableExists(t.name())) {
        d->lastError = {QStringLiteral("The table %1 does not exist.").arg(t.name()), {}};
        return false;
    }
    QStringList existing;
    {
        sqlite3_stmt *stmt = d->statement(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = ? AND sql IS NOT NULL"));
        if (!stmt)
            return false;
        bindValue(stmt, 1, t.name());
        while (sqlite3_step(stmt) == SQLITE_ROW)
            existing << columnValue(stmt, 0).toString();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    d->dropStatements();
    Transaction tx(*this);
    if (!tx.isActive()) {
        d->lastError = tx.lastError();
        return false;
    }
    for (const QString &name : existing)
        if (!d->execRaw(QStringLiteral("DROP INDEX %1").arg(quoted(name))))
            return false;
    for (const QString &sql : t.createIndexSql())
        if (!d->execRaw(sql))
            return false;
    if (!keepTotals(t.name(), true))
        return false;
    if (!tx.commit()) {
        d->lastError = tx.lastError();
        return false;
    }
    return true;
}

bool Database::keepTotals(const QString &table, bool refill)
{
    const QString only = table.isEmpty() ? QString() : Schema::normalName(table);
    for (const TableDef *keeper : schema().tables()) {
        if (!keeper->keptTotals())
            continue;
        const TableDef *source = schema().find(keeper->keptTotals()->source);
        if (!source || !tableExists(source->name()))
            continue;
        if (!only.isEmpty() && only != source->name() && only != keeper->name())
            continue;
        const QStringList names = kept::triggerNames(*keeper);
        const QStringList triggers = kept::triggerSql(*keeper, *source);
        bool current = !refill && tableExists(keeper->name());
        for (int i = 0; current && i < names.size(); ++i) {
            QVariantList row;
            bool found = false;
            current = selectRow(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                {names[i]}, row, found)
                      && found && row.value(0).toString() == triggers[i];
        }
        if (current) {
            QVariantList row;
            bool found = false;
            current = selectRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                {kept::groupIndexName(*keeper)}, row, found)
                      && found;
        }
        if (current)
            continue;
        d->dropStatements();
        Transaction tx(*this);
        if (!tx.isActive()) {
            d->lastError = tx.lastError();
            return false;
        }
        if (!tableExists(keeper->name()) && !createTable(keeper->name()))
            return false;
        for (const QString &name : names)
            if (!d->execRaw(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(name))))
                return false;
        if (!d->execRaw(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(kept::groupIndexName(*keeper))))
            || !d->execRaw(kept::groupIndexSql(*keeper)))
            return false;
        for (const QString &sql : triggers + kept::fillSql(*keeper, *source))
            if (!d->execRaw(sql))
                return false;
        if (!tx.commit()) {
            d->lastError = tx.lastError();
            return false;
        }
    }
    return true;
}

bool Database::emptyTable(const QString &table)
{
    const TableDef &t = schema().table(table);
    return write(QStringLiteral("DELETE FROM %1").arg(quoted(t.name())), {});
}

bool Database::pack()
{
    if (inTransaction()) {
        d->lastError = {QStringLiteral("The database cannot be packed inside a transaction."), {}};
        return false;
    }
    d->dropStatements();
    if (!d->execRaw(QStringLiteral("VACUUM")))
        return false;
    // The compacted file went through the log: give the log's room back too. A reader of another
    // program may keep it for now; the next checkpoint does it then.
    sqlite3_wal_checkpoint_v2(d->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

// Copies every page of `from` into `to` through SQLite's online backup. The destination is
// written in one write transaction from the first step to the last, which rolls back when the
// copy stops part way.
static bool copyDatabase(sqlite3 *to, sqlite3 *from, Error &error, const CopyProgress &progress = {})
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = {QString::fromUtf8(sqlite3_errmsg(to)), QStringLiteral("backup")};
        return false;
    }
    int rc;
    do {
        rc = sqlite3_backup_step(backup, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
        else if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = {QString::fromUtf8(sqlite3_errstr(rc)), QStringLiteral("backup"), rc};
        return false;
    }
    return true;
}

bool Database::backupTo(const QString &filePath, const CopyProgress &progress)
{
    if (!isOpen())
        return false;
    // The copy reads through a connection of its own that holds one read transaction from the
    // first page to the last: every page comes from one snapshot of the books, and what other
    // desktops post meanwhile goes to the log beside it, so it neither waits for the copy nor
    // makes it start again (as a copy read through a shared connection does on every change).
    sqlite3 *source = nullptr;
    const auto openFailed = [&](sqlite3 *handle, const QString &what) {
        d->lastError = {QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "out of memory"), what,
                        handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM};
        logFailure(d->lastError, d->folder);
        return false;
    };
    if (sqlite3_open_v2(QFile::encodeName(d->path).constData(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        openFailed(source, QStringLiteral("snapshot of ") + d->path);
        sqlite3_close(source);
        return false;
    }
    sqlite3_busy_timeout(source, kDefaultBusyTimeoutMs);
    if (sqlite3_exec(source, "BEGIN; SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        openFailed(source, QStringLiteral("snapshot of ") + d->path);
        sqlite3_close(source);
        return false;
    }
    QFile::remove(filePath);
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        openFailed(target, QStringLiteral("backup to ") + filePath);
        sqlite3_close(target);
        sqlite3_close(source);
        return false;
    }
    Error e;
    bool ok = copyDatabase(target, source, e, progress);
    // A backup is one self-contained file: no write-ahead log beside it.
    if (ok && sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        e = {QString::fromUtf8(sqlite3_errmsg(target)), QStringLiteral("PRAGMA journal_mode=DELETE"),
             sqlite3_extended_errcode(target)};
        ok = false;
    }
    sqlite3_close(target);
    sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(source);
    if (!ok) {
        d->lastError = e;
        logFailure(e, d->folder);
        QFile::remove(filePath);
        QFile::remove(filePath + QStringLiteral("-journal"));
    }
    return ok;
}

bool Database::restoreFrom(const QString &filePath, const CopyProgress &progress)
{
    if (!isOpen())
        return false;
    if (!QFileInfo::exists(filePath)) {
        d->lastError = {QStringLiteral("The backup file %1 does not exist.").arg(filePath), {}};
        return false;
    }
    if (inTransaction()) {
        d->lastError = {QStringLiteral("The books cannot be restored inside a transaction."), {}};
        return false;
    }
    auto exclusive = tryExclusive();
    if (!exclusive)
        return false;
    sqlite3 *source = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &source, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        d->lastError = {QString::fromUtf8(sqlite3_errmsg(source)), QStringLiteral("restore from ") + filePath};
        sqlite3_close(source);
        return false;
    }
    d->dropStatements();
    Error e;
    const bool ok = copyDatabase(d->handle, source, e, progress);
    sqlite3_close(source);
    refreshCursors(*d);
    if (!ok) {
        d->lastError = e;
        logFailure(e, d->folder);
        return false;
    }
    d->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The whole file went through the log: give the log's room back (as packing does).
    sqlite3_wal_checkpoint_v2(d->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    ensureSchema(*this);
    return keepTotals();
}

qint64 Database::sizeInBytes() const
{
    QVariantList count, size;
    bool found = false;
    if (!selectRow(QStringLiteral("PRAGMA page_count"), {}, count, found) || !found
        || !selectRow(QStringLiteral("PRAGMA page_size"), {}, size, found) || !found)
        return QFileInfo(filePath()).size();
    return count.value(0).toLongLong() * size.value(0).toLongLong();
}

std::unique_ptr<ExclusiveUse> Database::tryExclusive()
{
    if (!isOpen())
        return nullptr;
    if (d->exclusiveHolders > 0) {
        ++d->exclusiveHolders;
        return std::unique_ptr<ExclusiveUse>(new ExclusiveUse(d->lockFd, &d->exclusiveHolders, d));
    }
#ifdef Q_OS_UNIX
    if (::flock(d->lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::flock(d->lockFd, LOCK_SH | LOCK_NB);  // a failed conversion may have dropped the shared lock
        d->lastError = {QStringLiteral("The database is in use by another program."), {}};
        return nullptr;
    }
#endif
    d->exclusiveHolders = 1;
    return std::unique_ptr<ExclusiveUse>(new ExclusiveUse(d->lockFd, &d->exclusiveHolders, d));
}

bool Database::inTransaction() const { return d && d->txDepth > 0; }

quint64 Database::changeStamp() const
{
    if (!isOpen())
        return 0;
    unsigned int version = 0;
    sqlite3_file_control(d->handle, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (quint64(sqlite3_total_changes64(d->handle)) << 32) + version;
}

void Database::registerCursor(Table *cursor) const
{
    if (d)
        d->cursors.push_back(cursor);
}

void Database::unregisterCursor(Table *cursor) const
{
    if (d)
        d->cursors.erase(std::remove(d->cursors.begin(), d->cursors.end(), cursor), d->cursors.end());
}

bool Database::begin()
{
    if (!isOpen())
        return false;
    if (d->txDepth > 0) {
        ++d->txDepth;
        return true;
    }
    if (!d->execRaw(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    d->txDepth = 1;
    d->txFailed = false;
    return true;
}

bool Database::commit()
{
    if (d->txDepth > 1) {
        --d->txDepth;
        return true;
    }
    if (d->txFailed) {
        rollback();
        d->lastError = {QStringLiteral("A step of the transaction failed; nothing was saved."), {}};
        return false;
    }
    if (!d->execRaw(QStringLiteral("COMMIT"))) {
        const Error e = d->lastError;
        rollback();
        d->lastError = e;
        return false;
    }
    d->txDepth = 0;
    return true;
}

void Database::rollback()
{
    if (d->txDepth > 1) {
        --d->txDepth;
        d->txFailed = true;
        return;
    }
    const Error keep = d->lastError;
    d->execRaw(QStringLiteral("ROLLBACK"));
    d->lastError = keep;
    d->txDepth = 0;
    d->txFailed = false;
    refreshCursors(*d);
}

bool Database::selectRow(const QString &sql, const QVariantList &params, QVariantList &row, bool &found) const
{
    row.clear();
    found = false;
    if (!isOpen())
        return false;
    sqlite3_stmt *stmt = d->statement(sql);
    if (!stmt)
        return false;
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        found = true;
        const int n = sqlite3_column_count(stmt);
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(columnValue(stmt, c));
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE || (d->fail(sql), false);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool Database::selectRows(const QString &sql, const QVariantList &params, std::vector<QVariantList> &rows) const
{
    rows.clear();
    if (!isOpen())
        return false;
    sqlite3_stmt *stmt = d->statement(sql);
    if (!stmt)
        return false;
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
    const int n = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(columnValue(stmt, c));
        rows.push_back(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE || (d->fail(sql), false);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!ok)
        rows.clear();
    return ok;
}

bool Database::forEachRow(const QString &sql, const QVariantList &params,
                          const std::function<bool(const QVariantList &row)> &row) const
{
    if (!isOpen())
        return false;
    // A statement of its own: `row` may run other statements of this connection meanwhile.
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(d->handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        return d->fail(sql);
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
    const int n = sqlite3_column_count(stmt);
    QVariantList values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        values.clear();
        for (int c = 0; c < n; ++c)
            values.append(columnValue(stmt, c));
        if (!row(values)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    const bool ok = rc == SQLITE_DONE || (d->fail(sql), false);
    sqlite3_finalize(stmt);
    return ok;
}

bool Database::write(const QString &sql, const QVariantList &params, qint64 *lastId) const
{
    if (!isOpen())
        return false;
    sqlite3_stmt *stmt = d->statement(sql);
    if (!stmt)
        return false;
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE && lastId)
        *lastId = sqlite3_last_insert_rowid(d->handle);
    if (rc != SQLITE_DONE) {
        d->fail(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return false;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return true;
}

Transaction::Transaction(const Database &db) : m_db(db)
{
    m_active = m_db.begin();
    if (!m_active)
        m_error = m_db.lastError();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active) {
        if (!m_error.isSet())
            m_error = {QStringLiteral("The transaction is not active."), {}};
        return false;
    }
    m_active = false;
    if (!m_db.commit()) {
        m_error = m_db.lastError();
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (m_active) {
        m_active = false;
        m_db.rollback();
    }
}

}  // namespace db
