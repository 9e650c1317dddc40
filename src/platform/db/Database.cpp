/*
 * Opens a set of books on SQLite or a PostgreSQL server behind one handle and runs its statements,
 * shape changes, transactions, backups and restores. Copies of a handle share one Impl, so the
 * last error, the transaction depth and the open cursors belong to the connection. open() finds or
 * makes that Impl, reads the stored version before it writes, brings the tables up to the schema,
 * and only then lets other callers share it. After that, calls go to the engine, and a failed one
 * leaves its cause in lastError. Transaction and ReadSnapshot pair the begin calls with their
 * ends.
 */
#include "Database.h"

#include "DataFiles.h"
#include "Failures.h"
#include "KeptTotals.h"
#include "Locations.h"
#include "PostgresEngine.h"
#include "Server.h"
#include "SqliteEngine.h"
#include "Table.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>

#include <algorithm>

#include <sqlite3.h>

namespace db {

namespace {

// The open connections by key: a folder's cleaned absolute path, or a server's URI without its
// password. The map holds a reference of its own, so a shared connection stays open after the last
// handle is gone, until closeShared().
QHash<QString, std::shared_ptr<Database::Impl>> &sharedConnections()
{
    static QHash<QString, std::shared_ptr<Database::Impl>> map;
    return map;
}

// Per thread: desktops of a test, or a tool, may open books from several threads at once.
Error &openError()
{
    static thread_local Error e;
    return e;
}

// Hooks are found by the address of the schema object, so a hook serves that very object and not
// an equal copy of it.
QHash<const Schema *, BlankDatabaseHook> &blankHooks()
{
    static QHash<const Schema *, BlankDatabaseHook> hooks;
    return hooks;
}

}  // namespace

// The state of one connection, shared by every copy of a handle. `engine` owns the connection;
// `sqlite` and `server` only point into it, and openEngine() sets one of the two.
struct Database::Impl {
    std::unique_ptr<detail::Engine> engine;
    detail::SqliteEngine *sqlite = nullptr;      // the engine when it is SQLite
    detail::PostgresEngine *server = nullptr;    // ...or a server
    const Schema *schema = nullptr;
    // Mutable because const reads and writes record their failures here too.
    mutable Error lastError;
    // How many ExclusiveUse objects are alive; the engine's lock is taken at the first and
    // released with the last.
    int exclusiveHolders = 0;
    // Levels of nested begin(); only the step from 0 to 1, and the end of level 1, reach the
    // engine.
    int txDepth = 0;
    // Set when an inner level rolls back: the outermost commit() then rolls everything back.
    bool txFailed = false;
    // Levels of beginRead(), counted also for those made inside a write transaction, which the
    // engine never hears of.
    int readDepth = 0;
    // True only when this connection itself made the blank tables, until markFilled().
    bool madeBlank = false;
    // Not owned: a cursor has to unregister before it goes, or refreshCursors() would call into a
    // dead object.
    std::vector<Table *> cursors;
    bool opened = false;  // the books passed every check of open(): they may be written

    ~Impl()
    {
        // Statistics are left alone when open() gave up part way, so books that were refused, such
        // as those of a newer program, are not written to on closing.
        if (opened && engine && txDepth == 0)
            engine->refreshStatistics(false);
        // Cursors outlive neither their connection nor the engine's statements.
        engine.reset();
    }

    // Gives false so that a caller can record the error and leave in one statement.
    bool fail(const Error &e) const
    {
        lastError = e;
        return false;
    }

    bool execRaw(const QString &sql) const
    {
        Error e;
        if (!engine->execScript(sql, e))
            return fail(e);
        return true;
    }
};

// Rows posted inside a rolled-back transaction, or replaced by a restore, are gone: every open
// cursor of the connection reads its row identities again.
static void refreshCursors(Database::Impl &impl)
{
    // The loop walks a copy of the list, so a refresh() that registers or unregisters a cursor
    // cannot invalidate the iteration.
    const std::vector<Table *> cursors = impl.cursors;
    for (Table *t : cursors)
        if (t->isOpen())
            t->refresh();
}

// Does nothing inside a write transaction, so the refresh never becomes part of work that may be
// rolled back.
void Database::refreshStatistics(StatisticsMoment moment) const
{
    if (isOpen() && d->txDepth == 0)
        d->engine->refreshStatistics(moment == StatisticsMoment::Opening);
}

ExclusiveUse::~ExclusiveUse()
{
    if (m_release)
        m_release();
}

Database::Database() = default;
Database::~Database() = default;
Database::Database(const Database &) = default;
Database &Database::operator=(const Database &) = default;
Database::Database(std::shared_ptr<Impl> impl) : d(std::move(impl)) {}

QString Database::fileName() { return detail::SqliteEngine::fileName(); }

// The names derive from the database file's: SQLite itself makes the -wal, -shm and -journal files
// beside it.
QStringList Database::engineFiles()
{
    const QString db = fileName();
    return {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), db + QStringLiteral("-journal"),
            db + QStringLiteral(".users")};
}

// The error belongs to the calling thread and is cleared by its next open(), so read it on the
// same thread right after the failure.
Error Database::lastOpenError() { return openError(); }

// Replaces an earlier hook of the same schema. It has to be set before open() makes the books,
// since it runs only while blank ones are being filled.
void Database::setBlankDatabaseHook(const Schema &schema, BlankDatabaseHook hook)
{
    blankHooks().insert(&schema, std::move(hook));
}

// Checks a named folder before open() sees it, so that the message can name the alias. isDir() is
// false both for a missing path and for a plain file; exists() tells the two apart. Server
// locations and folders that were not named go straight to open().
Database Database::forAlias(const QString &alias)
{
    const AliasLocation where = aliasLocation(alias);
    const QFileInfo named(where.folder);
    if (!where.server && where.named && !named.isDir()) {
        openError() = {(named.exists() ? QStringLiteral("The data folder %1, which Aliases.ini names for %2, is a file, "
                                                        "not a folder.")
                                       : QStringLiteral("The data folder %1, which Aliases.ini names for %2, does not exist."))
                           .arg(QDir::toNativeSeparators(where.folder), alias.toUpper()),
                       {}};
        return {};
    }
    return open(where.folder);
}

// Drops only the map's references: a connection that some handle still holds closes when that
// handle goes.
void Database::closeShared() { sharedConnections().clear(); }

// Creates the tables of the schema that the books lack (blank-database tables only) and adds
// the columns and index tags that an older set of books' tables lack, so that every declared
// field can be used and every read a tag serves stays a keyed one. A table, column or tag that
// cannot be added does not stop the books from opening: the start-up upgrades of the main
// window try again and name what failed, and a missing tag is tried again at the next start.
static void ensureSchema(Database &db)
{
    // Read once for all tables. A table created in the loop below needs no second look, because
    // createTable() makes it with all its declared fields.
    const QHash<QString, QSet<QString>> present = db.engineImpl()->columns();
    for (const TableDef *t : db.schema().tables()) {
        auto have = present.constFind(t->name());
        if (have == present.constEnd()) {
            // A missing table that blank books would not have either is left missing.
            if (t->createdInBlankDatabase())
                db.createTable(t->name());
            continue;
        }
        for (const FieldDef &f : t->fields())
            if (!have->contains(f.name))
                db.addColumn(t->name(), f);
    }
    db.addMissingTags();
}

// Opens the engine the location names: a server's URI or a data folder.
static std::shared_ptr<Database::Impl> openEngine(const QString &location, const Schema &schema, bool &isNew)
{
    auto impl = std::make_shared<Database::Impl>();
    impl->schema = &schema;
    Error error;
    if (isServerUri(location)) {
        auto engine = detail::PostgresEngine::open(location, schema, error);
        if (!engine) {
            openError() = error;
            return nullptr;
        }
        isNew = engine->isBlank();
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
        impl->server = engine.get();
        impl->engine = std::move(engine);
    } else {
        auto engine = detail::SqliteEngine::open(location, schema, error);
        if (!engine) {
            openError() = error;
            return nullptr;
        }
        isNew = engine->isNewFile();
        impl->sqlite = engine.get();
        impl->engine = std::move(engine);
    }
    return impl;
}

// Returns a closed handle on failure, with the reason in lastOpenError(). A shared connection that
// is already open comes back as it was first opened: the schema passed in is not looked at. With
// `shared` false the map is neither searched nor filled, so the caller gets a connection of its
// own.
Database Database::open(const QString &where, const Schema &schema, bool shared)
{
    openError() = {};
    // A name such as ":books:/1" becomes the server URI it stands for; an ordinary folder passes
    // through unchanged.
    const QString location = booksLocation(where);
    const bool server = isServerUri(location);
    // Different spellings of one folder must meet in one key: from /home/x, both "books/" and
    // "./books" give "/home/x/books". Symbolic links are not resolved, so a linked path counts as
    // another folder.
    const QString key = server ? withoutPassword(location) : QDir::cleanPath(QDir(location).absolutePath());
    if (shared) {
        auto it = sharedConnections().constFind(key);
        if (it != sharedConnections().constEnd())
            return Database(it.value());
    }
    bool isNew = false;
    // A server is opened by its location and not by the key, because the key has lost the
    // password.
    std::shared_ptr<Impl> impl = openEngine(server ? location.trimmed() : key, schema, isNew);
    if (!impl)
        return {};
    const QString shown = server ? withoutPassword(location) : QDir::toNativeSeparators(QDir(key).filePath(fileName()));

    Database db(impl);
    // The version is read before anything writes to the books: books of a newer program are
    // left as they are.
    int version = 0;
    Error versionError;
    if (!impl->engine->readVersion(version, versionError)) {
        openError() = {server ? QStringLiteral("The database %1 cannot be read: %2 It has been left as it is.")
                                    .arg(shown, versionError.cause())
                              : QStringLiteral("The database file %1 is damaged: it cannot be read (%2). It has been left "
                                               "as it is.")
                                    .arg(shown, versionError.text),
                       {}};
        // Leaving here drops the last reference to the Impl and closes the connection; `opened` is
        // still false, so closing writes no statistics.
        return {};
    }
    // Only a higher version is refused. With a schema at version 7, books at 8 are turned away,
    // while books at 6 or 7 go on and are stamped 7 at the end.
    if (version > schema.version()) {
        openError() = {(server ? QStringLiteral("The database %1 was written by a newer version of the program (version "
                                                "%2; this program writes version %3). It has been left as it is.")
                               : QStringLiteral("The database file %1 was written by a newer version of the program (file "
                                                "version %2; this program writes version %3). It has been left as it is."))
                           .arg(shown)
                           .arg(version)
                           .arg(schema.version()),
                       {}};
        return {};
    }
    // These come after the version check because switching to write-ahead logging changes the
    // file. The journal mode stays with the file, but the synchronous setting lasts only as long
    // as the connection, so it is needed at every opening.
    if (impl->sqlite
        && (!impl->execRaw(QStringLiteral("PRAGMA journal_mode=WAL")) || !impl->execRaw(QStringLiteral("PRAGMA synchronous=FULL")))) {
        openError() = {QStringLiteral("The database file %1 cannot be opened: %2").arg(shown, impl->lastError.cause()), {}};
        return {};
    }

    bool ok = true;
    if (server && !impl->server->ensureServerObjects(impl->lastError)) {
        // The caller gets a handle without an Impl, whose lastError() reads the open error, so the
        // cause has to be copied there before the Impl goes.
        openError() = impl->lastError;
        return {};
    }
    // The program's SQL functions, defined once for the life of the connection (before the
    // blank database's hook, which may call them): redefining one later would fail while any
    // statement of the connection is open.
    for (const SqlFunctionDef &f : schema.functions()) {
        if (!db.defineFunction(f.name, f.argCount, f.function, f.server)) {
            openError() = {(server ? QStringLiteral("The database %1 cannot be opened: %2")
                                   : QStringLiteral("The database file %1 cannot be opened: %2"))
                               .arg(shown, impl->lastError.cause()),
                           {}};
            return {};
        }
    }

    if (isNew) {
        // Tables, hook and, on a server, the version stamp share one transaction: if a step fails,
        // `tx` goes out of scope uncommitted and rolls all of them back.
        Transaction tx(db);
        ok = tx.isActive();
        // Another desktop may have made the blank books while this one waited for the lock.
        const bool madeMeanwhile = ok && server && !db.tableNames().isEmpty();
        if (madeMeanwhile) {
            // The empty transaction ends first, so that ensureSchema() makes each change in a
            // transaction of its own. Inside a single one, a failed step would make the server
            // refuse the steps after it.
            ok = tx.commit();
            ensureSchema(db);
        } else {
            for (const TableDef *t : schema.tables())
                if (ok && t->createdInBlankDatabase())
                    ok = db.createTable(t->name());
            if (ok) {
                auto hook = blankHooks().constFind(&schema);
                if (hook != blankHooks().constEnd() && hook.value()) {
                    Error e;
                    // The hook runs inside the open transaction, so any transaction it begins on
                    // this handle only nests, and what it writes is saved with the tables or not
                    // at all.
                    ok = hook.value()(db, e);
                    if (!ok)
                        impl->lastError = e;
                }
            }
            // On a server the stamp is saved together with the tables; SQLite books get theirs
            // further down, once the kept totals are in place.
            if (ok && server)
                ok = impl->engine->writeVersion(schema.version(), impl->lastError);
            ok = ok && tx.commit();
            // The error of the step that failed is kept; the transaction's own is used only when
            // no step recorded one.
            if (!ok && !impl->lastError.isSet())
                impl->lastError = tx.lastError();
            // Stays false when another desktop made the tables, so only the maker sees the books
            // as newly made.
            impl->madeBlank = ok;
        }
    } else {
        ensureSchema(db);
    }
    ok = ok && db.keepTotals();
    // The books now hold this schema's tables: they carry its version (an older set's first
    // opening by this program stamps it).
    if (ok) {
        // The version read at the start is out of date for blank server books, since this desktop
        // or another has stamped them meanwhile; it is read again before deciding. The stamp is
        // only ever raised.
        int stamped = version;
        if (server && isNew)
            impl->engine->readVersion(stamped, impl->lastError);
        if (stamped < schema.version() && !impl->engine->writeVersion(schema.version(), impl->lastError))
            ok = false;
    }
    if (!ok) {
        openError() = impl->lastError;
        // Only a SQLite file that this call made is deleted. The path is copied first because it
        // comes from the engine, and both `db` and `impl` are let go before the removal so that
        // the connection is closed by then.
        if (isNew && !server) {
            const QString path = impl->sqlite->filePath();
            db = Database();
            impl.reset();
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        }
        return {};
    }
    // From here on, closing the connection may refresh its statistics.
    impl->opened = true;
    // A blank book has nothing to analyse yet; its tables get statistics as it is used.
    if (!isNew)
        impl->engine->refreshStatistics(true);
    if (shared) {
        // Connections must close while the application object (and Qt's SQL drivers) still
        // exist, not among the static destructors after it.
        static bool cleanupInstalled = false;
        if (!cleanupInstalled) {
            qAddPostRoutine(&Database::closeShared);
            cleanupInstalled = true;
        }
        // Stored last, so that a connection which failed a check is never handed to another
        // caller.
        sharedConnections().insert(key, impl);
    }
    return db;
}

bool Database::isOpen() const { return d && d->engine; }
bool Database::madeBlank() const { return d && d->madeBlank; }
// Const because it changes the shared Impl, not the handle; every copy of the handle sees the
// change.
void Database::markFilled() const
{
    if (d)
        d->madeBlank = false;
}
// A closed handle answers Sqlite, so the answer tells nothing about books that are not open.
EngineKind Database::engine() const { return d && d->engine ? d->engine->kind() : EngineKind::Sqlite; }
const Dialect &Database::dialect() const
{
    // A reference is returned, so the fallback for a closed handle has to be static.
    static const Dialect sqlite;
    return d && d->engine ? d->engine->dialect() : sqlite;
}
// For server books this gives the name that stands for them, such as ":books:/1", and
// filesFolder() assigns that name at the first request.
QString Database::dataFolder() const
{
    if (!d || !d->engine)
        return {};
    return d->server ? filesFolder(d->engine->location(), schema()) : d->engine->location();
}
QString Database::location() const { return d && d->engine ? d->engine->location() : QString(); }
QString Database::filePath() const { return d && d->sqlite ? d->sqlite->filePath() : QString(); }
const Schema &Database::schema() const
{
    static const Schema empty;
    return d && d->schema ? *d->schema : empty;
}
QSqlDatabase Database::sql() const
{
    if (d && d->sqlite)
        return d->sqlite->sql();
    if (d && d->server)
        return d->server->sql();
    return {};
}
// Null for server books and for a closed handle.
sqlite3 *Database::handle() const { return d && d->sqlite ? d->sqlite->handle() : nullptr; }
detail::Engine *Database::engineImpl() const { return d ? d->engine.get() : nullptr; }

void Database::setStatementObserver(std::function<void(const QString &sql)> observer) const
{
    if (isOpen())
        d->engine->setObserver(std::move(observer));
}
// A handle that never got a connection reports why the last open() on this thread failed.
Error Database::lastError() const { return d ? d->lastError : openError(); }
void Database::setLastError(const Error &error) const
{
    if (d)
        d->lastError = error;
}

void Database::setBusyTimeout(int ms)
{
    if (isOpen())
        d->engine->setBusyTimeout(ms);
}

// Turns named parameters into positional ones. Names match in any case and with or without the
// colon, so both "Acct" and ":acct" serve :ACCT. Parameters the statement does not name are
// ignored; a name without a value fails before anything reaches the engine.
bool Database::exec(const QString &sql, const QVariantMap &params) const
{
    if (!isOpen())
        return false;
    QStringList names;
    const QString text = detail::positionalPlaceholders(sql, names);
    QVariantList values;
    for (const QString &name : names) {
        bool found = false;
        for (auto it = params.constBegin(); it != params.constEnd() && !found; ++it) {
            const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key();
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                values << it.value();
                found = true;
            }
        }
        if (!found)
            return d->fail({QStringLiteral("No value bound for :%1.").arg(name), sql});
    }
    Error e;
    if (!d->engine->write(text, values, nullptr, nullptr, e))
        return d->fail(e);
    return true;
}

// A null function or a closed handle gives false without recording an error.
bool Database::defineFunction(const QString &name, int argCount, SqlFunction function,
                              const ServerFunction &server) const
{
    if (!isOpen() || !function)
        return false;
    Error e;
    if (!d->engine->defineFunction(name, argCount, function, server, e))
        return d->fail(e);
    return true;
}

QStringList Database::tableNames() const { return isOpen() ? d->engine->tableNames() : QStringList(); }

bool Database::tableExists(const QString &table) const
{
    return isOpen() && d->engine->tableExists(Schema::normalName(table));
}

bool Database::hasColumn(const QString &table, const QString &column) const
{
    return isOpen() && d->engine->hasColumn(Schema::normalName(table), column);
}

// Changes the shape of the books: on a server under the writer lock in a transaction of its
// own (two desktops starting at once do not both add a column), on SQLite as one statement.
static bool changeShape(Database::Impl &impl, const Database &db, const QStringList &statements)
{
    // Statements the engine still keeps are dropped first, since SQLite refuses some changes of
    // shape while a statement is reading.
    impl.engine->dropStatements();
    // Inside a transaction the statements join it, and undoing them is up to whoever began it.
    // Outside one, on SQLite, each statement stands alone: if an index of createTable() fails, the
    // table stays and a later addMissingTags() tries the index again.
    if (!impl.server || db.inTransaction()) {
        for (const QString &sql : statements)
            if (!impl.execRaw(sql))
                return false;
        return true;
    }
    Transaction tx(db);
    if (!tx.isActive())
        return impl.fail(tx.lastError());
    // Returning early leaves `tx` uncommitted, and its destructor rolls back the statements
    // already run.
    for (const QString &sql : statements)
        if (!impl.execRaw(sql))
            return false;
    if (!tx.commit())
        return impl.fail(tx.lastError());
    impl.engine->dropStatements();
    return true;
}

// True when the column is there afterwards, whoever added it; an existing column's type is not
// compared with the declared one.
bool Database::addColumn(const QString &table, const FieldDef &column)
{
    if (hasColumn(table, column.name))
        return true;
    const TableDef *t = schema().find(table);
    // Stands in for a table the schema does not declare, so that a column can be added to it as
    // well.
    const TableDef bare(Schema::normalName(table));
    if (!changeShape(*d, *this, {dialect().addColumnSql(t ? *t : bare, column)}))
        return hasColumn(table, column.name);  // another desktop added it meanwhile
    return true;
}

bool Database::createTable(const QString &table)
{
    const TableDef &t = schema().table(table);
    QStringList statements{dialect().createTableSql(t)};
    statements << dialect().createIndexSql(t);
    return changeShape(*d, *this, statements);
}

// Adds the declared indexes that the books lack and leaves extra ones alone. Both sides are
// compared in upper case, so the case in which an engine reports names does not matter.
bool Database::addMissingTags()
{
    if (!isOpen())
        return false;
    QSet<QString> indexes;
    for (const QString &name : d->engine->indexNames({}))
        indexes.insert(name.toUpper());
    const QStringList tables = tableNames();
    bool ok = true;
    for (const TableDef *t : schema().tables()) {
        if (!tables.contains(t->name()))
            continue;
        for (const TagDef &tag : t->tagDefs()) {
            if (indexes.contains(t->indexName(tag).toUpper()))
                continue;
            // The call stands left of && so that it runs even after an earlier failure; the other
            // way round, the first failed index would stop the rest from being tried.
            ok = changeShape(*d, *this, {dialect().createIndexSql(*t, tag)}) && ok;
        }
    }
    return ok;
}

QStringList Database::indexNames(const QString &table) const
{
    return isOpen() ? d->engine->indexNames(Schema::normalName(table)) : QStringList();
}

// Drops every index of the table, including ones the schema does not declare, and creates the
// declared ones again. It is all one transaction, so a failure at any step brings the old indexes
// back.
bool Database::rebuildTags(const QString &table)
{
    const TableDef &t = schema().table(table);
    if (!tableExists(t.name())) {
        d->lastError = {QStringLiteral("The table %1 does not exist.").arg(t.name()), {}};
        return false;
    }
    const QStringList existing = d->engine->indexNames(t.name());
    d->engine->dropStatements();
    Transaction tx(*this);
    if (!tx.isActive()) {
        d->lastError = tx.lastError();
        return false;
    }
    for (const QString &name : existing)
        if (!d->execRaw(QStringLiteral("DROP INDEX %1").arg(dialect().name(name))))
            return false;
    for (const QString &sql : dialect().createIndexSql(t))
        if (!d->execRaw(sql))
            return false;
    // The drop above also takes the index that kept totals rely on if this table holds some, so
    // they are set up and filled again. The transaction keepTotals() begins only nests in this
    // one.
    if (!keepTotals(t.name(), true))
        return false;
    if (!tx.commit()) {
        d->lastError = tx.lastError();
        return false;
    }
    d->engine->dropStatements();
    return true;
}

// Goes through the tables that hold totals of another table and rebuilds those whose definitions
// in the books differ from what this program would write. An empty name means all of them;
// otherwise the name may be that of the source or of the table of totals. `refill` rebuilds even
// when nothing differs.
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
        const kept::Keeping k = kept::keeping(dialect(), *keeper, *source);
        // Current means that every stored definition equals the wanted text and the index exists.
        // A read that fails counts as not current, so doubt leads to a rebuild.
        bool current = !refill && tableExists(keeper->name());
        for (int i = 0; current && i < k.names.size(); ++i) {
            QVariantList row;
            bool found = false;
            current = selectRow(kept::storedDefinitionSql(dialect()), {k.names[i]}, row, found) && found
                      && row.value(0).toString() == k.definitions[i];
        }
        current = current && d->engine->indexNames(keeper->name()).contains(k.indexName);
        if (current)
            continue;
        d->engine->dropStatements();
        // One transaction for each table of totals: a failure leaves the ones done before it in
        // place.
        Transaction tx(*this);
        if (!tx.isActive()) {
            d->lastError = tx.lastError();
            return false;
        }
        // createTable() sees the open transaction and joins it.
        if (!tableExists(keeper->name()) && !createTable(keeper->name()))
            return false;
        for (const QString &sql : k.dropSql)
            if (!d->execRaw(sql))
                return false;
        if (!d->execRaw(QStringLiteral("DROP INDEX IF EXISTS %1").arg(dialect().name(k.indexName)))
            || !d->execRaw(k.indexSql))
            return false;
        // The definitions are created and the totals filled in the transaction that dropped the
        // old ones, so nobody sees the books with the totals half made.
        for (const QString &sql : k.createSql + k.fillSql)
            if (!d->execRaw(sql))
                return false;
        if (!tx.commit()) {
            d->lastError = tx.lastError();
            return false;
        }
    }
    return true;
}

// Drops the definitions but leaves the tables of totals as they are. The next keepTotals() finds
// the definitions missing, creates them and fills the totals again. It begins no transaction, so
// when a drop fails, earlier ones stay unless the caller holds one.
bool Database::pauseKeptTotals()
{
    for (const TableDef *keeper : schema().tables()) {
        if (!keeper->keptTotals())
            continue;
        const TableDef *source = schema().find(keeper->keptTotals()->source);
        if (!source || !tableExists(source->name()))
            continue;
        d->engine->dropStatements();
        for (const QString &sql : kept::keeping(dialect(), *keeper, *source).dropSql)
            if (!d->execRaw(sql))
                return false;
    }
    return true;
}

bool Database::emptyTable(const QString &table)
{
    const TableDef &t = schema().table(table);
    return write(QStringLiteral("DELETE FROM %1").arg(dialect().name(t.name())), {});
}

bool Database::pack()
{
    if (inTransaction()) {
        d->lastError = {QStringLiteral("The database cannot be packed inside a transaction."), {}};
        return false;
    }
    Error e;
    if (!d->engine->pack(e))
        return d->fail(e);
    return true;
}

// Copies every page of `from` into `to` through SQLite's online backup. The destination is
// written in one write transaction from the first step to the last, which rolls back when the
// copy stops part way.
static bool copyDatabase(sqlite3 *to, sqlite3 *from, Error &error, const CopyProgress &progress = {})
{
    // sqlite3_backup_init() leaves its error on the destination connection, hence the message from
    // `to`.
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = {QString::fromUtf8(sqlite3_errmsg(to)), QStringLiteral("backup")};
        return false;
    }
    int rc;
    do {
        // Copies up to 256 pages at a time: for a database of 600 pages, progress reports 256, 512
        // and then 600 of 600. A busy or locked step copies nothing and is tried again after 20
        // ms, with no limit on the tries.
        rc = sqlite3_backup_step(backup, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
        else if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Needed on failure as well: it frees the backup and rolls back an unfinished copy. The
    // message below is made from `rc` and so does not depend on the state of either connection.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = {QString::fromUtf8(sqlite3_errstr(rc)), QStringLiteral("backup"), rc};
        return false;
    }
    return true;
}

static bool sqliteOnly(const Database::Impl &impl)
{
    if (impl.sqlite)
        return true;
    impl.lastError = {QStringLiteral("The books are on a database server: copy them with the books copy tool."), {}};
    return false;
}

bool Database::backupTo(const QString &filePath, const CopyProgress &progress)
{
    if (!isOpen() || !sqliteOnly(*d))
        return false;
    // The copy reads through a connection of its own that holds one read transaction from the
    // first page to the last: every page comes from one snapshot of the books, and what other
    // desktops post meanwhile goes to the log beside it, so it neither waits for the copy nor
    // makes it start again (as a copy read through a shared connection does on every change).
    sqlite3 *source = nullptr;
    // Records the error while the handle is still open. SQLite gives a handle even when opening
    // fails, unless memory ran out, and that handle still has to be closed by the caller.
    const auto openFailed = [&](sqlite3 *handle, const QString &what) {
        d->lastError = {QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "out of memory"), what,
                        handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM};
        logFailure(d->lastError, location());
        return false;
    };
    // Opened without the create flag, so a missing file is an error and not a new, empty database.
    if (sqlite3_open_v2(QFile::encodeName(this->filePath()).constData(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        openFailed(source, QStringLiteral("snapshot of ") + this->filePath());
        sqlite3_close(source);
        return false;
    }
    sqlite3_busy_timeout(source, 5000);
    // BEGIN alone takes no snapshot in SQLite; the first read does. The count is there for that,
    // and its result is not used.
    if (sqlite3_exec(source, "BEGIN; SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        openFailed(source, QStringLiteral("snapshot of ") + this->filePath());
        sqlite3_close(source);
        return false;
    }
    // Happens only once the source is ready, so a failure before this point leaves an earlier
    // backup of that name untouched. After it, the earlier one is gone even if the copy fails.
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
    // Both connections are closed by now, so the partial copy and its journal can be deleted.
    if (!ok) {
        d->lastError = e;
        logFailure(e, location());
        QFile::remove(filePath);
        QFile::remove(filePath + QStringLiteral("-journal"));
    }
    return ok;
}

bool Database::restoreFrom(const QString &filePath, const CopyProgress &progress)
{
    if (!isOpen() || !sqliteOnly(*d))
        return false;
    if (!QFileInfo::exists(filePath)) {
        d->lastError = {QStringLiteral("The backup file %1 does not exist.").arg(filePath), {}};
        return false;
    }
    if (inTransaction()) {
        d->lastError = {QStringLiteral("The books cannot be restored inside a transaction."), {}};
        return false;
    }
    // Held until the function returns, so the upgrade of the restored tables is also done while no
    // other desktop uses the books.
    auto exclusive = tryExclusive();
    if (!exclusive)
        return false;
    sqlite3 *source = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        d->lastError = {QString::fromUtf8(sqlite3_errmsg(source)), QStringLiteral("restore from ") + filePath};
        sqlite3_close(source);
        return false;
    }
    // SQLite will not start a backup into a connection that has a read open, and a kept statement
    // could hold one.
    d->engine->dropStatements();
    Error e;
    const bool ok = copyDatabase(d->sqlite->handle(), source, e, progress);
    sqlite3_close(source);
    refreshCursors(*d);
    if (!ok) {
        d->lastError = e;
        logFailure(e, location());
        return false;
    }
    // A file made by backupTo() is in rollback-journal mode, so write-ahead logging is asked for
    // again after the copy.
    d->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The whole file went through the log: give the log's room back (as packing does).
    sqlite3_wal_checkpoint_v2(d->sqlite->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The backup may come from an older program: missing tables, columns and indexes are added,
    // and totals whose definitions differ are rebuilt, as at an opening.
    ensureSchema(*this);
    return keepTotals();
}

// For SQLite the size is pages times page size, for example 2,560 pages of 4,096 bytes are
// 10,485,760; the file's size on disk serves when either cannot be read. On a server, a failed
// query gives 0.
qint64 Database::sizeInBytes() const
{
    QVariantList count, size;
    bool found = false;
    if (d && d->server) {
        selectRow(QStringLiteral("SELECT pg_database_size(current_database())"), {}, size, found);
        return size.value(0).toLongLong();
    }
    if (!selectRow(QStringLiteral("PRAGMA page_count"), {}, count, found) || !found
        || !selectRow(QStringLiteral("PRAGMA page_size"), {}, size, found) || !found)
        return QFileInfo(filePath()).size();
    return count.value(0).toLongLong() * size.value(0).toLongLong();
}

std::unique_ptr<ExclusiveUse> Database::tryExclusive()
{
    if (!isOpen())
        return nullptr;
    // A holder asking again shares what it holds; the books are shared again when the last
    // holder goes (the holder keeps the connection, and so its lock, open).
    if (d->exclusiveHolders == 0) {
        Error e;
        if (!d->engine->takeExclusive(e)) {
            d->lastError = e;
            return nullptr;
        }
    }
    // Counted only after the lock is taken, so a failed attempt leaves nothing to release. With
    // two holders, the first to go brings the count to 1 and the lock stays; the second brings it
    // to 0 and releases it.
    ++d->exclusiveHolders;
    std::shared_ptr<Impl> owner = d;
    return std::unique_ptr<ExclusiveUse>(new ExclusiveUse([owner] {
        if (--owner->exclusiveHolders == 0)
            owner->engine->releaseExclusive();
    }));
}

bool Database::inTransaction() const { return d && d->txDepth > 0; }
// Also true inside a write transaction, so a caller that means a read snapshot alone has to test
// inTransaction() as well, as files::update() does.
bool Database::inReadTransaction() const { return d && (d->txDepth > 0 || d->readDepth > 0); }

quint64 Database::changeStamp() const { return isOpen() ? d->engine->changeStamp() : 0; }

void Database::registerCursor(Table *cursor) const
{
    if (d)
        d->cursors.push_back(cursor);
}

// Removes every entry for the cursor, so one that registered twice is gone after a single call.
void Database::unregisterCursor(Table *cursor) const
{
    if (d)
        d->cursors.erase(std::remove(d->cursors.begin(), d->cursors.end(), cursor), d->cursors.end());
}

// Only the outermost call starts a transaction in the engine. Inner ones count a level, and each
// needs its own commit() or rollback().
bool Database::begin()
{
    if (!isOpen())
        return false;
    if (d->txDepth > 0) {
        ++d->txDepth;
        return true;
    }
    Error e;
    if (!d->engine->begin(e))
        return d->fail(e);
    d->txDepth = 1;
    d->txFailed = false;
    return true;
}

// An inner commit only lowers the count; nothing is saved until the outermost one succeeds.
bool Database::commit()
{
    if (d->txDepth > 1) {
        --d->txDepth;
        return true;
    }
    // For example begin, begin, rollback, commit: the depth goes 1, 2, 1 with the failure noted,
    // and the last commit rolls back and returns false.
    if (d->txFailed) {
        rollback();
        // Set after rollback(), because refreshing the cursors there may run statements that
        // record errors of their own.
        d->lastError = {QStringLiteral("A step of the transaction failed; nothing was saved."), {}};
        return false;
    }
    Error e;
    if (!d->engine->commit(e)) {
        // A failed commit ends the transaction too: the caller must not roll back again, and the
        // next begin() starts afresh.
        d->txDepth = 0;
        d->txFailed = false;
        // SQLite leaves a transaction open after a failed COMMIT; it must not outlive the post.
        if (d->sqlite && !sqlite3_get_autocommit(d->sqlite->handle()))
            d->engine->rollback();
        refreshCursors(*d);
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
        // An inner level cannot be undone by itself, so it dooms the whole transaction. Its
        // statements stay in effect until the outermost level ends.
        d->txFailed = true;
        return;
    }
    d->engine->rollback();
    d->txDepth = 0;
    d->txFailed = false;
    refreshCursors(*d);
}

// Inside a write transaction or another read the call only counts, since the snapshot or
// transaction already open serves it.
bool Database::beginRead()
{
    if (!isOpen())
        return false;
    if (d->txDepth > 0 || d->readDepth > 0) {
        ++d->readDepth;
        return true;
    }
    Error e;
    if (!d->engine->beginRead(e))
        return d->fail(e);
    d->readDepth = 1;
    return true;
}

void Database::endRead()
{
    if (!d || d->readDepth == 0)
        return;
    // The engine is told only when the last read level ends outside a write transaction. After
    // begin and beginRead, endRead lowers the count to 0 and leaves the transaction running.
    if (--d->readDepth > 0 || d->txDepth > 0)
        return;
    d->engine->endRead();
}

// Returns true with `found` false when the query ran but gave no row, so a caller has to test
// both.
bool Database::selectRow(const QString &sql, const QVariantList &params, QVariantList &row, bool &found) const
{
    row.clear();
    found = false;
    if (!isOpen())
        return false;
    Error e;
    const bool ok = d->engine->select(sql, params,
                                      [&](const QVariantList &r) {
                                          row = r;
                                          found = true;
                                          // False stops the engine after the first row.
                                          return false;
                                      },
                                      e);
    return ok || d->fail(e);
}

bool Database::selectRows(const QString &sql, const QVariantList &params, std::vector<QVariantList> &rows) const
{
    rows.clear();
    if (!isOpen())
        return false;
    Error e;
    const bool ok = d->engine->select(sql, params,
                                      [&](const QVariantList &r) {
                                          rows.push_back(r);
                                          return true;
                                      },
                                      e);
    if (!ok) {
        // A query that fails part way gives no rows at all, so a partial result cannot pass for a
        // whole one.
        rows.clear();
        return d->fail(e);
    }
    return true;
}

// Rows are handed over as they are read, so the callback may have seen some of them before a
// failure is reported. It returns false to stop early.
bool Database::forEachRow(const QString &sql, const QVariantList &params,
                          const std::function<bool(const QVariantList &row)> &row) const
{
    if (!isOpen())
        return false;
    Error e;
    return d->engine->select(sql, params, row, e) || d->fail(e);
}

bool Database::write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed) const
{
    if (!isOpen())
        return false;
    Error e;
    // A step that fails inside a transaction on a server leaves the server refusing the rest of
    // it: its commit then fails with that step's error, and nothing is saved.
    if (!d->engine->write(sql, params, lastId, changed, e))
        return d->fail(e);
    return true;
}

bool Database::returnsWrittenRows() const { return isOpen() && d->engine->returnsWrittenRows(); }

bool Database::writeReturning(const QString &sql, const QVariantList &params, QVariantList &row, bool &found) const
{
    row.clear();
    found = false;
    if (!isOpen())
        return false;
    Error e;
    if (!d->engine->writeReturning(sql, params, row, found, e))
        return d->fail(e);
    return true;
}

bool Database::readsStayCurrent(quint64 stamp) const { return isOpen() && d->engine->readsStayCurrent(stamp); }

quint64 Database::roundTrips() const { return isOpen() ? d->engine->roundTrips() : 0; }

// The object keeps a handle of its own, which holds the connection open while the transaction
// lasts. A constructor cannot return a failure, so callers test isActive() before writing.
Transaction::Transaction(const Database &db) : m_db(db)
{
    m_active = m_db.begin();
    if (!m_active)
        m_error = m_db.lastError();
}

// Rolls back unless commit() or rollback() was called; the early returns in this file rely on it.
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
    // Cleared before the attempt, because Database::commit() ends this level even when it fails. A
    // second rollback from the destructor would otherwise fall on an enclosing transaction.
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

ReadSnapshot::ReadSnapshot(const Database &db) : m_db(db)
{
    if (!m_db.isOpen()) {
        m_error = Database::lastOpenError();
        return;
    }
    m_active = m_db.beginRead();
    // `m_own` says that an endRead() is still owed. finish() clears it but leaves `m_active`,
    // which goes on telling whether the snapshot was obtained.
    m_own = m_active;
    if (!m_active)
        m_error = m_db.lastError();
}

ReadSnapshot::~ReadSnapshot() { finish(); }

// May be called early to end the snapshot before the object goes; the destructor's call then does
// nothing, so each beginRead() gets one endRead().
void ReadSnapshot::finish()
{
    if (!m_own)
        return;
    m_own = false;
    m_db.endRead();
}

}  // namespace db
